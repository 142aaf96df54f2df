/*
 * Shows one menu from s.menus in a framed window and moves a selection through it by keys until an
 * item is chosen or the menu is dismissed. PopUpMenu opens and fills the window with DrawMenuItem.
 * It then loops: it redraws the selected item, reads a key, and moves the selection with
 * Selection, which walks past items that cannot be chosen. The chosen item and StatusCode go back
 * through the caller's variables, and s.MenuKeptOpen tells the next call whether the window is
 * still on screen. FindHotKey maps a key to an item by its position in a hot-key string built once
 * per call.
 */
#include "menu/popup_menu.h"

#include <algorithm>
#include <array>

#include "help/help_viewer.h"
#include "windows/console.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr uint8_t kCheckMark = 251;
constexpr uint8_t kShade = 176;
constexpr char kPointer = 16;

struct SeparatorChars {
    uint8_t left, fill, right;
};

// Separator rows by frame style, joined to the frame's sides where it has them.
constexpr std::array<SeparatorChars, 17> kSeparators = {{
    {0xC4, 0xC4, 0xC4},  // 0
    {0xC3, 0xC4, 0xB4},  // 1
    {0xCC, 0xCD, 0xB9},  // 2
    {0xC7, 0xC4, 0xB6},  // 3
    {0xC6, 0xCD, 0xB5},  // 4
    {0xB0, 0xB0, 0xB0},  // 5
    {0xB1, 0xB1, 0xB1},  // 6
    {0xB2, 0xB2, 0xB2},  // 7
    {0xDB, 0xDB, 0xDB},  // 8
    {0xC4, 0xC4, 0xC4},  // 9
    {0xC4, 0xC4, 0xC4},  // 10
    {0xC4, 0xC4, 0xC4},  // 11
    {0xCD, 0xCD, 0xCD},  // 12
    {0xC3, 0xC4, 0xB4},  // 13
    {0xCC, 0xCD, 0xB9},  // 14
    {0xC3, 0xC4, 0xB4},  // 15
    {0xCC, 0xCD, 0xB9},  // 16
}};

// Styles above 1000 stand for one character code used for all three parts: 1205 gives 205 left,
// fill and right. Styles outside the table get style 1's characters.
SeparatorChars SeparatorFor(int frameStyle) {
    if (frameStyle > 1000) {
        const auto c = static_cast<uint8_t>(frameStyle - 1000);
        return {c, c, c};
    }
    if (frameStyle < 0 || frameStyle >= static_cast<int>(kSeparators.size())) return kSeparators[1];
    return kSeparators[frameStyle];
}

// Only ASCII lower-case letters change; every other byte is returned as it is.
uint8_t Upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// ItemCount must be 1 to 30 so that Items[ItemCount] exists and there is something to show.
bool ValidMenu(const State& s, int menuNumber) {
    return menuNumber >= 0 && menuNumber <= s.menus.LastMenu && menuNumber < kMenuSlots &&
           s.menus.Menus[menuNumber].ItemCount >= 1 &&
           s.menus.Menus[menuNumber].ItemCount < kMenuSlots;
}

// The selection walks over the items that cannot be chosen, giving up after `limit` steps.
class Selection {
  public:
    explicit Selection(const MenuEntry& menu) : menu_(menu) {}

    bool Skipped(int item) const { return IsSkipKind(menu_.Items[item].ItemKind); }

    // A start outside 1..ItemCount begins at 1, and the walk wraps from the last item to 1. It
    // stops after limit steps even on a skipped item, and steps lets the caller see that. With
    // four items where item 4 is a separator, Down(4) moves to item 1.
    int Down(int start, int limit, int* steps = nullptr) const {
        int item = start > menu_.ItemCount || start < 1 ? 1 : start;
        int i = 0;
        while (Skipped(item) && i < limit) {
            item = item + 1 > menu_.ItemCount ? 1 : item + 1;
            ++i;
        }
        if (steps != nullptr) *steps = i;
        return item;
    }

    // A start above the count begins at the last item. A start of 0 takes one step and wraps, so
    // Up(0) begins its search at the last item, and Up(current - 1) from item 1 lands on the last
    // selectable item.
    int Up(int start, int limit) const {
        int item = start > menu_.ItemCount ? menu_.ItemCount : start;
        int i = 0;
        while ((item < 1 || Skipped(item)) && i < limit) {
            --item;
            ++i;
            if (item < 1) item = menu_.ItemCount;
        }
        return item;
    }

  private:
    const MenuEntry& menu_;
};

}  // namespace

// Character k-1 of the list belongs to item k, so searching from index current starts at the item
// after the current one, then wraps to the front. With the list "AB A", current 1 and key 'A', the
// match is at index 3, giving item 4; from item 4 the search wraps and gives item 1. If there is
// no match, current is returned unchanged.
int FindHotKey(const std::string& hotKeyList, char key, int current) {
    const size_t from = current < 0 ? 0 : static_cast<size_t>(current);
    size_t at = from < hotKeyList.size() ? hotKeyList.find(key, from) : std::string::npos;
    if (at == std::string::npos) at = hotKeyList.find(key);
    return at == std::string::npos ? current : static_cast<int>(at) + 1;
}

// Draws relative to the top window: item 0 lands on the frame row, item k on row k below it.
// Nothing is drawn for an out-of-range slot or when no window is open.
void DrawMenuItem(State& s, int menuNumber, int item, int centred, int frameStyle, int attr,
                  int hotAttr, int separatorAttr) {
    if (menuNumber < 0 || menuNumber >= kMenuSlots || item < 0 || item >= kMenuSlots) return;
    if (s.windows.WindowCount < 1) return;
    const WindowRecord& w = s.windows.Top();
    const MenuEntry& menu = s.menus.Menus[menuNumber];
    const MenuItem& it = menu.Items[item];
    const int row = w.Row + item;
    switch (it.ItemKind) {
        case kItemNormal:
        case kItemChecked:
        case kItemDisabled: {
            FillBox(s, row, w.Column + 1, 1, w.Width - 2, attr, ' ');
            // A centred item gets neither the hot-key colour nor the check mark.
            if (centred != 0) {
                CentreInWindow(s, item, attr, it.ItemText);
                return;
            }
            WriteText(s, row, w.Column + 2, attr, it.ItemText);
            // Only the first occurrence of the stored hot-key byte is coloured, and it is matched
            // with its case as stored, unlike the upper-cased list PopUpMenu searches.
            const size_t p = it.ItemText.find(static_cast<char>(it.HotKey));
            if (p != std::string::npos) {
                WriteText(s, row, w.Column + static_cast<int>(p) + 2, hotAttr,
                          std::string(1, static_cast<char>(it.HotKey)));
            }
            // The check mark goes in the first text column, over the first character of the text.
            if (it.ItemKind == kItemChecked) {
                WriteText(s, row, w.Column + 2, attr,
                          std::string(1, static_cast<char>(kCheckMark)));
            }
            return;
        }
        case kItemSeparator: {
            const SeparatorChars c = SeparatorFor(frameStyle);
            std::string line(1, static_cast<char>(c.left));
            // The fill of MenuWidth + 2 plus the two ends gives MenuWidth + 4, the width PopUpMenu
            // opens. Because the line starts on the frame's own column, its ends sit on the side
            // lines.
            line.append(std::max(menu.MenuWidth + 2, 0), static_cast<char>(c.fill));
            line += static_cast<char>(c.right);
            // With no side lines to join, a separator shows in its own colour.
            WriteText(s, row, w.Column, FrameHasNoSides(frameStyle) ? separatorAttr : attr, line);
            return;
        }
        case kItemShaded:
            FillBox(s, row, w.Column + 1, 1, w.Width - 2, attr, kShade);
            return;
        default:
            FillBox(s, row, w.Column + 1, 1, w.Width - 2, attr, ' ');
            return;
    }
}

void PopUpMenu(State& s, int menuNumber, int row, int column, int centred, int16_t& item,
               int hotKeySelects, int stayOpen, const MenuColours& colours) {
    // An unusable menu reports the same as Escape (item 0, status 27) and opens nothing.
    if (!ValidMenu(s, menuNumber)) {
        item = 0;
        s.StatusCode = 27;
        return;
    }
    const MenuEntry& menu = s.menus.Menus[menuNumber];
    const Selection select(menu);
    if (item < 1 || item > menu.ItemCount) item = 1;

    std::string hotKeys;
    // The list has one character per item, and items without a hot key get a space. The space key
    // is caught earlier by the move-down branch, so those placeholders never match.
    for (int k = 1; k <= menu.ItemCount; ++k) {
        const MenuItem& it = menu.Items[k];
        hotKeys += static_cast<char>(HasHotKey(it.ItemKind) ? Upper(it.HotKey) : ' ');
    }

    auto draw = [&](int k, bool selected) {
        DrawMenuItem(s, menuNumber, k, centred, colours.FrameStyle,
                     selected ? colours.SelectedAttr : colours.WindowAttr,
                     selected ? colours.SelectedAttr : colours.HotKeyAttr, colours.SeparatorAttr);
    };

    // After a call that left the menu open, the window and its items are already on screen, so
    // nothing is opened or redrawn.
    if (s.MenuKeptOpen == 0) {
        OpenWindow(s, row, column, menu.ItemCount + 2, menu.MenuWidth + 4, colours.WindowAttr,
                   colours.FrameStyle, colours.ShadowKind, colours.OpeningEffect);
        TitleWindow(s, 2, menu.Items[0].ItemText);
        for (int k = 1; k <= menu.ItemCount; ++k) draw(k, false);
    }
    if (stayOpen != 0) s.MenuKeptOpen = 1;

    int steps = 0;
    // If all 30 steps land on items that cannot be chosen, the selection falls back to item 1.
    int current = select.Down(item, 30, &steps);
    if (steps == 30) current = 1;

    auto finish = [&](int chosen, int16_t status) {
        item = static_cast<int16_t>(chosen);
        s.StatusCode = status;
    };

    for (;;) {
        draw(current, true);
        // Without side lines the selected item needs a pointer to stand out.
        if (FrameHasNoSides(colours.FrameStyle)) {
            const WindowRecord& w = s.windows.Top();
            WriteText(s, w.Row + current, w.Column + 1, colours.PointerAttr,
                      std::string(1, kPointer));
        }

        const Key key = KeyForComparison(WaitKey(s));

        // The second character of each two-character key matches the scan codes: ';' is 59 (F1),
        // 'H' 72 (Up), 'K' 75 (Left), 'P' 80 (Down), 'M' 77 (Right), 'G' 71 (Home), 'O' 79 (End).
        if (key == " ;") {
            ShowHelp(s, menu.Items[current].HelpNumber, s.help);
        } else if (key == " H" || key == " K" || key == "-" || key == "\b") {
            draw(current, false);
            current = select.Up(current - 1, 31);
        } else if (key == " P" || key == " M" || key == "+" || key == " ") {
            draw(current, false);
            current = select.Down(current + 1, 31);
        } else if (key == " G") {
            draw(current, false);
            current = select.Down(1, 30);
        } else if (key == " O") {
            draw(current, false);
            current = select.Up(0, 30);
        } else if (key == "\r") {
            // With stayOpen the window stays up and MenuKeptOpen remains 1 for the next call.
            if (stayOpen == 0) CloseWindow(s);
            finish(current, 0);
            return;
        } else if (key == "\x1b") {
            // Escape closes the window even when it was kept open, and clears the flag so the next
            // call draws afresh.
            CloseWindow(s);
            s.MenuKeptOpen = 0;
            finish(0, 27);
            return;
        } else if (key.size() == 1 && hotKeys.find(key[0]) != std::string::npos) {
            draw(current, false);
            current = FindHotKey(hotKeys, key[0], current);
            draw(current, true);
            if (hotKeySelects != 0) {
                if (stayOpen == 0) CloseWindow(s);
                finish(current, 0);
                return;
            }
        }
    }
}

}  // namespace pelmar
