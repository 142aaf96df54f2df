// A headless machine that keeps a copy of the screen each time the program is about to wait
// for the user, so a test can see what was shown while a dialog was open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/testing.h"

namespace pelmar::testing {

struct Shot {
    std::array<uint8_t, kVideoBytes> video{};
    int windowCount = 0;

    uint8_t Char(int r, int c) const { return video[Offset(r, c)]; }
    uint8_t Attr(int r, int c) const { return video[Offset(r, c) + 1]; }
    std::string Text(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n && c + i <= kScreenColumns; ++i) {
            s += static_cast<char>(Char(r, c + i));
        }
        return s;
    }
    std::string Screen() const {
        std::string s;
        for (int r = 1; r <= kScreenRows; ++r) s += Text(r, 1, kScreenColumns) + "\n";
        return s;
    }

  private:
    static size_t Offset(int r, int c) {
        return (static_cast<size_t>(r - 1) * kScreenColumns + (c - 1)) * 2;
    }
};

struct RecordingMachine : Machine {
    RecordingMachine() {
        backend.OnPresent([this](const Pc& p) {
            shots.push_back(Shot{p.Video(), state.windows.WindowCount});
        });
    }

    std::vector<Shot> shots;
};

}  // namespace pelmar::testing
