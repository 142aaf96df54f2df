// The pop-up menu: one menu of the menu tables in a framed window.
#pragma once

#include <cstdint>
#include <string>

#include "shell/state.h"

namespace pelmar {

void PopUpMenu(State& s, int menuNumber, int row, int column, int centred, int16_t& item,
               int hotKeySelects, int stayOpen, const MenuColours& colours);
void DrawMenuItem(State& s, int menuNumber, int item, int centred, int frameStyle, int attr,
                  int hotAttr, int separatorAttr);
int FindHotKey(const std::string& hotKeyList, char key, int current);

}  // namespace pelmar
