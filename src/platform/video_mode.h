// Which PC video mode stands in for this terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pelmar {

// PELMAR_VIDEO ("colour", "bw", "mono" or a mode number) wins; then NO_COLOR set and
// non-empty gives mode 2; a terminal with colours gives 3, one without gives 7.
// A forced number is taken as it is, so an unsupported mode can be reached on purpose.
uint8_t ChooseVideoMode(const char* pelmarVideo, const char* noColor, bool terminalHasColours);

}  // namespace pelmar
