// The stand-in PC: text video memory, the BIOS data area bytes we read, the keyboard
// buffer and the console state. Everything above this layer sees only this class; the
// terminal (or a test script) sits behind a Backend.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pelmar {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kVideoBytes = kScreenRows * kScreenColumns * 2;  // char, attr per cell

inline constexpr uint16_t kColourVideoSegment = 0xB800;
inline constexpr uint16_t kMonoVideoSegment = 0xB000;

// BIOS data area, addressed as segment 0 (or 40h with the offsets less 400h).
inline constexpr uint16_t kBiosKeyboardFlags = 0x0417;
inline constexpr uint16_t kBiosVideoMode = 0x0449;
inline constexpr uint16_t kBiosColumns = 0x044A;
inline constexpr uint8_t kInsertToggle = 0x80;

// Scan codes of the extended keys the program uses.
namespace scan {
inline constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                         F9 = 67, F10 = 68;
inline constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                         PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

// A key as the keyboard buffer holds it: one character, or a NUL and the scan code.
using Key = std::string;
inline Key ExtendedKey(uint8_t scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

// What the console services keep besides video memory.
struct ConsoleState {
    int fore = 7;  // screen colours for ClearScreen and console lines
    int back = 0;
    int cursorRow = 1;  // 1-based
    int cursorColumn = 1;
    bool cursorVisible = true;
    int cursorStart = 6;  // scan lines 0..7 of the cell
    int cursorStop = 7;
};

// How a program run ended; thrown by EndProgram and caught in main (or a test).
struct ProgramEnd {
    enum class Reason { Exit, Fatal, EndOfInput };
    Reason reason = Reason::Exit;
    int status = 0;  // process exit status
};

class Pc;

// The other side of the stand-in PC: a real terminal or a test script.
class Backend {
public:
    enum class WaitResult { Input, Timeout, EndOfInput };
    virtual ~Backend() = default;
    // Brings the display up to date with video memory and the console state.
    virtual void Present(const Pc& pc) = 0;
    // Moves arrived keys into pc (Pc::QueueKey). timeoutMs < 0 waits without limit for at
    // least one key, 0 only looks, > 0 waits at most that long.
    virtual WaitResult Wait(Pc& pc, int timeoutMs) = 0;
    // Leaves the terminal as it was found. Safe to call more than once.
    virtual void Restore() {}
};

class Pc {
public:
    Pc(Backend& backend, uint8_t videoMode);

    // Memory by segment and offset. Video memory (4000 bytes at B800h in modes 2 and 3,
    // B000h in mode 7) and the BIOS data area; any other address reads 0, writes vanish.
    uint8_t PeekByte(uint16_t segment, uint16_t offset) const;
    void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);

    // Direct access to text video memory for block copies: cell (r, c) is at
    // ((r - 1) * 80 + (c - 1)) * 2, character then attribute.
    std::array<uint8_t, kVideoBytes>& Video() { return video_; }
    const std::array<uint8_t, kVideoBytes>& Video() const { return video_; }
    uint8_t VideoMode() const { return bios_[kBiosVideoMode - 0x400]; }

    // Keyboard buffer. ReadKey returns at once ("" when no key is waiting) and also
    // collects keys the terminal has already sent, without waiting.
    Key ReadKey();
    // Blocks, without spinning, until a key is waiting. Presents the screen first.
    // Throws ProgramEnd{EndOfInput} when no key can ever come.
    void WaitForKey();
    // Returns after `seconds` or as soon as a key is waiting; the key stays queued.
    void WaitSecondsOrKey(int seconds);
    bool KeyWaiting() const { return !keys_.empty(); }
    // Puts a key into the buffer as the keyboard would; Ins flips the Insert toggle.
    void QueueKey(const Key& key);

    ConsoleState& Console() { return console_; }
    const ConsoleState& Console() const { return console_; }

    // Console lines (fatal messages), shown once the terminal has been restored.
    void PrintLine(const std::string& text) { lines_.push_back(text); }
    const std::vector<std::string>& ConsoleLines() const { return lines_; }

    Backend& GetBackend() { return backend_; }
    void Present() { backend_.Present(*this); }

private:
    Backend& backend_;
    std::array<uint8_t, kVideoBytes> video_{};
    std::array<uint8_t, 0x100> bios_{};  // 0040:0000 to 0040:00FF
    std::deque<Key> keys_;
    ConsoleState console_;
    std::vector<std::string> lines_;
};

}  // namespace pelmar
