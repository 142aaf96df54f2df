// Checks of the terminal a user can run: `pelmar-check keys` shows the PC key code each key
// press arrives as (does the terminal send F1?), `pelmar-check chart` every character and
// every attribute as the terminal shows them.
#pragma once

#include <string>

#include "platform/pc.h"

namespace pelmar {

// A key as the key test lists it, e.g. "F1          NUL 59" or "Enter       13".
std::string DescribeKey(const Key& key);

// Lists keys until Esc is pressed twice in a row (or input ends: ProgramEnd).
void RunKeyTest(Pc& pc);

// Fills video memory with the chart: the 256 characters in a 16 x 16 grid, and a sample of
// each of the 256 attributes (16 foregrounds by 8 backgrounds, steady and blinking).
void DrawCharacterChart(Pc& pc);
// Shows the chart until a key is pressed.
void RunCharacterChart(Pc& pc);

}  // namespace pelmar
