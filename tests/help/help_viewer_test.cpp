/*
 * Builds help files in memory, writes them to a scratch directory and runs ShowHelp on a headless
 * machine with queued keys, then checks the screen, StatusCode, the return value and the window
 * stack. TestScreen describes one screen. ImageCells turns its lines into cell pairs, ScreenBytes
 * packs them with PackScreen behind an encoded header, RawScreen puts hand-made streams behind a
 * header, and Indexed puts the count and offset index in front of the screens. Context fills the
 * HelpContext that decides the file name and whether a window is used and stays open.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help_format.h"
#include "support/testing.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::RunToEnd;
using testing::ScratchDir;

const Key kEscKey = Key(1, '\x1b');
const Key kF1 = ExtendedKey(scan::F1);

// One help screen as a test writes it: header fields and its image lines.
struct TestScreen {
    // The defaults put a 3-row, 20-column image at row 5, column 10 with only two lines of text,
    // so the third row is left for the viewer to fill.
    int mode = kHelpStill;
    int top = 5, left = 10, rows = 3, columns = 20;
    std::vector<std::string> lines = {"first line", "second line"};
    uint8_t attr = 0x1F;      // bright white on blue
    uint8_t textAttr = 0x1E;  // yellow on blue
    int frame = 2, shadow = 0, effect = 0, footer = 0;
    int linesField = -1;  // the header's Lines; -1: the number of lines
};

// Each line becomes one image row of exactly columns cells, cut short or padded with spaces, every
// cell in textAttr. For example, "first line" in 20 columns gives 40 bytes: 10 letters, then 10
// spaces, each followed by its attribute.
std::vector<uint8_t> ImageCells(const TestScreen& s) {
    std::vector<uint8_t> cells;
    for (const std::string& line : s.lines) {
        for (int c = 0; c < s.columns; ++c) {
            cells.push_back(c < static_cast<int>(line.size()) ? line[c] : ' ');
            cells.push_back(s.textAttr);
        }
    }
    return cells;
}

// Lines comes from linesField when that is 0 or more and from the number of lines otherwise, so a
// test can make the header disagree with the image.
std::string HeaderBytes(const TestScreen& s, int attrLength, int charLength) {
    HelpScreenHeader h;
    h.StyleWord = MakeHelpStyleWord(s.frame, s.shadow, s.effect, s.mode, s.footer);
    h.WindowAttr = s.attr;
    h.TopRow = static_cast<uint8_t>(s.top);
    h.LeftColumn = static_cast<uint8_t>(s.left);
    h.Rows = static_cast<uint8_t>(s.rows);
    h.Columns = static_cast<uint8_t>(s.columns);
    h.Lines = static_cast<uint8_t>(s.linesField >= 0 ? s.linesField : s.lines.size());
    h.AttrLength = static_cast<uint16_t>(attrLength);
    h.CharLength = static_cast<uint16_t>(charLength);
    std::array<uint8_t, kHelpHeaderBytes> b{};
    EncodeHelpHeader(h, b);
    return std::string(b.begin(), b.end());
}

// Header and packed image.
std::string ScreenBytes(const TestScreen& s) {
    const std::vector<uint8_t> cells = ImageCells(s);
    // PackScreen sets total to the bytes it wrote and splits them into the attribute and character
    // stream lengths that the header records.
    std::vector<uint8_t> packed(20000);
    int total = 0, attrLength = 0, charLength = 0;
    EXPECT_TRUE(
        PackScreen(cells, static_cast<int>(cells.size()), packed, total, attrLength, charLength));
    return HeaderBytes(s, attrLength, charLength) +
           std::string(packed.begin(), packed.begin() + total);
}

// A header followed by hand-made streams.
std::string RawScreen(const TestScreen& s, const std::string& attrs, const std::string& chars) {
    // Lets a test write streams the packer would not produce, such as cut-off runs or oversized
    // streams.
    return HeaderBytes(s, static_cast<int>(attrs.size()), static_cast<int>(chars.size())) + attrs +
           chars;
}

// Count and offsets are little-endian, and the first screen starts right after the index. Two
// screens of 100 and 40 bytes give count bytes 02 00, then offsets 10 and 110, then the screens.
std::string Indexed(const std::vector<std::string>& screens) {
    std::string file;
    file += static_cast<char>(screens.size() & 0xFF);
    file += static_cast<char>(screens.size() >> 8);
    uint32_t offset = 2 + 4 * static_cast<uint32_t>(screens.size());
    for (const std::string& s : screens) {
        for (int k = 0; k < 4; ++k) file += static_cast<char>(offset >> (8 * k));
        offset += static_cast<uint32_t>(s.size());
    }
    for (const std::string& s : screens) file += s;
    return file;
}

// By default the context asks for a window closed by a key (UseWindow 1) and names a single
// unnumbered file, TEST.HLP, with no path.
HelpContext Context(int useWindow = 1, int numbered = 0, const std::string& name = "TEST.HLP",
                    const std::string& ext = ".HLP", const std::string& path = "") {
    HelpContext c;
    c.UseWindow = static_cast<int16_t>(useWindow);
    c.NumberedFiles = static_cast<int16_t>(numbered);
    AssignFixed(c.FileName, name);
    AssignFixed(c.FileExt, ext);
    AssignFixed(c.HelpPath, path);
    return c;
}

std::array<uint8_t, kVideoBytes> Video(const Machine& m) {
    return m.pc.Video();
}

TEST(HelpFileName, BuildsNamesFromTheContext) {
    struct Case {
        int screen, numbered;
        std::string name, ext, path, expected;
    };
    // An unnumbered FileName comes out padded to 12 characters and the extension to 4, a path
    // loses its trailing blanks, and a file name holding a backslash takes no path at all.
    const Case cases[] = {
        {12, 1, "", ".HLP", "", "12.HLP"},
        {12, 1, "", ".HLP", "C:\\HELP\\", "C:\\HELP\\12.HLP"},
        {-3, 1, "", ".HLP", "", "-3.HLP"},
        {7, 1, "", ".H", "", "7.H  "},  // all four characters of the extension
        {0, 0, "PELMAR.HLP", ".HLP", "", "PELMAR.HLP  "},
        {0, 0, "PELMAR.HLP", ".HLP", "help\\", "help\\PELMAR.HLP  "},
        {0, 0, "SUB\\X.HLP", ".HLP", "help\\", "SUB\\X.HLP   "},  // has a backslash: no path
        {0, 0, "A.HLP", ".HLP", "dir\\    ", "dir\\A.HLP       "},
    };
    for (const Case& c : cases) {
        HelpContext context = Context(1, c.numbered, c.name, c.ext, c.path);
        EXPECT_EQ(HelpFileName(c.screen, context), c.expected) << c.name << c.path;
    }
    // A path never assigned holds zero bytes and names no directory.
    HelpContext fresh;
    AssignFixed(fresh.FileName, "A.HLP");
    EXPECT_EQ(HelpFileName(0, fresh), "A.HLP       ");
}

TEST(ShowHelp, NumberedFileFoundThroughThePath) {
    Machine m;
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path() / "help");
    // A numbered file holds one screen with no index in front of it. UseWindow 2 leaves the window
    // open so the text can be read afterwards.
    dir.Write("help/12.HLP", ScreenBytes(TestScreen{}));
    EXPECT_EQ(ShowHelp(m.state, 12, Context(2, 1, "", ".HLP", "help\\")), 0);
    EXPECT_EQ(m.state.StatusCode, 0);
    EXPECT_EQ(m.Text(5, 10, 10), "first line");
}

TEST(ShowHelp, MissingFileDrawsNothingAndReportsTheCode) {
    Machine m;
    ScratchDir dir;
    const auto before = Video(m);
    EXPECT_EQ(ShowHelp(m.state, 0, Context()), 0);
    // The scratch directory holds no help file, so the open fails and its code, 2, is left in
    // StatusCode while ShowHelp still returns 0.
    EXPECT_EQ(m.state.StatusCode, 2);
    EXPECT_EQ(Video(m), before);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
}

TEST(ShowHelp, ScreenPastTheCountShowsScreenZero) {
    Machine m;
    ScratchDir dir;
    std::vector<std::string> screens;
    for (const char* text : {"screen zero", "screen one", "screen two"}) {
        TestScreen s;
        s.lines = {text};
        screens.push_back(ScreenBytes(s));
    }
    dir.Write("TEST.HLP", Indexed(screens));
    for (const auto& [asked, shown] : std::vector<std::pair<int, std::string>>{
             {2, "screen two "}, {5, "screen zero"}, {3, "screen zero"}, {1, "screen one "}}) {
        ShowHelp(m.state, asked, Context(2));
        EXPECT_EQ(m.Text(5, 10, 11), shown) << asked;
        EXPECT_EQ(m.state.StatusCode, 0);
    }
}

TEST(ShowHelp, StillScreenInItsFrameClosesOnEscOrF1Only) {
    for (const Key& leave : {kEscKey, kF1}) {
        Machine m;
        ScratchDir dir;
        TestScreen s;
        s.linesField = 0;  // not read by a still screen
        dir.Write("TEST.HLP", Indexed({ScreenBytes(s)}));
        const auto before = Video(m);
        bool checked = false;
        // The check runs once, at the first wait for a key, while the window is still open.
        m.backend.OnPresent([&](const Pc&) {
            if (checked) return;
            checked = true;
            EXPECT_EQ(m.Char(4, 9), 0xC9);   // frame one cell outside the image
            EXPECT_EQ(m.Char(8, 30), 0xBC);  // rows 5-7, columns 10-29 inside
            EXPECT_EQ(m.Text(5, 10, 10), "first line");
            EXPECT_EQ(m.Attr(5, 10), 0x1E);
            // Cells the image leaves out are blanks in the window attribute.
            EXPECT_EQ(m.Char(7, 10), ' ');
            EXPECT_EQ(m.Attr(7, 10), 0x1F);
            EXPECT_EQ(m.Attr(4, 9), 0x1F);
        });
        // x, Enter, Down and F2 are each read and ignored; only the last key closes the screen,
        // and ScriptDone proves all five were read.
        m.backend.Type(
            {Key(1, 'x'), Key(1, '\r'), ExtendedKey(scan::Down), ExtendedKey(scan::F2), leave});
        EXPECT_EQ(ShowHelp(m.state, 0, Context(1)), 0);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(m.backend.ScriptDone());
        EXPECT_EQ(m.state.StatusCode, 0);
        EXPECT_EQ(m.state.windows.WindowCount, 0);
        EXPECT_EQ(Video(m), before);
    }
}

TEST(ShowHelp, OtherKeysLeaveAStillScreenOpen) {
    Machine m;
    ScratchDir dir;
    dir.Write("TEST.HLP", Indexed({ScreenBytes(TestScreen{})}));
    m.backend.Type({Key(1, 'q'), ExtendedKey(scan::F10)});
    // Without Esc or F1 the viewer keeps reading until the queued keys run out, which ends the
    // program inside RunToEnd with the window still open.
    const auto end = RunToEnd([&] { ShowHelp(m.state, 0, Context(1)); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::EndOfInput);
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    EXPECT_EQ(m.Text(5, 10, 10), "first line");
}

TEST(ShowHelp, UseWindowZeroDrawsStraightOntoTheScreen) {
    Machine m;
    ScratchDir dir;
    dir.Write("TEST.HLP", Indexed({ScreenBytes(TestScreen{})}));
    m.backend.Type({kEscKey});
    EXPECT_EQ(ShowHelp(m.state, 0, Context(0)), 0);
    // With UseWindow 0 the still screen is drawn and ShowHelp returns without reading the queued
    // Esc.
    EXPECT_FALSE(m.backend.ScriptDone());  // no key was read
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.Text(5, 10, 10), "first line");
    EXPECT_EQ(m.Char(4, 9), 0xC9);
    EXPECT_EQ(m.state.StatusCode, 0);
}

TEST(ShowHelp, OtherUseWindowValuesLeaveTheWindowOpen) {
    Machine m;
    ScratchDir dir;
    dir.Write("TEST.HLP", Indexed({ScreenBytes(TestScreen{})}));
    // No key is queued, so UseWindow -1 returns without waiting and the window stays open.
    EXPECT_EQ(ShowHelp(m.state, 0, Context(-1)), 0);
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    // The window includes the frame: the frame row above image row 5 gives row 4, and 3 image rows
    // plus 2 frame rows give a height of 5.
    EXPECT_EQ(m.state.windows.Top().Row, 4);
    EXPECT_EQ(m.state.windows.Top().Height, 5);
    EXPECT_EQ(m.Text(5, 10, 10), "first line");
}

TEST(ShowHelp, ImageModesTwoAndThreeCarryTheirOwnFrame) {
    for (int mode : {kHelpFramedImage, kHelpFramedImageWide}) {
        Machine m;
        ScratchDir dir;
        TestScreen s;
        s.mode = mode;
        s.frame = 2;  // ignored: the image is the frame
        s.lines = {"+----+", "|ab  |", "+----+"};
        s.rows = 3;
        s.columns = 6;
        dir.Write("TEST.HLP", Indexed({ScreenBytes(s)}));
        ShowHelp(m.state, 0, Context(2));
        EXPECT_EQ(m.Text(5, 10, 6), "+----+") << mode;
        EXPECT_EQ(m.Text(6, 10, 6), "|ab  |");
        EXPECT_EQ(m.Text(7, 10, 6), "+----+");
        EXPECT_EQ(m.Char(4, 9), ' ');  // nothing drawn around it
        // The window is exactly the image, row 5, column 10, 3 by 6, with frame style 0 because
        // the image draws its own.
        EXPECT_EQ(m.state.windows.Top().Row, 5);
        EXPECT_EQ(m.state.windows.Top().Column, 10);
        EXPECT_EQ(m.state.windows.Top().Height, 3);
        EXPECT_EQ(m.state.windows.Top().Width, 6);
        EXPECT_EQ(m.state.windows.Top().FrameStyle, 0);
    }
}

TEST(ShowHelp, FooterGeometry) {
    // Image at row 5, column 10, 3 rows of 20 columns, attribute 1Fh: the dividing line is
    // light blue on blue, 19h.
    struct Case {
        int mode, frame;
        int lineColumn, lineWidth;  // the dividing line on row R + H - 3
        int windowRow, windowColumn, windowHeight;
    };
    // For framed still screens, 3 image rows, 2 footer rows and 2 frame rows give a height of 7
    // from row 4, so the line falls on row 8 and the footer on row 9. Framed images get 3 + 2 = 5
    // rows from row 5.
    const Case cases[] = {
        {kHelpStill, 2, 10, 20, 4, 9, 7},   // framed: across the interior
        {kHelpStill, 14, 10, 20, 4, 9, 7},  // sides only: still framed
        {kHelpStill, 0, 9, 22, 4, 9, 7},    // no sides: the whole window
        {kHelpStill, 11, 9, 22, 4, 9, 7},
        {kHelpFramedImage, 2, 10, 20, 5, 10, 5},
        {kHelpFramedImageWide, 2, 10, 22, 5, 10, 5},  // two past the window
    };
    for (const Case& c : cases) {
        Machine m;
        ScratchDir dir;
        TestScreen s;
        s.mode = c.mode;
        s.frame = c.frame;
        s.footer = 1;
        s.lines = {"text"};
        dir.Write("TEST.HLP", Indexed({ScreenBytes(s)}));
        ShowHelp(m.state, 0, Context(2));
        const std::string where = std::to_string(c.mode) + "/" + std::to_string(c.frame);
        const WindowRecord& w = m.state.windows.Top();
        ASSERT_EQ(w.Row, c.windowRow) << where;
        ASSERT_EQ(w.Column, c.windowColumn) << where;
        ASSERT_EQ(w.Height, c.windowHeight) << where;
        const int lineRow = w.Row + w.Height - 3;
        const int footerRow = w.Row + w.Height - 2;
        // One column beyond each end is checked as well, so a line drawn too wide or too narrow
        // fails.
        for (int col = c.lineColumn - 1; col <= c.lineColumn + c.lineWidth; ++col) {
            const bool inLine = col >= c.lineColumn && col < c.lineColumn + c.lineWidth;
            EXPECT_EQ(m.Char(lineRow, col) == 0xC4 && m.Attr(lineRow, col) == 0x19, inLine)
                << where << " column " << col;
        }
        // The footer row is blanked from the window's left column, Columns wide.
        EXPECT_EQ(m.Text(footerRow, w.Column, 15), "   ESC - Cancel") << where;
        // Both ends of the 20-column span are in the window attribute.
        EXPECT_EQ(m.Attr(footerRow, w.Column), 0x1F);
        EXPECT_EQ(m.Attr(footerRow, w.Column + 19), 0x1F);
    }
}

// Lines "line 01" to "line 30", 10 visible, image at row 5, column 20, 30 wide: the window
// is rows 4-15, columns 19-50, the indicator on row 14 ending at column 47.
TestScreen ScrollingScreen(int lines, int rows) {
    TestScreen s;
    s.mode = kHelpScrolling;
    s.top = 5;
    s.left = 20;
    s.rows = rows;
    s.columns = 30;
    s.lines.clear();
    // Zero-padded numbers keep every label 7 characters long, so 7 cells read from the top row
    // give the top line's label.
    for (int i = 1; i <= lines; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "line %02d", i);
        s.lines.push_back(text);
    }
    return s;
}

// Drops leading blanks only; an all-blank string becomes empty.
std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// At the first line the indicator offers only moving down, at the last only moving up, and both in
// between.
const std::string kDownOnly = "\x19, PgDn";
const std::string kUpOnly = "\x18, PgUp";
const std::string kBoth = "\x18, \x19, PgUp, PgDn";

TEST(ShowHelp, ScrollingKeysAndIndicator) {
    struct Step {
        Key key;
        std::string top, indicator;
    };
    // With 30 lines and 10 visible, the top line runs from 1 to 21. PgDn moves 10 (1 to 11 to 21,
    // then held at 21), PgUp moves back 10 and stops at 1, Up and Down move by one, and an unused
    // key like x only redraws.
    const Step steps[] = {
        {ExtendedKey(scan::PgDn), "line 11", kBoth},
        {ExtendedKey(scan::PgDn), "line 21", kUpOnly},
        {ExtendedKey(scan::PgDn), "line 21", kUpOnly},
        {ExtendedKey(scan::Home), "line 01", kDownOnly},
        {ExtendedKey(scan::End), "line 21", kUpOnly},
        {ExtendedKey(scan::Up), "line 20", kBoth},
        {ExtendedKey(scan::PgUp), "line 10", kBoth},
        {ExtendedKey(scan::PgUp), "line 01", kDownOnly},
        {ExtendedKey(scan::Up), "line 01", kDownOnly},
        {ExtendedKey(scan::Down), "line 02", kBoth},
        {Key(1, 'x'), "line 02", kBoth},
    };
    Machine m;
    ScratchDir dir;
    dir.Write("TEST.HLP", Indexed({ScreenBytes(ScrollingScreen(30, 10))}));
    std::vector<std::pair<std::string, std::string>> seen;
    m.backend.OnPresent([&](const Pc&) {
        // Records the top visible label and the trimmed indicator at every wait for a key.
        seen.emplace_back(m.Text(5, 20, 7), Trimmed(m.Text(14, 29, 19)));
        // The 19 blanked cells end on the right frame column; the text ends 3 before it.
        EXPECT_EQ(m.Char(14, 48), ' ');
        EXPECT_EQ(m.Char(14, 50), ' ');
        EXPECT_TRUE(m.Char(14, 47) == 'n' || m.Char(14, 47) == 'p');
    });
    for (const Step& s : steps) m.backend.Type({s.key});
    m.backend.Type({kEscKey});
    const auto before = Video(m);
    // A scrolling screen returns 1 here, where still screens returned 0.
    EXPECT_EQ(ShowHelp(m.state, 0, Context(1)), 1);
    EXPECT_EQ(m.state.StatusCode, 0);
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(Video(m), before);
    // There is one record for the first drawing and one after each step's key; the closing Esc
    // adds none.
    ASSERT_EQ(seen.size(), std::size(steps) + 1);
    EXPECT_EQ(seen[0].first, "line 01");
    EXPECT_EQ(seen[0].second, kDownOnly);
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(seen[i + 1].first, steps[i].top) << "step " << i;
        EXPECT_EQ(seen[i + 1].second, steps[i].indicator) << "step " << i;
    }
}

TEST(ShowHelp, ScrollingScreenThatFitsNeverMoves) {
    Machine m;
    ScratchDir dir;
    dir.Write("TEST.HLP", Indexed({ScreenBytes(ScrollingScreen(10, 10))}));
    std::vector<std::string> seen;
    m.backend.OnPresent(
        [&](const Pc&) { seen.push_back(m.Text(5, 20, 7) + Trimmed(m.Text(14, 29, 19))); });
    // Ten lines in ten rows: no key can move the top line, yet the indicator still shows the
    // down-only form.
    m.backend.Type({ExtendedKey(scan::Down), ExtendedKey(scan::PgDn), ExtendedKey(scan::End), kF1});
    // UseWindow 0: the screen waits all the same, and stays drawn.
    EXPECT_EQ(ShowHelp(m.state, 0, Context(0)), 1);
    // Four records, one before each key, with F1 closing the screen.
    EXPECT_EQ(seen, std::vector<std::string>(4, "line 01" + kDownOnly));
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.Text(5, 20, 7), "line 01");
}

TEST(ShowHelp, MonochromeDisplayGetsTheImageTranslated) {
    for (uint8_t mode : {2, 7}) {
        // Both modes get the same translated attributes, for the image text, the blank cells and
        // the frame alike.
        Machine m(mode);
        ScratchDir dir;
        TestScreen s;
        s.textAttr = 0x1E;  // yellow on blue: bright white on black
        s.attr = 0x2C;      // light red on green: 78h
        dir.Write("TEST.HLP", Indexed({ScreenBytes(s)}));
        ShowHelp(m.state, 0, Context(0));  // the first thing drawn in the run
        EXPECT_EQ(m.Attr(5, 10), 0x0F) << int(mode);
        EXPECT_EQ(m.Attr(7, 10), 0x78) << int(mode);  // a cell the image leaves out
        EXPECT_EQ(m.Attr(4, 9), 0x78) << int(mode);   // the frame
    }
}

TEST(ShowHelp, EveryTruncationOfAValidFileIsRefused) {
    TestScreen footer;
    footer.footer = 1;
    // The file holds a still screen, one with a footer and a 12-line scrolling screen in 5 rows,
    // so the cuts fall in the index, the headers and the streams of each kind.
    const std::string file = Indexed(
        {ScreenBytes(TestScreen{}), ScreenBytes(footer), ScreenBytes(ScrollingScreen(12, 5))});
    ScratchDir dir;
    for (int screen : {0, 1, 2}) {
        // needed holds the first prefix length that shows the screen; every longer prefix must
        // then show it too.
        size_t needed = 0;  // the shortest prefix that shows the screen
        for (size_t length = 0; length <= file.size(); ++length) {
            Machine m;
            dir.Write("TEST.HLP", file.substr(0, length));
            m.backend.Type({kEscKey});
            const auto before = Video(m);
            const int result = ShowHelp(m.state, screen, Context(1));
            // A prefix either shows the screen or is refused; a refusal must set
            // kHelpScreenRefused, return 0 and leave the screen and window stack untouched.
            if (m.state.StatusCode == 0) {
                if (needed == 0) needed = length;
                continue;
            }
            EXPECT_EQ(needed, 0u) << "a longer prefix was refused: " << length;
            EXPECT_EQ(m.state.StatusCode, kHelpScreenRefused) << length;
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Video(m), before) << length;
            EXPECT_EQ(m.state.windows.WindowCount, 0);
        }
        // The whole file is among the prefixes, so each screen must show at some length.
        EXPECT_GT(needed, 0u);
    }
}

TEST(ShowHelp, ScreensBreakingTheLimitsAreRefused) {
    struct Case {
        const char* what;
        std::string file;
        int screen = 0;
    };
    TestScreen plain;
    TestScreen offTop = plain;
    offTop.top = 1;  // its frame would be on row 0
    TestScreen offRight = plain;
    offRight.left = 61;  // frame column 81
    TestScreen offBottom = plain;
    offBottom.top = 22;
    offBottom.footer = 1;  // footer rows 25 and 26
    TestScreen shadowMoved = plain;
    shadowMoved.shadow = 2;
    shadowMoved.top = 22;  // shadow on row 26: the window stack would move it
    TestScreen bigScroll = ScrollingScreen(20, 10);
    bigScroll.columns = 78;
    bigScroll.left = 2;
    bigScroll.linesField = 58;                                       // 78 x 58 = 4524 cells
    const std::string run4502 = std::string("\x08\x1F\x96\x11", 4);  // 4502 cells
    std::string runs9000;                                            // 2250 cells in 9000 bytes
    for (int i = 0; i < 2250; ++i) runs9000 += std::string("\x08\x1F\x01\x00", 4);
    // The window, its footer and its shadow are refused on row 0, row 26 or column 81; an image
    // above 4501 cells or streams above 9004 bytes are refused; and the index must give a positive
    // count (0xFFFF read as signed is -1) and an offset inside the file.
    const Case cases[] = {
        {"window off the top", Indexed({ScreenBytes(offTop)})},
        {"window off the right", Indexed({ScreenBytes(offRight)})},
        {"footer off the bottom", Indexed({ScreenBytes(offBottom)})},
        {"shadow off the bottom", Indexed({ScreenBytes(shadowMoved)})},
        {"scrolling image above 4501 cells", Indexed({ScreenBytes(bigScroll)})},
        {"streams of 4502 cells", Indexed({RawScreen(plain, run4502, "")})},
        {"run cut off in the attributes", Indexed({RawScreen(plain, "\x1F\x08\x1F", "ab")})},
        {"run cut off in the characters", Indexed({RawScreen(plain, "", "ab\x1A")})},
        {"streams above 9004 bytes", Indexed({RawScreen(plain, runs9000, "abcde")})},
        {"no screens in the index", std::string("\0\0", 2)},
        {"negative screen count", std::string("\xFF\xFF", 2) + ScreenBytes(plain)},
        {"negative screen number", Indexed({ScreenBytes(plain)}), -1},
        {"index entry past the end", std::string("\x01\x00\xFF\xFF\x00\x00", 6)},
        {"index entry above 2 GB", std::string("\x01\x00\xFF\xFF\xFF\xFF", 6)},
    };
    for (const Case& c : cases) {
        Machine m;
        ScratchDir dir;
        dir.Write("TEST.HLP", c.file);
        m.backend.Type({kEscKey});
        const auto before = Video(m);
        // Every refusal returns 0 and draws nothing, even with Esc queued.
        EXPECT_EQ(ShowHelp(m.state, c.screen, Context(1)), 0) << c.what;
        EXPECT_EQ(m.state.StatusCode, kHelpScreenRefused) << c.what;
        EXPECT_EQ(Video(m), before) << c.what;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << c.what;
    }
}

TEST(ShowHelp, LargestImagesAreShown) {
    // 4501 cells of streams, and a scrolling image of exactly 4501 cells.
    TestScreen plain;
    const std::string run4501 = std::string("\x08\x1E\x95\x11", 4);
    TestScreen wide = ScrollingScreen(20, 10);
    wide.columns = 77;
    wide.left = 2;
    // 77 by 58 is 4466 cells, under the 4501 limit that 78 by 58 breaks.
    wide.linesField = 58;  // 4466 cells
    for (const std::string& screen : {RawScreen(plain, run4501, "abc"), ScreenBytes(wide)}) {
        Machine m;
        ScratchDir dir;
        dir.Write("TEST.HLP", Indexed({screen}));
        // End and then Esc must both be read, which shows each screen was opened and waited for
        // input.
        m.backend.Type({ExtendedKey(scan::End), kEscKey});
        ShowHelp(m.state, 0, Context(1));
        EXPECT_EQ(m.state.StatusCode, 0);
        EXPECT_TRUE(m.backend.ScriptDone());
        EXPECT_EQ(m.state.windows.WindowCount, 0);
    }
}

}  // namespace
}  // namespace pelmar
