/*
 * Checks the result screens. Each per-category Show*Results call puts up a notice, a framed list
 * of labelled values and a menu prompt, waits for one key, and then closes everything except the
 * notice. ShowSingleResult shows one sentence and value in a three-row window on row 11 and closes
 * it again. A RecordingMachine saves the screen at each key wait, so tests compare what was
 * visible during the wait with what is left after it. The Layouts table drives one test across
 * five categories, and ShowSingle wraps the single-result path for the cases about width, centring
 * and shadow.
 */
#include "results/result_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/screen_recorder.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {
namespace {

constexpr int kWindowAttr = 0x1E;
const std::string kNotice1 = "If an answer is only zeroes, the number is either";
const std::string kNotice2 = "too large or too small to print.  See README.DOC.";
const std::string kMenuPrompt = "Press Enter or Return for the menu";

// A result line as read from the label's column to the value's last digit.
std::string Line(const std::string& text) {
    // Pads to the 32 columns the tests read. For example, "liters:.............0 " has 22
    // characters and gets 10 blanks. Text longer than 32 characters is not expected here.
    return text + std::string(32 - text.size(), ' ');
}

// row and column are where the frame's top-left character appears, height includes both frame
// lines, and lines holds the height − 2 rows between the frames.
struct Layout {
    const char* name;
    std::function<void(State&)> show;
    int row, column, height;
    std::vector<std::string> lines;
};

const std::vector<Layout>& Layouts() {
    // Values are passed in the same order as the labels. Going by the FormatResult cases, 1000000
    // and 12345678 produce "0", -0.0004 gives "-0.000", and 4.92892159375 rounds to "4.929". Lines
    // for "0" values stop short of the twelve-column field.
    static const std::vector<Layout> layouts = {
        {"area",
         [](State& s) {
             // Nine values against height 11; similarly, length has 8 against 10, liquid 10
             // against 12, cubic 8 against 10, and weight 6 against 8.
             ShowAreaResults(
                 s, {1, 1234.5678, 0.05, 1000000, 999999.9994, -0.0004, 0.0004, -0.5, 12345678});
         },
         8,
         23,
         11,
         {
             "square inches:......       1.000",
             "square feet:........   1,234.568",
             "square yards:.......       0.050",
             "acres:..............0. ",
             "square miles:....... 999,999.999",
             "square millimeters:.      -0.000",
             "square centimeters:.       0.000",
             "square meters:......      -0.500",
             "square kilometers:..0. ",
         }},
        {"length",
         [](State& s) {
             ShowLengthResults(
                 s, {2.5, 1000000, 0.0005, -1234567.1, 999.9995, 0.00951, -999999.999, 0});
         },
         9,
         23,
         10,
         {
             "inches:.............       2.500",
             "feet:...............0. ",
             "yards:..............       0.001",
             "miles:..............0. ",
             "millimeters:........   1,000.000",
             "centimeters:........       0.010",
             "meters:.............-999,999.999",
             "kilometers:.........       0.000",
         }},
        {"liquid",
         [](State& s) {
             ShowLiquidResults(
                 s, {0.001, 1, 10, 100, 1000, 10000, 100000, 4.92892159375, 1234567, 3785411.784});
         },
         8,
         23,
         12,
         {
             "teaspoons:..........       0.001",
             "tablespoons:........       1.000",
             "ounces:.............      10.000",
             "cups:...............     100.000",
             "pints:..............   1,000.000",
             "quarts:.............  10,000.000",
             "gallons:............ 100,000.000",
             "milliliters:........       4.929",
             "cubic centimeters:..0. ",
             // The shorter liters label leaves only its blank beside the "0".
             "liters:.............0 ",
         }},
        {"cubic",
         [](State& s) {
             ShowCubicResults(s, {1, 1728, -2.5, 0.0004, 5, 1000000, 7, 28316.846592});
         },
         9,
         23,
         10,
         {
             "cubic inches:.......       1.000",
             "cubic feet:.........   1,728.000",
             "cubic yards:........      -2.500",
             "cubic miles:........       0.000",
             "cubic millimeters:..       5.000",
             // The cubic labels are one shorter: the "0" follows the dots directly.
             "cubic centimeters:..0",
             "cubic meters:.......       7.000",
             "cubic kilometers:...  28,316.847",
         }},
        {"weight",
         [](State& s) {
             ShowWeightResults(s, {16, 1, 0.0005, 453592.37, 453.59237, 0.45359237});
         },
         10,
         24,
         8,
         {
             "ounces:.............      16.000",
             "pounds:.............       1.000",
             "tons:...............       0.001",
             "milligrams:......... 453,592.370",
             "grams:..............     453.592",
             "kilograms:..........       0.454",
         }},
    };
    return layouts;
}

// The single queued "x" allows exactly one wait. During that wait, three windows are open: the
// notice, the results frame and the menu prompt.
TEST(ResultWindows, EveryCategoryShowsNoticeValuesAndMenuPromptUntilAKey) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        testing::RecordingMachine m;
        m.state.colours.WindowAttr = kWindowAttr;
        m.backend.Type({"x"});
        layout.show(m.state);

        ASSERT_EQ(m.shots.size(), 1u);
        const testing::Shot& shown = m.shots[0];
        EXPECT_EQ(shown.windows, 3);
        EXPECT_EQ(shown.Text(3, 16, 49), kNotice1);
        EXPECT_EQ(shown.Text(4, 16, 49), kNotice2);

        const int r = layout.row;
        const int c = layout.column;
        // Each screen cell takes two bytes, character then attribute, so ((row − 1) * 80 + column
        // − 1) * 2 is the character of a 1-based cell.
        EXPECT_EQ(shown.video[((r - 1) * 80 + c - 1) * 2], FrameChar(2, 0));
        const int bottom = r + layout.height - 1;
        // Index c + 34 is screen column c + 35 on the frame's bottom row.
        EXPECT_EQ(shown.video[((bottom - 1) * 80 + c + 34) * 2], FrameChar(2, 3));
        EXPECT_EQ(layout.lines.size(), static_cast<size_t>(layout.height - 2));
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const int row = r + 1 + static_cast<int>(i);
            // Each value line starts two columns to the right of the frame's top-left column.
            EXPECT_EQ(shown.Text(row, c + 2, 32), Line(layout.lines[i])) << "line " << i + 1;
        }
        // The cell just after the 32 columns still carries the window attribute, so the line lies
        // inside the window.
        EXPECT_EQ(shown.Attr(r + 1, c + 33), kWindowAttr);

        EXPECT_EQ(shown.video[(21 * 80 + 21) * 2], FrameChar(2, 0));  // row 22, column 22
        EXPECT_EQ(shown.Text(23, 24, 34), kMenuPrompt);

        // After the key only the notice, the bottom window, is left.
        EXPECT_EQ(m.state.windows.WindowCount, 1);
        EXPECT_EQ(m.Text(3, 16, 49), kNotice1);
        // Rows that held results and the prompt come back blank, so the closed windows restored
        // what was under them.
        EXPECT_EQ(m.Text(r + 1, c + 2, 32), std::string(32, ' '));
        EXPECT_EQ(m.Text(23, 24, 34), std::string(34, ' '));
    }
}

// A "z" is queued after each key. Reading it back afterwards shows that the wait used up the whole
// key, both parts of an extended one included, and nothing more. A single shot shows that F1
// caused no second wait.
TEST(ResultWindows, AnyKeyEndsTheWaitAndAnExtendedKeyCountsOnce) {
    for (const Key& key : {Key("\x1b"), ExtendedKey(scan::F1), ExtendedKey(scan::Up)}) {
        testing::RecordingMachine m;
        m.backend.Keys({key, "z"});
        ShowWeightResults(m.state, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(m.state.windows.WindowCount, 1);
        EXPECT_EQ(m.pc.ReadKey(), "z");
        EXPECT_EQ(m.shots.size(), 1u);  // F1 showed no help
    }
}

TEST(ResultWindows, CloseWindowsToBaseKeepsTheBottomWindow) {
    testing::Machine m;
    // With no windows open, the call leaves the count at 0.
    CloseWindowsToBase(m.state);  // nothing open: nothing to do
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    for (int i = 0; i < 4; ++i) OpenWindow(m.state, 2 + i, 2 + i, 3, 10, 0x1F, 1, 0, 0);
    CloseWindowsToBase(m.state);
    EXPECT_EQ(m.state.windows.WindowCount, 1);
    // The window that remains is the first one opened, at row 2, not the most recent.
    EXPECT_EQ(m.state.windows.Top().Row, 2);
}

// The single-result window, as the user sees it while the program waits for the key.
struct SingleShown {
    WindowRecord window;
    std::string text;  // row 12 from column 1
};

// The menu prompt is opened first, as a caller would, and one Enter is queued. After
// ShowSingleResult returns, only that prompt must be left and row 12 must be blank again.
SingleShown ShowSingle(const std::string& sentence, double value) {
    testing::RecordingMachine m;
    m.state.colours.WindowAttr = kWindowAttr;
    m.backend.Type({"\r"});
    OpenMenuPromptWindow(m.state);
    ShowSingleResult(m.state, sentence, value);
    EXPECT_EQ(m.state.windows.WindowCount, 1);  // the caller's menu prompt
    EXPECT_EQ(m.Text(23, 24, 34), kMenuPrompt);
    EXPECT_EQ(m.Text(12, 1, 80), std::string(80, ' '));
    if (m.shots.size() != 1) {
        ADD_FAILURE() << "expected one key wait";
        // Returning an empty result prevents indexing a shot that does not exist. The caller's
        // checks then fail on that empty result.
        return {};
    }
    return {m.shots[0].top, m.shots[0].Text(12, 1, 80)};
}

const std::string kFahrenheitSentence = "The equivalent temperature in degrees Fahrenheit is: ";
const std::string kCentigradeSentence = "The equivalent temperature in degrees Centigrade is: ";

TEST(SingleResult, CentredOnRow11WithItsShadow) {
    struct Case {
        std::string sentence;
        double value;
        std::string shown;
        int column, width;
    };
    // The width is the shown text plus 4 (39 → 43, 71 → 75), and the column is half of the spare
    // 80 − width, rounded down: 37 → 18 and 5 → 2.
    const Case cases[] = {
        {"The number of gallons:", 1728.0 / 231.0, "The number of gallons: 7.48051948051948", 18,
         43},
        {kFahrenheitSentence, 98.60000000000001, kFahrenheitSentence + " 98.60000000000001", 2, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const SingleShown shown = ShowSingle(c.sentence, c.value);
        EXPECT_EQ(shown.window.Row, 11);
        EXPECT_EQ(shown.window.Height, 3);
        EXPECT_EQ(shown.window.Column, c.column);
        EXPECT_EQ(shown.window.Width, c.width);
        EXPECT_EQ(shown.window.ShadowKind, 2);
        EXPECT_EQ(shown.window.Attr, kWindowAttr);
        // Index column + 1 in text is screen column column + 2, two to the right of the window's
        // left edge.
        EXPECT_EQ(shown.text.substr(c.column + 1, c.shown.size()), c.shown);
    }
}

TEST(SingleResult, AWindowTooWideToCentreMovesOnScreenAndDropsItsShadow) {
    struct Case {
        std::string sentence;
        double value;
        std::string shown;
        int width;
    };
    const Case cases[] = {
        // 75 characters: 79 columns, so the shadow column would be off the screen.
        {kCentigradeSentence, (1e20 - 32) * 5 / 9, kCentigradeSentence + " 5.555555555555556D+19",
         79},
        // 76 characters: the whole width of the screen.
        {kCentigradeSentence, (-1e300 - 32) * 5 / 9,
         kCentigradeSentence + "-5.555555555555556D+299", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const SingleShown shown = ShowSingle(c.sentence, c.value);
        EXPECT_EQ(shown.window.Column, 1);
        EXPECT_EQ(shown.window.Width, c.width);
        EXPECT_EQ(shown.window.ShadowKind, 0);
        EXPECT_EQ(shown.text.substr(2, c.shown.size()), c.shown);
        // text[width − 1] is screen column width, the window's last column, which must hold this
        // frame character.
        EXPECT_EQ(static_cast<uint8_t>(shown.text[c.width - 1]), FrameChar(2, 4));
    }
}

TEST(SingleResult, TheWidestWindowThatStillHasItsShadowIsKept) {
    // 74 characters: 78 columns; centring asks for column 1 and the stack moves it to 2,
    // which leaves the shadow in column 80.
    const std::string sentence(56, 's');
    const SingleShown shown = ShowSingle(sentence, 1e-16);
    EXPECT_EQ(shown.window.Column, 2);
    EXPECT_EQ(shown.window.Width, 78);
    EXPECT_EQ(shown.window.ShadowKind, 2);
    // 56 sentence characters plus the 18-character value make the 74 characters in the comment
    // above.
    EXPECT_EQ(shown.text.substr(3, 74), sentence + " .0000000000000001");
}

// The sentence is cut to at most 74 characters and the value " 212" is always shown whole. At 73
// characters, 77 are shown in total; at 74 and at 120, exactly 78 fill screen columns 2 to 79,
// with the frame in column 80.
TEST(SingleResult, ATextTooLongForTheScreenKeepsItsValueWhole) {
    struct Case {
        size_t sentenceLength;
        int offset;  // where the text starts inside the window
    };
    for (const Case& c : {Case{73, 1}, Case{74, 1}, Case{120, 1}}) {
        SCOPED_TRACE(c.sentenceLength);
        const std::string sentence(c.sentenceLength, 's');
        const SingleShown shown = ShowSingle(sentence, 212);
        EXPECT_EQ(shown.window.Column, 1);
        EXPECT_EQ(shown.window.Width, 80);
        const std::string expected =
            sentence.substr(0, std::min<size_t>(sentence.size(), 78 - 4)) + " 212";
        EXPECT_EQ(shown.text.substr(c.offset, expected.size()), expected);
        EXPECT_EQ(static_cast<uint8_t>(shown.text[79]), FrameChar(2, 4));
    }
}

}  // namespace
}  // namespace pelmar
