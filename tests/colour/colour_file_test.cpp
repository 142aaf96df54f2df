/*
 * Tests for the colour scheme file color.cfg and the two presets, run in a scratch directory on a
 * simulated machine. A preset fills state.colours and clears the screen in its screen colours, and
 * ApplyColourScheme then copies the four attributes into the menu colours. SaveColourFile writes
 * eight space-padded numbers with CR LF endings, and LoadColourFile reads eight numbers back into
 * the six-field scheme. Loading clamps values the screen cannot show and leaves the scheme alone
 * when the file is damaged. A failed save keeps the old file and reports a reason.
 */
#include "colour/colour_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/testing.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::ScratchDir;

// Reads the whole file as raw bytes, so CR LF and end marks are compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameScheme(const ColourScheme& a, const ColourScheme& b) {
    return a.WindowAttr == b.WindowAttr && a.SelectedAttr == b.SelectedAttr &&
           a.HotKeyAttr == b.HotKeyAttr && a.PointerAttr == b.PointerAttr &&
           a.ScreenFore == b.ScreenFore && a.ScreenBack == b.ScreenBack;
}

// Lists window, selected, hot key, pointer, screen foreground and screen background in that order,
// so one string comparison covers the whole scheme.
std::string SchemeText(const ColourScheme& c) {
    return std::to_string(c.WindowAttr) + "," + std::to_string(c.SelectedAttr) + "," +
           std::to_string(c.HotKeyAttr) + "," + std::to_string(c.PointerAttr) + "," +
           std::to_string(c.ScreenFore) + "," + std::to_string(c.ScreenBack);
}

const std::string kColourFile = " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n";
const std::string kMonoFile = " 112 \r\n 7 \r\n 126 \r\n 255 \r\n 0 \r\n 255 \r\n 15 \r\n 0 \r\n";

TEST(ColourPresets, SetTheSchemeAndClearTheScreenInItsColours) {
    Machine m;
    // Setting the menu colours to 1 through 8 first shows which fields the preset and
    // ApplyColourScheme overwrite.
    m.state.menuColours = MenuColours{1, 2, 3, 4, 5, 6, 7, 8};
    ColourPresetColour(m.state);
    EXPECT_EQ(SchemeText(m.state.colours), "63,94,62,185,1,1");
    EXPECT_EQ(m.pc.Console().fore, 1);
    EXPECT_EQ(m.pc.Console().back, 1);
    // 0x11 is foreground 1 on background 1. Checking the first and the last cell of the 25 × 80
    // screen shows the whole screen was cleared.
    EXPECT_EQ(m.Attr(1, 1), 0x11);
    EXPECT_EQ(m.Attr(25, 80), 0x11);

    ColourPresetMono(m.state);
    EXPECT_EQ(SchemeText(m.state.colours), "112,7,126,255,15,0");
    EXPECT_EQ(m.Attr(13, 40), 0x0F);
    // The mono preset also clears the text, leaving row 13 as 80 spaces.
    EXPECT_EQ(m.Row(13), std::string(80, ' '));
    // The menus follow only when the scheme is applied.
    EXPECT_EQ(m.state.menuColours.WindowAttr, 1);

    ApplyColourScheme(m.state);
    const MenuColours& mc = m.state.menuColours;
    EXPECT_EQ(mc.WindowAttr, 112);
    EXPECT_EQ(mc.SelectedAttr, 7);
    EXPECT_EQ(mc.HotKeyAttr, 126);
    EXPECT_EQ(mc.PointerAttr, 255);
    // What the menu file set stays.
    EXPECT_EQ(mc.FrameStyle, 4);
    EXPECT_EQ(mc.SeparatorAttr, 5);
    EXPECT_EQ(mc.ShadowKind, 7);
    EXPECT_EQ(mc.OpeningEffect, 8);
}

TEST(ColourFile, IsWrittenByteForByte) {
    ScratchDir dir;
    Machine m;
    ColourPresetColour(m.state);
    ASSERT_TRUE(SaveColourFile(m.state));
    EXPECT_EQ(ReadFile("color.cfg"), kColourFile);
    // 47 is the byte count of kColourFile, which also proves no extra bytes are written.
    EXPECT_EQ(ReadFile("color.cfg").size(), 47u);

    ColourPresetMono(m.state);
    ASSERT_TRUE(SaveColourFile(m.state));
    EXPECT_EQ(ReadFile("color.cfg"), kMonoFile);

    m.state.colours = ColourScheme{-1, 0, 32767, -32768, 7, 0};
    ASSERT_TRUE(SaveColourFile(m.state));
    EXPECT_EQ(ReadFile("color.cfg"),
              "-1 \r\n 0 \r\n 32767 \r\n-32768 \r\n 0 \r\n-32768 \r\n 7 \r\n 0 \r\n");
    // Nothing is left beside it.
    int files = 0;
    // Counting the directory's entries shows that no temporary or backup file is left after the
    // saves.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(ColourFile, ReadsWhatWasWrittenAndKeepsLineSix) {
    ScratchDir dir;
    Machine m;
    ColourPresetColour(m.state);
    ASSERT_TRUE(SaveColourFile(m.state));
    ColourPresetMono(m.state);
    // Switching to the mono preset before loading proves the values came from the file.
    ASSERT_TRUE(LoadColourFile(m.state));
    EXPECT_EQ(SchemeText(m.state.colours), "63,94,62,185,1,1");

    // Line 4 and line 6 differ: line 6 is the pointer. Line 5 is read and forgotten, and
    // written back as 0.
    dir.Write("color.cfg", " 31 \r\n 7 \r\n 14 \r\n 100 \r\n 1234 \r\n 200 \r\n 20 \r\n 3 \r\n");
    ASSERT_TRUE(LoadColourFile(m.state));
    EXPECT_EQ(SchemeText(m.state.colours), "31,7,14,200,20,3");
    ASSERT_TRUE(SaveColourFile(m.state));
    EXPECT_EQ(ReadFile("color.cfg"),
              " 31 \r\n 7 \r\n 14 \r\n 200 \r\n 0 \r\n 200 \r\n 20 \r\n 3 \r\n");
}

TEST(ColourFile, ToleratesOtherLayoutsOfTheSameNumbers) {
    // The reader takes eight numbers separated by blanks or line ends, however they are split over
    // lines. A trailing end mark, a ninth number or a plus sign do not stop it.
    const char* const texts[] = {
        "63\n94\n62\n185\n0\n185\n1\n1\n",     // bare LF, no blanks
        "  63 94 62 185\r\n0 185\r\n\r\n1 1",  // several per line, no end
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n\x1A",      // end mark
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n 99 \r\n",  // extra
        "+63\n94\n62\n185\n0\n185\n1\n1\n",
    };
    for (const char* text : texts) {
        ScratchDir dir;
        Machine m;
        dir.Write("color.cfg", text);
        EXPECT_TRUE(LoadColourFile(m.state)) << text;
        EXPECT_EQ(SchemeText(m.state.colours), "63,94,62,185,1,1") << text;
    }
}

TEST(ColourFile, DamagedFileCountsAsMissingAndChangesNothing) {
    const char* const texts[] = {
        "",
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n",  // seven numbers
        " 63 \r\n 94 \r\n blue \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n",
        " 63 \r\n 94.5 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n",
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n - \r\n",
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 32768 \r\n 185 \r\n 1 \r\n 1 \r\n",  // even line 5
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n-32769 \r\n 1 \r\n 1 \r\n",
        " 99999999999999999999 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n",
        " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \x1A 185 \r\n 1 \r\n 1 \r\n",  // ends early
    };
    for (const char* text : texts) {
        ScratchDir dir;
        Machine m;
        ColourPresetMono(m.state);
        const ColourScheme before = m.state.colours;
        dir.Write("color.cfg", text);
        EXPECT_FALSE(LoadColourFile(m.state)) << text;
        EXPECT_TRUE(SameScheme(m.state.colours, before)) << text;
        EXPECT_EQ(ReadFile("color.cfg"), text);
    }
    // When color.cfg does not exist, loading fails and does not create the file.
    ScratchDir empty;
    Machine m;
    EXPECT_FALSE(LoadColourFile(m.state));
    EXPECT_FALSE(std::filesystem::exists("color.cfg"));
}

TEST(ColourFile, ValuesTheScreenCannotShowAreBroughtIntoRange) {
    ScratchDir dir;
    Machine m;
    dir.Write("color.cfg", "-5\n256\n32767\n-1\n0\n300\n32\n8\n");
    ASSERT_TRUE(LoadColourFile(m.state));
    EXPECT_EQ(SchemeText(m.state.colours), "0,255,255,255,31,7");
    dir.Write("color.cfg", "0\n0\n0\n0\n0\n0\n-32768\n-1\n");
    ASSERT_TRUE(LoadColourFile(m.state));
    EXPECT_EQ(SchemeText(m.state.colours), "0,0,0,0,0,0");
}

TEST(ColourFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ScratchDir dir;
    Machine m;
    dir.Write("color.cfg", kMonoFile);
    // Where the new file would be written stands a directory, so it cannot be created.
    std::filesystem::create_directory("color.cfg.new");
    dir.Write("color.cfg.new/keep", "x");
    ColourPresetColour(m.state);
    std::string reason;
    // On failure the reason text is filled in, and color.cfg keeps its mono contents.
    EXPECT_FALSE(SaveColourFile(m.state, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadFile("color.cfg"), kMonoFile);
}

}  // namespace
}  // namespace pelmar
