/*
 * Tests the window stack. OpenWindow draws a window and saves the screen area that the window and
 * its shadow cover, and CloseWindow puts the area of the top window back. Each test builds a fresh
 * Machine, which supplies the shared state and the simulated PC's video memory and console. Many
 * tests fill the screen with Pattern and compare whole-buffer Snapshot copies taken before and
 * after the calls. ExpectFatal checks the calls that must stop the run. Other tests cover
 * placement, a full save buffer, titles, printing relative to the top window, monochrome
 * attributes and merging the top two windows.
 */
#include "windows/window_stack.h"

#include <gtest/gtest.h>

#include <random>

#include "support/testing.h"
#include "windows/memory_files.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::RunToEnd;

// Every cell different from its neighbours, so a misplaced restore shows.
void Pattern(Machine& m) {
    // Each cell is a character byte followed by an attribute byte, so i steps by two and i / 2 is
    // the cell number.
    auto& video = m.pc.Video();
    for (int i = 0; i < kVideoBytes; i += 2) {
        // Characters cycle every 90 cells, from '!' upward, so neighbouring cells never share a
        // character.
        video[i] = static_cast<uint8_t>('!' + (i / 2) % 90);
        // Attributes cycle every 127 cells and run from 1 to 127, so no cell has attribute 0 or
        // the blink bit.
        video[i + 1] = static_cast<uint8_t>((i / 2) % 127 + 1);
    }
}

std::array<uint8_t, kVideoBytes> Snapshot(const Machine& m) {
    // The return type is a std::array by value, so the caller gets a copy that later drawing
    // cannot change.
    return m.pc.Video();
}

// Expects the run to stop with exactly this one console line and a failing status.
void ExpectFatal(Machine& m, const std::function<void()>& fn, const std::string& message) {
    // RunToEnd must give a value, which carries the status the run stopped with; a missing value
    // fails the assertion with the expected message.
    const auto end = RunToEnd(fn);
    ASSERT_TRUE(end.has_value()) << message;
    EXPECT_NE(end->status, 0);
    ASSERT_EQ(m.pc.ConsoleLines().size(), 1u);
    EXPECT_EQ(m.pc.ConsoleLines()[0], message);
}

// Covers five shadow kinds at five placements in modes 3 and 7, which makes 50 open and close
// pairs. Each window must change the screen, and closing it must restore every byte and leave the
// stack empty.
TEST(WindowStack, EveryShadowKindRestoresCellForCell) {
    struct Case {
        int row, col, height, width;
    };
    // Middle of the screen, and against each edge, where part of a shadow falls off.
    const Case places[] = {
        {8, 20, 6, 30}, {1, 1, 5, 10}, {20, 70, 6, 11}, {1, 60, 4, 21}, {0, 0, 25, 80}};
    for (int kind = 0; kind <= 4; ++kind) {
        for (const Case& p : places) {
            for (int mode : {3, 7}) {
                Machine m(static_cast<uint8_t>(mode));
                Pattern(m);
                const auto before = Snapshot(m);
                // Arguments in order: row, column, height, width, attribute, frame, shadow kind,
                // effect.
                OpenWindow(m.state, p.row, p.col, p.height, p.width, 0x1E, 2, kind, 1);
                EXPECT_NE(Snapshot(m), before);
                CloseWindow(m.state);
                EXPECT_EQ(Snapshot(m), before)
                    << "kind " << kind << " at " << p.row << "," << p.col;
                EXPECT_EQ(m.state.windows.WindowCount, 0);
            }
        }
    }
}

// With shadow kind 2, a 4 x 8 window at row 5, column 10 covers rows 5-8 and columns 10-17, and
// its shadow reaches row 9, column 18.
TEST(WindowStack, ShadowAreaIsPartOfTheSaveUnder) {
    Machine m;
    Pattern(m);
    const auto before = Snapshot(m);
    OpenWindow(m.state, 5, 10, 4, 8, 0x1E, 1, 2, 0);
    EXPECT_EQ(m.Attr(9, 18), 0x07);         // shadow corner, down and right
    WriteText(m.state, 9, 18, 0x4F, "X");   // inside the covered area: goes with it
    WriteText(m.state, 12, 40, 0x4F, "Y");  // outside: stays
    CloseWindow(m.state);
    auto expected = before;
    // Rows and columns start at 1: row 12, column 40 is cell (11 * 80 + 39) = 919, which is byte
    // 1838.
    const int y = ((12 - 1) * 80 + 39) * 2;
    expected[y] = 'Y';
    expected[y + 1] = 0x4F;
    EXPECT_EQ(Snapshot(m), expected);
}

TEST(WindowStack, OverlappingWindowsCloseBackToTheOriginal) {
    Machine m;
    Pattern(m);
    const auto before = Snapshot(m);
    OpenWindow(m.state, 3, 5, 10, 40, 0x1F, 1, 1, 0);
    const auto afterOne = Snapshot(m);
    OpenWindow(m.state, 6, 20, 10, 40, 0x2F, 2, 2, 3);
    OpenWindow(m.state, 9, 30, 8, 30, 0x3F, 3, 3, 9);
    const auto& w = m.state.windows;
    ASSERT_EQ(w.WindowCount, 3);
    // Records are numbered from 1, and the first save-under starts the buffer at 0.
    EXPECT_EQ(w.Records[1].SaveIndex, 0);
    // Each save-under follows the one before it and takes half its attribute and character lengths
    // plus two more slots.
    EXPECT_EQ(w.Records[2].SaveIndex, (w.Records[1].AttrLength + w.Records[1].CharLength) / 2 + 2);
    EXPECT_EQ(w.Records[3].SaveIndex,
              w.Records[2].SaveIndex + (w.Records[2].AttrLength + w.Records[2].CharLength) / 2 + 2);
    CloseWindow(m.state);
    CloseWindow(m.state);
    // Closing the two upper windows must give back the screen exactly as it was after the first
    // one opened, and not a mix of layers.
    EXPECT_EQ(Snapshot(m), afterOne);
    CloseWindow(m.state);
    EXPECT_EQ(Snapshot(m), before);
}

// Negative, huge, zero and off-screen sizes, unknown shadow kinds and effects, and frame 99 must
// never leave a mark once the window is closed.
TEST(WindowStack, OutOfRangeRequestsStillRestoreTheScreen) {
    struct Case {
        int row, col, height, width, shadow, effect;
    };
    const Case cases[] = {
        {-5, 200, 40000, 70000, 2, 0},
        {1, 1, 0, 0, 1, 1},
        {30, 90, 3, 3, 4, 99},
        {1, 80, 1, 1, 2, 1},
        {1, 1, -7, 12, 3, 1},
        {0, 0, 25, 80, 4, -5},
        {5, 5, 5, 5, 9, 1},
        {-32768, -32768, 32767, 32767, -1, 0},
    };
    for (const Case& c : cases) {
        Machine m;
        Pattern(m);
        const auto before = Snapshot(m);
        OpenWindow(m.state, c.row, c.col, c.height, c.width, 0x1E, 99, c.shadow, c.effect);
        CloseWindow(m.state);
        EXPECT_TRUE(Snapshot(m) == before)
            << c.row << "," << c.col << " " << c.height << "x" << c.width << " s" << c.shadow;
    }
}

// A row and column of 0 centre the window; the test expects row 7 and column 26 for an 11 x 29
// window.
TEST(WindowStack, RecordHoldsThePlacedWindow) {
    Machine m;
    OpenWindow(m.state, 0, 0, 11, 29, 0x1E, 4, 2, 5);
    const WindowRecord& r = m.state.windows.Top();
    EXPECT_EQ(r.Row, 7);
    EXPECT_EQ(r.Column, 26);
    EXPECT_EQ(r.Height, 11);
    EXPECT_EQ(r.Width, 29);
    EXPECT_EQ(r.Attr, 0x1E);
    EXPECT_EQ(r.FrameStyle, 4);
    EXPECT_EQ(r.ShadowKind, 2);
    // The corners lie at Row, Column and at Row + Height - 1, Column + Width - 1, which is 7 + 11
    // - 1 = 17 and 26 + 29 - 1 = 54.
    EXPECT_EQ(m.Char(7, 26), 0xD5);
    EXPECT_EQ(m.Char(17, 54), 0xBE);
    // A blank 12 x 30 area packs to one run per stream.
    EXPECT_EQ(r.AttrLength, 4);
    EXPECT_EQ(r.CharLength, 4);
}

// The table expects centring when the row or column is 0 or below, pulling back from the bottom
// and right edges, and room for a shadow. With shadow 2, row 23 becomes 22. With shadow 1, column
// 1 becomes 2.
TEST(WindowStack, PlacementCentresAndClamps) {
    struct Case {
        int row, col, height, width, shadow;
        int placedRow, placedCol;
    };
    const Case cases[] = {
        {0, 5, 11, 10, 0, 7, 5},  {0, 5, 4, 10, 0, 10, 5},  {0, 5, 2, 10, 0, 12, 5},
        {0, 5, 6, 10, 0, 10, 5},  {-3, 5, 3, 10, 0, 11, 5}, {5, 0, 3, 29, 0, 5, 26},
        {5, 0, 3, 53, 0, 5, 14},  {5, 0, 3, 67, 0, 5, 6},   {5, 0, 3, 25, 0, 5, 28},
        {30, 5, 3, 10, 0, 22, 5}, {5, 60, 3, 29, 0, 5, 51}, {23, 5, 3, 10, 2, 22, 5},
        {23, 5, 3, 10, 0, 23, 5}, {5, 1, 3, 10, 1, 5, 2},   {5, 1, 3, 10, 0, 5, 1},
        {0, 0, 25, 80, 0, 0, 0},  {22, 5, 3, 10, 3, 22, 5}, {24, 5, 3, 10, 0, 22, 5},
    };
    for (const Case& c : cases) {
        Machine m;
        OpenWindow(m.state, c.row, c.col, c.height, c.width, 0x1E, 1, c.shadow, 0);
        EXPECT_EQ(m.state.windows.Top().Row, c.placedRow)
            << c.row << "," << c.col << " " << c.height << "x" << c.width << " s" << c.shadow;
        EXPECT_EQ(m.state.windows.Top().Column, c.placedCol)
            << c.row << "," << c.col << " " << c.height << "x" << c.width << " s" << c.shadow;
    }
}

// Each window has a different row, column and attribute. Once the stack is full, one more call
// must stop with the message and leave both the count and the screen unchanged.
TEST(WindowStack, ThirtyWindowsOpenAndTheThirtyFirstStops) {
    Machine m;
    for (int i = 1; i <= kMaxWindows; ++i)
        OpenWindow(m.state, i % 20 + 1, i + 1, 4, 20, i, 1, 2, 0);
    EXPECT_EQ(m.state.windows.WindowCount, kMaxWindows);
    EXPECT_TRUE(m.pc.ConsoleLines().empty());
    const auto before = Snapshot(m);
    ExpectFatal(
        m, [&] { OpenWindow(m.state, 1, 1, 4, 20, 7, 1, 0, 0); }, "Too many windows.");
    EXPECT_EQ(m.state.windows.WindowCount, kMaxWindows);
    EXPECT_EQ(Snapshot(m), before);
}

// The message must appear both on a machine that never had a window and after the only window has
// been closed.
TEST(WindowStack, CloseWithNoWindowStops) {
    Machine m;
    ExpectFatal(
        m, [&] { CloseWindow(m.state); }, "No window to remove.");
    Machine again;
    OpenWindow(again.state, 5, 5, 5, 5, 7, 1, 0, 0);
    CloseWindow(again.state);
    ExpectFatal(
        again, [&] { CloseWindow(again.state); }, "No window to remove.");
}

// Modes 0, 1, 4, 5, 6 and 19 must stop before any window is pushed; the other tests use modes 2, 3
// and 7.
TEST(WindowStack, UnsupportedVideoModeStops) {
    for (int mode : {0, 1, 4, 5, 6, 19}) {
        Machine m(static_cast<uint8_t>(mode));
        ExpectFatal(
            m, [&] { OpenWindow(m.state, 5, 5, 5, 5, 7, 1, 0, 0); }, "Not a supported video mode.");
        EXPECT_EQ(m.state.windows.WindowCount, 0);
    }
    // Checked again at every operation, not only the first.
    Machine m;
    OpenWindow(m.state, 5, 5, 5, 5, 7, 1, 0, 0);
    // Writing 1 into the BIOS video mode byte after a successful open makes the next close stop,
    // with the window still on the stack.
    PokeByte(m.state, 0, kBiosVideoMode, 1);
    ExpectFatal(
        m, [&] { CloseWindow(m.state); }, "Not a supported video mode.");
    EXPECT_EQ(m.state.windows.WindowCount, 1);
}

TEST(WindowStack, SaveUnderThatCannotFitStopsLikeAFullStack) {
    Machine m;
    std::mt19937 random(3);
    // Bytes from 1 to 250 give random characters and attributes and never a zero byte.
    for (auto& b : m.pc.Video()) b = static_cast<uint8_t>(random() % 250 + 1);
    // A screen of noise packs to about 4000 bytes: the first full-screen window fits the
    // buffer, the second cannot.
    OpenWindow(m.state, 1, 1, 25, 80, 0x1E, 0, 0, 0);
    for (auto& b : m.pc.Video()) b = static_cast<uint8_t>(random() % 250 + 1);
    const auto before = Snapshot(m);
    // A save-under that does not fit is reported with the same message as a full stack, and
    // neither the stack nor the screen changes.
    ExpectFatal(
        m, [&] { OpenWindow(m.state, 1, 1, 25, 80, 0x1E, 0, 0, 0); }, "Too many windows.");
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    EXPECT_EQ(Snapshot(m), before);
}

// Before each of ten windows opens, its covered area is repainted with random characters and
// attributes and the screen is saved. Closing them in reverse must give each saved screen back
// byte for byte.
TEST(WindowStack, FullBufferStillClosesEveryWindowExactly) {
    Machine m;
    std::mt19937 random(5);
    std::vector<std::array<uint8_t, kVideoBytes>> screens;
    // Windows over noise (their covered area: rows 2 to 16, columns 3 to 28) until the
    // buffer is almost full.
    for (int i = 0; i < 10; ++i) {
        for (int r = 2; r <= 16; ++r) {
            for (int c = 3; c <= 28; ++c) {
                WriteText(m.state, r, c, static_cast<int>(random() % 256),
                          std::string(1, static_cast<char>(random() % 256)));
            }
        }
        screens.push_back(Snapshot(m));
        OpenWindow(m.state, 3, 3, 14, 25, 0x1E, 1, 4, 0);
    }
    // The last save-under starts beyond slot 3500, which shows the buffer is nearly full when the
    // closing starts.
    EXPECT_GT(m.state.windows.Top().SaveIndex, 3500);
    for (int i = 9; i >= 0; --i) {
        CloseWindow(m.state);
        EXPECT_TRUE(Snapshot(m) == screens[i]) << i;
    }
}

// Placements 1-3 put the title on the top border at the left, centre and right: 28, 26 + (29 - 17)
// / 2 = 32, and 26 + 29 - 2 - 17 = 36. Placements 4-6 do the same on the bottom row, 5 + 9 - 1 =
// 13. Placements 7 and 8 run the title down the left column (26) and the right column (54).
TEST(WindowStack, TitlePlacements) {
    struct Case {
        int placement;
        int row, col;
        bool down;
    };
    // Window at row 5, column 26, 9 rows, 29 columns; a title of 17 characters.
    const Case cases[] = {
        {1, 5, 28, false},  {2, 5, 32, false},  {3, 5, 36, false}, {4, 13, 28, false},
        {5, 13, 32, false}, {6, 13, 36, false}, {7, 1, 26, true},  {8, 1, 54, true},
    };
    const std::string title = "Seventeen chars!!";
    ASSERT_EQ(title.size(), 17u);
    for (const Case& c : cases) {
        Machine m;
        OpenWindow(m.state, 5, 26, 9, 29, 0x1E, 2, 0, 0);
        TitleWindow(m.state, c.placement, title);
        // Vertical titles start half the title above the window's middle: 5 + 4 - 8 = 1.
        const int row = c.down ? 5 + 9 / 2 - 17 / 2 : c.row;
        EXPECT_EQ(m.Char(row, c.col), 'S') << c.placement;
        EXPECT_EQ(m.Attr(row, c.col), 0x1E) << c.placement;
        if (c.down) {
            EXPECT_EQ(m.Char(row + 1, c.col), 'e') << c.placement;
        } else {
            EXPECT_EQ(m.Text(row, c.col, 17), title) << c.placement;
        }
    }
    Machine m;
    OpenWindow(m.state, 5, 26, 9, 29, 0x1E, 2, 0, 0);
    const auto before = Snapshot(m);
    // Placements outside 1 to 8 must leave the screen unchanged.
    TitleWindow(m.state, 0, title);
    TitleWindow(m.state, 9, title);
    EXPECT_EQ(Snapshot(m), before);
}

TEST(WindowStack, PrintingRelativeToTheTopWindow) {
    Machine m;
    OpenWindow(m.state, 4, 10, 6, 30, 0x1E, 1, 0, 0);
    // Offsets count from the window's corner: row 4 + 1 = 5, column 10 + 2 = 12. Text takes the
    // window's attribute unless an attribute is given.
    PrintInWindow(m.state, 1, 2, "Hello");
    EXPECT_EQ(m.Text(5, 12, 5), "Hello");
    EXPECT_EQ(m.Attr(5, 12), 0x1E);
    PrintInWindowAttr(m.state, 2, 1, 0x70, "Hi");
    EXPECT_EQ(m.Text(6, 11, 2), "Hi");
    EXPECT_EQ(m.Attr(6, 11), 0x70);
    CentreInWindow(m.state, 3, 0x4E, "abcd");
    // Centring uses half the window width minus half the text length: 10 + 30 / 2 - 4 / 2 = 23.
    EXPECT_EQ(m.Text(7, 10 + 15 - 2, 4), "abcd");
    EXPECT_EQ(m.Attr(7, 23), 0x4E);
    PrintInWindow(m.state, 1, 25, "runs over");  // no clipping
    // The text runs to column 43, past the window's right edge at column 39.
    EXPECT_EQ(m.Text(5, 35, 9), "runs over");
}

// Printing, centring and titling with an empty stack, both before any window and after the only
// one closed, must change nothing.
TEST(WindowStack, PrintingWithNoWindowWritesNothing) {
    Machine m;
    const auto before = Snapshot(m);
    PrintInWindow(m.state, 1, 2, "x");
    PrintInWindowAttr(m.state, 1, 2, 0x70, "x");
    CentreInWindow(m.state, 1, 0x70, "x");
    TitleWindow(m.state, 2, "x");
    OpenWindow(m.state, 4, 10, 6, 30, 0x1E, 1, 0, 0);
    CloseWindow(m.state);
    PrintInWindow(m.state, 1, 2, "x");
    EXPECT_EQ(Snapshot(m), before);
}

// In mode 2 the attribute 0x1E shows on screen as 0x0F, both for the frame area and for printed
// text.
TEST(WindowStack, MonochromeModesMapWindowAttributes) {
    Machine m(2);
    OpenWindow(m.state, 4, 10, 6, 30, 0x1E, 1, 0, 0);
    EXPECT_EQ(m.Attr(5, 11), 0x0F);
    PrintInWindow(m.state, 1, 1, "x");
    EXPECT_EQ(m.Attr(5, 11), 0x0F);
    EXPECT_EQ(m.state.windows.Top().Attr, 0x1E);  // the record keeps what was asked
}

// Merging two windows over the same area keeps the screen as shown and the top window's attribute.
// Closing the merged window then restores the first window's save-under, which is the original
// screen.
TEST(WindowStack, MergingTwoWindowsOverOneAreaKeepsTheScreenAndTheOldestSaveUnder) {
    Machine m;
    State& s = m.state;
    Pattern(m);
    const auto before = Snapshot(m);
    OpenWindow(s, 22, 27, 3, 29, 0x3F, 2, 0, 1);
    OpenWindow(s, 22, 27, 3, 29, 0x1E, 2, 0, 1);
    const auto shown = Snapshot(m);
    ASSERT_TRUE(MergeTopWindows(s));
    EXPECT_EQ(s.windows.WindowCount, 1);
    EXPECT_EQ(s.windows.Top().Attr, 0x1E);
    EXPECT_EQ(Snapshot(m), shown);
    CloseWindow(s);
    EXPECT_EQ(Snapshot(m), before);  // the first window's save-under came back

    OpenWindow(s, 22, 27, 3, 29, 0x3F, 2, 0, 1);
    // The shadow widens the second window's covered area, so the two cannot be merged and both
    // records stay.
    OpenWindow(s, 22, 27, 3, 29, 0x3F, 2, 2, 1);  // with a shadow it covers more
    EXPECT_FALSE(MergeTopWindows(s));
    EXPECT_EQ(s.windows.WindowCount, 2);
}

}  // namespace
}  // namespace pelmar
