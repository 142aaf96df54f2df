// The help viewer: shows one screen of a help file, still or scrolling.
#pragma once

#include "help/help_context.h"
#include "shell/state.h"

namespace pelmar {

// Returns 1 after a scrolling screen was shown and left, else 0. Sets s.StatusCode: 0 after
// a screen was shown, the file error code when the file could not be opened, non-zero when
// the screen breaks the viewer's limits (then nothing is drawn).
int ShowHelp(State& s, int screen, const HelpContext& context);

}  // namespace pelmar
