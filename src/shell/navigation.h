// The menu tree: the main menu loop, the category loop, the five category menus with their
// cross-links, and the unit, tank and liquid menus that start the calculations.
#pragma once

#include "shell/state.h"

namespace pelmar {

// Category codes: which category menu CategoryLoop shows next.
inline constexpr int16_t kNoCategory = 0;
inline constexpr int16_t kAreas = 2;
inline constexpr int16_t kLengths = 3;
inline constexpr int16_t kTemperatures = 4;
inline constexpr int16_t kVolumes = 5;
inline constexpr int16_t kWeights = 6;

// Runs until an exit item ends the program (ProgramEnd).
[[noreturn]] void MainLoop(State& s);
// Shows category after category while CategoryCode is positive.
void CategoryLoop(State& s);

}  // namespace pelmar
