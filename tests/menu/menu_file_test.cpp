/*
 * Tests LoadMenuFile, which reads a menu file into the State's menu table, menu and field colours
 * and help file name and extension, and also tests ClearMenus. Files are built with
 * MenuFileFixture and written into a scratch directory as Main.MNU. A failing load is checked
 * against a Loaded snapshot taken after Preload, so a refused file must leave all those fields as
 * they were. A successful load leaves StatusCode alone, so the helpers reset it to 0 before each
 * load.
 */
#include "menu/menu_file.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/menu_fixture.h"
#include "support/testing.h"
#include "windows/memory_files.h"

namespace pelmar {
namespace {

using testing::FixtureItem;
using testing::FixtureMenu;
using testing::Machine;
using testing::MenuFileFixture;
using testing::ScratchDir;
using testing::ValidFixture;

// Everything the loader may write, to show that a failure changed nothing.
struct Loaded {
    // Copies the loader's outputs; the defaulted == compares all of them at once.
    explicit Loaded(const State& s)
        : menus(s.menus),
          colours(s.menuColours),
          fields(s.fieldColours),
          fileName(s.help.FileName),
          fileExt(s.help.FileExt) {}
    MenuTable menus;
    MenuColours colours;
    FieldColours fields;
    std::string fileName, fileExt;
    bool operator==(const Loaded&) const = default;
};

int16_t LoadIn(const ScratchDir& dir, Machine& m, const std::string& bytes) {
    dir.Write("Main.MNU", bytes);
    // Reset because a successful load does not write the status, so any nonzero result comes from
    // this load.
    m.state.StatusCode = 0;
    LoadMenuFile(m.state, "Main.MNU");
    return m.state.StatusCode;
}

int16_t Load(Machine& m, const std::string& bytes) {
    // The temporary directory lives until the end of the full expression, so the file is still
    // there while LoadMenuFile reads it.
    return LoadIn(ScratchDir(), m, bytes);
}

// A state already holding a loaded file that differs from the fixtures the tests load.
void Preload(Machine& m) {
    MenuFileFixture f = ValidFixture();
    // Every menu's first text and the help file name differ from the fixtures the tests load, so a
    // load that wrote anything before failing shows up in the Loaded comparison.
    for (FixtureMenu& menu : f.menus) menu.items[0].text += " (earlier)";
    f.menus[0].items[2].text = "EARLIER.HLP";
    ASSERT_EQ(Load(m, f.Bytes()), 0);
}

TEST(LoadMenuFile, ReadsEveryFieldFromItsOffset) {
    MenuFileFixture f = ValidFixture();
    f.filler = 0xAA;  // bytes 0 to 53 and the third header bytes mean nothing
    for (FixtureMenu& menu : f.menus) menu.spare = 0x55;
    // The fourth colour word is negative to show it is read as signed; FieldAttr() is expected to
    // be word 1 of the eleven field words.
    f.colours = {1, 2, 3, -4, 5, 6, 7, 8};
    for (int i = 0; i < 11; ++i) f.fields[i] = static_cast<int16_t>(100 + i);
    f.barMenus = 200;
    f.menus[1].items = {{' ', "Title only"}};
    f.menus[2].items = {{' ', "Eight"}};
    for (int k = 1; k <= 8; ++k)
        f.menus[2].items.push_back({kItemNormal, "Item" + std::to_string(k)});
    f.menus[3].items = {
        {' ', ""}, {kItemChecked, "", 'z', -1}, {kItemDisabled, "After", 'A', 32767}};
    f.menus[19].width = 250;
    const std::string bytes = f.Bytes();
    // With 25 menus the headers take bytes 94 to 168 and menu 0's title starts at 169.
    ASSERT_EQ(bytes[92], 25);
    // Menu 0's title record starts with its text length, 5, and its kind; the text starts five
    // bytes into the record, at 174.
    ASSERT_EQ(bytes.substr(169, 2), std::string("\x05 ", 2));
    ASSERT_EQ(bytes.substr(174, 5), "Files");

    Machine m;
    ASSERT_EQ(Load(m, bytes), 0);
    const State& s = m.state;
    // LastMenu is the index of the last menu: 24 for 25 menus.
    EXPECT_EQ(s.menus.LastMenu, 24);
    EXPECT_EQ(s.menus.BarMenuCount, 200);
    EXPECT_EQ(s.menuColours.WindowAttr, 1);
    EXPECT_EQ(s.menuColours.FrameStyle, -4);
    EXPECT_EQ(s.menuColours.OpeningEffect, 8);
    EXPECT_EQ(s.fieldColours.FieldAttr(), 101);
    EXPECT_EQ(s.fieldColours.Words[10], 110);

    EXPECT_EQ(s.menus.Menus[0].Items[0].ItemText, "Files");
    EXPECT_EQ(s.menus.Menus[1].ItemCount, 0);  // a title record all the same
    EXPECT_EQ(s.menus.Menus[1].Items[0].ItemText, "Title only");
    EXPECT_EQ(s.menus.Menus[2].ItemCount, 8);  // nine records
    EXPECT_EQ(s.menus.Menus[2].Items[8].ItemText, "Item8");
    EXPECT_EQ(s.menus.Menus[2].MenuWidth, 5);
    const MenuItem& empty = s.menus.Menus[3].Items[1];  // L = 0: five bytes, empty text
    EXPECT_EQ(empty.ItemText, "");
    EXPECT_EQ(empty.ItemKind, kItemChecked);
    EXPECT_EQ(empty.HotKey, 'z');
    EXPECT_EQ(empty.HelpNumber, -1);  // FF FF
    EXPECT_EQ(s.menus.Menus[3].Items[2].ItemText, "After");
    EXPECT_EQ(s.menus.Menus[3].Items[2].HelpNumber, 32767);
    EXPECT_EQ(s.menus.Menus[19].MenuWidth, 250);
    EXPECT_EQ(s.menus.Menus[24].Items[1].ItemText, "Go");  // the last record of the file
    EXPECT_EQ(s.menus.Menus[24].Items[1].HelpNumber, 24);
}

TEST(LoadMenuFile, NamesTheHelpFileFromMenuZero) {
    // The name from item 2 of menu 0 is padded with blanks or cut to 12 characters, and the
    // extension from item 3 to 4; an empty name gives all blanks.
    const struct {
        std::string name, ext, fileName, fileExt;
    } cases[] = {
        {"PELMAR.HL", ".H", "PELMAR.HL   ", ".H  "},           // filled out with blanks
        {"ABCDEFGHIJKLMNO", ".HLPX", "ABCDEFGHIJKL", ".HLP"},  // cut
        {"", "", "            ", "    "},
    };
    for (const auto& c : cases) {
        MenuFileFixture f = ValidFixture();
        f.menus[0].items[2].text = c.name;
        f.menus[0].items[3].text = c.ext;
        Machine m;
        ASSERT_EQ(Load(m, f.Bytes()), 0);
        EXPECT_EQ(m.state.help.FileName, c.fileName);
        EXPECT_EQ(m.state.help.FileExt, c.fileExt);
    }
}

TEST(LoadMenuFile, SuccessLeavesStatusCodeAlone) {
    ScratchDir dir;
    dir.Write("Main.MNU", ValidFixture().Bytes());
    Machine m;
    m.state.StatusCode = 5;
    LoadMenuFile(m.state, "Main.MNU");
    // A successful load writes no status, so the 5 set before it is still there.
    EXPECT_EQ(m.state.StatusCode, 5);
    EXPECT_EQ(m.state.menus.LastMenu, 24);
}

TEST(LoadMenuFile, MissingFileReportsItsDosCode) {
    // Nothing is written into this directory, so the load cannot find Main.MNU.
    ScratchDir dir;
    Machine m;
    Preload(m);
    const Loaded before(m.state);
    LoadMenuFile(m.state, "Main.MNU");
    EXPECT_EQ(m.state.StatusCode, kDosFileNotFound);
    EXPECT_TRUE(Loaded(m.state) == before);
}

TEST(LoadMenuFile, FindsTheFileWhateverItsCase) {
    ScratchDir dir;
    // Written in lower case and asked for in mixed case, the file is still found.
    dir.Write("main.mnu", ValidFixture().Bytes());
    Machine m;
    LoadMenuFile(m.state, "Main.MNU");
    EXPECT_EQ(m.state.StatusCode, 0);
    EXPECT_EQ(m.state.menus.LastMenu, 24);
}

TEST(LoadMenuFile, RefusesDamagedFilesAndChangesNothing) {
    auto onlySeparators = [](MenuFileFixture& f) {
        f.menus[20].items = {{' ', "Colors"},
                             {kItemSeparator, ""},
                             {kItemDisabled, "Off", 'O'},
                             {kItemShaded, ""},
                             {kItemBlank, ""}};
    };
    // The refused cases are 32 or 255 menus, and a menu with 31 or 255 items after its title
    // record. The rest are no menus at all, only 24 menus so menu 24 is missing, menu 17 with a
    // title but no items, and menu 20 holding only separator, disabled, shaded and blank items.
    const struct {
        const char* name;
        void (*damage)(MenuFileFixture&);
    } cases[] = {
        {"32 menus", [](MenuFileFixture& f) { f.menus.resize(32, f.menus[1]); }},
        {"255 menus", [](MenuFileFixture& f) { f.menus.resize(255, f.menus[1]); }},
        {"31 items",
         [](MenuFileFixture& f) {
             f.menus[5].items.resize(31 + 1, {kItemNormal, "x"});
         }},
        {"255 items",
         [](MenuFileFixture& f) {
             f.menus[24].items.resize(256, {kItemNormal, "x"});
         }},
        {"no menus", [](MenuFileFixture& f) { f.menus.clear(); }},
        {"menu 24 missing", [](MenuFileFixture& f) { f.menus.resize(24); }},
        {"menu 17 empty", [](MenuFileFixture& f) { f.menus[17].items.resize(1); }},
        {"menu 20 offers nothing", onlySeparators},
    };
    for (const auto& c : cases) {
        MenuFileFixture f = ValidFixture();
        c.damage(f);
        Machine m;
        // Each case starts from a freshly preloaded machine, so a change made by one case cannot
        // hide in the next.
        Preload(m);
        const Loaded before(m.state);
        EXPECT_NE(Load(m, f.Bytes()), 0) << c.name;
        EXPECT_TRUE(Loaded(m.state) == before) << c.name;
    }
}

TEST(LoadMenuFile, AcceptsTheLargestTables) {
    MenuFileFixture f = ValidFixture();
    // 31 menus, and 31 records (30 items after the title) in menu 30, are accepted, while 32 of
    // either is refused above. Menu 20 passes with a single item of kind 0.
    f.menus.resize(31, f.menus[1]);
    f.menus[30].items.resize(31, {kItemNormal, "Last"});
    f.menus[20].items = {{' ', "Any other kind can be chosen"}, {0, ""}};
    Machine m;
    ASSERT_EQ(Load(m, f.Bytes()), 0);
    EXPECT_EQ(m.state.menus.LastMenu, 30);
    EXPECT_EQ(m.state.menus.Menus[30].ItemCount, 30);
    EXPECT_EQ(m.state.menus.Menus[30].Items[30].ItemText, "Last");
}

TEST(LoadMenuFile, RefusesEveryTruncationOfAValidFile) {
    MenuFileFixture f = ValidFixture();
    f.menus[5].items = {{' ', "Some"}, {kItemNormal, "texts", 't', 3}, {kItemBlank, ""}};
    const std::string bytes = f.Bytes();
    Machine m;
    Preload(m);
    const Loaded before(m.state);
    ScratchDir dir;
    // Every prefix, from the empty file to one byte short, must fail and leave the state
    // untouched. The full file loading at the end shows the bytes themselves are valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_NE(LoadIn(dir, m, bytes.substr(0, n)), 0) << n << " of " << bytes.size() << " bytes";
        EXPECT_TRUE(Loaded(m.state) == before) << n << " of " << bytes.size() << " bytes";
    }
    EXPECT_EQ(Load(m, bytes), 0);
}

TEST(ClearMenus, BlanksTheLoadedItemsAndKeepsTextsUnlessAsked) {
    // Runs with clearTexts 0 and 1: counts, widths, kinds, hot keys and help numbers are cleared
    // either way, and texts only when asked.
    for (int clearTexts : {0, 1}) {
        Machine m;
        Preload(m);
        // Item 5 of menu 0 lies past its item count, and its text is expected to survive even when
        // texts are cleared.
        m.state.menus.Menus[0].Items[5].ItemText = "beyond the item count";
        ClearMenus(m.state, clearTexts);
        const MenuTable& t = m.state.menus;
        EXPECT_EQ(t.LastMenu, 0);
        EXPECT_EQ(t.BarMenuCount, 0);
        for (int menu : {0, 11, 24}) {
            EXPECT_EQ(t.Menus[menu].ItemCount, 0);
            EXPECT_EQ(t.Menus[menu].MenuWidth, 0);
        }
        const MenuItem& item = t.Menus[11].Items[1];
        EXPECT_EQ(item.ItemKind, ' ');
        EXPECT_EQ(item.HotKey, ' ');
        EXPECT_EQ(item.HelpNumber, 0);
        // Menu 11's item 1 held 'Go' from the preloaded file.
        EXPECT_EQ(item.ItemText, clearTexts ? "" : "Go");
        EXPECT_EQ(t.Menus[0].Items[5].ItemText, "beyond the item count");
    }
}

}  // namespace
}  // namespace pelmar
