// Loading the menu file into the menu tables.
#pragma once

#include <string>

#include "shell/state.h"

namespace pelmar {

void ClearMenus(State& s, int clearTexts);
// On failure sets s.StatusCode non-zero (a DOS-style code); on success leaves it alone.
void LoadMenuFile(State& s, const std::string& fileName);

}  // namespace pelmar
