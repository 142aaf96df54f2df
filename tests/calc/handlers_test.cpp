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
#include "results/screen_shots.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

using C = Calculation;

const Key kEnter = "\r";
const Key kEsc = "\x1b";
const Key kF1 = ExtendedKey(scan::F1);
// Typed into a field in place of a number: leave the field with Esc.
const std::string kEscField = "<Esc>";

constexpr int kWindowAttr = 0x1E;
constexpr int kFieldAttr = 0x70;

constexpr std::array kKinds = {
    C::ConvertLength,          C::ConvertLiquid, C::ConvertWeight,  C::CentigradeToFahrenheit,
    C::FahrenheitToCentigrade, C::CircleArea,    C::RectangleArea,  C::SquareArea,
    C::TriangleArea,           C::BoxVolume,     C::CylinderVolume, C::TankGallons,
};

bool OneResult(C kind) {
    return kind == C::CentigradeToFahrenheit || kind == C::FahrenheitToCentigrade ||
           kind == C::TankGallons;
}

std::string Name(C kind, int unit) {
    return "kind " + std::to_string(static_cast<int>(kind)) + " unit " + std::to_string(unit);
}

// A calculation started from a menu: its help bar is the top window.
struct Calc {
    Calc() {
        s.colours.WindowAttr = kWindowAttr;
        s.fieldColours.Words[1] = kFieldAttr;
        OpenHelpBar(s);
    }

    // Each field typed as one batch ending in Enter (or Esc), then a key for the result.
    void Enter(const std::vector<std::string>& fields) {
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
        m.backend.Type({kEnter});
    }

    // Runs the calculation; false when it stopped the program or wanted more keys.
    bool Run(C kind, int unit) {
        return !testing::RunToEnd([&] { RunCalculation(s, kind, unit); }).has_value() &&
               m.backend.ScriptDone();
    }

    const testing::Shot& ResultShot() const { return m.shots.back(); }

    testing::RecordedMachine m;
    State& s = m.state;
};

// Row of the result window's first line and the column of every value.
struct ResultPlace {
    int firstRow;
    int valueColumn;
};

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
    const auto u = static_cast<size_t>(unit);
    const auto length = static_cast<LengthUnit>(unit);
    auto apply = [](std::span<const FactorEntry> row, double base) {
        std::vector<double> out;
        for (const FactorEntry& e : row) out.push_back(ApplyFactor(e, base));
        return out;
    };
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
    return {};
}

bool Contains(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
}

TEST(Handlers, EveryHandlerPromptsReadsAndShowsItsResults) {
    const std::vector<std::string> typed = {"2", "5", "7"};
    int handlers = 0;
    for (C kind : kKinds) {
        for (int unit = 0; unit < HandlerCount(kind); ++unit, ++handlers) {
            SCOPED_TRACE(Name(kind, unit));
            const HandlerDescription& d = *FindHandler(kind, unit);
            Calc c;
            c.Enter({typed.begin(), typed.begin() + d.lines});
            ASSERT_TRUE(c.Run(kind, unit));
            // One wait per field, then the result.
            ASSERT_EQ(c.m.shots.size(), static_cast<size_t>(d.lines + 1));

            for (int k = 0; k < d.lines; ++k) {
                const testing::Shot& shot = c.m.shots[k];
                EXPECT_EQ(shot.windows, 3);  // help bar, prompt window, field
                // The prompt window, framed, every prompt line shown from the start.
                EXPECT_EQ(shot.Text(d.Row, d.Column, 1)[0], static_cast<char>(FrameChar(2, 0)));
                EXPECT_EQ(shot.Text(d.Row + d.Height - 1, d.Column + d.Width - 1, 1)[0],
                          static_cast<char>(FrameChar(2, 3)));
                for (int line = 0; line < d.lines; ++line) {
                    const std::string prompt(d.Prompts[line]);
                    EXPECT_EQ(shot.Text(d.Row + line + 1, d.Column + 2, prompt.size()), prompt);
                    EXPECT_EQ(shot.Attr(d.Row + line + 1, d.Column + 2), kWindowAttr);
                }
                // The field being edited, and the cursor at its start.
                const int row = d.Row + k + 1;
                EXPECT_NE(shot.Attr(row, d.EntryColumn), kFieldAttr);
                EXPECT_EQ(shot.Attr(row, d.EntryColumn + 1), kFieldAttr);
                EXPECT_EQ(shot.Attr(row, d.EntryColumn + d.EntryLength), kFieldAttr);
                EXPECT_NE(shot.Attr(row, d.EntryColumn + d.EntryLength + 1), kFieldAttr);
                EXPECT_EQ(shot.console.cursorRow, row);
                EXPECT_EQ(shot.console.cursorColumn, d.EntryColumn + 1);
                // Earlier numbers stay in the prompt window as typed.
                for (int before = 0; before < k; ++before) {
                    const std::string shown = typed[before] + std::string(d.EntryLength - 1, ' ');
                    EXPECT_EQ(shot.Text(d.Row + before + 1, d.EntryColumn + 1, d.EntryLength),
                              shown);
                    EXPECT_EQ(shot.Attr(d.Row + before + 1, d.EntryColumn + 1), kWindowAttr);
                }
            }

            const testing::Shot& result = c.ResultShot();
            const std::vector<double> expected = ExpectedValues(kind, unit);
            if (OneResult(kind)) {
                const std::string line =
                    std::string(d.Sentence) + SingleResultText(expected.front());
                EXPECT_TRUE(Contains(result.Text(12, 1, 80), line)) << result.Text(12, 1, 80);
                EXPECT_TRUE(Contains(result.Text(23, 1, 80), "Press Enter or Return for the menu"));
                EXPECT_EQ(result.windows, kind == C::TankGallons ? 3 : 2);
                EXPECT_EQ(c.s.windows.WindowCount, 0);
            } else {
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
    EXPECT_EQ(handlers, 80);
}

}  // namespace
}  // namespace pelmar
