// The user's colours.
#pragma once

#include <cstdint>

namespace pelmar {

// Four window attributes plus the screen foreground and background that ColourMenu edits.
struct ColourScheme {
    int16_t WindowAttr = 0;
    int16_t SelectedAttr = 0;
    int16_t HotKeyAttr = 0;
    int16_t PointerAttr = 0;
    int16_t ScreenFore = 0;
    int16_t ScreenBack = 0;
};

}  // namespace pelmar
