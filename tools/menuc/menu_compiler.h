// The menu compiler: a readable menu source in, the binary menu file out.
//
// Source lines (blank lines and text after '#' outside quotes are ignored):
//   colours window A selected A hotkey A frame F separator A pointer A shadow K effect E
//   fields attr A [words W0 W1 ... W10]  the entry-field attribute, or all eleven words
//   bar-menus N                          optional, default 0
//   menu M "Title" [width W] [help H]    starts menu M (0..30); width defaults to fit
//   I KIND ["text"] [key C] [help H]     item I of the current menu, numbered from 1
// KIND is item, checked, disabled, separator, shade or blank. Texts are code page 437:
// write \" \\ and \xHH for anything outside printable ASCII. Numbers are decimal or 0x hex.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu/menu_data.h"

namespace pelmar::menuc {

struct SourceItem {
    uint8_t kind = ' ';
    std::string text;
    uint8_t hotKey = ' ';
    int16_t help = 0;
    int line = 0;
};

struct SourceMenu {
    int width = 0;
    std::vector<SourceItem> items;  // items[0] is the title
    int line = 0;
};

struct MenuSource {
    MenuColours colours;
    std::array<int16_t, 11> fieldWords{};
    uint8_t barMenus = 0;
    std::array<std::optional<SourceMenu>, kMenuSlots> menus;
    int lines = 0;  // lines in the source, for errors about the whole file
};

// Each error is "file:line: reason". Parse returns false when there was any.
bool ParseMenuSource(const std::string& text, const std::string& fileName, MenuSource& out,
                     std::vector<std::string>& errors);
// What the program needs of its menu file: every menu it shows, each with something to
// choose, and menu 0 naming the help file.
void CheckProgramMenus(const MenuSource& source, const std::string& fileName,
                       std::vector<std::string>& errors);
std::vector<uint8_t> EncodeMenuFile(const MenuSource& source);

// Reads, checks and writes; on any error nothing is written.
bool CompileMenuFile(const std::string& sourcePath, const std::string& outputPath,
                     std::vector<std::string>& errors);

}  // namespace pelmar::menuc
