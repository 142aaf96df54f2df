// Everything the program shares between its modules, created once at start-up (a test
// creates a fresh one). The text-window layer is its base, so every operation of that
// layer takes the whole state as well.
#pragma once

#include <array>
#include <cstdint>

#include "colour/colour_scheme.h"
#include "help/help_context.h"
#include "menu/menu_data.h"
#include "results/entry_vars.h"
#include "windows/text_layer.h"

namespace pelmar {

// The item variable of every place that shows a menu: each menu reopens on its last choice.
struct MenuMemory {
    int16_t main = 0;
    std::array<int16_t, 7> category{};  // by CategoryCode 2..6
    std::array<int16_t, 6> units{};     // circle, rectangle, square, triangle, box, cylinder
    int16_t tank = 0;
    int16_t liquid = 0;
};

struct State : TextLayer {
    explicit State(Pc& machine) : TextLayer(machine) {}

    MenuTable menus;
    MenuColours menuColours;
    FieldColours fieldColours;
    int16_t MenuKeptOpen = 0;
    HelpContext help;
    ColourScheme colours;
    EntryVars entry;
    int16_t StatusCode = 0;
    int16_t CategoryCode = 0;
    MenuMemory menuMemory;
};

}  // namespace pelmar
