#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menu/menu_file.h"
#include "menuc/menu_compiler.h"
#include "support/testing.h"

namespace pelmar {
namespace {

using menuc::CompileMenuFile;
using menuc::MenuSource;
using menuc::ParseMenuSource;
using testing::Machine;
using testing::ScratchDir;

// A source needs exactly one colours line and one fields line, so every case adds its own lines
// after these two, and its line numbers start at 3.
const std::string kHead =
    "colours window 63 selected 94 hotkey 62 frame 2 separator 7 pointer 185 shadow 2 effect 1\n"
    "fields attr 0x1F\n";

// Menu 0 and one item in every menu the program shows.
std::string ShownMenus() {
    // Menu 0 holds three blank items. The text of the second becomes the help file name, which
    // loads padded with spaces to 12 characters.
    std::string s = "menu 0 \"Files\"\n 1 blank\n 2 blank \"PELMAR.HLP\"\n 3 blank \".HLP\"\n";
    // A source that lacks any menu in kShownMenus is refused, so each one gets a single item that
    // can be chosen.
    for (int m : kShownMenus) {
        s += "menu " + std::to_string(m) + " \"Menu " + std::to_string(m) + "\"\n";
        s += " 1 item \"Go\" key G help " + std::to_string(m) + "\n";
    }
    return s;
}

// Parses without writing a file and returns only the errors, all of them named after m.txt.
std::vector<std::string> Errors(const std::string& text) {
    MenuSource source;
    std::vector<std::string> errors;
    ParseMenuSource(text, "m.txt", source, errors);
    return errors;
}

TEST(MenuCompiler, CompiledFileLoadsBackToTheSource) {
    // Menu 3's line sets a width and a help number, and its title uses the \" and \x10 escapes. A
    // # inside quotes stays text, while one after an item's fields starts a comment.
    const std::string text = kHead + "bar-menus 9\n" + ShownMenus() +
                             "# every kind, escapes and the extremes\n"
                             "menu 3 \"\\\"Odd\\\" \\x10\" width 30 help -1\n"
                             "  1 item     \"Plain\"       key P help 7   # a comment\n"
                             "  2 checked  \" Ticked\"     key k help -1\n"
                             "  3 disabled \"Off \\\\ on\"  key O help 32767\n"
                             "  4 separator\n"
                             "  5 shade\n"
                             "  6 blank    \"# not a comment\"\n"
                             "  7 disabled \"No key\"      help 0\n";
    ScratchDir dir;
    dir.Write("menus.txt", text);
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileMenuFile("menus.txt", "Main.MNU", errors)) << errors.at(0);

    Machine m;
    LoadMenuFile(m.state, "Main.MNU");
    ASSERT_EQ(m.state.StatusCode, 0);
    const State& s = m.state;
    // The eight colour values come back in the order they are written on the colours line.
    EXPECT_EQ(s.menuColours, (MenuColours{63, 94, 62, 2, 7, 185, 2, 1}));
    EXPECT_EQ(s.fieldColours.FieldAttr(), 0x1F);
    EXPECT_EQ(s.menus.BarMenuCount, 9);
    EXPECT_EQ(s.menus.LastMenu, 24);
    EXPECT_EQ(s.help.FileName, "PELMAR.HLP  ");

    const MenuEntry& menu = s.menus.Menus[3];
    EXPECT_EQ(menu.MenuWidth, 30);
    ASSERT_EQ(menu.ItemCount, 7);
    // Index 0 holds the title with the menu's own help number, -1, and a blank kind and key. Items
    // follow at indices 1 to 7 as kind, help, hot key and text. Separators and shades store help
    // 0, a blank key and no text, and an item without a key gets a space.
    const MenuItem expected[] = {
        {' ', -1, ' ', "\"Odd\" \x10"},
        {kItemNormal, 7, 'P', "Plain"},
        {kItemChecked, -1, 'k', " Ticked"},
        {kItemDisabled, 32767, 'O', "Off \\ on"},
        {kItemSeparator, 0, ' ', ""},
        {kItemShaded, 0, ' ', ""},
        {kItemBlank, 0, ' ', "# not a comment"},
        {kItemDisabled, 0, ' ', "No key"},
    };
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(menu.Items[k], expected[k]) << "item " << k;
    // Menus the source skips are empty; a width not given fits the texts and the title.
    EXPECT_EQ(s.menus.Menus[19].ItemCount, 0);
    EXPECT_EQ(s.menus.Menus[11].MenuWidth, 7);  // "Menu 11" with a stretch of frame each side
}

TEST(MenuCompiler, ReportsFileLineAndReason) {
    const struct {
        std::string lines;  // from line 3 on
        int line;
        std::string reason;
    } cases[] = {
        {"bogus 1", 3, "unknown keyword 'bogus'"},
        {"1 item \"A\" key A help 1", 3, "an item outside a menu"},
        {"menu 11 \"A\"\n\n# gap\n 2 item \"X\" key X help 1", 6, "item 2 where item 1 comes next"},
        {"menu 11 \"A\"\n 1 thing \"A\"", 4, "unknown item kind 'thing'"},
        {"menu 11 \"A\"\n 1 item \"X\" help 1", 4, "item 1 has no hot key"},
        {"menu 11 \"A\"\n 1 item \"X\" key X", 4, "item 1 has no help number"},
        {"menu 11 \"A\"\n 1 item key X help 1", 4, "item 1 has no text"},
        {"menu 11 \"A\"\n 1 item \"Xy\" key Y help 1", 4, "hot key 'Y' does not occur in \"Xy\""},
        {"menu 11 \"A\"\n 1 item \"A\" key AB help 1", 4, "a hot key is one character"},
        {"menu 11 \"A\"\n 1 item \"Ab\" key A help 1\n 2 item \"ba\" key a help 1", 5,
         "hot key 'a' already chooses item 1"},
        {"menu 11 \"A\"\n 1 item \"A\" key A help 40000", 4,
         "help 40000 is outside -32768 to 32767"},
        {"menu 11 \"A\"\n 1 item \"A\" key A help 1 help 2", 4, "unexpected 'help'"},
        {"menu 31 \"A\"", 3, "menu number 31 is outside 0 to 30"},
        {"menu x \"A\"", 3, "menu number: 'x' is not a number"},
        {"menu 11", 3, "write 'menu M \"Title\"'"},
        {"menu 11 \"A\"\nmenu 11 \"B\"", 4, "menu 11 is already defined on line 3"},
        {"menu 11 \"A", 3, "text without its closing quote"},
        {"menu 11 \"\xC3\x84\"", 3, "write characters outside printable ASCII as \\xHH"},
        {"menu 11 \"\\q\"", 3, "unknown escape"},
        {"menu 11 \"A\" width 2\n 1 item \"Long\" key L help 1", 3,
         "width 2 is less than the longest text (4)"},
        {"menu 11 \"A long title\" width 4\n 1 item \"Long\" key L help 1", 3,
         "the title does not fit"},
        {"menu 11 \"A\" width 77", 3, "width 77 is outside 0 to 76"},
        {"menu 11 \"" + std::string(80, 'x') + "\"", 3, "menu is 80 columns wide; at most 76"},
        {"bar-menus 300", 3, "bar-menus 300 is outside 0 to 255"},
        {"fields attr 1", 3, "a second 'fields' line"},
        {"colours window 1", 3, "a second 'colours' line"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> errors = Errors(kHead + c.lines + "\n");
        ASSERT_FALSE(errors.empty()) << c.lines;
        const std::string want = "m.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(errors[0].substr(0, want.size()), want) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST(MenuCompiler, ReportsWhatTheWholeFileLacks) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"fields attr 1\n", "m.txt:1: no 'colours' line"},
        {"colours window 1 selected 2\nfields attr 1\n", "m.txt:1: 'colours' lacks 'effect'"},
        {"colours window 1 window 2\n", "m.txt:1: 'window' given twice"},
        {kHead.substr(0, kHead.find('\n') + 1) + "\n\n", "m.txt:3: no 'fields' line"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> errors = Errors(c.text);
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end())
            << c.error << "\n got: " << (errors.empty() ? "" : errors[0]);
    }
    std::string big = kHead + "menu 11 \"A\"\n";
    for (int k = 1; k <= 24; ++k) big += std::to_string(k) + " separator\n";
    EXPECT_EQ(Errors(big).at(0), "m.txt:3: menu has 24 items; at most 23 fit on the screen");
}

TEST(MenuCompiler, RefusesASourceWithoutTheProgramsMenus) {
    ScratchDir dir;
    dir.Write("menus.txt", kHead +
                               "menu 0 \"F\"\n 1 blank\n 2 blank \"H.HLP\"\n 3 blank \".HLP\"\n" +
                               "menu 11 \"Main\"\n 1 item \"Go\" key G help 1\n" +
                               "menu 20 \"Colors\"\n 1 separator\n 2 disabled \"Off\" help 0\n");
    std::vector<std::string> errors;
    EXPECT_FALSE(CompileMenuFile("menus.txt", "Main.MNU", errors));
    EXPECT_FALSE(std::filesystem::exists("Main.MNU"));  // nothing written
    auto has = [&errors](const std::string& e) {
        return std::find(errors.begin(), errors.end(), e) != errors.end();
    };
    EXPECT_TRUE(has("menus.txt:11: menu 12 is missing; the program shows it"));
    EXPECT_TRUE(has("menus.txt:9: menu 20 has nothing to choose"));
    EXPECT_FALSE(has("menus.txt:11: menu 11 is missing; the program shows it"));
}

TEST(MenuCompiler, ReportsAnUnreadableSource) {
    ScratchDir dir;
    std::vector<std::string> errors;
    EXPECT_FALSE(CompileMenuFile("absent.txt", "Main.MNU", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("absent.txt:0: cannot be read", 0), 0u) << errors[0];
}

// Compiles the menu source kept in the source tree's data directory and requires the result to
// match the Main.MNU in the run directory byte for byte.
TEST(MenuCompiler, OurMenuSourceCompilesToTheBuiltFile) {
    ScratchDir dir;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileMenuFile((testing::SourceDir() / "data" / "menus.txt").string(), "fresh.MNU",
                                errors))
        << errors.at(0);
    auto bytes = [](const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes("fresh.MNU"), bytes(testing::RunDir() / "Main.MNU"));
}

}  // namespace
}  // namespace pelmar
