// Loading the menu file into the menu tables.
#pragma once

#include <cstdint>
#include <string>

#include "shell/state.h"

namespace pelmar {

// StatusCode for a menu file that opens but cannot be used: counts beyond the tables, or a
// menu the program shows missing or offering nothing to choose (DOS "invalid data").
// A file shorter than its counts say reports the short read (99).
inline constexpr int16_t kMenuFileDamaged = 13;

void ClearMenus(State& s, int clearTexts);
// On failure sets s.StatusCode non-zero (a DOS-style code) and changes nothing else; on
// success leaves it alone.
void LoadMenuFile(State& s, const std::string& fileName);

}  // namespace pelmar
