// The two-choice prompt (Yes/No and the other word pairs).
#pragma once

#include <cstdint>
#include <string>

#include "shell/state.h"

namespace pelmar {

void ChoicePrompt(State& s, int row, int column, int pairIndex, const std::string& prompt,
                  int16_t& answer, int windowAttr, int highlightAttr, int frameStyle,
                  int shadowKind);

}  // namespace pelmar
