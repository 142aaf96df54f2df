// Program start-up: the tables, the menus, the colours and the title window.
#pragma once

#include "shell/state.h"

namespace pelmar {

inline constexpr const char* kMenuFileName = "Main.MNU";

// Everything before the main menu loop. Ends the run (ProgramEnd) when the menu file cannot
// be loaded; otherwise returns with the screen cleared and the key that ended the title wait,
// if any, still in the keyboard buffer.
void StartUp(State& s);

}  // namespace pelmar
