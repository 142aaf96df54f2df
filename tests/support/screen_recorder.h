// A headless machine that keeps a copy of the screen each time the program is about to
// wait for the user: a test sees every screen the user saw, dialogs included.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/testing.h"

namespace pelmar::testing {

struct Shot {
    std::array<uint8_t, kVideoBytes> video{};
    ConsoleState console;
    int windows = 0;   // windows open while the program waited
    WindowRecord top;  // the window on top of the stack

    uint8_t Char(int r, int c) const { return video[Offset(r, c)]; }
    uint8_t Attr(int r, int c) const { return video[Offset(r, c) + 1]; }
    std::string Text(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n && c + i <= kScreenColumns; ++i) {
            s += static_cast<char>(Char(r, c + i));
        }
        return s;
    }
    std::string Row(int r) const { return Text(r, 1, kScreenColumns); }
    std::string Screen() const {
        std::string s;
        for (int r = 1; r <= kScreenRows; ++r) s += Row(r) + "\n";
        return s;
    }
    bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }

  private:
    static size_t Offset(int r, int c) {
        return (static_cast<size_t>(r - 1) * kScreenColumns + (c - 1)) * 2;
    }
};

struct RecordingMachine : Machine {
    explicit RecordingMachine(uint8_t videoMode = 3) : Machine(videoMode) {
        backend.OnPresent([this](const Pc& shown) {
            shots.push_back(
                {shown.Video(), shown.Console(), state.windows.WindowCount, state.windows.Top()});
            if (afterShot) afterShot();
        });
    }

    std::vector<Shot> shots;
    std::function<void()> afterShot;  // runs while the program waits, after each shot
};

}  // namespace pelmar::testing
