#include "results/result_windows.h"

#include <algorithm>
#include <span>

#include "results/number_format.h"
#include "windows/console.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

struct Geometry {
    int row, column, height, width, frameStyle, shadowKind, effect;
};

constexpr Geometry kNoticeWindow{2, 14, 4, 53, 2, 2, 2};
constexpr const char* kNoticeLine1 = "If an answer is only zeroes, the number is either";
constexpr const char* kNoticeLine2 = "too large or too small to print.  See README.DOC.";

// Row 30 is past the screen on purpose: the window stack puts the prompt on rows 22-24.
constexpr Geometry kMenuPromptWindow{30, 22, 3, 38, 2, 0, 1};
constexpr const char* kMenuPrompt = "Press Enter or Return for the menu";

constexpr int kLabelOffset = 2;
constexpr int kValueOffset = 22;  // over the label's last characters

constexpr const char* kAreaLabels[] = {
    "square inches:........ ", "square feet:.......... ", "square yards:......... ",
    "acres:................ ", "square miles:......... ", "square millimeters:... ",
    "square centimeters:... ", "square meters:........ ", "square kilometers:.... ",
};
constexpr const char* kLengthLabels[] = {
    "inches:............... ", "feet:................. ", "yards:................ ",
    "miles:................ ", "millimeters:.......... ", "centimeters:.......... ",
    "meters:............... ", "kilometers:........... ",
};
constexpr const char* kLiquidLabels[] = {
    "teaspoons:............ ", "tablespoons:.......... ", "ounces:............... ",
    "cups:................. ", "pints:................ ", "quarts:............... ",
    "gallons:.............. ", "milliliters:.......... ", "cubic centimeters:.... ",
    "liters:.............. ",
};
constexpr const char* kCubicLabels[] = {
    "cubic inches:....... ", "cubic feet:......... ", "cubic yards:........ ",
    "cubic miles:........ ", "cubic millimeters:.. ", "cubic centimeters:.. ",
    "cubic meters:....... ", "cubic kilometers:... ",
};
constexpr const char* kWeightLabels[] = {
    "ounces:............... ", "pounds:............... ", "tons:................. ",
    "milligrams:........... ", "grams:................ ", "kilograms:............ ",
};

struct ResultLayout {
    Geometry window;
    std::span<const char* const> labels;
};

constexpr ResultLayout kAreaLayout{{8, 23, 11, 36, 2, 2, 2}, kAreaLabels};
constexpr ResultLayout kLengthLayout{{9, 23, 10, 36, 2, 2, 2}, kLengthLabels};
constexpr ResultLayout kLiquidLayout{{8, 23, 12, 36, 2, 2, 2}, kLiquidLabels};
constexpr ResultLayout kCubicLayout{{9, 23, 10, 36, 2, 2, 2}, kCubicLabels};
constexpr ResultLayout kWeightLayout{{10, 24, 8, 36, 2, 2, 2}, kWeightLabels};

void Open(State& s, const Geometry& g) {
    OpenWindow(s, g.row, g.column, g.height, g.width, s.colours.WindowAttr, g.frameStyle,
               g.shadowKind, g.effect);
}

void ShowResults(State& s, const ResultLayout& layout, std::span<const double> values) {
    Open(s, kNoticeWindow);
    PrintInWindow(s, 1, 2, kNoticeLine1);
    PrintInWindow(s, 2, 2, kNoticeLine2);

    Open(s, layout.window);
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        PrintInWindow(s, line, kLabelOffset, layout.labels[i]);
        PrintInWindow(s, line, kValueOffset, FormatResult(kResultFormat, values[i]));
    }

    OpenMenuPromptWindow(s);
    WaitForAnyKey(s);
    CloseWindowsToBase(s);
}

// Where the single-result window goes. Centred like any window asked for at column 0,
// unless that would put it or its shadow off the screen: then it moves to fit and, when
// the shadow column is what cannot fit, goes without its shadow.
struct SinglePlacement {
    int column;  // 0: let the window stack centre it
    int width;
    int shadowKind;
    int textOffset;
    size_t textRoom;
};

SinglePlacement PlaceSingleResult(size_t textLength) {
    constexpr int kShadowKind = 2;  // one column right of and one row below the window
    constexpr size_t kMargins = 4;  // frame and a blank on each side
    const size_t width = textLength + kMargins;
    // Up to 78 wide the centred window and its shadow column stay on the screen (the
    // window stack moves a shadowed window off column 1).
    if (width <= kScreenColumns - 2) {
        return {0, static_cast<int>(width), kShadowKind, 2, textLength};
    }
    // No room for the shadow: the window starts at column 1, at most 80 wide. A text too
    // long for that gives up its margins first.
    return {1, static_cast<int>(std::min<size_t>(width, kScreenColumns)), 0,
            width <= kScreenColumns ? 2 : 1, kScreenColumns - 2};
}

}  // namespace

void ShowAreaResults(State& s, const std::array<double, 9>& values) {
    ShowResults(s, kAreaLayout, values);
}
void ShowLengthResults(State& s, const std::array<double, 8>& values) {
    ShowResults(s, kLengthLayout, values);
}
void ShowLiquidResults(State& s, const std::array<double, 10>& values) {
    ShowResults(s, kLiquidLayout, values);
}
void ShowCubicResults(State& s, const std::array<double, 8>& values) {
    ShowResults(s, kCubicLayout, values);
}
void ShowWeightResults(State& s, const std::array<double, 6>& values) {
    ShowResults(s, kWeightLayout, values);
}

void ShowSingleResult(State& s, const std::string& sentence, double value) {
    const std::string number = SingleResultText(value);
    std::string text = sentence + number;
    const SinglePlacement place = PlaceSingleResult(text.size());
    if (text.size() > place.textRoom) {
        // Too long for one screen row: the value is what the user needs, so the sentence
        // gives way.
        text =
            sentence.substr(0, place.textRoom - std::min(number.size(), place.textRoom)) + number;
        text.resize(std::min(text.size(), place.textRoom));
    }
    OpenWindow(s, 11, place.column, 3, place.width, s.colours.WindowAttr, 2, place.shadowKind, 2);
    PrintInWindow(s, 1, place.textOffset, text);
    WaitForAnyKey(s);
    CloseWindowsToBase(s);
}

void OpenMenuPromptWindow(State& s) {
    Open(s, kMenuPromptWindow);
    PrintInWindow(s, 1, 2, kMenuPrompt);
}

void CloseWindowsToBase(State& s) {
    while (s.windows.WindowCount > 1) CloseWindow(s);
}

void WaitForAnyKey(State& s) {
    WaitKey(s);
}

}  // namespace pelmar
