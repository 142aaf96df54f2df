// The variables a calculation hands to the numeric entry.
#pragma once

#include <cstdint>
#include <string>

namespace pelmar {

struct EntryVars {
    std::string EntryText;
    int16_t EntryRow = 0;
    int16_t EntryColumn = 0;
    int16_t EntryLength = 0;
    int16_t EntryHelp = 0;
    int16_t FieldHelp = 0;  // help screen the field editor shows on F1
};

}  // namespace pelmar
