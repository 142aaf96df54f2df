// The colour picker and the colour menu.
#pragma once

#include "shell/state.h"

namespace pelmar {

int PickColour(State& s, int row, int column, int attribute, int frameStyle, int shadowKind,
               int effect);
void ColourMenu(State& s);

}  // namespace pelmar
