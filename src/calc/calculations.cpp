#include "calc/calculations.h"

#include <array>
#include <functional>
#include <string>

#include "calc/factors.h"
#include "calc/handler_table.h"
#include "results/number_value.h"
#include "results/numeric_entry.h"
#include "results/overflow.h"
#include "results/result_windows.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

using Entries = std::array<double, kMaxPromptLines>;
// Everything a calculation shows once its windows are closed, ending with the key that
// dismisses it.
using Presentation = std::function<void(State&)>;

// After the entries: the prompt window and, except for the tank, the help bar under it.
int WindowsClosedAfterEntries(Calculation kind) {
    return kind == Calculation::TankGallons ? 1 : 2;
}

void OpenPromptWindow(State& s, const HandlerDescription& d) {
    OpenWindow(s, d.Row, d.Column, d.Height, d.Width, s.colours.WindowAttr, 2, 2, 2);
    for (int k = 0; k < d.lines; ++k) PrintInWindow(s, k + 1, 2, std::string(d.Prompts[k]));
}

// Each number is read and held in the kind's precision as soon as its field is left, so a
// number out of range stops the calculation before the next field is offered.
Entries ReadEntries(State& s, const HandlerDescription& d) {
    Entries x{};
    for (int k = 0; k < d.lines; ++k) {
        s.entry.EntryText.clear();
        s.entry.EntryHelp = d.EntryHelp;
        s.entry.EntryRow = d.EntryRows[k];
        s.entry.EntryColumn = d.EntryColumn;
        s.entry.EntryLength = d.EntryLength;
        EnterNumber(s);
        x[k] = HoldEntry(d.kind, k, NumberValue(s.entry.EntryText));
        // The triangle holds half its base in single precision: a half out of that range
        // throws here, before the height is asked for.
        if (d.kind == Calculation::TriangleArea && k == 0) RoundToSingle(x[k] / 2);
    }
    return x;
}

Presentation OneResult(const HandlerDescription& d, double value) {
    return [sentence = std::string(d.Sentence), value](State& s) {
        OpenMenuPromptWindow(s);
        ShowSingleResult(s, sentence, value);
        CloseWindow(s);
    };
}

template <std::size_t N>
Presentation Results(void (*show)(State&, const std::array<double, N>&),
                     const std::array<double, N>& values) {
    return [show, values](State& s) { show(s, values); };
}

// Computes every value of the calculation (throws ArithmeticOverflow when one is out of
// range) and returns how to show them.
Presentation Compute(const HandlerDescription& d, const Entries& x) {
    const auto length = static_cast<LengthUnit>(d.unit);
    switch (d.kind) {
        case Calculation::ConvertLength:
            return Results(ShowLengthResults, LengthResults(length, x[0]));
        case Calculation::ConvertLiquid:
            return Results(ShowLiquidResults, LiquidResults(static_cast<LiquidUnit>(d.unit), x[0]));
        case Calculation::ConvertWeight:
            return Results(ShowWeightResults, WeightResults(static_cast<WeightUnit>(d.unit), x[0]));
        case Calculation::CentigradeToFahrenheit:
            return OneResult(d, FahrenheitFromCentigrade(x[0]));
        case Calculation::FahrenheitToCentigrade:
            return OneResult(d, CentigradeFromFahrenheit(x[0]));
        case Calculation::CircleArea:
            return Results(ShowAreaResults,
                           AreaResults(length, AreaShape::Circle, CircleAreaOf(x[0])));
        case Calculation::RectangleArea:
            return Results(ShowAreaResults,
                           AreaResults(length, AreaShape::Rectangle, RectangleAreaOf(x[0], x[1])));
        case Calculation::SquareArea:
            return Results(ShowAreaResults,
                           AreaResults(length, AreaShape::Square, SquareAreaOf(x[0])));
        case Calculation::TriangleArea:
            return Results(ShowAreaResults,
                           AreaResults(length, AreaShape::Triangle, TriangleAreaOf(x[0], x[1])));
        case Calculation::BoxVolume:
            return Results(ShowCubicResults, BoxResults(length, BoxVolumeOf(x[0], x[1], x[2])));
        case Calculation::CylinderVolume:
            return Results(ShowCubicResults, CylinderResults(length, CylinderVolumeOf(x[0], x[1])));
        case Calculation::TankGallons:
            return OneResult(d, TankGallonsResult(static_cast<TankUnit>(d.unit),
                                                  TankVolumeOf(x[0], x[1], x[2])));
    }
    return [](State&) {};
}

constexpr const char* kOverflowTitle = "Overflow";
constexpr const char* kOverflowLine = "A number was too large for this calculation.";
constexpr int kOverflowRow = 11;
constexpr int kOverflowWidth = 48;
constexpr int kOverflowColumn = 17;  // centred

// Shown in place of the results when a number is out of range. It opens and closes the
// same number of windows as the results would, so the calling menu carries on as usual.
Presentation Overflow(const HandlerDescription& d) {
    // Only the kinds with one result have a sentence to show it with.
    return [oneResult = !d.Sentence.empty()](State& s) {
        if (oneResult) OpenMenuPromptWindow(s);
        OpenWindow(s, kOverflowRow, kOverflowColumn, 4, kOverflowWidth, s.colours.WindowAttr, 2, 2,
                   2);
        CentreInWindow(s, 1, s.colours.WindowAttr, kOverflowTitle);
        PrintInWindow(s, 2, 2, kOverflowLine);
        if (!oneResult) OpenMenuPromptWindow(s);
        WaitForAnyKey(s);
        CloseWindowsToBase(s);
        if (oneResult) CloseWindow(s);
    };
}

}  // namespace

void RunCalculation(State& s, Calculation kind, int unit) {
    const HandlerDescription* d = FindHandler(kind, unit);
    if (d == nullptr) return;

    OpenPromptWindow(s, *d);
    Presentation present;
    try {
        present = Compute(*d, ReadEntries(s, *d));
    } catch (const ArithmeticOverflow&) {
        present = Overflow(*d);
    }
    for (int i = WindowsClosedAfterEntries(kind); i > 0; --i) CloseWindow(s);
    present(s);
}

}  // namespace pelmar
