/*
 * Tests the text-screen layer: composing and splitting attributes, the monochrome mapping table,
 * video detection, writing and clipping text and boxes, frames, and window drawing with effects,
 * shadows and images. It also tests run-length packing of screen cells. Ready is a Machine with
 * DetectVideo already run, and Cells builds the character-then-attribute byte pairs that screen
 * buffers use. The screen is 25 rows by 80 columns counted from 1, and results are read from video
 * memory through the Machine's Char, Attr, Text, Row and Screen views.
 */
#include "windows/screen.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/testing.h"

namespace pelmar {
namespace {

using testing::Machine;

// A machine whose video state is set up, as the window stack does on its first use.
struct Ready : Machine {
    // The mode defaults to 3. DetectVideo sets the video segment and decides whether written
    // attributes go through the monochrome map.
    explicit Ready(uint8_t mode = 3) : Machine(mode) { DetectVideo(state); }
    TextLayer& t() { return state; }
};

std::vector<uint8_t> Cells(std::initializer_list<std::pair<char, uint8_t>> cells) {
    std::vector<uint8_t> out;
    for (auto [ch, attr] : cells) {
        out.push_back(static_cast<uint8_t>(ch));
        out.push_back(attr);
    }
    return out;
}

TEST(Attributes, MakeAttrReducesAndComposes) {
    struct Case {
        int fg, bg, attr, fgAfter, bgAfter;
    };
    // A fore of 16 to 31 sets 0x80 and keeps its low four bits, and back goes to bits 4 to 6. For
    // example, fore 20 with back 1 gives 0x80 + 0x10 + 4 = 0x94. Fore 35 is reduced to 3 and back
    // 9 to 1, in the caller's own variables.
    const Case cases[] = {
        {8, 0, 0x07, 8, 0},    // 08h is shown as 07h
        {20, 1, 0x94, 20, 1},  // blinking form of colour 4
        {35, 0, 0x03, 3, 0},   // fg reduced in the caller's variable
        {15, 9, 0x1F, 15, 1},  // bg reduced too
        {31, 7, 0xFF, 31, 7}, {7, 0, 0x07, 7, 0},
    };
    for (const Case& c : cases) {
        int fg = c.fg, bg = c.bg;
        EXPECT_EQ(MakeAttr(fg, bg), c.attr) << c.fg << "," << c.bg;
        EXPECT_EQ(fg, c.fgAfter);
        EXPECT_EQ(bg, c.bgAfter);
    }
}

TEST(Attributes, SplitAttrInvertsMakeAttr) {
    int fg = 0, bg = 0;
    SplitAttr(0x94, fg, bg);
    EXPECT_EQ(fg, 20);
    EXPECT_EQ(bg, 1);
    for (int f = 0; f < 32; ++f) {
        for (int b = 0; b < 8; ++b) {
            int ff = f, bb = b;
            const int attr = MakeAttr(ff, bb);
            // MakeAttr still runs for (8, 0); only the split is skipped, because that attribute
            // comes back as (7, 0).
            if (f == 8 && b == 0) continue;  // shown as 07h on purpose
            SplitAttr(attr, ff, bb);
            EXPECT_EQ(ff, f);
            EXPECT_EQ(bb, b);
        }
    }
}

TEST(Attributes, FlagsFormsAndStyleWord) {
    // 4 + 1 × 16 + 0x08 for intensity + 0x80 for blink gives 0x9C.
    EXPECT_EQ(MakeAttrFlags(4, 1, 1, 1), 0x9C);
    EXPECT_EQ(MakeAttrFlags(0, 0, 1, 0), 0x08);  // no 8-to-7 replacement here
    int fg, bg, intensity, blink;
    SplitAttrFlags(0x9C, fg, bg, intensity, blink);
    EXPECT_EQ(fg, 4);
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(intensity, 1);
    EXPECT_EQ(blink, 1);

    int f1, f2, f3, f4, f5;
    // Fields are taken from the low bit up, with widths 4, 2, 4, 2 and 2. So 0xFFFF fills each
    // field, and its top two bits are ignored.
    SplitStyleWord(0xFFFF, f1, f2, f3, f4, f5);
    EXPECT_EQ(f1, 15);
    EXPECT_EQ(f2, 3);
    EXPECT_EQ(f3, 15);
    EXPECT_EQ(f4, 3);
    EXPECT_EQ(f5, 3);
    // Bits 0-3 are 0111 = 7 and bits 4-5 are 01 = 1. Bits 6-9 are 0110 = 6, bits 10-11 are 01 = 1,
    // and bits 12-13 are 10 = 2.
    SplitStyleWord(0b0010'0101'1001'0111, f1, f2, f3, f4, f5);
    EXPECT_EQ(f1, 7);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(f3, 6);
    EXPECT_EQ(f4, 1);
    EXPECT_EQ(f5, 2);
}

TEST(MonoMapTable, Examples) {
    struct Case {
        uint8_t attr, first, second;
    };
    const Case cases[] = {
        {0x1E, 0x0F, 0x0F}, {0x08, 0x07, 0x07}, {0x81, 0x80, 0x81}, {0x71, 0x70, 0x71},
        {0x2C, 0x78, 0x78}, {0x09, 0x07, 0x09}, {0x07, 0x07, 0x07}, {0x70, 0x70, 0x70},
        {0x47, 0x07, 0x07}, {0xF0, 0xF0, 0xF0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonoMap(0, c.attr), c.first) << std::hex << int(c.attr);
        EXPECT_EQ(MonoMap(1, c.attr), c.second) << std::hex << int(c.attr);
    }
}

TEST(MonoMapTable, EveryEntryIsMonochrome) {
    // Every attribute is checked in both halves of the map. Each result has foreground and
    // background of 0 or 7, with foreground 1 also allowed in the second half. No result is 0x08,
    // and each keeps the 0x80 bit of its input.
    for (int half = 0; half < 2; ++half) {
        for (int a = 0; a < 256; ++a) {
            const uint8_t m = MonoMap(half, static_cast<uint8_t>(a));
            const int back = (m >> 4) & 7, fore = m & 7;
            EXPECT_TRUE(back == 0 || back == 7) << a;
            EXPECT_TRUE(fore == 0 || fore == 7 || (half == 1 && fore == 1)) << a;
            EXPECT_NE(m, 0x08);
            EXPECT_EQ(m & 0x80, a & 0x80);  // blink carried over
        }
    }
}

TEST(VideoState, DetectVideoPerMode) {
    struct Case {
        uint8_t mode;
        uint16_t segment;
        int mono;
        uint8_t written;  // what attribute 1Eh becomes on screen
    };
    // Modes 2 and 7 turn on the monochrome map, so 0x1E is written as 0x0F; mode 3 writes it as
    // given. Mode 7 uses segment 0xB000.
    for (const Case& c :
         {Case{2, 0xB800, 1, 0x0F}, Case{3, 0xB800, 0, 0x1E}, Case{7, 0xB000, 1, 0x0F}}) {
        Machine m(c.mode);
        DetectVideo(m.state);
        EXPECT_EQ(m.state.video.VideoSegment, c.segment);
        EXPECT_EQ(MonoMappingOn(m.state) != 0, c.mono != 0);
        WriteText(m.state, 1, 1, 0x1E, "x");
        EXPECT_EQ(m.Attr(1, 1), c.written);
    }
    // Mode 5 leaves the segment at 0.
    Machine m(5);
    DetectVideo(m.state);
    EXPECT_EQ(m.state.video.VideoSegment, 0);
}

TEST(MonoMapTable, MapBufferAttrsUsesLastChosenHalf) {
    auto buffer = Cells({{'a', 0x71}, {'b', 0x71}, {'c', 0x71}});
    Ready s3(3);  // no half chosen: the first half
    // Count 2 maps only the first two cells, so the third keeps 0x71.
    MapBufferAttrs(s3.t(), buffer, 2);
    EXPECT_EQ(buffer, Cells({{'a', 0x70}, {'b', 0x70}, {'c', 0x71}}));
    Ready s7(7);
    buffer = Cells({{'a', 0x71}});
    // In mode 7, 0x71 stays 0x71, as in the second half of the map. A count larger than the buffer
    // is cut to its one cell.
    MapBufferAttrs(s7.t(), buffer, 5);  // more cells than the buffer holds
    EXPECT_EQ(buffer, Cells({{'a', 0x71}}));
}

TEST(WriteText, RunsOnIntoTheNextRowAndStopsAtTheEnd) {
    Ready s;
    // 85 characters from row 3, column 1 fill row 3 and run five cells into row 4. The sixth cell
    // keeps the cleared 0x07.
    WriteText(s.t(), 3, 1, 0x1F, std::string(85, 'x'));
    EXPECT_EQ(s.Row(3), std::string(80, 'x'));
    EXPECT_EQ(s.Text(4, 1, 6), "xxxxx ");
    EXPECT_EQ(s.Attr(4, 5), 0x1F);
    EXPECT_EQ(s.Attr(4, 6), 0x07);

    WriteText(s.t(), 25, 78, 0x1F, "abcdef");  // off the end of the screen: dropped
    EXPECT_EQ(s.Text(25, 78, 3), "abc");
    // Columns -1 and 0 drop 'a' and 'b', so only 'c' lands, in column 1.
    WriteText(s.t(), 1, -1, 0x1F, "abc");  // before the start: only what lands on it
    EXPECT_EQ(s.Char(1, 1), 'c');
    WriteText(s.t(), 10, 10, 0x1F, "");
    EXPECT_EQ(s.Row(10), std::string(80, ' '));
}

TEST(WriteText, DownOneCellPerCharacter) {
    Ready s;
    // Rows 23, 24 and 25 take 'a', 'b' and 'c'. 'd' would fall below row 25, so it is dropped.
    WriteTextDown(s.t(), 23, 5, 0x4E, "abcd");
    EXPECT_EQ(s.Char(23, 5), 'a');
    EXPECT_EQ(s.Char(25, 5), 'c');
    EXPECT_EQ(s.Attr(24, 5), 0x4E);
    EXPECT_EQ(s.Char(1, 5), ' ');  // nothing wrapped to the top
}

TEST(Boxes, FillBoxClipsAndIgnoresEmpty) {
    Ready s;
    const std::string before = s.Screen();
    // Zero or negative rows or columns draw nothing.
    FillBox(s.t(), 5, 5, 0, 10, 0x1F, 'x');
    FillBox(s.t(), 5, 5, 10, 0, 0x1F, 'x');
    FillBox(s.t(), 5, 5, -3, 10, 0x1F, 'x');
    EXPECT_EQ(s.Screen(), before);
    // A 5 by 5 box at row 24, column 79 keeps only rows 24-25 and columns 79-80.
    FillBox(s.t(), 24, 79, 5, 5, 0x1F, 'x');  // clipped, no wrap into row 25 column 1
    EXPECT_EQ(s.Text(24, 78, 3), " xx");
    EXPECT_EQ(s.Text(25, 78, 3), " xx");
    EXPECT_EQ(s.Char(25, 1), ' ');
    // Rows and columns -2 to 1 leave only cell (1, 1) on the screen.
    FillBox(s.t(), -2, -2, 4, 4, 0x1F, 'y');
    EXPECT_EQ(s.Text(1, 1, 2), "y ");
}

TEST(Boxes, SaveAndRestoreStayInsideBufferAndScreen) {
    Ready s;
    WriteText(s.t(), 1, 1, 0x1F, "abcdef");
    std::vector<uint8_t> small(4, 0xEE);  // two cells only
    // Four bytes hold two cells, so only the first two of the nine cells are saved.
    SaveBox(s.t(), 1, 1, 3, 3, small);
    EXPECT_EQ(small, Cells({{'a', 0x1F}, {'b', 0x1F}}));

    std::vector<uint8_t> buffer(2 * 9, 0);
    // Box row 0 and column 0 are off the screen. Buffer cell 4 (byte 8) holds screen cell (1, 1),
    // and cell 8 (byte 16) holds (2, 2).
    SaveBox(s.t(), 0, 0, 3, 3, buffer);  // partly off the screen: those cells untouched
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[(1 * 3 + 1) * 2], 'a');
    EXPECT_EQ(buffer[(2 * 3 + 2) * 2], ' ');  // screen cell (2, 2)

    const auto image = Cells({{'p', 0x20}, {'q', 0x21}, {'r', 0x22}, {'s', 0x23}});
    // Only cell (25, 80) of the 2 by 2 box is on the screen, and it takes the image's first cell.
    RestoreBox(s.t(), 25, 80, 2, 2, image);  // only the corner cell lands
    EXPECT_EQ(s.Char(25, 80), 'p');
    EXPECT_EQ(s.Attr(25, 80), 0x20);
    EXPECT_EQ(s.Char(1, 1), 'a');
    RestoreBox(s.t(), 10, 10, 3, 3, image);  // buffer runs out after four cells
    EXPECT_EQ(s.Text(10, 10, 3), "pqr");
    EXPECT_EQ(s.Text(11, 10, 3), "s  ");
}

TEST(Boxes, RestoreCopiesCellsUnmapped) {
    Ready s(2);
    const auto image = Cells({{'p', 0x1E}});
    // Mode 2 maps attributes for WriteText, but RestoreBox stores 0x1E as given.
    RestoreBox(s.t(), 1, 1, 1, 1, image);
    EXPECT_EQ(s.Attr(1, 1), 0x1E);
}

TEST(Boxes, ShowImageLine) {
    Ready s;
    // A 3-wide image of three lines.
    const auto image = Cells(
        {{'a', 1}, {'b', 1}, {'c', 1}, {'d', 2}, {'e', 2}, {'f', 2}, {'g', 3}, {'h', 3}, {'i', 3}});
    ShowImageLine(s.t(), 5, 2, 3, 10, 3, image);
    EXPECT_EQ(s.Text(7, 10, 3), "def");
    EXPECT_EQ(s.Attr(7, 11), 2);
    ShowImageLine(s.t(), 5, 4, 1, 10, 3, image);  // past the image: nothing
    EXPECT_EQ(s.Text(5, 10, 3), "   ");
}

// The frame characters in table order for each style: top-left, top-right,
// bottom-left, bottom-right, vertical, horizontal.
TEST(Frames, TableMatchesStyles) {
    const std::array<std::array<uint8_t, 6>, kFrameStyles> expected{{
        {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},
        {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}, {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},
        {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD}, {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
        {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}, {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
        {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}, {0xDF, 0xDF, 0x20, 0x20, 0x20, 0xDF},
        {0xDF, 0xDF, 0xDC, 0xDC, 0x20, 0xDF}, {0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC4},
        {0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xCD}, {0xB3, 0xB3, 0xB3, 0xB3, 0xB3, 0x20},
        {0xBA, 0xBA, 0xBA, 0xBA, 0xBA, 0x20}, {0x11, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},
        {0x11, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    }};
    for (int style = 0; style < kFrameStyles; ++style) {
        for (int k = 0; k < 6; ++k) EXPECT_EQ(FrameChar(style, k), expected[style][k]) << style;
    }
    // Out-of-range styles give 0x20, the same byte that style 0 uses everywhere.
    EXPECT_EQ(FrameChar(-1, 0), 0x20);
    EXPECT_EQ(FrameChar(99, 5), 0x20);
}

TEST(Frames, DrawFrameEdgesAndBottomSpecials) {
    // For each style, the frame at rows 2-5 and columns 3-7 uses table entries 0 to 3 for the
    // corners, 4 for the sides and 5 for the top. The bottom also uses entry 5, except styles 9
    // and 10, which take 0x20 and 0xDC.
    for (int style = 0; style < kFrameStyles; ++style) {
        Ready s;
        DrawFrame(s.t(), 2, 3, 4, 5, 0x1E, style);
        const uint8_t horizontal = FrameChar(style, 5);
        const uint8_t bottom = style == 9 ? 0x20 : style == 10 ? 0xDC : horizontal;
        EXPECT_EQ(s.Char(2, 3), FrameChar(style, 0)) << style;
        EXPECT_EQ(s.Char(2, 7), FrameChar(style, 1)) << style;
        EXPECT_EQ(s.Char(5, 3), FrameChar(style, 2)) << style;
        EXPECT_EQ(s.Char(5, 7), FrameChar(style, 3)) << style;
        for (int c = 4; c <= 6; ++c) {
            EXPECT_EQ(s.Char(2, c), horizontal) << style;
            EXPECT_EQ(s.Char(5, c), bottom) << style;
        }
        for (int r = 3; r <= 4; ++r) {
            EXPECT_EQ(s.Char(r, 3), FrameChar(style, 4)) << style;
            EXPECT_EQ(s.Char(r, 7), FrameChar(style, 4)) << style;
            EXPECT_EQ(s.Attr(r, 7), 0x1E);
        }
        EXPECT_EQ(s.Char(3, 4), ' ');  // the frame leaves the inside alone
    }
}

TEST(Frames, OneRowBoxShowsBottomCorners) {
    Ready s;
    // With a single row, the top and bottom corners share it, and the bottom-left and bottom-right
    // entries are the ones that remain.
    DrawFrame(s.t(), 1, 1, 1, 4, 0x07, 1);
    EXPECT_EQ(s.Char(1, 1), 0xC0);
    EXPECT_EQ(s.Char(1, 4), 0xD9);
}

// Screen after drawing one window on a patterned background.
std::string DrawnScreen(int effect, int shadow, int rows = 5, int cols = 60,
                        const std::vector<uint8_t>* image = nullptr, int withFrame = 0) {
    Ready s;
    // Each row gets its own letter and attribute, so any stray write or missed cell shows up in
    // the comparison.
    for (int r = 1; r <= kScreenRows; ++r) {
        WriteText(s.t(), r, 1, 0x17 + r, std::string(80, static_cast<char>('A' + r)));
    }
    if (image != nullptr) SetWindowImage(s.t(), *image, withFrame);
    // The arguments are top row, left column, rows, columns, attribute, frame style, shadow kind
    // and effect.
    DrawWindow(s.t(), 6, 10, rows, cols, 0x4F, 2, shadow, effect);
    std::string out;
    for (uint8_t b : s.pc.Video()) out += static_cast<char>(b);
    return out;
}

TEST(DrawWindowEffects, EveryEffectEndsAsTheFullBox) {
    for (int shadow = 0; shadow <= 4; ++shadow) {
        const std::string full = DrawnScreen(0, shadow);
        // Every effect, including -1, must end on the same screen as effect 0. This holds for a
        // wide box and for a narrow, tall one, with each shadow kind from 0 to 4.
        for (int effect : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1}) {
            EXPECT_EQ(DrawnScreen(effect, shadow), full) << effect << " shadow " << shadow;
            EXPECT_EQ(DrawnScreen(effect, shadow, 12, 7), DrawnScreen(0, shadow, 12, 7))
                << effect << " shadow " << shadow;
        }
    }
}

TEST(DrawWindowEffects, BoxInteriorFrameAndShadow) {
    Ready s;
    // The box covers rows 6-9 and columns 10-15 with a style 1 frame. Shadow kind 2 falls to the
    // right and below.
    DrawWindow(s.t(), 6, 10, 4, 6, 0x4F, 1, 2, 0);
    EXPECT_EQ(s.Text(6, 10, 7), "\xDA\xC4\xC4\xC4\xC4\xBF ");
    EXPECT_EQ(s.Text(7, 10, 7), "\xB3    \xB3 ");
    EXPECT_EQ(s.Text(10, 10, 7), " " + std::string(6, ' '));
    EXPECT_EQ(s.Attr(7, 12), 0x4F);
    EXPECT_EQ(s.Attr(6, 16), 0x07);  // above the shadow strip
    EXPECT_EQ(s.Attr(7, 16), 0x07);
    EXPECT_EQ(s.Attr(10, 10), 0x07);  // shadow starts one column in
    EXPECT_EQ(s.Attr(10, 11), 0x07);
}

TEST(DrawWindowEffects, ShadowStripsPerKind) {
    struct Case {
        int kind;
        std::vector<std::pair<int, int>> shadowCells;  // corners of the two strips
    };
    // Box rows 10..12, columns 20..24.
    const Case cases[] = {
        {1, {{11, 19}, {13, 19}, {13, 23}}},
        {2, {{11, 25}, {13, 25}, {13, 21}}},
        {3, {{9, 19}, {11, 19}, {9, 23}}},
        {4, {{9, 25}, {11, 25}, {9, 21}}},
    };
    // Each kind adds a column strip of 3 cells and a row strip of 5, offset by one cell and
    // sharing a corner, so 7 cells in all. Kind 1 is left and below, 2 right and below, 3 left and
    // above, and 4 right and above.
    for (const Case& c : cases) {
        Ready s;
        FillBox(s.t(), 1, 1, 25, 80, 0x1E, '.');
        DrawShadow(s.t(), 10, 20, 3, 5, c.kind);
        int shadowed = 0;
        for (int r = 1; r <= 25; ++r) {
            for (int col = 1; col <= 80; ++col) shadowed += s.Attr(r, col) == 0x07;
        }
        EXPECT_EQ(shadowed, 3 + 5 - 1) << c.kind;
        for (auto [r, col] : c.shadowCells) {
            EXPECT_EQ(s.Char(r, col), ' ') << c.kind << " " << r << "," << col;
            EXPECT_EQ(s.Attr(r, col), 0x07) << c.kind << " " << r << "," << col;
        }
    }
}

TEST(DrawWindowEffects, ShadowIsMappedInMonochrome) {
    Ready s(7);
    FillBox(s.t(), 1, 1, 25, 80, 0x70, '.');
    DrawShadow(s.t(), 10, 20, 3, 5, 2);
    // In mode 7, the shadow attribute 0x07 goes through the second half of the map.
    EXPECT_EQ(s.Attr(13, 25), MonoMap(1, 0x07));
}

TEST(DrawWindowEffects, ImagesWithAndWithoutFrame) {
    std::vector<uint8_t> whole;
    for (int i = 0; i < 4 * 6; ++i) {
        whole.push_back(static_cast<uint8_t>('a' + i));
        whole.push_back(0x30);
    }
    // Whole box from the image, no frame; every effect ends the same.
    const std::string full = DrawnScreen(0, 0, 4, 6, &whole, 1);
    for (int effect = 1; effect <= 11; ++effect) {
        EXPECT_EQ(DrawnScreen(effect, 0, 4, 6, &whole, 1), full) << effect;
    }
    Ready s;
    SetWindowImage(s.t(), whole, 1);
    DrawWindow(s.t(), 6, 10, 4, 6, 0x4F, 2, 0, 1);
    EXPECT_EQ(s.Text(6, 10, 6), "abcdef");
    EXPECT_EQ(s.Text(9, 10, 6), "stuvwx");
    EXPECT_EQ(s.Attr(9, 15), 0x30);
    // The setting lasts for one DrawWindow only.
    DrawWindow(s.t(), 6, 10, 4, 6, 0x4F, 2, 0, 0);
    // With no image set, the style 2 frame is drawn again.
    EXPECT_EQ(s.Text(7, 10, 6), "\xBA    \xBA");

    // Interior-only image, 2 x 4, framed.
    SetWindowImage(s.t(), std::span<const uint8_t>(whole.data(), 16), 0);
    // With flag 0, the 16 bytes form the 2 by 4 interior, and the style 1 frame is drawn around
    // them.
    DrawWindow(s.t(), 6, 10, 4, 6, 0x4F, 1, 0, 9);
    EXPECT_EQ(s.Text(6, 10, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(s.Text(7, 10, 6),
              "\xB3"
              "abcd\xB3");
    EXPECT_EQ(s.Text(8, 10, 6),
              "\xB3"
              "efgh\xB3");

    // An image smaller than the box fills what it has and reads nothing more.
    SetWindowImage(s.t(), std::span<const uint8_t>(whole.data(), 6), 1);
    // Three cells are given for a 2 by 6 box, so "abc" is followed by blanks.
    DrawWindow(s.t(), 12, 10, 2, 6, 0x4F, 1, 0, 0);
    EXPECT_EQ(s.Text(12, 10, 6), "abc   ");
}

TEST(DrawWindowEffects, DegenerateSizesDrawNothingOutside) {
    Ready s;
    const std::string before = s.Screen();
    // Zero rows or zero columns draw nothing, not even the frame or the shadow.
    DrawWindow(s.t(), 5, 5, 0, 10, 0x4F, 1, 2, 1);
    DrawWindow(s.t(), 5, 5, 3, 0, 0x4F, 1, 2, 1);
    EXPECT_EQ(s.Screen(), before);
    DrawWindow(s.t(), 20, 70, 30, 40, 0x4F, 2, 4, 1);  // far off the screen: clipped
    EXPECT_EQ(s.Char(20, 70), 0xC9);
}

// --- Packing ---

std::vector<uint8_t> Pack(const std::vector<uint8_t>& cells, int& attrLength, int& charLength) {
    // Four bytes per input byte plus eight leaves room for every byte to become a four-byte run.
    std::vector<uint8_t> out(cells.size() * 4 + 8);
    int total = 0;
    EXPECT_TRUE(
        PackScreen(cells, static_cast<int>(cells.size()), out, total, attrLength, charLength));
    // The attribute stream comes first and the character stream follows, so their lengths add up
    // to the total.
    EXPECT_EQ(total, attrLength + charLength);
    out.resize(total);
    return out;
}

TEST(Packing, Examples) {
    struct Case {
        std::vector<uint8_t> cells;
        std::vector<uint8_t> packed;
        int attrLength;
    };
    const std::vector<uint8_t> blanks9(18, 0);
    std::vector<uint8_t> box;
    for (int i = 0; i < 9; ++i) box.insert(box.end(), {0x20, 0x1F});
    // Attributes and characters pack into separate streams. Three equal values stay raw, while
    // four or more become marker, value and a 16-bit little-endian count. The attribute marker is
    // 0x08 and the character marker is 0x1A. A value equal to its stream's marker is always
    // written as a run, even a run of one: {0x1A, 7} packs as 7, then 0x1A 0x1A 1 0.
    const Case cases[] = {
        {Cells({{'A', 7}, {'B', 7}, {'A', 7}}), {7, 7, 7, 'A', 'B', 'A'}, 3},
        {Cells({{'A', 7}, {'B', 7}, {'A', 7}, {'B', 7}}), {0x08, 7, 4, 0, 'A', 'B', 'A', 'B'}, 4},
        {box, {0x08, 0x1F, 9, 0, 0x1A, 0x20, 9, 0}, 4},
        {Cells({{'x', 8}, {'y', 8}}), {0x08, 0x08, 2, 0, 'x', 'y'}, 4},
        {Cells({{0x1A, 7}}), {7, 0x1A, 0x1A, 1, 0}, 1},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        int attrLength = 0, charLength = 0;
        EXPECT_EQ(Pack(c.cells, attrLength, charLength), c.packed);
        EXPECT_EQ(attrLength, c.attrLength);
        std::vector<uint8_t> back(c.cells.size(), 0xEE);
        EXPECT_EQ(UnpackScreen(c.packed, back, attrLength, charLength),
                  static_cast<int>(c.cells.size() / 2));
        EXPECT_EQ(back, c.cells);
    }
}

TEST(Packing, LongRunsSplitAtTheCountLimit) {
    std::vector<uint8_t> cells(2 * 70000, 0);
    int attrLength = 0, charLength = 0;
    const auto packed = Pack(cells, attrLength, charLength);
    // 70000 zero cells need two runs, 65535 then 4465, so the attribute stream is two 4-byte runs.
    EXPECT_EQ(attrLength, 8);
    EXPECT_EQ(packed[2], 0xFF);
    EXPECT_EQ(packed[3], 0xFF);
    std::vector<uint8_t> back(cells.size(), 1);
    UnpackScreen(packed, back, attrLength, charLength);
    EXPECT_EQ(back, cells);
}

TEST(Packing, RoundTripsRandomScreens) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = static_cast<int>(random() % 300);
        std::vector<uint8_t> cells(n * 2);
        const int spread = 1 + static_cast<int>(random() % 4);  // few values: long runs
        // Values are 0x08 plus 0, 9, 18 or 27, that is 0x08, 0x11, 0x1A and 0x23, which include
        // both markers.
        for (auto& b : cells) b = static_cast<uint8_t>(0x08 + random() % spread * 9);
        int attrLength = 0, charLength = 0;
        const auto packed = Pack(cells, attrLength, charLength);
        std::vector<uint8_t> back(cells.size(), 0xEE);
        UnpackScreen(packed, back, attrLength, charLength);
        ASSERT_EQ(back, cells) << trial;
    }
}

TEST(Packing, PackReportsWhenTheDestinationIsTooSmall) {
    const auto cells = Cells({{'A', 1}, {'B', 2}, {'C', 3}});
    std::vector<uint8_t> dest(8, 0xEE);
    int total = 0, a = 0, c = 0;
    // Three cells need six bytes. With only five, PackScreen fails and writes nothing past the
    // span.
    EXPECT_FALSE(PackScreen(cells, 6, std::span<uint8_t>(dest.data(), 5), total, a, c));
    EXPECT_EQ(dest[5], 0xEE);
    // A byte count past the source reads only the source.
    EXPECT_TRUE(PackScreen(std::span<const uint8_t>(cells.data(), 2), 600, dest, total, a, c));
    EXPECT_EQ(total, 2);
}

TEST(Packing, UnpackStopsAtEveryTruncationAndAtTheDestinationEnd) {
    std::vector<uint8_t> cells;
    for (int i = 0; i < 40; ++i) cells.insert(cells.end(), {static_cast<uint8_t>(i / 8), 0x1F});
    int attrLength = 0, charLength = 0;
    const auto packed = Pack(cells, attrLength, charLength);
    // Every cut of the source, and every destination size: nothing outside is touched
    // (the sanitizers watch the heap copies).
    for (size_t cut = 0; cut <= packed.size(); ++cut) {
        // Every prefix of the packed data is tried against destinations of 0 to 40 cells, in steps
        // of five.
        const std::vector<uint8_t> source(packed.begin(), packed.begin() + cut);
        for (size_t cellsOut = 0; cellsOut <= 41; cellsOut += 5) {
            std::vector<uint8_t> dest(cellsOut * 2, 0xEE);
            UnpackScreen(source, dest, attrLength, charLength);
        }
    }
    // A run cut off by the end of its stream writes nothing for it.
    const std::vector<uint8_t> cutRun{0x41, 0x08, 0x1F, 0x05};
    std::vector<uint8_t> dest(2 * 8, 0xEE);
    // 0x41 is a raw attribute. The run after it has only one of its two count bytes, so only one
    // cell is decoded.
    EXPECT_EQ(UnpackScreen(cutRun, dest, 4, 0), 1);
    EXPECT_EQ(dest[1], 0x41);
    EXPECT_EQ(dest[3], 0xEE);
    // A run longer than the destination fills it and stops.
    const std::vector<uint8_t> bigRun{0x08, 0x1F, 0xFF, 0xFF, 0x1A, 'x', 0xFF, 0xFF};
    std::vector<uint8_t> three(6, 0);
    // The return value is the run's count, 65535, even though only three cells are written.
    EXPECT_EQ(UnpackScreen(bigRun, three, 4, 4), 65535);
    EXPECT_EQ(three, Cells({{'x', 0x1F}, {'x', 0x1F}, {'x', 0x1F}}));
    // Lengths beyond the source and negative lengths read nothing more.
    std::vector<uint8_t> one(2, 0);
    UnpackScreen(cutRun, one, 1000, 1000);
    UnpackScreen(cutRun, one, -5, -5);
    // With both lengths at 0, no cell is decoded.
    EXPECT_EQ(UnpackScreen(cutRun, one, 0, 0), 0);
}

}  // namespace
}  // namespace pelmar
