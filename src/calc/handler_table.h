// What each of the 80 calculation handlers shows and asks: its prompt window, its prompt
// lines and entry fields, and the unit row of the tables it applies. One code path reads
// this table for every handler.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/calculations.h"

namespace pelmar {

inline constexpr int kMaxPromptLines = 3;

struct HandlerDescription {
    Calculation kind;
    // Position in the unit list the menu offers, which is also the row of the kind's
    // factor table (tanks: of TankDivisors).
    int unit;
    // The prompt window, opened with WindowAttr, frame 2, shadow 2, effect 2.
    int16_t Row;
    int16_t Column;
    int16_t Height;  // prompt lines + 2
    int16_t Width;
    int lines;  // prompt lines, one entry field each
    // Exactly as shown, trailing blanks included; line k is printed at row offset k.
    std::array<std::string_view, kMaxPromptLines> Prompts;
    std::array<int16_t, kMaxPromptLines> EntryRows;
    int16_t EntryColumn;  // the field starts one column to its right
    int16_t EntryLength;
    int16_t EntryHelp;          // help screen for F1 in the fields
    std::string_view Sentence;  // before the value, for the kinds with one result
};

// Number of handlers (units) of a kind.
int HandlerCount(Calculation kind);
// The handler of a kind for a unit, or nullptr when the kind has no such unit.
const HandlerDescription* FindHandler(Calculation kind, int unit);

}  // namespace pelmar
