// The program's entry: start-up, then the main menu loop until the run ends.
#pragma once

#include "shell/state.h"

namespace pelmar {

// Runs the calculator in `s`. Never returns normally: the run ends by throwing
// ProgramEnd (an exit item, a fatal stop, or the end of input).
void RunProgram(State& s);

}  // namespace pelmar
