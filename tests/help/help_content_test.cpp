// The help file we ship, checked against the menus we ship.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "help/help_format.h"
#include "help/help_viewer.h"
#include "menu/menu_file.h"
#include "support/testing.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::ScratchDir;

// Help screens of the number fields of the calculations.
const std::set<int> kFieldScreens = {5, 7, 8, 9, 26, 27, 28, 29, 30, 35, 36};
// Menus the program shows.
const int kShownMenus[] = {11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24};

// Reads the whole file from the run directory as bytes; a missing file gives an empty vector,
// which the size assertions in the tests reject.
std::vector<uint8_t> ReadRunFile(const std::string& name) {
    std::ifstream in(testing::RunDir() / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The file starts with a 16-bit screen count followed by one little-endian 32-bit offset per
// screen, so the entry for screen n is at byte 2 + 4n. For screen 3 that is bytes 14 to 17. at()
// throws if the file is too short to hold the entry.
uint32_t IndexEntry(const std::vector<uint8_t>& file, int screen) {
    const size_t at = 2 + 4 * static_cast<size_t>(screen);
    return file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | file.at(at + 3) << 24;
}

TEST(HelpContent, EveryMenuItemAndFieldHasAScreenOfItsOwn) {
    Machine m;
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    dir.CopyFromRunDir("PELMAR.HLP");
    ClearMenus(m.state, 1);
    LoadMenuFile(m.state, "Main.MNU");
    ASSERT_EQ(m.state.StatusCode, 0);

    // Screen 0 and the field screens are always checked, whatever the menus name.
    std::set<int> numbers = kFieldScreens;
    numbers.insert(0);
    for (int menu : kShownMenus) {
        const MenuEntry& entry = m.state.menus.Menus[menu];
        for (int item = 1; item <= entry.ItemCount; ++item) {
            const MenuItem& it = entry.Items[item];
            // Only normal and checked items can be chosen, so only they must carry a help number
            // of 0 or more; other items count only when they name a positive screen.
            const bool selectable = it.ItemKind == kItemNormal || it.ItemKind == kItemChecked;
            if (selectable) {
                EXPECT_GE(it.HelpNumber, 0) << menu << "/" << item;
            }
            if (selectable || it.HelpNumber > 0) numbers.insert(it.HelpNumber);
        }
    }

    // Fails if the menus yield 20 or fewer screens beyond the field screens, since the loop below
    // would then check little.
    EXPECT_GT(numbers.size(), kFieldScreens.size() + 20) << "the menus name few help screens";

    const std::vector<uint8_t> file = ReadRunFile("PELMAR.HLP");
    ASSERT_GE(file.size(), 6u);
    // The count is the first two bytes, little-endian, read as signed 16-bit.
    const int count = static_cast<int16_t>(file[0] | file[1] << 8);
    for (int n : numbers) {
        ASSERT_LT(n, count) << "help screen " << n << " is not in PELMAR.HLP";
        if (n != 0) {
            // Two screens with the same index offset share their bytes, so a named screen pointing
            // at screen 0's offset would show only the overview.
            EXPECT_NE(IndexEntry(file, n), IndexEntry(file, 0))
                << "help screen " << n << " only shows the overview";
        }
        // Shown through the names the menu file gives, and closed again.
        m.state.help.UseWindow = 1;
        AssignFixed(m.state.help.HelpPath, "");
        m.backend.Type({Key(1, '\x1b')});
        ShowHelp(m.state, n, m.state.help);
        EXPECT_EQ(m.state.StatusCode, 0) << "help screen " << n;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << "help screen " << n;
        EXPECT_TRUE(m.backend.ScriptDone()) << "help screen " << n;
    }
}

// Help comes over whatever is on the screen: its save-under must fit beside the windows
// already open, even when nothing under it packs well.
TEST(HelpContent, EveryScreenOpensOverABusyScreen) {
    Machine m;
    ScratchDir dir;
    dir.CopyFromRunDir("PELMAR.HLP");
    auto& video = m.pc.Video();
    // The pattern changes from cell to cell and from row to row, so a help window that restores
    // the wrong save-under bytes leaves a difference in the comparison below.
    for (size_t i = 0; i < video.size(); ++i) video[i] = static_cast<uint8_t>(i * 7 + i / 160);
    // A help bar, a prompt window and an entry field, as when F1 is pressed in a field.
    OpenWindow(m.state, 22, 27, 3, 29, 0x3F, 2, 0, 0);
    OpenWindow(m.state, 10, 25, 5, 32, 0x3F, 2, 2, 0);
    OpenWindow(m.state, 11, 45, 1, 10, 0x1F, 0, 0, 0);
    AssignFixed(m.state.help.FileName, "PELMAR.HLP");
    AssignFixed(m.state.help.HelpPath, "");
    m.state.help.UseWindow = 1;
    const std::vector<uint8_t> file = ReadRunFile("PELMAR.HLP");
    ASSERT_GE(file.size(), 2u);
    const int count = static_cast<int16_t>(file[0] | file[1] << 8);
    for (int n = 0; n < count; ++n) {
        const auto before = m.pc.Video();
        m.backend.Type({Key(1, '\x1b')});
        // RunToEnd returns a value only if the program ended inside the call, as it does when the
        // queued keys run out.
        const auto end = testing::RunToEnd([&] { ShowHelp(m.state, n, m.state.help); });
        ASSERT_FALSE(end.has_value()) << "help screen " << n << " ended the program";
        EXPECT_EQ(m.state.StatusCode, 0);
        EXPECT_EQ(m.state.windows.WindowCount, 3);
        EXPECT_EQ(m.pc.Video(), before) << "help screen " << n;
    }
}

// A character is lost when its foreground and background look the same.
bool Readable(uint8_t ch, uint8_t attr) {
    // Blank cells (space, 0, 255) show no glyph, so their colours cannot hide anything.
    if (ch == ' ' || ch == 0 || ch == 255) return true;
    // The foreground is the low four bits, intensity included, and the background is bits 4 to 6
    // with blink bit 7 left out: 0x11 fails and 0x19 passes.
    return (attr & 0x0F) != ((attr >> 4) & 0x07);
}

TEST(HelpContent, EveryScreenStaysAboveTheBottomRowAndReadsInEveryVideoMode) {
    const std::vector<uint8_t> file = ReadRunFile("PELMAR.HLP");
    ASSERT_GE(file.size(), 6u);
    const int count = static_cast<int16_t>(file[0] | file[1] << 8);
    // Keeps a short or wrong file from passing the loop with only a few screens.
    ASSERT_GT(count, 40);
    for (int n = 0; n < count; ++n) {
        const uint32_t at = IndexEntry(file, n);
        ASSERT_LE(at + kHelpHeaderBytes, file.size());
        const HelpScreenHeader h =
            DecodeHelpHeader(std::span<const uint8_t, kHelpHeaderBytes>(&file[at], 14));
        int frame = 0, shadow = 0, effect = 0, mode = 0, footer = 0;
        SplitStyleWord(h.StyleWord, frame, shadow, effect, mode, footer);
        // The geometry is rebuilt from the header and checked against 24 rows, the test's limit
        // for staying above the bottom row.
        const HelpGeometry g{h.TopRow, h.LeftColumn, h.Rows, h.Columns,  h.Lines,
                             frame,    shadow,       mode,   footer != 0};
        EXPECT_TRUE(HelpScreenFits(g, 24)) << "help screen " << n;

        const size_t streams = at + kHelpHeaderBytes;
        ASSERT_LE(streams + h.AttrLength + h.CharLength, file.size());
        // The buffer is prefilled with blanks in the window attribute, as the viewer fills cells
        // the streams do not cover, so those cells are judged too.
        std::vector<uint8_t> image(static_cast<size_t>(kHelpImageCells) * 2);
        for (size_t i = 0; i < image.size(); i += 2) {
            image[i] = ' ';
            image[i + 1] = h.WindowAttr;
        }
        // The streams sit right after the header, attributes first and then characters, and are
        // unpacked into the image.
        UnpackScreen(std::span<const uint8_t>(&file[streams], h.AttrLength + h.CharLength), image,
                     h.AttrLength, h.CharLength);
        for (int half : {-1, 0, 1}) {  // colour, black-and-white, monochrome
            auto shown = [&](uint8_t attr) { return half < 0 ? attr : MonoMap(half, attr); };
            // The frame is drawn in the window attribute; a non-blank character is passed so that
            // Readable really compares the colours.
            EXPECT_TRUE(Readable(0xCD, shown(h.WindowAttr))) << n << " frame, " << half;
            // Using the larger of Lines and Rows checks every unpacked row, whichever field the
            // screen's mode reads.
            const int cells = h.Columns * std::max(h.Lines, h.Rows);
            for (int i = 0; i < cells; ++i) {
                EXPECT_TRUE(Readable(image[i * 2], shown(image[i * 2 + 1])))
                    << "help screen " << n << ", cell " << i << ", display " << half;
            }
        }
    }
}

}  // namespace
}  // namespace pelmar
