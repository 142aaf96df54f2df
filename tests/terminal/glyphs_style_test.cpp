// Code page 437 glyphs, their ASCII stand-ins, and how attributes and cursor shapes look.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "platform/terminal_glyphs.h"
#include "platform/terminal_style.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

// Code 0 shows as a space, the control range 01h-1Fh as pictures, 7Fh as a house and FFh as a
// no-break space.
TEST(Glyphs, ControlRangeAndGraphicsShowAsThePcDraws) {
    const struct {
        uint8_t code;
        char32_t glyph;
    } cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'},      {0x10, U'►'}, {0x11, U'◄'}, {0x18, U'↑'},
        {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'},      {0x1E, U'▲'}, {0x1F, U'▼'}, {0x41, U'A'},
        {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},      {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
        {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'},      {0xDF, U'▀'}, {0xE0, U'α'}, {0xE3, U'π'},
        {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437Glyph(c.code), c.glyph) << "code " << int(c.code);
}

// Code 0 is left out of the loop; its glyph is the space, as the table above shows.
TEST(Glyphs, EveryCodeHasItsOwnOneCellGlyphAndReadsBack) {
    std::set<char32_t> seen;
    // The result of setlocale is copied into a string because a later call may overwrite the
    // returned text.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // wcwidth needs a UTF-8 locale; without C.UTF-8 the width check is skipped but the uniqueness
    // and read-back checks still run.
    const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    for (int code = 1; code < 256; ++code) {
        const char32_t g = Cp437Glyph(static_cast<uint8_t>(code));
        EXPECT_TRUE(seen.insert(g).second) << "code " << code << " repeats a glyph";
        if (utf8) {
            EXPECT_EQ(wcwidth(static_cast<wchar_t>(g)), 1) << "code " << code;
        }
        EXPECT_EQ(Cp437FromGlyph(g), code);
    }
    std::setlocale(LC_CTYPE, before.c_str());
    // A character outside the table reads back as -1.
    EXPECT_EQ(Cp437FromGlyph(U'€'), -1);
}

TEST(Glyphs, AsciiStandInsAreReadable) {
    for (int code = 0; code < 256; ++code) {
        const char a = Cp437Ascii(static_cast<uint8_t>(code));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "code " << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(a, code);
        }
    }
    // Corners and joints of every line frame, sides, edges, shades and arrows.
    for (uint8_t c : {0xDA, 0xBF, 0xC0, 0xD9, 0xC9, 0xBB, 0xC8, 0xBC, 0xD6, 0xB7,
                      0xD3, 0xBD, 0xD5, 0xB8, 0xD4, 0xBE, 0xC3, 0xB4, 0xC5, 0xCE}) {
        EXPECT_EQ(Cp437Ascii(c), '+') << int(c);
    }
    EXPECT_EQ(Cp437Ascii(0xC4), '-');
    EXPECT_EQ(Cp437Ascii(0xCD), '-');
    EXPECT_EQ(Cp437Ascii(0xB3), '|');
    EXPECT_EQ(Cp437Ascii(0xBA), '|');
    EXPECT_EQ(Cp437Ascii(0xB0), ':');
    EXPECT_EQ(Cp437Ascii(0xB1), ':');
    EXPECT_EQ(Cp437Ascii(0xB2), '#');
    EXPECT_EQ(Cp437Ascii(0xDB), '#');
    EXPECT_EQ(std::string({Cp437Ascii(0x18), Cp437Ascii(0x19), Cp437Ascii(0x1B), Cp437Ascii(0x1A),
                           Cp437Ascii(0x1E), Cp437Ascii(0x1F), Cp437Ascii(0x11), Cp437Ascii(0x10)}),
              "^v<>^v<>");
}

// The RGB of an entry of the xterm 256-colour palette (cube and grey ramp only).
int Xterm256Rgb(int index) {
    // Grey ramp entries 232-255 step by 10 from 8: index 244 gives 8+120 = 128, so 0x808080.
    if (index >= 232) {
        const int v = 8 + 10 * (index - 232);
        return v << 16 | v << 8 | v;
    }
    static constexpr int kLevels[] = {0, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    // Cube entries: i = index-16 gives the red, green and blue levels as base-6 digits; index 196
    // gives i = 180, levels 5,0,0, so 0xFF0000. Only meaningful for indices 16 and up.
    const int i = index - 16;
    return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

TEST(Colours, RichTerminalsGetThePcShades) {
    const int pc[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(TerminalColour(c, Palette::Direct), pc[c]);
        // Direct gives the exact PC shades; Indexed256 must land within 10 per channel of them.
        const int index = TerminalColour(c, Palette::Indexed256);
        ASSERT_GE(index, 16) << "the first 16 entries follow the user's theme";
        const int rgb = Xterm256Rgb(index);
        for (int shift : {16, 8, 0}) {
            EXPECT_LE(std::abs(((rgb >> shift) & 0xFF) - ((pc[c] >> shift) & 0xFF)), 10)
                << "colour " << c;
        }
    }
    // PC colour 6 (0xAA5500) must keep green below red.
    const int brown = Xterm256Rgb(TerminalColour(6, Palette::Indexed256));
    EXPECT_LT((brown >> 8) & 0xFF, (brown >> 16) & 0xFF) << "brown, not yellow";
}

TEST(Colours, BasicTerminalsUseTheAnsiOrder) {
    // PC blue, red, brown, yellow, light blue.
    EXPECT_EQ(TerminalColour(1, Palette::Sixteen), 4);
    EXPECT_EQ(TerminalColour(4, Palette::Sixteen), 1);
    EXPECT_EQ(TerminalColour(6, Palette::Sixteen), 3);
    EXPECT_EQ(TerminalColour(14, Palette::Sixteen), 11);
    // With only eight colours, light blue 9 loses its bright bit and becomes plain blue 4.
    EXPECT_EQ(TerminalColour(9, Palette::Eight), 4);

    // 0x9E: bit 7 set is blink, background 1 becomes ANSI 4, foreground 0x0E is yellow, shown as 3
    // plus bold.
    const CellLook bright = ColourLook(0x9E, Palette::Eight);  // blinking yellow on blue
    EXPECT_EQ(bright.fg, 3);
    EXPECT_EQ(bright.bg, 4);
    EXPECT_TRUE(bright.bold);
    EXPECT_TRUE(bright.blink);
    // A sixteen-colour terminal shows bright colours directly, so no bold and no blink for 0x1E.
    EXPECT_FALSE(ColourLook(0x1E, Palette::Sixteen).bold);
    EXPECT_FALSE(ColourLook(0x1E, Palette::Sixteen).blink);
    // Black on black is the one pair an 8-colour terminal cannot define.
    const CellLook black = ColourLook(0x00, Palette::Eight);
    EXPECT_TRUE(black.blank);
    EXPECT_NE(black.fg, black.bg);
    // Dark grey on black must stay visible, so its colours differ and it is not marked blank.
    const CellLook grey = ColourLook(0x08, Palette::Eight);
    EXPECT_NE(grey.fg, grey.bg);
    EXPECT_FALSE(grey.blank);
}

TEST(Colours, PaletteFollowsWhatTheTerminalOffers) {
    EXPECT_EQ(ChoosePalette(0, 0, false), Palette::None);
    EXPECT_EQ(ChoosePalette(8, 64, false), Palette::Eight);
    EXPECT_EQ(ChoosePalette(16, 256, false), Palette::Sixteen);
    EXPECT_EQ(ChoosePalette(256, 65536, false), Palette::Indexed256);
    // Even with 256 in the first argument, 64 in the second drops the choice to Eight; Direct also
    // needs the third argument true.
    EXPECT_EQ(ChoosePalette(256, 64, false), Palette::Eight);
    EXPECT_EQ(ChoosePalette(0x1000000, 65536, true), Palette::Direct);
}

TEST(Monochrome, AttributesLookAsOnAMonochromeScreen) {
    const struct {
        uint8_t attr;
        bool mode7;
        bool bold, underline, reverse, blink, blank;
    } cases[] = {
        {0x07, false, false, false, false, false, false},  // normal
        {0x0F, false, true, false, false, false, false},   // bright
        {0x70, false, false, false, true, false, false},   // reverse
        {0x78, true, true, false, true, false, false},     // bright reverse
        {0x01, true, false, true, false, false, false},    // underline
        {0x09, true, true, true, false, false, false},     // bright underline
        {0x01, false, false, false, false, false, true},   // no underline in mode 2
        {0x00, true, false, false, false, false, true},    // nothing shows
        {0x87, false, false, false, false, true, false},   // blinking
        {0x77, true, false, false, true, false, true},     // a bar of light background
        {0x1E, false, true, false, false, false, false},   // yellow on blue: bright
        {0x2F, false, true, false, true, false, false},    // white on green: light background
    };
    for (const auto& c : cases) {
        // The mode7 flag is passed per case; underline appears only with it, so 0x01 is underlined
        // when it is set and blank when it is not.
        const CellLook look = MonoLook(c.attr, c.mode7);
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(c.attr));
        // Monochrome looks never set a colour: fg stays -1 and the look is carried by the flags
        // alone.
        EXPECT_EQ(look.fg, -1);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.underline, c.underline);
        EXPECT_EQ(look.reverse, c.reverse);
        EXPECT_EQ(look.blink, c.blink);
        EXPECT_EQ(look.blank, c.blank);
    }
}

TEST(Monochrome, RawAndMappedAttributesLookTheSame) {
    // Cells copied without the mapping (help images) look as the mapping would show them,
    // except dark grey on black, which the mapping lifts to 07h on purpose.
    for (int half = 0; half < 2; ++half) {
        for (int a = 0; a < 256; ++a) {
            const auto attr = static_cast<uint8_t>(a);
            // Attributes with the intensity bit that MonoMap turns into 07h are skipped.
            if ((attr & 0x08) != 0 && MonoMap(half, attr) == 0x07) continue;
            const CellLook raw = MonoLook(attr, half == 1);
            const CellLook mapped = MonoLook(MonoMap(half, attr), half == 1);
            SCOPED_TRACE(testing::Message() << "half " << half << " attribute " << a);
            EXPECT_EQ(raw.bold, mapped.bold);
            EXPECT_EQ(raw.underline, mapped.underline);
            EXPECT_EQ(raw.reverse, mapped.reverse);
            EXPECT_EQ(raw.blink, mapped.blink);
            EXPECT_EQ(raw.blank, mapped.blank);
        }
    }
}

TEST(Cursor, ScanLinesGiveTheShape) {
    // The first argument is the start scan line and the second the stop; a start of 6 or 7 ending
    // at 7 is an underline.
    EXPECT_EQ(ShapeForScanLines(6, 7), CursorShape::Underline);  // insert
    EXPECT_EQ(ShapeForScanLines(0, 7), CursorShape::Block);      // overwrite
    EXPECT_EQ(ShapeForScanLines(0, 0), CursorShape::Bar);        // thin line at the top
    EXPECT_EQ(ShapeForScanLines(7, 7), CursorShape::Underline);
    EXPECT_EQ(ShapeForScanLines(4, 7), CursorShape::Block);
    // A start below the stop, or a start after it (7, 1), gives a block; only 0 to 0 gives the
    // bar.
    EXPECT_EQ(ShapeForScanLines(7, 1), CursorShape::Block);
    // Underline and block must map to different terminal cursor codes.
    EXPECT_NE(CursorStyleCode(CursorShape::Underline), CursorStyleCode(CursorShape::Block));
}

}  // namespace
}  // namespace pelmar
