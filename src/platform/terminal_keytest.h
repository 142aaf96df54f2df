// `pelmar --keys`: shows the PC key code each key press arrives as, so a user can check
// that the terminal sends F1 and the other keys the program needs.
#pragma once

#include <string>

#include "platform/pc.h"

namespace pelmar {

// A key as the key test lists it, e.g. "F1          NUL 59" or "Enter       13".
std::string DescribeKey(const Key& key);

// Lists keys until Esc is pressed twice in a row (or input ends: ProgramEnd).
void RunKeyTest(Pc& pc);

}  // namespace pelmar
