#include "menu/popup_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menu/help_bar.h"
#include "menu/menu_fixture.h"
#include "support/testing.h"
#include "windows/window_stack.h"

namespace pelmar {
namespace {

using testing::FixtureMenu;
using testing::Machine;
using testing::SetMenu;

const Key kEnter = "\r", kEsc = "\x1b";
const Key kUp = ExtendedKey(scan::Up), kDown = ExtendedKey(scan::Down),
          kLeft = ExtendedKey(scan::Left), kRight = ExtendedKey(scan::Right),
          kHome = ExtendedKey(scan::Home), kEnd = ExtendedKey(scan::End),
          kF1 = ExtendedKey(scan::F1), kF2 = ExtendedKey(scan::F2);
const Key kAltF1 = ExtendedKey(104);  // scan code of 'h'

constexpr int kMenu = 7;
constexpr int kRow = 5, kColumn = 10;  // the window: rows 5 to 12, columns 10 to 18
constexpr MenuColours kColours{0x70, 0x0F, 0x74, 2, 0x1E, 0x4F, 0, 0};

// Items 2 and 6 are separators and item 4 is disabled, so the selection has to skip them,
// also when it wraps. Delta's hot key is a lower-case letter its text holds only in upper case.
const FixtureMenu kTestMenu{0,
                            {{' ', " Test "},
                             {kItemNormal, "Alpha", 'A', 101},
                             {kItemSeparator, ""},
                             {kItemNormal, "Beta", 'B', 103},
                             {kItemDisabled, "Gamma", 'G', 104},
                             {kItemNormal, "Delta", 'd', 105},
                             {kItemSeparator, ""}}};

struct Result {
    int item;
    int status;
};

Result Choose(Machine& m, int start, const std::vector<Key>& keys, int hotKeySelects = 2,
              int stayOpen = 0, const MenuColours& colours = kColours, int menu = kMenu) {
    m.backend.Type(keys);
    int16_t item = static_cast<int16_t>(start);
    m.state.StatusCode = -1;
    PopUpMenu(m.state, menu, kRow, kColumn, 0, item, hotKeySelects, stayOpen, colours);
    return {item, m.state.StatusCode};
}

struct TestMachine : Machine {
    TestMachine() { SetMenu(state, kMenu, kTestMenu); }
};

TEST(PopUpMenu, MovesOverItemsThatCannotBeChosen) {
    const struct {
        int start;
        std::vector<Key> keys;
        int chosen;
    } cases[] = {
        {0, {kEnter}, 1},  // 0 and numbers past the last item start on item 1
        {99, {kEnter}, 1},
        {2, {kEnter}, 3},  // a separator as the start moves down to the next choice
        {4, {kEnter}, 5},
        {6, {kEnter}, 1},
        {3, {kDown, kEnter}, 5},  // over the disabled item
        {5, {kDown, kEnter}, 1},  // past the last choice, over item 6, round to the first
        {5, {kRight, kEnter}, 1},
        {5, {"+", kEnter}, 1},
        {5, {" ", kEnter}, 1},
        {1, {kUp, kEnter}, 5},  // before the first, round over item 6 to the last choice
        {1, {kLeft, kEnter}, 5},
        {1, {"-", kEnter}, 5},
        {1, {"\b", kEnter}, 5},
        {5, {kUp, kEnter}, 3},
        {3, {kUp, kEnter}, 1},
        {5, {kHome, kEnter}, 1},
        {1, {kEnd, kEnter}, 5},
        {1, {kAltF1, kEnter}, 5},  // upper-cased before it is read as an extended key: Up
        {3, {kF2, "Q", "1", "\t", kEnter}, 3},  // keys that mean nothing
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        TestMachine m;
        const Result r = Choose(m, c.start, c.keys);
        EXPECT_EQ(r.item, c.chosen) << "case " << i;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(m.state.windows.WindowCount, 0);
    }
}

TEST(PopUpMenu, EscapeCancelsAndRestoresTheScreen) {
    TestMachine m;
    const std::string before = m.Screen();
    const Result r = Choose(m, 3, {kDown, kEsc});
    EXPECT_EQ(r.item, 0);
    EXPECT_EQ(r.status, 27);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.Screen(), before);
}

TEST(PopUpMenu, HotKeysChooseTheNextItemWithTheirLetter) {
    FixtureMenu shared = kTestMenu;
    shared.items[3].hotKey = 'A';  // Beta
    shared.items[5].hotKey = 'a';  // Delta: the list holds hot keys in upper case
    const struct {
        int start;
        std::vector<Key> keys;
        int hotKeySelects;
        int chosen;
    } cases[] = {
        {3, {"A"}, 2, 5},  // the next item after the selected one
        {3, {"a"}, 2, 5},  // either case
        {5, {"A"}, 2, 1},  // none after it: the first from the start
        {1, {"A"}, 2, 3},
        {1, {"a", "A", kEnter}, 0, 5},  // only moving: pressed again, it goes on
        {1, {"a", "A", "a", kEnter}, 0, 1},
        {1, {"G", kEnter}, 2, 1},  // Gamma is disabled: its letter chooses nothing
    };
    for (const auto& c : cases) {
        Machine m;
        SetMenu(m.state, kMenu, shared);
        const Result r = Choose(m, c.start, c.keys, c.hotKeySelects);
        EXPECT_EQ(r.item, c.chosen) << "from " << c.start << " with " << c.keys.size() << " keys";
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(m.state.windows.WindowCount, 0);
    }
}

TEST(PopUpMenu, LowerCaseHotKeyTheTextHoldsOnlyInUpperCase) {
    for (const Key& key : {Key("d"), Key("D")}) {
        TestMachine m;
        EXPECT_EQ(Choose(m, 1, {key}).item, 5);
    }
}

TEST(PopUpMenu, DrawsTheMenuWindow) {
    TestMachine m;
    const Result r = Choose(m, 3, {kEnter}, 2, /*stayOpen=*/1);  // the window stays to be seen
    ASSERT_EQ(r.item, 3);
    ASSERT_EQ(m.state.windows.WindowCount, 1);
    const WindowRecord& w = m.state.windows.Top();
    EXPECT_EQ(w.Height, 8);  // six items and the frame
    EXPECT_EQ(w.Width, 9);   // width 5, a blank and the frame on each side
    EXPECT_EQ(m.Text(5, 10, 9), "\xC9 Test \xCD\xBB");  // the title centred on the top line
    EXPECT_EQ(m.Text(12, 10, 9), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");

    const int a = kColours.WindowAttr, s = kColours.SelectedAttr, h = kColours.HotKeyAttr;
    const struct {
        int row;
        std::string text;   // columns 10 to 18
        std::string attrs;  // columns 11 to 17: w window, s selected, h hot key
    } rows[] = {
        {6, "\xBA Alpha \xBA", "whwwwww"},
        {7, "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9", "wwwwwww"},  // joined to the frame
        {8, "\xBA Beta  \xBA", "sssssss"},                       // selected: the hot-key letter too
        {9, "\xBA Gamma \xBA", "whwwwww"},   // disabled, its letter still marked
        {10, "\xBA Delta \xBA", "wwwwwww"},  // 'd' is not in "Delta": nothing marked
        {11, "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9", "wwwwwww"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m.Text(row.row, 10, 9), row.text) << "row " << row.row;
        for (int i = 0; i < 7; ++i) {
            const int want = row.attrs[i] == 's' ? s : row.attrs[i] == 'h' ? h : a;
            EXPECT_EQ(m.Attr(row.row, 11 + i), want) << "row " << row.row << " column " << 11 + i;
        }
    }
}

TEST(PopUpMenu, DrawsCheckedShadedAndBlankItems) {
    Machine m;
    SetMenu(m.state, kMenu,
            {5,
             {{' ', ""},
              {kItemChecked, " Tick", 'T', 0},
              {kItemShaded, "Shade"},
              {kItemBlank, "Blank"},
              {0, "Other"},
              {kItemNormal, "Go", 'G', 0}}});
    Choose(m, 5, {kEnter}, 2, 1);
    EXPECT_EQ(m.Text(6, 11, 7), " \xFBTick ");  // the check mark over the first column
    EXPECT_EQ(m.Attr(6, 13), kColours.HotKeyAttr);
    EXPECT_EQ(m.Text(7, 11, 7), std::string(7, '\xB0'));
    EXPECT_EQ(m.Text(8, 11, 7), std::string(7, ' '));
    EXPECT_EQ(m.Text(9, 11, 7), std::string(7, ' '));
    EXPECT_EQ(m.Text(6, 10, 1), "\xBA");  // rows are filled inside the frame only
}

TEST(PopUpMenu, KindsOutsideTheKnownOnesCanBeChosen) {
    Machine m;
    SetMenu(m.state, kMenu, {1, {{' ', ""}, {kItemSeparator, ""}, {0, ""}, {kItemBlank, ""}}});
    EXPECT_EQ(Choose(m, 1, {kEnter}).item, 2);
}

TEST(PopUpMenu, PointerOnlyForFramesWithoutSides) {
    for (int style : {0, 1, 2, 8, 9, 10, 11, 12, 13}) {
        TestMachine m;
        MenuColours colours = kColours;
        colours.FrameStyle = static_cast<int16_t>(style);
        Choose(m, 3, {kDown, kEnter}, 2, 1, colours);
        const bool pointer = style == 0 || (style >= 9 && style <= 12);
        EXPECT_EQ(m.Char(10, 11), pointer ? 16 : ' ') << "style " << style;
        if (pointer) {
            EXPECT_EQ(m.Attr(10, 11), kColours.PointerAttr);
        }
        EXPECT_EQ(m.Char(8, 11), ' ') << "the pointer leaves with the selection, style " << style;
    }
}

TEST(DrawMenuItem, SeparatorCharactersByFrameStyle) {
    const struct {
        int style;
        std::string line;  // left, MenuWidth + 2 fills, right
        bool ownAttr;      // drawn in the separator attribute
    } cases[] = {
        {0, "\xC4\xC4\xC4\xC4\xC4", true},     {1, "\xC3\xC4\xC4\xC4\xB4", false},
        {2, "\xCC\xCD\xCD\xCD\xB9", false},    {3, "\xC7\xC4\xC4\xC4\xB6", false},
        {4, "\xC6\xCD\xCD\xCD\xB5", false},    {5, "\xB0\xB0\xB0\xB0\xB0", false},
        {8, "\xDB\xDB\xDB\xDB\xDB", false},    {9, "\xC4\xC4\xC4\xC4\xC4", true},
        {12, "\xCD\xCD\xCD\xCD\xCD", true},    {13, "\xC3\xC4\xC4\xC4\xB4", false},
        {14, "\xCC\xCD\xCD\xCD\xB9", false},   {16, "\xCC\xCD\xCD\xCD\xB9", false},
        {17, "\xC3\xC4\xC4\xC4\xB4", false},  // 17 to 1000: single line
        {1000, "\xC3\xC4\xC4\xC4\xB4", false}, {-3, "\xC3\xC4\xC4\xC4\xB4", false},
        {1001, "\x01\x01\x01\x01\x01", false}, {1065, "AAAAA", false},
    };
    for (const auto& c : cases) {
        Machine m;
        SetMenu(m.state, kMenu, {1, {{' ', ""}, {kItemNormal, "x", 'x'}, {kItemSeparator, ""}}});
        OpenWindow(m.state, 3, 20, 4, 5, 0x07, 0, 0, 0);
        DrawMenuItem(m.state, kMenu, 2, 0, c.style, 0x30, 0x34, 0x1E);
        EXPECT_EQ(m.Text(5, 20, 5), c.line) << "style " << c.style;
        EXPECT_EQ(m.Attr(5, 20), c.ownAttr ? 0x1E : 0x30) << "style " << c.style;
        EXPECT_EQ(m.Attr(5, 24), c.ownAttr ? 0x1E : 0x30) << "style " << c.style;
    }
}

TEST(PopUpMenu, StayOpenKeepsTheWindowForTheNextCall) {
    TestMachine m;
    Choose(m, 1, {kEnter}, 2, 1);
    EXPECT_EQ(m.state.MenuKeptOpen, 1);
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    EXPECT_EQ(Choose(m, 1, {kDown, kEnter}, 2, 1).item, 3);  // no second window
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    EXPECT_EQ(Choose(m, 1, {"B"}, 2, 1).item, 3);  // a hot-key choice keeps it too
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    const Result r = Choose(m, 1, {kEsc}, 2, 1);  // Esc closes it and forgets the flag
    EXPECT_EQ(r.status, 27);
    EXPECT_EQ(m.state.MenuKeptOpen, 0);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
}

TEST(PopUpMenu, MenusThatCannotBeShownAreCancelledUntouched) {
    for (int menu : {-1, kMenu + 1, 31, 1000, 3}) {  // 3 is loaded but has no items
        TestMachine m;
        const std::string before = m.Screen();
        const Result r = Choose(m, 2, {}, 2, 0, kColours, menu);
        EXPECT_EQ(r.item, 0) << menu;
        EXPECT_EQ(r.status, 27) << menu;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << menu;
        EXPECT_EQ(m.Screen(), before) << menu;
    }
}

TEST(PopUpMenu, AMenuOfSeparatorsStillShowsWithItemOne) {
    Machine m;
    SetMenu(
        m.state, kMenu,
        {3, {{' ', ""}, {kItemSeparator, ""}, {kItemDisabled, "No", 'N'}, {kItemSeparator, ""}}});
    EXPECT_EQ(Choose(m, 2, {kEnter}).item, 1);  // the search gave up: item 1, not where it stopped
    // Every search stops at its step limit.
    const Result r = Choose(m, 2, {kDown, kUp, kHome, kEnd, "N", kEnter});
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(r.item, 1);
    EXPECT_LE(r.item, 3);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
}

TEST(PopUpMenu, F1ShowsTheSelectedItemsHelpAndComesBack) {
    // One help file per screen, "<number>.HLP": a one-line still screen naming itself.
    auto screen = [](const std::string& text) {
        std::string b = {1, 0, 0x1F, 0, 0, 15, 30, 1, static_cast<char>(text.size()), 1};
        b += {static_cast<char>(text.size()), 0, static_cast<char>(text.size()), 0};
        return b + std::string(text.size(), '\x1F') + text;
    };
    testing::ScratchDir dir;
    dir.Write("101.HLP", screen("Help for Alpha"));
    dir.Write("103.HLP", screen("Help for Beta"));
    TestMachine m;
    m.state.help.UseWindow = 1;
    m.state.help.NumberedFiles = 1;
    AssignFixed(m.state.help.HelpPath, "");
    AssignFixed(m.state.help.FileExt, ".HLP");
    std::vector<std::string> shots;
    m.backend.OnPresent([&](const Pc&) { shots.push_back(m.Screen()); });

    const Result r = Choose(m, 3, {kF1, kEsc, kEnter});
    EXPECT_EQ(r.item, 3);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NE(shots[1].find("Help for Beta"), std::string::npos) << shots[1];
    EXPECT_EQ(shots[2], shots[0]);  // the menu as before, Beta still selected
}

TEST(FindHotKey, NextPositionAfterTheCurrentOneElseTheFirst) {
    const struct {
        const char* list;
        char key;
        int current, found;
    } cases[] = {
        {"ABCA ", 'A', 1, 4}, {"ABCA ", 'A', 4, 1}, {"ABCA ", 'A', 0, 1}, {"ABCA ", 'C', 3, 3},
        {"ABCA ", 'Z', 2, 2}, {"ABCA ", 'B', 9, 2}, {"", 'A', 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindHotKey(c.list, c.key, c.current), c.found)
            << c.list << " " << c.key << " " << c.current;
    }
}

TEST(OpenHelpBar, SitsOnTheBottomRowsInTheWindowColour) {
    Machine m;
    m.state.colours.WindowAttr = 0x3F;
    OpenHelpBar(m.state);
    const WindowRecord& w = m.state.windows.Top();
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    EXPECT_EQ(w.Row, 22);
    EXPECT_EQ(w.Column, 27);
    EXPECT_EQ(m.Text(22, 27, 1), "\xC9");  // double frame
    EXPECT_EQ(m.Text(23, 29, 25), "Press the F1 key for Help");
    EXPECT_EQ(m.Attr(23, 29), 0x3F);
    EXPECT_EQ(m.Text(24, 55, 1), "\xBC");
}

}  // namespace
}  // namespace pelmar
