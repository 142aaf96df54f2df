// The colour scheme's presets, the colour file and the copy into the menu colours.
#pragma once

#include "shell/state.h"

namespace pelmar {

inline constexpr const char* kColourFileName = "color.cfg";

void ColourPresetColour(State& s);
void ColourPresetMono(State& s);
// Returns false, changing nothing, when the file is missing or damaged.
bool LoadColourFile(State& s);
// Writes the file (replacing the old one only once the new one is complete). Returns false
// with a reason when it could not be written.
bool SaveColourFile(State& s, std::string* reason = nullptr);
void ApplyColourScheme(State& s);

}  // namespace pelmar
