// Menu files and menu tables built by hand, for the loader and pop-up menu tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_data.h"
#include "shell/state.h"

namespace pelmar::testing {

struct FixtureItem {
    uint8_t kind = kItemNormal;
    std::string text;
    uint8_t hotKey = ' ';
    int16_t help = 0;
};

struct FixtureMenu {
    int width = 0;                   // 0: the longest item text
    std::vector<FixtureItem> items;  // items[0] is the title
    uint8_t spare = 0;               // the header byte nobody reads
    int Width() const {
        if (width != 0) return width;
        size_t w = 0;
        for (size_t k = 1; k < items.size(); ++k) w = std::max(w, items[k].text.size());
        return static_cast<int>(w);
    }
};

// The bytes of a menu file, laid out field by field.
struct MenuFileFixture {
    std::array<int16_t, 8> colours{};
    std::array<int16_t, 11> fields{};
    uint8_t barMenus = 0;
    uint8_t filler = 0;  // bytes 0 to 53
    std::vector<FixtureMenu> menus;

    std::string Bytes() const {
        std::string b(54, static_cast<char>(filler));
        auto put16 = [&b](int v) {
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>((v >> 8) & 0xFF);
        };
        for (int16_t w : colours) put16(w);
        for (int16_t w : fields) put16(w);
        b += static_cast<char>(menus.size());
        b += static_cast<char>(barMenus);
        for (const FixtureMenu& m : menus) {
            b += static_cast<char>(m.Width());
            b += static_cast<char>(m.items.size() - 1);
            b += static_cast<char>(m.spare);
        }
        for (const FixtureMenu& m : menus) {
            for (const FixtureItem& it : m.items) {
                b += static_cast<char>(it.text.size());
                b += static_cast<char>(it.kind);
                b += static_cast<char>(it.hotKey);
                put16(it.help);
                b += it.text;
            }
        }
        return b;
    }
};

// Menus 0 to 24: menu 0 names the help file, every menu the program shows has one item.
inline MenuFileFixture ValidFixture() {
    MenuFileFixture f;
    f.colours = {63, 94, 62, 2, 7, 185, 2, 1};
    f.fields[1] = 0x1F;
    f.menus.resize(25, FixtureMenu{0, {FixtureItem{' ', ""}}});
    f.menus[0].items = {
        {' ', "Files"}, {kItemBlank, "-"}, {kItemBlank, "PELMAR.HLP"}, {kItemBlank, ".HLP"}};
    for (int m : kShownMenus) {
        f.menus[m].items = {{' ', "Menu " + std::to_string(m)},
                            {kItemNormal, "Go", 'G', static_cast<int16_t>(m)}};
    }
    return f;
}

// Puts a menu straight into the tables.
inline void SetMenu(State& s, int number, const FixtureMenu& menu) {
    MenuEntry& e = s.menus.Menus[number];
    e.ItemCount = static_cast<int16_t>(menu.items.size() - 1);
    e.MenuWidth = static_cast<int16_t>(menu.Width());
    for (size_t k = 0; k < menu.items.size(); ++k) {
        const FixtureItem& it = menu.items[k];
        e.Items[k] = MenuItem{it.kind, it.help, it.hotKey, it.text};
    }
    s.menus.LastMenu = std::max<int16_t>(s.menus.LastMenu, static_cast<int16_t>(number));
}

}  // namespace pelmar::testing
