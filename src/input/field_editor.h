// The one-line field editor.
#pragma once

#include <cstdint>
#include <string>

#include "shell/state.h"

namespace pelmar {

void EditField(State& s, int row, int column, const std::string& title, std::string& text,
               int16_t& edited, int attr, int frameStyle, int shadowKind, int effect);

}  // namespace pelmar
