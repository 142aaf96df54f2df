/*
 * Drives ColourMenu with scripted keys on a RecordingMachine, which keeps a screen shot each time
 * the program waits for a key. The tests then check color.cfg, the state and those shots. Prepare
 * builds menu 20 and starts from the colour preset. Digits 1 to 5 open the colour picker for one
 * scheme field, 6 and 7 apply the colour and mono presets, and 8 does nothing. Either 9 or Esc
 * leaves, which saves the scheme, closes every window and resets CategoryCode to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "colour/colour_file.h"
#include "colour/colour_picker.h"
#include "support/screen_recorder.h"
#include "support/testing.h"
#include "windows/console.h"

namespace pelmar {
namespace {

using testing::RecordingMachine;
using testing::ScratchDir;

// Keys as the backend types them. F3 steps the picker's foreground colour, F4 its background and
// F6 its blink.
const Key kEnter = "\r";
const Key kEsc = "\x1b";
const Key kF3 = ExtendedKey(scan::F3), kF4 = ExtendedKey(scan::F4), kF6 = ExtendedKey(scan::F6);

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Menu 20 with nine items chosen by the digits 1 to 9, and the colour preset applied.
void Prepare(RecordingMachine& m) {
    // Items 1 to 9 are normal items whose hot keys are the digits '1' to '9'.
    MenuTable& t = m.state.menus;
    t.LastMenu = 20;
    MenuEntry& menu = t.Menus[20];
    menu.ItemCount = 9;
    menu.MenuWidth = 16;
    menu.Items[0].ItemText = "Colors";
    for (int k = 1; k <= 9; ++k) {
        menu.Items[k].ItemKind = kItemNormal;
        menu.Items[k].HotKey = static_cast<uint8_t>('0' + k);
        menu.Items[k].ItemText = std::to_string(k) + " item";
    }
    // The fourth value, the frame style, is 1. The attribute fields then come from the colour
    // preset through ApplyColourScheme.
    m.state.menuColours = MenuColours{0, 0, 0, 1, 0, 0, 0, 0};
    ColourPresetColour(m.state);
    ApplyColourScheme(m.state);
}

std::string SchemeText(const ColourScheme& c) {
    return std::to_string(c.WindowAttr) + "," + std::to_string(c.SelectedAttr) + "," +
           std::to_string(c.HotKeyAttr) + "," + std::to_string(c.PointerAttr) + "," +
           std::to_string(c.ScreenFore) + "," + std::to_string(c.ScreenBack);
}

TEST(ColourMenu, EscAtOnceWritesTheSchemeAndLeavesNoWindow) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    // A CategoryCode of 3 set beforehand shows that leaving resets it to 0.
    m.state.CategoryCode = 3;
    m.backend.Type({kEsc});
    ColourMenu(m.state);
    EXPECT_EQ(ReadFile("color.cfg"),
              " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.state.CategoryCode, 0);
    // Shown under the menu: the help bar on rows 22 to 24, the menu at row 6, column 28.
    const auto& shot = m.shots.at(0);
    // While the menu waits, two windows are open: the help bar and the menu itself.
    EXPECT_EQ(shot.windows, 2);
    EXPECT_EQ(shot.Text(23, 29, 25), "Press the F1 key for Help");
    EXPECT_EQ(shot.Text(7, 30, 6), "1 item");
}

TEST(ColourMenu, ItemNineLeavesAndTheFileIsWrittenOnce) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    // 7 applies the mono preset, and 9 then leaves and saves it.
    m.backend.Type({"7", "9"});
    ColourMenu(m.state);
    EXPECT_EQ(SchemeText(m.state.colours), "112,7,126,255,15,0");
    EXPECT_EQ(ReadFile("color.cfg"),
              " 112 \r\n 7 \r\n 126 \r\n 255 \r\n 0 \r\n 255 \r\n 15 \r\n 0 \r\n");
    EXPECT_EQ(m.state.windows.WindowCount, 0);
}

TEST(ColourMenu, PresetsApplyAndClearTheScreen) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    m.backend.Type({"7", "6", kEsc});
    ColourMenu(m.state);
    const auto& shots = m.shots;
    // One shot per menu pass: before 7, before 6 and before Esc.
    ASSERT_EQ(shots.size(), 3u);
    // After the monochrome preset the next pass is drawn in its colours on a cleared screen.
    EXPECT_EQ(shots[1].Attr(23, 29), 112);
    // Row 1 holds the mono screen colour 0x0F, 15 on 0, after 7. After 6 the colour preset's 0x11
    // replaces it.
    EXPECT_EQ(shots[1].Attr(1, 1), 0x0F);
    EXPECT_EQ(shots[2].Attr(23, 29), 63);
    EXPECT_EQ(shots[2].Attr(1, 1), 0x11);
    EXPECT_EQ(m.state.menuColours.WindowAttr, 63);
    EXPECT_EQ(m.state.menuColours.PointerAttr, 185);
    // The frame style set by Prepare survives applying the preset.
    EXPECT_EQ(m.state.menuColours.FrameStyle, 1);
}

TEST(ColourMenu, PickedWindowColourShowsOnTheNextPass) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    // 63 is bright white on cyan; six steps of F4 bring the background round to blue: 31.
    std::vector<Key> keys = {"1"};
    // 63 is 0x3F, background 3 with foreground 15. Six F4 steps take background 3 to (3 + 6) mod 8
    // = 1, giving 0x1F = 31.
    keys.insert(keys.end(), 6, kF4);
    keys.push_back(kEnter);
    keys.push_back(kEsc);
    m.backend.Type(keys);
    ColourMenu(m.state);
    EXPECT_EQ(m.state.colours.WindowAttr, 31);
    EXPECT_EQ(m.state.menuColours.WindowAttr, 31);
    const auto& next = m.shots.back();  // the menu again, before the Esc
    EXPECT_EQ(next.windows, 2);
    EXPECT_EQ(next.Attr(23, 29), 31);  // help bar text
    EXPECT_EQ(next.Attr(12, 32), 31);  // an item that is not selected
}

TEST(ColourMenu, EachAttributeItemSetsItsField) {
    // A pointer to member chooses the scheme field each item edits, so one loop covers all four
    // attribute items.
    const struct {
        const char* item;
        int16_t ColourScheme::*field;
    } cases[] = {{"1", &ColourScheme::WindowAttr},
                 {"2", &ColourScheme::SelectedAttr},
                 {"3", &ColourScheme::HotKeyAttr},
                 {"4", &ColourScheme::PointerAttr}};
    for (const auto& c : cases) {
        ScratchDir dir;
        RecordingMachine m;
        Prepare(m);
        // 0x3F has foreground 15, highlight on over colour 7. One F3 wraps colour 7 to 0 and keeps
        // the highlight, giving foreground 8 and attribute 0x38 = 56.
        m.state.colours.*c.field = 63;
        m.backend.Type({c.item, kF3, kEnter, kEsc});  // 63 with the foreground stepped: 56
        ColourMenu(m.state);
        EXPECT_EQ(m.state.colours.*c.field, 56) << c.item;
        // The picker is shown without the help bar beneath it.
        EXPECT_EQ(m.shots.at(1).windows, 1) << c.item;
    }
}

TEST(ColourMenu, ScreenColoursCancelledStayButTheScreenIsCleared) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    ColourPresetMono(m.state);  // 15 on 0
    ApplyColourScheme(m.state);
    // The console is switched to 7 on 1 and cleared. Any 0x0F found afterwards can therefore only
    // come from the menu clearing the screen in the scheme's colours after the cancelled picker.
    SetScreenColours(m.state, 7, 1);
    ClearScreen(m.state);
    m.backend.Type({"5", kEsc, kEsc});
    ColourMenu(m.state);
    // The picker started from 15 (white, highlight on, black) over the help bar.
    const auto& picker = m.shots.at(1);
    EXPECT_EQ(picker.windows, 2);
    // Rows 8 to 11 at column 47 show the picker's fields: white in 0x07, black in 0x00, highlight
    // ON and blink OFF.
    EXPECT_EQ(picker.Attr(8, 47), 0x07);
    EXPECT_EQ(picker.Attr(9, 47), 0x00);
    EXPECT_EQ(picker.Text(10, 47, 3), "ON ");
    EXPECT_EQ(picker.Text(11, 47, 3), "OFF");
    EXPECT_EQ(m.state.colours.ScreenFore, 15);
    EXPECT_EQ(m.state.colours.ScreenBack, 0);
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            // Video memory holds a character byte and an attribute byte per cell, row by row over
            // 80 columns, so the attribute of cell (r, c) is at ((r − 1) × 80 + c − 1) × 2 + 1.
            ASSERT_EQ(m.pc.Video()[((r - 1) * 80 + c - 1) * 2 + 1], 0x0F) << r << "," << c;
        }
    }
}

TEST(ColourMenu, ScreenColoursFromThePickerSplitIntoForeAndBack) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    ColourPresetMono(m.state);
    // From 15 to 9Eh (blinking yellow on blue): foreground 7 to 6, background 0 to 1, blink.
    std::vector<Key> keys = {"5"};
    keys.insert(keys.end(), 7, kF3);
    keys.push_back(kF4);
    keys.push_back(kF6);
    keys.push_back(kEnter);
    keys.push_back(kEsc);
    m.backend.Type(keys);
    ColourMenu(m.state);
    // 30 is foreground 14 plus 16. The 16 becomes the blink bit 0x80 of the 0x9E attribute.
    EXPECT_EQ(m.state.colours.ScreenFore, 30);
    EXPECT_EQ(m.state.colours.ScreenBack, 1);
    EXPECT_EQ(m.pc.Console().fore, 30);
    EXPECT_EQ(m.pc.Console().back, 1);
    // Video()[1] is the attribute of the top-left cell, so the screen was cleared in the new
    // colours.
    EXPECT_EQ(m.pc.Video()[1], 0x9E);
    EXPECT_NE(ReadFile("color.cfg").find(" 30 \r\n 1 \r\n"), std::string::npos);

    // And back in: blinking foreground 30 on 1 enters the picker as 9Eh.
    RecordingMachine again;
    Prepare(again);
    again.state.colours.ScreenFore = 30;
    again.state.colours.ScreenBack = 1;
    again.backend.Type({"5", kEnter, kEsc});
    ColourMenu(again.state);
    EXPECT_EQ(again.state.colours.ScreenFore, 30);
    EXPECT_EQ(again.state.colours.ScreenBack, 1);
}

// Twenty rounds of opening and cancelling each picker and applying both presets must never show
// more than two windows, and none may stay open after item 9.
TEST(ColourMenu, RepeatedChoicesNeverGrowTheWindowStack) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    std::vector<Key> keys;
    for (int round = 0; round < 20; ++round) {
        for (const char* item : {"1", "2", "3", "4", "5"}) {
            keys.push_back(item);
            keys.push_back(kEsc);  // the picker
        }
        keys.push_back("6");
        keys.push_back("7");
        keys.push_back("8");  // no action
    }
    keys.push_back("9");
    m.backend.Type(keys);
    ColourMenu(m.state);
    // ScriptDone shows every key was consumed, so the menu really ran through all the rounds.
    EXPECT_TRUE(m.backend.ScriptDone());
    int most = 0;
    for (const auto& shot : m.shots) most = std::max(most, shot.windows);
    EXPECT_EQ(most, 2);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
}

TEST(ColourMenu, MenuReopensOnTheLastChoiceWithinAVisit) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    m.backend.Type({"8", kEsc});
    ColourMenu(m.state);
    // The second pass highlights item 8 (row 6 + 8) in the selected attribute.
    EXPECT_EQ(m.shots.at(1).Attr(14, 32), 94);
    EXPECT_EQ(m.shots.at(1).Attr(7, 32), 63);
    // A new visit starts on item 1 again.
    m.backend.Type({kEsc});
    ColourMenu(m.state);
    // Item 1, on row 7, is highlighted in 94, the colour preset's selected attribute.
    EXPECT_EQ(m.shots.back().Attr(7, 32), 94);
}

TEST(ColourMenu, AFailedSaveIsShownAndTheOldFileKept) {
    ScratchDir dir;
    RecordingMachine m;
    Prepare(m);
    const std::string old = " 112 \r\n 7 \r\n 126 \r\n 255 \r\n 0 \r\n 255 \r\n 15 \r\n 0 \r\n";
    dir.Write("color.cfg", old);
    std::filesystem::create_directory("color.cfg.new");
    dir.Write("color.cfg.new/keep", "x");
    m.state.CategoryCode = 2;
    // The save on leaving fails because a directory stands at color.cfg.new. The menu then shows
    // the reason in one window and waits for a key, here x, before closing.
    m.backend.Type({kEsc, "x"});
    ColourMenu(m.state);
    ASSERT_EQ(m.shots.size(), 2u);
    const std::string screen = m.shots[1].Screen();
    EXPECT_NE(screen.find("color.cfg could not be written:"), std::string::npos) << screen;
    // The shown reason includes the system's message for the directory in the way.
    EXPECT_NE(screen.find("Is a directory"), std::string::npos) << screen;
    EXPECT_EQ(m.shots[1].windows, 1);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.state.CategoryCode, 0);
    EXPECT_EQ(ReadFile("color.cfg"), old);
    EXPECT_TRUE(m.backend.ScriptDone());
}

}  // namespace
}  // namespace pelmar
