/*
 * Drives every calculation handler through a recording machine. Calc opens the help bar and queues
 * scripted keys, and Run executes one calculation to its end, leaving a shot of the screen at each
 * wait for input. ExpectedValues and ResultPlaceOf work out from the factor tables what the result
 * window must show, while the example table pins exact screen text. Further tests cover
 * overflowing input, help screens reached with F1 from each field, and the geometry recorded in
 * the handler table.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calc/calculations.h"
#include "calc/factors.h"
#include "calc/handler_table.h"
#include "help/help_format.h"
#include "menu/help_bar.h"
#include "results/number_format.h"
#include "support/screen_recorder.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

using C = Calculation;

const Key kEnter = "\r";
const Key kEsc = "\x1b";
// F1 arrives as an extended key built from its scan code.
const Key kF1 = ExtendedKey(scan::F1);
// Typed into a field in place of a number: leave the field with Esc.
const std::string kEscField = "<Esc>";

// The colours Calc sets, so that the window and the edited field can be told apart by attribute.
constexpr int kWindowAttr = 0x1E;
constexpr int kFieldAttr = 0x70;

// Every calculation kind that the tests loop over, twelve in all.
constexpr std::array kKinds = {
    C::ConvertLength,          C::ConvertLiquid, C::ConvertWeight,  C::CentigradeToFahrenheit,
    C::FahrenheitToCentigrade, C::CircleArea,    C::RectangleArea,  C::SquareArea,
    C::TriangleArea,           C::BoxVolume,     C::CylinderVolume, C::TankGallons,
};

// Kinds that print one sentence with its value instead of a column of values.
bool OneResult(C kind) {
    return kind == C::CentigradeToFahrenheit || kind == C::FahrenheitToCentigrade ||
           kind == C::TankGallons;
}

std::string Name(C kind, int unit) {
    return "kind " + std::to_string(static_cast<int>(kind)) + " unit " + std::to_string(unit);
}

// A calculation started from a menu: its help bar is the top window.
struct Calc {
    // Sets the colours that the assertions compare against, then opens the help bar, which every
    // later window stacks on.
    Calc() {
        s.colours.WindowAttr = kWindowAttr;
        s.fieldColours.Words[1] = kFieldAttr;
        OpenHelpBar(s);
    }

    // Each field typed as one batch ending in Enter (or Esc), then a key for the result.
    void Enter(const std::vector<std::string>& fields, const Key& dismiss = kEnter) {
        // Each field's characters and its Enter go to the backend as one Keys batch. The Esc
        // marker sends a lone Esc instead, and the dismiss key is queued last through Type.
        for (const std::string& text : fields) {
            std::vector<Key> batch;
            if (text == kEscField) {
                batch.push_back(kEsc);
            } else {
                for (char c : text) batch.push_back(Key(1, c));
                batch.push_back(kEnter);
            }
            m.backend.Keys(batch);
        }
        m.backend.Type({dismiss});
    }

    // Runs the calculation; false when it stopped the program or wanted more keys.
    bool Run(C kind, int unit) {
        // Succeeds only when RunToEnd returns no value and the backend reports that its script is
        // done.
        return !testing::RunToEnd([&] { RunCalculation(s, kind, unit); }).has_value() &&
               m.backend.ScriptDone();
    }

    // The last shot is the final wait, the one on the result screen.
    const testing::Shot& ResultShot() const { return m.shots.back(); }

    testing::RecordingMachine m;
    State& s = m.state;
};

// Row of the result window's first line and the column of every value.
struct ResultPlace {
    int firstRow;
    int valueColumn;
};

// Each kind's first result row and value column; kinds not listed fall back to row 9, column 45.
ResultPlace ResultPlaceOf(C kind) {
    switch (kind) {
        case C::ConvertLength:
        case C::BoxVolume:
        case C::CylinderVolume:
            return {10, 45};
        case C::ConvertLiquid:
            return {9, 45};
        case C::ConvertWeight:
            return {11, 46};
        default:
            return {9, 45};  // areas
    }
}

// What every result line should show for entries of 2, 5 and 7: the row of the handler's
// table applied to the area or volume worked out by hand.
std::vector<double> ExpectedValues(C kind, int unit) {
    // The unit number indexes the factor rows and, for circles, is also read as the length unit.
    const auto u = static_cast<size_t>(unit);
    const auto length = static_cast<LengthUnit>(unit);
    auto apply = [](std::span<const FactorEntry> row, double base) {
        std::vector<double> out;
        for (const FactorEntry& e : row) out.push_back(ApplyFactor(e, base));
        return out;
    };
    // Bases for entries 2, 5 and 7: the conversions use 2, the rectangle 2x5=10, the square 2x2=4,
    // the triangle half of 2x5=5, and the box and tank 2x5x7=70. The cylinder uses PiCylinder
    // times the height 5, and 2 Centigrade gives 2x1.8+32=35.6 Fahrenheit.
    switch (kind) {
        case C::ConvertLength:
            return apply(LengthFactors[u], 2);
        case C::ConvertLiquid:
            return apply(LiquidFactors[u], 2);
        case C::ConvertWeight:
            return apply(WeightFactors[u], 2);
        case C::CircleArea:
            return apply(AreaFactorRow(length, AreaShape::Circle), PiCircle);
        case C::RectangleArea:
            return apply(AreaFactors[u], 10);
        case C::SquareArea:
            return apply(AreaFactors[u], 4);
        case C::TriangleArea:
            return apply(AreaFactors[u], 5);
        case C::BoxVolume:
            return apply(BoxFactors[u], 70);
        case C::CylinderVolume:
            return apply(CylinderFactors[u], PiCylinder * 5);
        case C::TankGallons:
            return {ApplyFactor(TankDivisors[u], 70)};
        case C::CentigradeToFahrenheit:
            return {35.6};
        case C::FahrenheitToCentigrade:
            return {CentigradeFromFahrenheit(2)};
    }
    // Reached only for a kind the switch does not name.
    return {};
}

bool Contains(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
}

TEST(Handlers, EveryHandlerPromptsReadsAndShowsItsResults) {
    // Each handler takes one to three fields and uses that many of these values, in order.
    const std::vector<std::string> typed = {"2", "5", "7"};
    int handlers = 0;
    for (C kind : kKinds) {
        // handlers counts every unit of every kind, and is checked against 80 at the end.
        for (int unit = 0; unit < HandlerCount(kind); ++unit, ++handlers) {
            SCOPED_TRACE(Name(kind, unit));
            const HandlerDescription& d = *FindHandler(kind, unit);
            Calc c;
            c.Enter({typed.begin(), typed.begin() + d.lines});
            ASSERT_TRUE(c.Run(kind, unit));
            // One wait per field, then the result.
            ASSERT_EQ(c.m.shots.size(), static_cast<size_t>(d.lines + 1));

            // Shot k was taken while field k waited for input.
            for (int k = 0; k < d.lines; ++k) {
                const testing::Shot& shot = c.m.shots[k];
                EXPECT_EQ(shot.windows, 3);  // help bar, prompt window, field
                // The prompt window, framed, every prompt line shown from the start.
                EXPECT_EQ(shot.Text(d.Row, d.Column, 1)[0], static_cast<char>(FrameChar(2, 0)));
                EXPECT_EQ(shot.Text(d.Row + d.Height - 1, d.Column + d.Width - 1, 1)[0],
                          static_cast<char>(FrameChar(2, 3)));
                // Every prompt is drawn in the window attribute before any field is filled.
                for (int line = 0; line < d.lines; ++line) {
                    const std::string prompt(d.Prompts[line]);
                    EXPECT_EQ(shot.Text(d.Row + line + 1, d.Column + 2, prompt.size()), prompt);
                    EXPECT_EQ(shot.Attr(d.Row + line + 1, d.Column + 2), kWindowAttr);
                }
                // The field being edited, and the cursor at its start.
                const int row = d.Row + k + 1;
                // The field attribute covers cells EntryColumn+1 to EntryColumn+EntryLength and no
                // cell on either side, and the cursor sits on the first of those cells.
                EXPECT_NE(shot.Attr(row, d.EntryColumn), kFieldAttr);
                EXPECT_EQ(shot.Attr(row, d.EntryColumn + 1), kFieldAttr);
                EXPECT_EQ(shot.Attr(row, d.EntryColumn + d.EntryLength), kFieldAttr);
                EXPECT_NE(shot.Attr(row, d.EntryColumn + d.EntryLength + 1), kFieldAttr);
                EXPECT_EQ(shot.console.cursorRow, row);
                EXPECT_EQ(shot.console.cursorColumn, d.EntryColumn + 1);
                // Earlier numbers stay in the prompt window as typed.
                for (int before = 0; before < k; ++before) {
                    // A finished field shows its number left-aligned, padded with blanks to
                    // EntryLength, back in the window attribute.
                    const std::string shown = typed[before] + std::string(d.EntryLength - 1, ' ');
                    EXPECT_EQ(shot.Text(d.Row + before + 1, d.EntryColumn + 1, d.EntryLength),
                              shown);
                    EXPECT_EQ(shot.Attr(d.Row + before + 1, d.EntryColumn + 1), kWindowAttr);
                }
            }

            const testing::Shot& result = c.ResultShot();
            const std::vector<double> expected = ExpectedValues(kind, unit);
            // One-result kinds put the sentence and value on row 12 and the menu prompt on row 23,
            // and finish with no window open. The tank result shows one more window than the
            // temperature results.
            if (OneResult(kind)) {
                const std::string line =
                    std::string(d.Sentence) + SingleResultText(expected.front());
                EXPECT_TRUE(Contains(result.Text(12, 1, 80), line)) << result.Text(12, 1, 80);
                EXPECT_TRUE(Contains(result.Text(23, 1, 80), "Press Enter or Return for the menu"));
                EXPECT_EQ(result.windows, kind == C::TankGallons ? 3 : 2);
                EXPECT_EQ(c.s.windows.WindowCount, 0);
            } else {
                // Value i sits on row firstRow+i at the kind's column, in FormatResult's layout,
                // and one window is still open afterwards.
                const ResultPlace place = ResultPlaceOf(kind);
                for (size_t i = 0; i < expected.size(); ++i) {
                    SCOPED_TRACE("line " + std::to_string(i + 1));
                    const std::string text = FormatResult(kResultFormat, expected[i]);
                    EXPECT_EQ(result.Text(place.firstRow + static_cast<int>(i), place.valueColumn,
                                          static_cast<int>(text.size())),
                              text);
                }
                EXPECT_EQ(result.windows, 3);
                EXPECT_EQ(c.s.windows.WindowCount, 1);
            }
        }
    }
    // 8 length, 10 liquid and 6 weight units, one unit for each temperature kind, 8 for each of
    // the six area and volume kinds, and 6 tank units make 80.
    EXPECT_EQ(handlers, 80);
}

// Text at a place on the screen; column 0 means anywhere on the row.
struct Seen {
    int row;
    int column;
    std::string text;
};

// Column 0 searches the whole 80-column row; any other column needs an exact match starting there.
bool Shows(const testing::Shot& shot, const Seen& seen) {
    if (seen.column == 0) return Contains(shot.Text(seen.row, 1, 80), seen.text);
    return shot.Text(seen.row, seen.column, static_cast<int>(seen.text.size())) == seen.text;
}

struct Example {
    const char* name;
    C kind;
    int unit;
    std::vector<std::string> fields;
    std::vector<Seen> whileTyping;  // in the first field
    std::vector<Seen> result;
};

// The twelve-cell display of zero, which the Esc example expects on every liquid row.
const std::string kZero = "       0.000";

// These cases show that entry stops reading at a letter after the number, ignores blanks inside a
// number, takes D as an exponent and leaves the field at zero on Esc. They also show that
// temperatures and tanks print many more digits than the three places of the other results.
const Example kExamples[] = {
    {"inches",
     C::ConvertLength,
     0,
     {"98765.4321"},
     {{11, 27, "Length in inches? "}, {11, 45, "          "}},
     {{10, 45, "  98,765.430"}, {11, 45, "   8,230.452"}, {12, 45, "   2,743.484"}}},
    {"centimeters sit a row higher",
     C::ConvertLength,
     5,
     {"2.54"},
     {{10, 25, "Length in centimeters?"}, {10, 48, "          "}},
     {{10, 45, "       1.000"}, {15, 45, "       2.540"}}},
    {"text after the number", C::ConvertLength, 0, {"12 abc"}, {}, {{10, 45, "      12.000"}}},
    {"blanks inside the number", C::ConvertLength, 0, {"1 000"}, {}, {{10, 45, "   1,000.000"}}},
    {"D exponent", C::ConvertLength, 0, {"2D3"}, {}, {{10, 45, "   2,000.000"}}},
    {"Esc in the cups field",
     C::ConvertLiquid,
     3,
     {kEscField},
     {{11, 28, "Number of cups? "}},
     {{9, 45, kZero},
      {10, 45, kZero},
      {11, 45, kZero},
      {12, 45, kZero},
      {13, 45, kZero},
      {14, 45, kZero},
      {15, 45, kZero},
      {16, 45, kZero},
      {17, 45, kZero},
      {18, 45, kZero}}},
    {"a gallon",
     C::ConvertLiquid,
     6,
     {"1"},
     {},
     {{9, 45, "     768.000"}, {16, 45, "   3,785.412"}, {18, 45, "       3.785"}}},
    {"an ounce",
     C::ConvertWeight,
     0,
     {"1"},
     {{11, 26, "Number of ounces?"}},
     {{14, 46, "  28,349.523"}, {15, 46, "      28.350"}, {16, 46, "       0.028"}}},
    {"37 Centigrade",
     C::CentigradeToFahrenheit,
     0,
     {"37"},
     {{12, 17, "The temperature in degrees Centigrade?"}},
     {{12, 4, "The equivalent temperature in degrees Fahrenheit is:  98.60000000000001"}}},
    {"212 Fahrenheit",
     C::FahrenheitToCentigrade,
     0,
     {"212"},
     {},
     {{12, 0, "The equivalent temperature in degrees Centigrade is:  100 "}}},
    {"-40 Fahrenheit",
     C::FahrenheitToCentigrade,
     0,
     {"-40"},
     {},
     {{12, 0, "The equivalent temperature in degrees Centigrade is: -40 "}}},
    {"-40 Centigrade",
     C::CentigradeToFahrenheit,
     0,
     {"-40"},
     {},
     {{12, 0, "The equivalent temperature in degrees Fahrenheit is: -40 "}}},
    {"circle in millimeters",
     C::CircleArea,
     4,
     {"10000"},
     {{12, 16, "Diameter of the circle in millimeters?"}},
     {{9, 45, " 121,736.964"}}},
    {"rectangle in centimeters",
     C::RectangleArea,
     5,
     {"100000", "100000"},
     {{11, 25, "Length in centimeters:"}, {12, 25, "Width in centimeters.:"}},
     {{12, 45, "     247.105"}, {13, 45, "       0.386"}, {17, 45, "       1.000"}}},
    {"square of negative side",
     C::SquareArea,
     0,
     {"-3"},
     {{11, 22, "Length of a side in inches:"}},
     {{9, 45, "       9.000"}}},
    {"triangle",
     C::TriangleArea,
     0,
     {"3", "5"},
     {{11, 28, "Base in inches..:"}, {12, 28, "Height in inches:"}},
     {{9, 45, "       7.500"}}},
    {"box of 1 x 1 x 1 feet",
     C::BoxVolume,
     1,
     {"1", "1", "1"},
     {{11, 33, "Length:"}, {12, 33, "Width.:"}, {13, 33, "Height:"}},
     {{10, 45, "   1,728.000"}, {15, 45, "  28,316.847"}}},
    {"box of centimeters",
     C::BoxVolume,
     5,
     {"100000", "100000", "100000"},
     {},
     {{13, 45, "       0.240"}}},
    {"cylinder 1 foot by 1 foot",
     C::CylinderVolume,
     1,
     {"1", "1"},
     {{11, 27, "Diameter in feet: "}, {12, 27, "Height in feet:.. "}},
     {{15, 45, "  22,239.994"}}},
    {"cylinder in inches", C::CylinderVolume, 0, {"200", "100"}, {}, {{16, 45, "      51.481"}}},
    {"cylinder in kilometers",
     C::CylinderVolume,
     7,
     {"0.02", "0.01"},
     {},
     {{16, 45, "   3,141.593"}}},
    {"tank of 12 x 12 x 12 inches",
     C::TankGallons,
     0,
     {"12", "12", "12"},
     {{11, 27, "Length in inches:"}, {12, 27, "Width in inches.:"}, {13, 27, "Depth in inches.:"}},
     {{12, 20, "The number of gallons: 7.48051948051948 "}}},
    {"tank of 1 x 1 x 1 feet",
     C::TankGallons,
     1,
     {"1", "1", "1"},
     {},
     {{12, 0, "The number of gallons: 7.480519480270778 "}}},
    {"tank of 1 x 1 x 1 yards",
     C::TankGallons,
     2,
     {"1", "1", "1"},
     {},
     {{12, 0, "The number of gallons: 201.974025967311 "}}},
    {"tank in millimeters",
     C::TankGallons,
     3,
     {"1000", "1000", "1000"},
     {},
     {{12, 0, "The number of gallons:  264.17205235814"}}},
    {"tank in centimeters",
     C::TankGallons,
     4,
     {"100", "100", "100"},
     {{11, 25, "Length in centimeters: "}, {11, 48, "          "}},
     {{12, 0, "The number of gallons:  264.17205235814"}}},
    {"tank in meters",
     C::TankGallons,
     5,
     {"1", "1", "1"},
     {},
     {{12, 0, "The number of gallons: 264.17205"}}},
};

// whileTyping is checked on the first shot, which waits on the first field; result is checked on
// the last shot.
TEST(Handlers, WhatTheUserSeesInTheExamples) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        Calc c;
        c.Enter(e.fields);
        ASSERT_TRUE(c.Run(e.kind, e.unit));
        for (const Seen& seen : e.whileTyping) {
            EXPECT_TRUE(Shows(c.m.shots.front(), seen))
                << "row " << seen.row << ": " << c.m.shots.front().Text(seen.row, 1, 80);
        }
        for (const Seen& seen : e.result) {
            EXPECT_TRUE(Shows(c.ResultShot(), seen))
                << "row " << seen.row << ": " << c.ResultShot().Text(seen.row, 1, 80);
        }
    }
}

// Ounces of weight take 12 characters, every other field 10.
TEST(Handlers, OuncesOfWeightTakeTwelveCharacters) {
    // firstCell is where the field's text begins on row 11.
    struct Case {
        C kind;
        int unit;
        int firstCell;
        std::string shown;
    };
    // Twelve keys go into a 12-cell ounces field and into two 10-cell fields. In the narrower
    // fields, keys past the end land on the last cell, so 1234567890 followed by 1 and 2 leaves
    // 1234567892.
    for (const Case& k : {Case{C::ConvertWeight, 0, 44, "123456789012"},
                          Case{C::ConvertWeight, 1, 45, "1234567892"},
                          Case{C::ConvertLiquid, 2, 45, "1234567892"}}) {
        SCOPED_TRACE(Name(k.kind, k.unit));
        Calc c;
        c.m.backend.TypeText("123456789012");
        // The first Enter ends the field and the second dismisses the result.
        c.m.backend.Type({kEnter, kEnter});
        ASSERT_TRUE(c.Run(k.kind, k.unit));
        const testing::Shot& typed = c.m.shots.at(12);  // waiting for Enter
        const int width = static_cast<int>(k.shown.size());
        EXPECT_EQ(typed.Text(11, k.firstCell, width + 1), k.shown + " ");
        EXPECT_EQ(typed.Attr(11, k.firstCell + width - 1), kFieldAttr);
        EXPECT_NE(typed.Attr(11, k.firstCell + width), kFieldAttr);
    }
}

// Windows left open when a calculation of this kind has run its course.
int WindowsAfterNormalFinish(C kind, int unit) {
    // Every field gets 1, so the run ends normally and the remaining window count is the baseline
    // for the overflow cases.
    Calc c;
    c.Enter(std::vector<std::string>(FindHandler(kind, unit)->lines, "1"));
    EXPECT_TRUE(c.Run(kind, unit));
    return c.s.windows.WindowCount;
}

TEST(Handlers, ANumberOutOfRangeEndsInAMessageAndBackToTheMenu) {
    struct Case {
        std::string name;
        C kind;
        int unit;
        std::vector<std::string> fields;  // the calculation stops after the last one
    };
    // 1E39, and 7E38 halved to 3.5E38, lie beyond single precision. Three 1E200 values multiply
    // past double range, and so does 1E308 times 1.8. 1E100 cubed still fits a double, so the name
    // points at the box result. 1E400 is beyond double range and stops the calculation at that
    // field.
    std::vector<Case> cases = {
        {"single-precision length", C::ConvertLength, 0, {"1E39"}},
        {"negative single-precision weight", C::ConvertWeight, 2, {"-1E39"}},
        {"width of a rectangle", C::RectangleArea, 0, {"1", "1E39"}},
        {"half the base of a triangle", C::TriangleArea, 3, {"7E38"}},
        {"box", C::BoxVolume, 0, {"1E200", "1E200", "1E200"}},
        {"square", C::SquareArea, 1, {"1E200"}},
        {"result of a box", C::BoxVolume, 7, {"1E100", "1E100", "1E100"}},
        {"tank", C::TankGallons, 4, {"1E200", "1E200", "1E200"}},
        {"temperature", C::CentigradeToFahrenheit, 0, {"1E308"}},
        {"1E400 in the first field: no more fields", C::CylinderVolume, 2, {"1E400"}},
    };
    // For each kind, unit 0 with every field set to 1 except a last field of 1E400.
    for (C kind : kKinds) {
        std::vector<std::string> fields(FindHandler(kind, 0)->lines, "1");
        fields.back() = "1E400";
        cases.push_back({"1E400 in the last field", kind, 0, fields});
    }

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name + ", " + Name(k.kind, k.unit));
        // Measured on a separate Calc before the overflow run.
        const int normal = WindowsAfterNormalFinish(k.kind, k.unit);
        Calc c;
        // Esc is the dismiss key here, since the message accepts any key.
        c.Enter(k.fields, kEsc);  // any key leaves the message
        ASSERT_TRUE(c.Run(k.kind, k.unit));
        // One shot for each field typed, then the message, so nothing is asked after the
        // overflowing field.
        ASSERT_EQ(c.m.shots.size(), k.fields.size() + 1);

        const testing::Shot& message = c.ResultShot();
        EXPECT_TRUE(Contains(message.Text(12, 1, 80), "Overflow")) << message.Text(12, 1, 80);
        EXPECT_TRUE(
            Contains(message.Text(13, 1, 80), "A number was too large for this calculation."));
        EXPECT_TRUE(Contains(message.Text(23, 1, 80), "Press Enter or Return for the menu"));
        EXPECT_EQ(c.s.windows.WindowCount, normal);
    }
}

// A numbered help file holding one still screen that shows `label` at row 3, column 20.
void WriteHelpScreen(const testing::ScratchDir& dir, int screen, const std::string& label) {
    // A still screen one row high and as wide as the label, at row 3, column 20 with attribute
    // 0x4E. Its header is encoded to kHelpHeaderBytes bytes and the label's characters follow it.
    HelpScreenHeader h;
    h.StyleWord = MakeHelpStyleWord(1, 0, 0, kHelpStill, 0);
    h.WindowAttr = 0x4E;
    h.TopRow = 3;
    h.LeftColumn = 20;
    h.Rows = 1;
    h.Columns = static_cast<uint8_t>(label.size());
    h.Lines = 1;
    h.CharLength = static_cast<uint16_t>(label.size());
    std::array<uint8_t, kHelpHeaderBytes> header{};
    EncodeHelpHeader(h, header);
    // Files are named by screen number with the .HLP extension, matching the NumberedFiles and
    // FileExt settings in the test below.
    dir.Write(std::to_string(screen) + ".HLP", std::string(header.begin(), header.end()) + label);
}

TEST(Handlers, F1InEveryFieldShowsTheHandlersHelpScreen) {
    testing::ScratchDir dir;
    // Writes a screen for each of these numbers, each with its own label so the test can tell
    // which screen opened.
    for (int screen : {5, 7, 8, 9, 26, 27, 28, 29, 30, 35, 36})
        WriteHelpScreen(dir, screen, "HELP" + std::to_string(screen));
    for (C kind : kKinds) {
        for (int unit = 0; unit < HandlerCount(kind); ++unit) {
            SCOPED_TRACE(Name(kind, unit));
            const HandlerDescription& d = *FindHandler(kind, unit);
            Calc c;
            c.s.help.UseWindow = 1;
            c.s.help.NumberedFiles = 1;
            AssignFixed(c.s.help.FileExt, ".HLP");
            AssignFixed(c.s.help.HelpPath, "");
            // For each field, F1 opens help, Esc closes it, 4 is typed and Enter finishes the
            // field; one more Enter leaves the result.
            for (int k = 0; k < d.lines; ++k) c.m.backend.Type({kF1, kEsc, "4", kEnter});
            c.m.backend.Type({kEnter});
            ASSERT_TRUE(c.Run(kind, unit));

            const std::string label = "HELP" + std::to_string(d.EntryHelp);
            for (int k = 0; k < d.lines; ++k) {
                // Four shots per field: waiting for F1, waiting for Esc with help shown, waiting
                // for the 4, and waiting for Enter with 4 in the field.
                const testing::Shot& help = c.m.shots.at(4 * k + 1);  // waiting for the Esc
                EXPECT_EQ(help.Text(3, 20, static_cast<int>(label.size())), label);
                EXPECT_EQ(help.windows, 4);  // help bar, prompt, field, help
                // Editing carries on in the same field afterwards.
                EXPECT_EQ(c.m.shots.at(4 * k + 3).Text(d.Row + k + 1, d.EntryColumn + 1, 2), "4 ");
            }
        }
    }
}

// The help file the program ships has a screen for every field.
TEST(Handlers, TheShippedHelpFileHasEveryFieldsScreen) {
    // Copies the shipped menu and help file into a scratch directory, then reads help from that
    // single named file.
    testing::ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    dir.CopyFromRunDir("PELMAR.HLP");
    for (C kind : kKinds) {
        SCOPED_TRACE(Name(kind, 0));
        Calc c;
        c.s.help.UseWindow = 1;
        c.s.help.NumberedFiles = 0;
        AssignFixed(c.s.help.FileName, "PELMAR.HLP");
        AssignFixed(c.s.help.FileExt, "");
        AssignFixed(c.s.help.HelpPath, "");
        const HandlerDescription& d = *FindHandler(kind, 0);
        // F1 then Esc on the first field only, queued before the fields' entries.
        c.m.backend.Type({kF1, kEsc});
        c.Enter(std::vector<std::string>(d.lines, "1"));
        ASSERT_TRUE(c.Run(kind, 0));
        // Shot 1 waits for the Esc with the help window open, and StatusCode must stay 0.
        EXPECT_EQ(c.m.shots.at(1).windows, 4);
        EXPECT_EQ(c.s.StatusCode, 0);
    }
}

// Every field lies inside its prompt window after its prompt, one blank before the frame.
TEST(HandlerTable, FieldsFitTheirWindows) {
    // Unit counts per kind, which also account for the 80 handlers in the first test.
    for (C kind : kKinds) {
        EXPECT_EQ(HandlerCount(kind), kind == C::TankGallons     ? 6
                                      : kind == C::ConvertLiquid ? 10
                                      : kind == C::ConvertWeight ? 6
                                      : OneResult(kind)          ? 1
                                                                 : 8);
        for (int unit = 0; unit < HandlerCount(kind); ++unit) {
            SCOPED_TRACE(Name(kind, unit));
            const HandlerDescription& d = *FindHandler(kind, unit);
            // One row per prompt, plus the top and bottom frame rows.
            EXPECT_EQ(d.Height, d.lines + 2);
            // The field's last cell is two columns left of the frame column Column+Width-1,
            // leaving one blank between them.
            EXPECT_EQ(d.EntryColumn + d.EntryLength, d.Column + d.Width - 3);
            for (int k = 0; k < d.lines; ++k) {
                EXPECT_EQ(d.EntryRows[k], d.Row + k + 1);
                // Each prompt starts two columns inside the window and must not run past
                // EntryColumn, the cell just before the field.
                EXPECT_LE(d.Column + 2 + static_cast<int>(d.Prompts[k].size()), d.EntryColumn + 1);
            }
        }
    }
    // A unit past the last one, or below 0, has no handler.
    EXPECT_EQ(FindHandler(C::TankGallons, 6), nullptr);
    EXPECT_EQ(FindHandler(C::ConvertLength, -1), nullptr);
}

}  // namespace
}  // namespace pelmar
