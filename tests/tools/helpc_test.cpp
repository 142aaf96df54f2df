/*
 * Tests the help compiler by compiling small help sources and checking the result three ways: the
 * bytes of the compiled file, what the viewer draws from it on a simulated machine, and the errors
 * reported for bad sources. HeaderOf follows the compiled file's offset table to a screen's
 * header. ContextFor builds the context ShowHelp needs to open a compiled file written into a
 * scratch directory. A successful result has no errors, a failed one has an empty file, and each
 * error starts with the source name and a line number.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "help/help_format.h"
#include "help/help_viewer.h"
#include "helpc/help_compiler.h"
#include "support/testing.h"

namespace pelmar {
namespace {

using helpc::CompileHelp;
using testing::Machine;
using testing::ScratchDir;

// The file starts with a 16-bit little-endian screen count, followed by one 32-bit little-endian
// offset per screen. For screen 1 that entry is bytes 6 to 9, and the 14 bytes found at its offset
// are decoded as the header.
HelpScreenHeader HeaderOf(const std::vector<uint8_t>& file, int screen) {
    const size_t entry = 2 + 4 * static_cast<size_t>(screen);
    const uint32_t at =
        file[entry] | file[entry + 1] << 8 | file[entry + 2] << 16 | file[entry + 3] << 24;
    return DecodeHelpHeader(std::span<const uint8_t, kHelpHeaderBytes>(&file[at], 14));
}

// UseWindow is narrowed to 16 bits, the extension is always .HLP and the help path is left empty.
HelpContext ContextFor(const std::string& name, int useWindow) {
    HelpContext c;
    c.UseWindow = static_cast<int16_t>(useWindow);
    AssignFixed(c.FileName, name);
    AssignFixed(c.FileExt, ".HLP");
    AssignFixed(c.HelpPath, "");
    return c;
}

// Screen 0 has no size, so its rows and columns come from its text; screen 1 has six lines for
// four rows, so it must scroll.
const char* const kSource = R"(# two screens and an alias
colour head = yellow on blue
attr lightgrey on blue
frame 2
shadow 2

screen 0
at 3 5
footer on
text
{head}Title{} plain {black on cyan blink}x
Box ─│ arrows ↑↓ {#26} {{brace}
end

screen 1
mode scroll
at 5 10
size 4 30
effect 3
text
line 1
line 2
line 3
line 4
line 5
line 6 last
end

alias 2 0
)";

TEST(HelpCompiler, RoundTripThroughTheViewer) {
    const auto result = CompileHelp(kSource, "round.txt");
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const std::vector<uint8_t>& file = result.file;
    // Three entries: screens 0 and 1 plus alias 2.
    ASSERT_EQ(file[0] | file[1] << 8, 3);

    const HelpScreenHeader still = HeaderOf(file, 0);
    EXPECT_EQ(still.StyleWord, MakeHelpStyleWord(2, 2, 0, kHelpStill, 1));
    // In the text-mode attribute byte the background is the high nibble and the foreground the low
    // one, so light grey on blue is 0x17.
    EXPECT_EQ(still.WindowAttr, 0x17);
    EXPECT_EQ(still.TopRow, 3);
    EXPECT_EQ(still.LeftColumn, 5);
    EXPECT_EQ(still.Rows, 2);
    EXPECT_EQ(still.Columns, 26);  // the longest line, markup not counted
    const HelpScreenHeader scroll = HeaderOf(file, 1);
    EXPECT_EQ(scroll.StyleWord, MakeHelpStyleWord(2, 2, 3, kHelpScrolling, 0));
    EXPECT_EQ(scroll.Rows, 4);
    EXPECT_EQ(scroll.Columns, 30);
    // Lines counts all six text lines even though only four rows show at a time.
    EXPECT_EQ(scroll.Lines, 6);
    // Entry 2 starts at byte 10, and its low 16 bits equal screen 0's offset, so the alias reaches
    // the same header.
    EXPECT_EQ(file[10] | file[11] << 8, file[2] | file[3] << 8);  // alias 2 -> screen 0

    Machine m;
    ScratchDir dir;
    dir.Write("ROUND.HLP", std::string(file.begin(), file.end()));
    const HelpContext open = ContextFor("ROUND.HLP", 2);
    // Opening alias 2 must draw exactly what screen 0 draws.
    for (int screen : {0, 2}) {
        EXPECT_EQ(ShowHelp(m.state, screen, open), 0);
        EXPECT_EQ(m.state.StatusCode, 0);
        // The 13 characters of text plus 13 spaces fill the 26 columns, and column 27 is the right
        // edge of the frame.
        EXPECT_EQ(m.Text(3, 5, 27), "Title plain x" + std::string(13, ' ') + "\xBA");
        // Head is yellow on blue, 0x1E. The {} before column 10 returns to the screen's attribute.
        // The x at column 17 is black on cyan with blink, 0x80 | 0x30 = 0xB0.
        EXPECT_EQ(m.Attr(3, 5), 0x1E);
        EXPECT_EQ(m.Attr(3, 10), 0x17);
        EXPECT_EQ(m.Attr(3, 17), 0xB0);
        EXPECT_EQ(m.Attr(3, 18), 0x17);  // padding in the screen's attribute
        // {#26} becomes byte 0x1A, {{ becomes a single brace, and the box and arrow characters
        // become their code page 437 bytes, keeping the line at 26 columns.
        EXPECT_EQ(m.Text(4, 5, 26), "Box \xC4\xB3 arrows \x18\x19 \x1A {brace}");
        // The footer line that 'footer on' turns on.
        EXPECT_EQ(m.Text(6, 7, 12), "ESC - Cancel");
    }

    // End moves to the last page and Escape then closes the screen. Each time the backend presents
    // the screen, the top text row is recorded.
    m.backend.Type({ExtendedKey(scan::End), Key(1, '\x1b')});
    std::vector<std::string> tops;
    m.backend.OnPresent([&](const Pc&) { tops.push_back(m.Text(5, 10, 11)); });
    EXPECT_EQ(ShowHelp(m.state, 1, ContextFor("ROUND.HLP", 1)), 1);
    EXPECT_EQ(tops, (std::vector<std::string>{"line 1     ", "line 3     "}));
}

// Centring uses rows 1 to 24 and leaves the bottom row free. The 13-row block starts at 1 + (24 -
// 13) / 2 = 6 and the 43-column block at 1 + (80 - 43) / 2 = 19, so the text inside the frame
// starts one row and one column further in.
TEST(HelpCompiler, CentresWindowAndShadowAboveTheBottomRow) {
    const auto result = CompileHelp(
        "shadow 2\nscreen 0\nsize 10 40\ntext\nx\nend\n"
        "screen 1\nmode image\nshadow 0\nsize 4 6\ntext\n+----+\n+----+\nend\n",
        "centre.txt");
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    // 12 x 42 with its frame, 13 x 43 with the shadow: rows 6-18 and columns 19-61.
    EXPECT_EQ(HeaderOf(result.file, 0).TopRow, 7);
    EXPECT_EQ(HeaderOf(result.file, 0).LeftColumn, 20);
    // An image that is its own frame: 4 x 6 centred on rows 1-24.
    EXPECT_EQ(HeaderOf(result.file, 1).TopRow, 11);
    EXPECT_EQ(HeaderOf(result.file, 1).LeftColumn, 38);
    EXPECT_EQ(HeaderOf(result.file, 1).Lines, 2);
}

// Builds n lines that each hold a single x and end in a newline.
std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "x\n";
    return s;
}

// Each case must fail with an empty file and a first error that begins with help.txt:N: and
// contains the reason. Errors about a whole screen, such as missing text or a window that does not
// fit, carry the line of that screen's 'screen' statement.
TEST(HelpCompiler, ErrorsNameFileLineAndReason) {
    struct Case {
        std::string source;
        int line;
        std::string reason;
    };
    // For the cell limit, 58 lines of 78 columns give 58 × 78 = 4524 cells.
    const Case cases[] = {
        {"", 1, "no screen defined"},
        {"bogus 1\n", 1, "unknown statement 'bogus'"},
        {"text\n", 1, "'text' outside a screen"},
        {"attr pink on blue\n", 1, "unknown colour 'pink'"},
        {"attr white on yellow\n", 1, "background 'yellow'"},
        {"attr 256\n", 1, "above 255"},
        {"colour blue = white on blue\n", 1, "cannot name a colour"},
        {"colour a = red on black\ncolour a = red on black\n", 2, "already defined"},
        {"screen 0\nframe 16\ntext\nx\nend\n", 2, "from 0 to 15"},
        {"screen 0\nframe 2\nframe 3\ntext\nx\nend\n", 3, "already set on line 2"},
        {"screen 0\nmode sideways\ntext\nx\nend\n", 2, "'mode' takes"},
        {"screen 0\nsize 1 5\ntext\ntoo long line\nend\n", 4, "wider than its 5 columns"},
        {"screen 0\nsize 2 auto\ntext\na\nb\nc\nend\n", 6, "shows only 2 lines"},
        {"screen 0\ntext\nx\n", 2, "has no 'end'"},
        {"screen 0\nframe 1\n", 1, "screen 0 has no text"},
        {"screen 0\ntext\nx\nend\nend\n", 5, "'end' without 'text'"},
        {"screen 1\ntext\nx\nend\n", 1, "screen 0 is missing"},
        {"screen 0\ntext\nx\nend\nscreen 0\ntext\ny\nend\n", 5, "already defined on line 1"},
        {"screen 0\ntext\nx\nend\nframe 1\n", 5, "'frame' outside a screen"},
        {"screen 0\ntext\nx\nend\nalias 0 0\n", 5, "already used on line 1"},
        {"alias 1 3\nscreen 0\ntext\nx\nend\n", 1, "not defined"},
        {"screen 0\nat 1 1\ntext\nx\nend\n", 1, "does not fit"},
        {"screen 0\nshadow 2\nat 24 10\ntext\nx\nend\n", 1, "does not fit"},
        {"screen 0\nmode scroll\nat 2 2\nsize 10 78\ntext\n" + Lines(58) + "end\n", 1,
         "4524 cells, more than 4501"},
        {"screen 0\nmode scroll\ntext\nx\nend\n", 1, "needs its rows"},
        {"screen 0\ntext\n{yellow on blue\nend\n", 3, "without a closing"},
        {"screen 0\ntext\n{nosuch}x\nend\n", 3, "unknown colour 'nosuch'"},
        {"screen 0\ntext\n{#300}\nend\n", 3, "{#N}"},
        {"screen 0\ntext\na\tb\nend\n", 3, "a tab"},
        {"screen 0\ntext\n\xFF\nend\n", 3, "not valid UTF-8"},
        {"screen 0\ntext\n\xE2\x82\xAC\nend\n", 3, "U+20AC has no code page 437 form"},
    };
    for (const Case& c : cases) {
        const auto result = CompileHelp(c.source, "help.txt");
        ASSERT_FALSE(result.Ok()) << c.source;
        EXPECT_TRUE(result.file.empty());
        const std::string& error = result.errors.front();
        const std::string where = "help.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.substr(0, where.size()), where) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Compilation goes on past the first error, and exactly these three errors are expected; the
// missing text is reported on the 'screen 2' line.
TEST(HelpCompiler, ReportsEveryError) {
    const auto result =
        CompileHelp("screen 0\nframe 99\nshadow 9\ntext\n{bad}\nend\nscreen 2\n", "many.txt");
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0].substr(0, 11), "many.txt:2:");
    EXPECT_EQ(result.errors[1].substr(0, 11), "many.txt:3:");
    EXPECT_EQ(result.errors[2], "many.txt:7: screen 2 has no text");

    // Screens are built in number order, errors still come in source order.
    const auto built =
        CompileHelp("screen 1\ntext\n{bad}\nend\nscreen 0\ntext\n{worse}\nend\n", "order.txt");
    ASSERT_EQ(built.errors.size(), 2u);
    EXPECT_EQ(built.errors[0].substr(0, 12), "order.txt:3:");
    EXPECT_EQ(built.errors[1].substr(0, 12), "order.txt:7:");
}

}  // namespace
}  // namespace pelmar
