// The menu tables, the menu colours and the entry-field colours, filled from the menu file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelmar {

inline constexpr int kMenuSlots = 31;  // menus 0..30, items 0..30 (item 0 is the title)

// Item kinds.
inline constexpr uint8_t kItemDisabled = 128;
inline constexpr uint8_t kItemNormal = 129;
inline constexpr uint8_t kItemChecked = 130;
inline constexpr uint8_t kItemSeparator = 125;
inline constexpr uint8_t kItemShaded = 126;
inline constexpr uint8_t kItemBlank = 127;

// Kinds the selection never stops on; every other kind can be chosen.
inline constexpr bool IsSkipKind(uint8_t kind) {
    return kind == kItemDisabled || kind == kItemSeparator || kind == kItemShaded ||
           kind == kItemBlank;
}
// Kinds whose hot key chooses them.
inline constexpr bool HasHotKey(uint8_t kind) {
    return kind == kItemNormal || kind == kItemChecked;
}

// The menus this program shows; a menu file without any of them (or with one that offers
// nothing to choose) cannot be used.
inline constexpr std::array<int, 13> kShownMenus = {11, 12, 13, 14, 15, 16, 17,
                                                    18, 20, 21, 22, 23, 24};

struct MenuItem {
    uint8_t ItemKind = 0;
    int16_t HelpNumber = 0;
    uint8_t HotKey = 0;
    std::string ItemText;  // code page 437, up to 255 characters
    bool operator==(const MenuItem&) const = default;
};

struct MenuEntry {
    int16_t ItemCount = 0;
    int16_t MenuWidth = 0;
    std::array<MenuItem, kMenuSlots> Items{};
    bool operator==(const MenuEntry&) const = default;
};

struct MenuTable {
    std::array<MenuEntry, kMenuSlots> Menus{};
    int16_t LastMenu = 0;
    int16_t BarMenuCount = 0;
    bool operator==(const MenuTable&) const = default;
};

struct MenuColours {
    int16_t WindowAttr = 0;
    int16_t SelectedAttr = 0;
    int16_t HotKeyAttr = 0;
    int16_t FrameStyle = 0;
    int16_t SeparatorAttr = 0;
    int16_t PointerAttr = 0;
    int16_t ShadowKind = 0;
    int16_t OpeningEffect = 0;
    bool operator==(const MenuColours&) const = default;
};

struct FieldColours {
    std::array<int16_t, 11> Words{};
    int16_t FieldAttr() const { return Words[1]; }
    bool operator==(const FieldColours&) const = default;
};

}  // namespace pelmar
