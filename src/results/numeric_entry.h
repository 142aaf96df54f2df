// Entering one number in a calculation's prompt window.
#pragma once

#include "shell/state.h"

namespace pelmar {

// Edits the field described by s.entry and leaves the trimmed text in s.entry.EntryText.
void EnterNumber(State& s);

}  // namespace pelmar
