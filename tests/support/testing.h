// Test helpers: a fresh headless machine with the whole program state, screen read-back,
// and a scratch directory to run in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/headless.h"
#include "platform/pc.h"
#include "shell/state.h"

namespace pelmar::testing {

using VideoImage = std::array<uint8_t, kVideoBytes>;

// Reading a screen image back; rows and columns are 1-based.
uint8_t CharAt(const VideoImage& video, int r, int c);
uint8_t AttrAt(const VideoImage& video, int r, int c);
// The characters of row r from column c, n of them (fewer at the right edge).
std::string TextAt(const VideoImage& video, int r, int c, int n);
// The whole screen, rows joined with '\n' (for failure messages).
std::string ScreenText(const VideoImage& video);

// A headless PC in the given video mode with a fresh program state.
struct Machine {
    explicit Machine(uint8_t videoMode = 3) : pc(backend, videoMode), state(pc) {}

    HeadlessBackend backend;
    Pc pc;
    State state;

    // Row r (1-based) of the screen as 80 code page 437 characters.
    std::string Row(int r) const { return Text(r, 1, kScreenColumns); }
    std::string Text(int r, int c, int n) const { return TextAt(pc.Video(), r, c, n); }
    uint8_t Char(int r, int c) const { return CharAt(pc.Video(), r, c); }
    uint8_t Attr(int r, int c) const { return AttrAt(pc.Video(), r, c); }
    std::string Screen() const { return ScreenText(pc.Video()); }
};

// Runs fn and returns how the run ended, or nothing when fn returned normally.
std::optional<ProgramEnd> RunToEnd(const std::function<void()>& fn);

// Makes a fresh empty directory, makes it current, and goes back and removes it after.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes a file in it.
    void Write(const std::string& name, const std::string& bytes) const;
    // Copies a file of the build's run directory (Main.MNU, the help file) into it.
    void CopyFromRunDir(const std::string& name) const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The build's run directory: the program beside Main.MNU, the help file and README.DOC.
std::filesystem::path RunDir();
std::filesystem::path SourceDir();

}  // namespace pelmar::testing
