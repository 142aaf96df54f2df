// Everything the program shares between its modules, created once at start-up (a test
// creates a fresh one). The text-window layer is its base, so every operation of that
// layer takes the whole state as well.
#pragma once

#include <cstdint>

#include "colour/colour_scheme.h"
#include "help/help_context.h"
#include "menu/menu_data.h"
#include "results/entry_vars.h"
#include "windows/text_layer.h"

namespace pelmar {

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
};

}  // namespace pelmar
