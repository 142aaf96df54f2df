// The menu file we ship: every menu the program shows, with the item numbers the program
// acts on, and texts, hot keys and help screens that fit them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/menu_file.h"
#include "support/testing.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::ScratchDir;

// Marks a separator slot in kItems; such an item must be of separator kind with help number 0, a
// value no help list uses.
constexpr int S = -1000;  // a separator

// The help screen of every item, agreed with the help file: 12 is every exit item, 13 every
// back item, and a cross-link shows its category's screen.
const std::map<int, std::vector<int>> kItems = {
    {11, {1, 2, 3, 4, 6, 10, S, 11, 12}},
    {12, {15, 16, 17, 18, S, 3, 4, 6, 10, S, 12, 13}},
    {13, {19, 19, 19, 19, 19, 19, 19, 19, S, 2, 4, 6, 10, S, 12, 13}},
    {14, {22, 23, 24, 25, S, 2, 3, 4, 10, S, 12, 13}},
    {15, {31, 31, 31, 31, 31, 31, S, 2, 3, 4, 6, S, 12, 13}},
    {16, {32, 32, 32, 32, 32, 32, 32, 32, S, 12, 13}},
    {17, {34, 34, 34, 34, 34, 34, 34, 34, 34, 34, S, 12, 13}},
    {18, {33, 33, 33, 33, 33, 33, S, 12, 13}},
    {20, {37, 37, 37, 37, 38, 39, 39, S, 40}},
    {21, {20, 21, S, 2, 3, 6, 10, S, 12, 13}},
    {22, {32, 32, 32, 32, 32, 32, 32, 32, S, 12, 13}},
    {23, {32, 32, 32, 32, 32, 32, 32, 32, S, 12, 13}},
    {24, {32, 32, 32, 32, 32, 32, 32, 32, S, 12, 13}},
};

// Unit items in the order the calculations take their units.
const std::vector<std::string> kLengths = {"Inches",      "Feet",        "Yards",  "Miles",
                                           "Millimeters", "Centimeters", "Meters", "Kilometers"};
// Menus 13, 16, 22, 23 and 24 share kLengths, so reordering it changes what all five must hold;
// each list is compared from item 1, item 0 being the title.
const std::map<int, std::vector<std::string>> kUnits = {
    {13, kLengths},
    {16, kLengths},
    {22, kLengths},
    {23, kLengths},
    {24, kLengths},
    {18, {"Inches", "Feet", "Yards", "Millimeters", "Centimeters", "Meters"}},
    {15, {"Ounces", "Pounds", "Tons", "Milligrams", "Grams", "Kilograms"}},
    {17,
     {"Teaspoons", "Tablespoons", "Ounces", "Cups", "Pints", "Quarts", "Gallons", "Milliliters",
      "Cubic centimeters", "Liters"}},
};

// Where the program opens each menu (top row, left column).
const std::map<int, std::pair<int, int>> kPlaces = {
    {11, {5, 29}}, {12, {4, 29}}, {13, {2, 29}}, {21, {4, 31}}, {14, {4, 28}},
    {15, {3, 28}}, {22, {5, 25}}, {16, {5, 25}}, {23, {5, 25}}, {24, {5, 25}},
    {18, {7, 29}}, {17, {4, 27}}, {20, {6, 28}},
};

class OurMenus : public ::testing::Test {
  protected:
    // Every test loads the shipped file afresh into its own Machine; a non-zero status code from
    // the load is a fatal failure in SetUp, and gtest then skips the test body.
    void SetUp() override {
        ScratchDir dir;
        dir.CopyFromRunDir("Main.MNU");
        LoadMenuFile(m.state, "Main.MNU");
        ASSERT_EQ(m.state.StatusCode, 0);
    }
    const MenuEntry& Menu(int n) const { return m.state.menus.Menus[n]; }
    Machine m;
};

TEST_F(OurMenus, NameTheHelpFile) {
    // The expected name carries two trailing blanks, so the stored name is compared with its
    // padding.
    EXPECT_EQ(m.state.help.FileName, "PELMAR.HLP  ");
    EXPECT_EQ(m.state.help.FileExt, ".HLP");
}

TEST_F(OurMenus, HoldTheItemsTheProgramActsOn) {
    for (const auto& [number, helps] : kItems) {
        const MenuEntry& menu = Menu(number);
        // The count includes separators and leaves out the title, so menu item k pairs with
        // helps[k - 1]; menu 11's nine entries give items 1 to 9, item 7 a separator and item 8
        // screen 11. The assertion stops this menu before items past the count are read.
        ASSERT_EQ(menu.ItemCount, static_cast<int>(helps.size())) << "menu " << number;
        EXPECT_NE(menu.Items[0].ItemText, "") << "menu " << number << " has no title";
        for (size_t k = 1; k <= helps.size(); ++k) {
            const MenuItem& item = menu.Items[k];
            const bool separator = helps[k - 1] == S;
            EXPECT_EQ(item.ItemKind, separator ? kItemSeparator : kItemNormal)
                << "menu " << number << " item " << k;
            EXPECT_EQ(item.HelpNumber, separator ? 0 : helps[k - 1])
                << "menu " << number << " item " << k;
        }
    }
}

TEST_F(OurMenus, ListUnitsInTheOrderOfTheCalculations) {
    for (const auto& [number, units] : kUnits) {
        for (size_t k = 0; k < units.size(); ++k) {
            EXPECT_EQ(Menu(number).Items[k + 1].ItemText, units[k]) << "menu " << number;
        }
    }
}

TEST_F(OurMenus, MarkAHotKeyInEveryItemUniqueInItsMenu) {
    for (const auto& [number, helps] : kItems) {
        std::set<char> keys;
        for (int k = 1; k <= Menu(number).ItemCount; ++k) {
            const MenuItem& item = Menu(number).Items[k];
            if (item.ItemKind != kItemNormal) continue;
            const char key = static_cast<char>(item.HotKey);
            // The hot key is looked for in the text as stored, case and all, while repeats are
            // counted upper-cased, so 'a' and 'A' in one menu clash; only normal items take part.
            EXPECT_NE(item.ItemText.find(key), std::string::npos)
                << "menu " << number << " item " << k;
            EXPECT_TRUE(keys.insert(static_cast<char>(std::toupper(key))).second)
                << "menu " << number << " item " << k << " repeats '" << key << "'";
        }
    }
}

TEST_F(OurMenus, FitOnTheScreenAboveTheHelpBar) {
    const MenuColours& c = m.state.menuColours;
    ASSERT_EQ(c.ShadowKind, 2);  // the shadow takes a row below and a column to the right
    for (const auto& [number, place] : kPlaces) {
        const auto [row, column] = place;
        const MenuEntry& menu = Menu(number);
        // A menu window is ItemCount + 2 rows high and MenuWidth + 4 columns wide, and the shadow
        // adds a row and a column; menu 13 at row 2 with 16 items reaches 2 + 16 + 2 = 20, below
        // the help bar at 22.
        EXPECT_LT(row + menu.ItemCount + 2, 22) << "menu " << number;  // the help bar's top
        EXPECT_LE(column + menu.MenuWidth + 4, 80) << "menu " << number;
        // The title sits on the top frame line, where MenuWidth + 2 columns lie between the
        // corners.
        EXPECT_LE(static_cast<int>(menu.Items[0].ItemText.size()), menu.MenuWidth + 2)
            << "the title of menu " << number << " runs over the corners";
    }
}

TEST_F(OurMenus, UseScreensTheHelpFileHolds) {
    std::ifstream help(testing::RunDir() / "PELMAR.HLP", std::ios::binary);
    if (!help) GTEST_SKIP() << "no help file built";
    unsigned char count[2] = {};
    help.read(reinterpret_cast<char*>(count), 2);
    // The file opens with a little-endian screen count, and shift binds tighter than |, so bytes
    // 0x2A, 0x00 give 42; help numbers must fall below it, titles included as k starts at 0.
    const int screens = count[0] | count[1] << 8;
    for (const auto& [number, helps] : kItems) {
        for (int k = 0; k <= Menu(number).ItemCount; ++k) {
            EXPECT_LT(Menu(number).Items[k].HelpNumber, screens)
                << "menu " << number << " item " << k;
        }
    }
}

}  // namespace
}  // namespace pelmar
