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
    VideoImage video{};
    ConsoleState console;
    int windows = 0;   // windows open while the program waited
    WindowRecord top;  // the window on top of the stack

    uint8_t Char(int r, int c) const { return CharAt(video, r, c); }
    uint8_t Attr(int r, int c) const { return AttrAt(video, r, c); }
    std::string Text(int r, int c, int n) const { return TextAt(video, r, c, n); }
    std::string Row(int r) const { return Text(r, 1, kScreenColumns); }
    std::string Screen() const { return ScreenText(video); }
    bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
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
