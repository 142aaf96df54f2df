// Running something on the stand-in PC in the user's terminal, from a program's main().
#pragma once

#include <functional>

#include "platform/pc.h"

namespace pelmar {

// Checks that standard input and output are a usable terminal, runs body on a PC in it,
// and however the run ends gives the terminal back before printing the console lines.
// Returns the exit status: the run's own, 2 when there is no usable terminal, 70 after an
// unexpected error.
int RunInTerminal(const std::function<void(Pc&)>& body);

}  // namespace pelmar
