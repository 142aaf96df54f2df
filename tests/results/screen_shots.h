// Records what the user saw each time the program waited for a key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/testing.h"

namespace pelmar::testing {

struct Shot {
    std::array<uint8_t, kVideoBytes> video;
    ConsoleState console;
    int windows;
    WindowRecord top;

    std::string Text(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(video[((r - 1) * 80 + c + i - 1) * 2]);
        return s;
    }
    uint8_t Attr(int r, int c) const { return video[((r - 1) * 80 + c - 1) * 2 + 1]; }
};

// A machine whose every key wait leaves a Shot behind.
struct RecordedMachine : Machine {
    RecordedMachine() {
        backend.OnPresent([this](const Pc& shown) {
            shots.push_back(
                {shown.Video(), shown.Console(), state.windows.WindowCount, state.windows.Top()});
        });
    }
    std::vector<Shot> shots;
};

}  // namespace pelmar::testing
