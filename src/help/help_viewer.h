// The help viewer: shows one screen of a help file, still or scrolling.
#pragma once

#include <cstdint>
#include <string>

#include "help/help_context.h"
#include "shell/state.h"

namespace pelmar {

// StatusCode after a screen that breaks the viewer's limits or a file cut short (the DOS
// code for invalid data).
inline constexpr int16_t kHelpScreenRefused = 13;

// Returns 1 after a scrolling screen was shown and left, else 0. Sets s.StatusCode: 0 after
// a screen was shown, the file error code when the file could not be opened, non-zero when
// the screen breaks the viewer's limits (then nothing is drawn).
int ShowHelp(State& s, int screen, const HelpContext& context);

// The name of the file that holds the screen: the screen number and FileExt for numbered
// files, else FileName; HelpPath goes in front of a name without a backslash.
std::string HelpFileName(int screen, const HelpContext& context);

}  // namespace pelmar
