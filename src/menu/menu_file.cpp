/*
 * Reads a binary menu file into the menu tables, menu colours and field colours held in State.
 * LoadMenuFile opens the file and copies the live tables into a Loaded. ReadMenuFile then fills
 * that copy by positioned reads: the colour blocks at fixed offsets, then the two counts, a header
 * for each menu, and the item records that follow the headers. Any short read or failed check
 * returns false with a code, and State takes the copy only when every step succeeded. ClearMenus
 * resets the live tables on its own, within the same slot bounds.
 */
#include "menu/menu_file.h"

#include <algorithm>
#include <array>
#include <memory>

#include "windows/memory_files.h"

namespace pelmar {

namespace {

// Fixed byte offsets in the file: 54 + 8 words * 2 = 70 and 70 + 11 words * 2 = 92, so the two
// colour blocks and the count bytes sit end to end, followed by three-byte menu headers from 94.
constexpr int32_t kColoursAt = 54;
constexpr int32_t kFieldColoursAt = 70;
constexpr int32_t kMenuCountAt = 92;
constexpr int32_t kBarMenuCountAt = 93;
constexpr int32_t kHeadersAt = 94;
// Item slot 0 holds the menu title, so a menu has room for 30 items after it.
constexpr int kMaxItems = kMenuSlots - 1;

// Everything the loader fills, built apart from the live tables so that a damaged file
// leaves them untouched.
struct Loaded {
    MenuTable menus;
    MenuColours colours;
    FieldColours fields;
};

// One positioned read; false (with the file's error code) when it came up short.
template <typename T>
bool ReadAt(State& s, int handle, int32_t position, T& variable, int16_t& code) {
    // The seek must succeed before the read; the code left behind is the FileError value, which
    // callers pass on as the status.
    FileSeek(s, handle, position, 0);
    if ((code = static_cast<int16_t>(FileError(s))) != 0) return false;
    FileReadInto(s, handle, variable);
    return (code = static_cast<int16_t>(FileError(s))) == 0;
}

bool ReadMenuColours(State& s, int handle, MenuColours& c, int16_t& code) {
    std::array<int16_t, 8> words{};
    if (!ReadAt(s, handle, kColoursAt, words, code)) return false;
    c.WindowAttr = words[0];
    c.SelectedAttr = words[1];
    c.HotKeyAttr = words[2];
    c.FrameStyle = words[3];
    c.SeparatorAttr = words[4];
    c.PointerAttr = words[5];
    c.ShadowKind = words[6];
    c.OpeningEffect = words[7];
    return true;
}

bool ReadItems(State& s, int handle, int lastMenu, MenuTable& table, int16_t& code) {
    // Item records start right after the headers. With 25 menus (lastMenu 24) that is 94 + 3 * 25
    // = 169. Each record is five bytes (length, kind, hot key, help number low then high) followed
    // by the text, for items 0 to ItemCount, so the title is included.
    int32_t position = kHeadersAt + 3 * (lastMenu + 1);
    for (int m = 0; m <= lastMenu; ++m) {
        MenuEntry& menu = table.Menus[m];
        for (int k = 0; k <= menu.ItemCount; ++k) {
            std::array<uint8_t, 5> header{};
            if (!ReadAt(s, handle, position, header, code)) return false;
            MenuItem& item = menu.Items[k];
            // The text is sized to the record's length byte before FileReadString is called on it.
            item.ItemText.assign(header[0], ' ');
            item.ItemKind = header[1];
            item.HotKey = header[2];
            // Little-endian: bytes 0x2C, 0x01 give 300.
            item.HelpNumber = static_cast<int16_t>(header[3] | (header[4] << 8));
            FileReadString(s, handle, item.ItemText);
            if ((code = static_cast<int16_t>(FileError(s))) != 0) return false;
            // The next record follows this one: a 12-character text makes the record 17 bytes
            // long.
            position += header[0] + 5;
        }
    }
    return true;
}

// Only items 1 to ItemCount are checked, so a menu whose title is its only entry fails. Any shown
// menu numbered above LastMenu also fails.
bool ShowsEveryMenu(const MenuTable& table) {
    for (int m : kShownMenus) {
        if (m > table.LastMenu) return false;
        const MenuEntry& menu = table.Menus[m];
        bool selectable = false;
        for (int k = 1; k <= menu.ItemCount; ++k) {
            if (!IsSkipKind(menu.Items[k].ItemKind)) selectable = true;
        }
        if (!selectable) return false;
    }
    return true;
}

// Reads the whole file into `out`; false with a non-zero code when it is short or damaged.
bool ReadMenuFile(State& s, int handle, Loaded& out, int16_t& code) {
    if (!ReadMenuColours(s, handle, out.colours, code)) return false;
    if (!ReadAt(s, handle, kFieldColoursAt, out.fields.Words, code)) return false;
    uint8_t menuCount = 0;
    uint8_t barMenus = 0;
    if (!ReadAt(s, handle, kMenuCountAt, menuCount, code)) return false;
    // Up to 31 menus are accepted. A count of 0 gives LastMenu -1, so no headers are read, and
    // ShowsEveryMenu then rejects the file because menu 11 is beyond it.
    if (menuCount > kMenuSlots) {
        code = kMenuFileDamaged;
        return false;
    }
    out.menus.LastMenu = static_cast<int16_t>(menuCount - 1);
    if (!ReadAt(s, handle, kBarMenuCountAt, barMenus, code)) return false;
    out.menus.BarMenuCount = barMenus;
    for (int m = 0; m <= out.menus.LastMenu; ++m) {
        std::array<uint8_t, 2> header{};
        // Only the first two bytes of each three-byte header are read: the width, then the item
        // count.
        if (!ReadAt(s, handle, kHeadersAt + 3 * m, header, code)) return false;
        // Slots run 0 to 30 and slot 0 is the title, so more than 30 items cannot fit.
        if (header[1] > kMaxItems) {
            code = kMenuFileDamaged;
            return false;
        }
        out.menus.Menus[m].MenuWidth = header[0];
        out.menus.Menus[m].ItemCount = header[1];
    }
    if (!ReadItems(s, handle, out.menus.LastMenu, out.menus, code)) return false;
    if (!ShowsEveryMenu(out.menus)) {
        code = kMenuFileDamaged;
        return false;
    }
    return true;
}

}  // namespace

// Counts are clamped to the slot range before the loops. Kinds and hot keys become the space
// character, which is none of the item kinds, so DrawMenuItem's default branch draws such items
// blank. When clearTexts is 0 the texts are kept.
void ClearMenus(State& s, int clearTexts) {
    MenuTable& table = s.menus;
    // The tables never hold more than they have room for; stay inside them all the same.
    const int lastMenu = std::min<int>(table.LastMenu, kMenuSlots - 1);
    for (int m = 0; m <= lastMenu; ++m) {
        MenuEntry& menu = table.Menus[m];
        const int itemCount = std::min<int>(menu.ItemCount, kMaxItems);
        for (int k = 0; k <= itemCount; ++k) {
            MenuItem& item = menu.Items[k];
            item.ItemKind = ' ';
            item.HelpNumber = 0;
            item.HotKey = ' ';
            if (clearTexts != 0) item.ItemText.clear();
        }
        menu.ItemCount = 0;
        menu.MenuWidth = 0;
    }
    table.LastMenu = 0;
    table.BarMenuCount = 0;
}

void LoadMenuFile(State& s, const std::string& fileName) {
    // If the open fails, the status is the file error and the tables are left as they were.
    int handle = FileOpen(s, fileName + '\0', 0);
    if (const int code = FileError(s); code != 0) {
        s.StatusCode = static_cast<int16_t>(code);
        return;
    }
    // Loaded over a copy, so entries the file does not mention keep what they held.
    auto loaded = std::make_unique<Loaded>();
    loaded->menus = s.menus;
    loaded->colours = s.menuColours;
    loaded->fields = s.fieldColours;
    int16_t code = 0;
    const bool ok = ReadMenuFile(s, handle, *loaded, code);
    FileClose(s, handle);
    FileError(s);  // a failed close loses nothing we read
    if (!ok) {
        // A false return with no code still reports kMenuFileDamaged, so every failure leaves
        // StatusCode non-zero.
        s.StatusCode = code != 0 ? code : kMenuFileDamaged;
        return;
    }
    s.menus = std::move(loaded->menus);
    s.menuColours = loaded->colours;
    s.fieldColours = loaded->fields;
    // The help viewer's file name and extension come from the texts of items 2 and 3 of menu 0.
    AssignFixed(s.help.FileName, s.menus.Menus[0].Items[2].ItemText);
    AssignFixed(s.help.FileExt, s.menus.Menus[0].Items[3].ItemText);
}

}  // namespace pelmar
