// The help bar under the menus: "Press the F1 key for Help" on rows 22 to 24.
#pragma once

#include "shell/state.h"

namespace pelmar {

void OpenHelpBar(State& s);
// Whether a window of the stack is a help bar.
bool IsHelpBar(const WindowRecord& w);

}  // namespace pelmar
