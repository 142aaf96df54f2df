// The state of the text-window layer: video state, window stack and file table. One per
// program run (a test makes a fresh one); the program state (shell/state.h) builds on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pc.h"

namespace pelmar {

inline constexpr int kMaxWindows = 30;
inline constexpr int kSaveBufferWords = 4001;
inline constexpr int kWorkingCells = 2049;

struct VideoState {
    uint16_t VideoSegment = 0;  // 0 until DetectVideo has run
    int16_t MonoMapping = 0;    // nonzero while attributes go through MonoMapTable
    int monoHalf = 0;           // half of MonoMapTable chosen last: 0 (mode 2) or 1 (mode 7)
};

struct WindowRecord {
    int16_t Row = 0;
    int16_t Column = 0;
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t Attr = 0;
    int16_t FrameStyle = 0;
    int16_t ShadowKind = 0;
    int16_t SaveIndex = 0;
    int16_t CharLength = 0;
    int16_t AttrLength = 0;
};

struct WindowStack {
    std::array<WindowRecord, kMaxWindows + 1> Records{};  // entry 0 unused
    int16_t WindowCount = 0;
    std::array<uint16_t, kSaveBufferWords> SaveBuffer{};
    int16_t WindowsReady = 0;
    std::array<uint8_t, kWorkingCells * 2> Working{};  // unpacked save-under, char/attr pairs

    const WindowRecord& Top() const { return Records[WindowCount]; }
};

// A cell image handed to the next DrawWindow (SetWindowImage).
struct WindowImage {
    const uint8_t* cells = nullptr;  // char/attr pairs
    size_t cellCount = 0;            // cells available at `cells`
    bool includesFrame = false;
};

struct FileState {
    FileState() { hostFiles.fill(-1); }
    ~FileState();  // closes host files a run left open
    FileState(const FileState&) = delete;
    FileState& operator=(const FileState&) = delete;

    int16_t FileErrorCode = 0;
    std::array<int16_t, 256> OpenFileTable{};  // DOS handle 1..255 -> handle while open
    std::array<int, 256> hostFiles{};          // DOS handle -> host descriptor, -1 if none
    bool closeAllRegistered = false;
};

struct TextLayer {
    explicit TextLayer(Pc& machine) : pc(machine) {}
    TextLayer(const TextLayer&) = delete;
    TextLayer& operator=(const TextLayer&) = delete;

    Pc& pc;
    VideoState video;
    WindowStack windows;
    WindowImage pendingImage;  // cleared by DrawWindow when it finishes
    FileState files;
    std::vector<std::function<void()>> exitProcedures;  // run by EndProgram
};

}  // namespace pelmar
