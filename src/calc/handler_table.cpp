/*
 * Keeps the screen layout and prompts of every calculation handler in one array built at compile
 * time, with one record for each kind and unit, and answers lookups into it. The Handler builder
 * is given the window position, width, prompts, entry column, help screen, an optional sentence
 * and the field length. From these it works out the number of prompt lines, the window height and
 * one entry row per line. HandlerCount and FindHandler both scan the whole array, and its records
 * have static storage, so pointers into it stay valid for the whole program.
 */
#include "calc/handler_table.h"

#include <algorithm>

namespace pelmar {

namespace {

using C = Calculation;
using Prompts = std::array<std::string_view, kMaxPromptLines>;

// Entry rows follow the prompt lines: line k of a window at row r is edited on row r + k.
constexpr HandlerDescription Handler(C kind, int unit, int row, int column, int width,
                                     Prompts prompts, int entryColumn, int help,
                                     std::string_view sentence = {}, int length = 10) {
    // Counts prompts up to the first empty one, at most kMaxPromptLines. A braced list with one
    // prompt, such as {"Length in feet? "}, leaves the other two elements empty, so lines is 1,
    // while {"Length:", "Width.:", "Height:"} gives 3. A non-empty prompt placed after an empty
    // one is not counted.
    int lines = 0;
    while (lines < kMaxPromptLines && !prompts[lines].empty()) ++lines;
    // The values are matched to members by position, so they must follow the member order of
    // HandlerDescription: kind, unit, Row, Column, Height, Width, lines, Prompts, EntryRows,
    // EntryColumn, EntryLength, EntryHelp, Sentence. Reordering or inserting a member there shifts
    // every value here. Height is lines + 2, for example 5 for a three-line tank window. EntryRows
    // starts zeroed and is filled in below.
    HandlerDescription d{kind,
                         unit,
                         static_cast<int16_t>(row),
                         static_cast<int16_t>(column),
                         static_cast<int16_t>(lines + 2),
                         static_cast<int16_t>(width),
                         lines,
                         prompts,
                         {},
                         static_cast<int16_t>(entryColumn),
                         static_cast<int16_t>(length),
                         static_cast<int16_t>(help),
                         sentence};
    // Entry k is placed on row + k + 1, so a box window at row 10 edits length, width and height
    // on rows 11, 12 and 13. EntryRows slots at or beyond lines stay 0, so readers must stop at
    // lines.
    for (int k = 0; k < lines; ++k) d.EntryRows[k] = static_cast<int16_t>(row + k + 1);
    return d;
}

// The two gallon sentences differ only by a trailing blank. kGallonsWide is used by the millimeter
// and centimeter tanks and kGallons by the other four.
constexpr std::string_view kGallons = "The number of gallons:";
constexpr std::string_view kGallonsWide = "The number of gallons: ";

// Each row passes its arguments in this order: kind, unit, window row, column, width, prompts,
// entry column, help screen, then the optional sentence and field length (default 10). Because
// length comes after sentence, a row that changes only the length must still pass {} for the
// sentence, as the ounces weight row does to get 12. Each kind's rows start at unit 0 and count
// upward, and the tanks follow TankUnit's six units rather than LengthUnit's eight. The array
// holds 80 rows, and a unit with no row here makes FindHandler return nullptr.
constexpr HandlerDescription kHandlers[] = {
    // Lengths, help screen 28; the centimeters window sits one row higher.
    Handler(C::ConvertLength, 0, 10, 25, 32, {"Length in inches? "}, 44, 28),
    Handler(C::ConvertLength, 1, 10, 27, 30, {"Length in feet? "}, 44, 28),
    Handler(C::ConvertLength, 2, 10, 26, 31, {"Length in yards? "}, 44, 28),
    Handler(C::ConvertLength, 3, 10, 26, 31, {"Length in miles? "}, 44, 28),
    Handler(C::ConvertLength, 4, 10, 23, 37, {"Length in millimeters? "}, 47, 28),
    Handler(C::ConvertLength, 5, 9, 23, 37, {"Length in centimeters?"}, 47, 28),
    Handler(C::ConvertLength, 6, 10, 24, 32, {"Length in meters?"}, 43, 28),
    Handler(C::ConvertLength, 7, 10, 23, 36, {"Length in kilometers? "}, 46, 28),

    // Liquids, help screen 28.
    Handler(C::ConvertLiquid, 0, 10, 24, 35, {"Number of teaspoons? "}, 46, 28),
    Handler(C::ConvertLiquid, 1, 10, 23, 37, {"Number of tablespoons? "}, 47, 28),
    Handler(C::ConvertLiquid, 2, 10, 25, 32, {"Number of ounces? "}, 44, 28),
    Handler(C::ConvertLiquid, 3, 10, 26, 30, {"Number of cups? "}, 43, 28),
    Handler(C::ConvertLiquid, 4, 10, 26, 31, {"Number of pints? "}, 44, 28),
    Handler(C::ConvertLiquid, 5, 10, 26, 32, {"Number of quarts? "}, 45, 28),
    Handler(C::ConvertLiquid, 6, 10, 25, 33, {"Number of gallons?"}, 45, 28),
    Handler(C::ConvertLiquid, 7, 10, 23, 37, {"Number of milliliters? "}, 47, 28),
    Handler(C::ConvertLiquid, 8, 10, 20, 43, {"Number of cubic centimeters? "}, 50, 28),
    Handler(C::ConvertLiquid, 9, 10, 26, 32, {"Number of liters? "}, 45, 28),

    // Weights, help screen 29; ounces take two more characters.
    Handler(C::ConvertWeight, 0, 10, 24, 34, {"Number of ounces?"}, 43, 29, {}, 12),
    Handler(C::ConvertWeight, 1, 10, 25, 32, {"Number of pounds?"}, 44, 29),
    Handler(C::ConvertWeight, 2, 10, 26, 30, {"Number of tons?"}, 43, 29),
    Handler(C::ConvertWeight, 3, 10, 23, 36, {"Number of milligrams?"}, 46, 29),
    Handler(C::ConvertWeight, 4, 10, 26, 31, {"Number of grams?"}, 44, 29),
    Handler(C::ConvertWeight, 5, 10, 24, 35, {"Number of kilograms?"}, 46, 29),

    // Temperatures.
    Handler(C::CentigradeToFahrenheit, 0, 11, 15, 53, {"The temperature in degrees Centigrade?"},
            55, 35, "The equivalent temperature in degrees Fahrenheit is: "),
    Handler(C::FahrenheitToCentigrade, 0, 11, 15, 53, {"The temperature in degrees Fahrenheit?"},
            55, 36, "The equivalent temperature in degrees Centigrade is: "),

    // Circles, help screen 5.
    Handler(C::CircleArea, 0, 11, 17, 48, {"Diameter of the circle in inches?"}, 52, 5),
    Handler(C::CircleArea, 1, 11, 18, 46, {"Diameter of the circle in feet?"}, 51, 5),
    Handler(C::CircleArea, 2, 11, 18, 47, {"Diameter of the circle in yards?"}, 52, 5),
    Handler(C::CircleArea, 3, 11, 17, 47, {"Diameter of the circle in miles?"}, 51, 5),
    Handler(C::CircleArea, 4, 11, 14, 53, {"Diameter of the circle in millimeters?"}, 54, 5),
    Handler(C::CircleArea, 5, 11, 14, 53, {"Diameter of the circle in centimeters?"}, 54, 5),
    Handler(C::CircleArea, 6, 11, 17, 48, {"Diameter of the circle in meters?"}, 52, 5),
    Handler(C::CircleArea, 7, 11, 15, 52, {"Diameter of the circle in kilometers?"}, 54, 5),

    // Rectangles, help screen 26.
    Handler(C::RectangleArea, 0, 10, 26, 32, {"Length in inches:", "Width in inches.:"}, 45, 26),
    Handler(C::RectangleArea, 1, 10, 27, 30, {"Length in feet:", "Width in feet.:"}, 44, 26),
    Handler(C::RectangleArea, 2, 10, 27, 31, {"Length in yards:", "Width in yards.:"}, 45, 26),
    Handler(C::RectangleArea, 3, 10, 26, 31, {"Length in miles:", "Width in miles.:"}, 44, 26),
    Handler(C::RectangleArea, 4, 10, 22, 37, {"Length in millimeters:", "Width in millimeters.:"},
            46, 26),
    Handler(C::RectangleArea, 5, 10, 23, 37, {"Length in centimeters:", "Width in centimeters.:"},
            47, 26),
    Handler(C::RectangleArea, 6, 10, 26, 32, {"Length in meters:", "Width in meters.:"}, 45, 26),
    Handler(C::RectangleArea, 7, 10, 23, 36, {"Length in kilometers:", "Width in kilometers.:"}, 46,
            26),

    // Squares, help screen 27.
    Handler(C::SquareArea, 0, 10, 20, 42, {"Length of a side in inches:"}, 49, 27),
    Handler(C::SquareArea, 1, 10, 20, 40, {"Length of a side in feet:"}, 47, 27),
    Handler(C::SquareArea, 2, 10, 20, 41, {"Length of a side in yards:"}, 48, 27),
    Handler(C::SquareArea, 3, 10, 20, 41, {"Length of a side in miles:"}, 48, 27),
    Handler(C::SquareArea, 4, 10, 17, 47, {"Length of a side in millimeters:"}, 51, 27),
    Handler(C::SquareArea, 5, 10, 17, 47, {"Length of a side in centimeters:"}, 51, 27),
    Handler(C::SquareArea, 6, 10, 20, 42, {"Length of a side in meters:"}, 49, 27),
    Handler(C::SquareArea, 7, 10, 18, 46, {"Length of a side in kilometers:"}, 51, 27),

    // Triangles, help screen 7; same windows and fields as the rectangles.
    Handler(C::TriangleArea, 0, 10, 26, 32, {"Base in inches..:", "Height in inches:"}, 45, 7),
    Handler(C::TriangleArea, 1, 10, 27, 30, {"Base in feet..:", "Height in feet:"}, 44, 7),
    Handler(C::TriangleArea, 2, 10, 27, 31, {"Base in yards..:", "Height in yards:"}, 45, 7),
    Handler(C::TriangleArea, 3, 10, 26, 31, {"Base in miles..:", "Height in miles:"}, 44, 7),
    Handler(C::TriangleArea, 4, 10, 22, 37, {"Base in millimeters..:", "Height in millimeters:"},
            46, 7),
    Handler(C::TriangleArea, 5, 10, 23, 37, {"Base in centimeters..:", "Height in centimeters:"},
            47, 7),
    Handler(C::TriangleArea, 6, 10, 26, 32, {"Base in meters..:", "Height in meters:"}, 45, 7),
    Handler(C::TriangleArea, 7, 10, 23, 36, {"Base in kilometers..:", "Height in kilometers:"}, 46,
            7),

    // Boxes, help screen 8: the prompts do not name the unit.
    Handler(C::BoxVolume, 0, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 1, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 2, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 3, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 4, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 5, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 6, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),
    Handler(C::BoxVolume, 7, 10, 31, 22, {"Length:", "Width.:", "Height:"}, 40, 8),

    // Cylinders, help screen 30.
    Handler(C::CylinderVolume, 0, 10, 24, 34, {"Diameter in inches: ", "Height in inches:.. "}, 45,
            30),
    Handler(C::CylinderVolume, 1, 10, 25, 32, {"Diameter in feet: ", "Height in feet:.. "}, 44, 30),
    Handler(C::CylinderVolume, 2, 10, 24, 34, {"Diameter in yards: ", "Height in yards:.. "}, 45,
            30),
    Handler(C::CylinderVolume, 3, 10, 24, 34, {"Diameter in miles: ", "Height in miles:.. "}, 45,
            30),
    Handler(C::CylinderVolume, 4, 10, 22, 39,
            {"Diameter in millimeters: ", "Height in millimeters:.. "}, 48, 30),
    Handler(C::CylinderVolume, 5, 10, 22, 39,
            {"Diameter in centimeters: ", "Height in centimeters:.. "}, 48, 30),
    Handler(C::CylinderVolume, 6, 10, 24, 34, {"Diameter in meters: ", "Height in meters:.. "}, 45,
            30),
    Handler(C::CylinderVolume, 7, 10, 22, 38,
            {"Diameter in kilometers: ", "Height in kilometers:.. "}, 47, 30),

    // Tanks, help screen 9, in inches, feet, yards, millimeters, centimeters, meters. The
    // metric sentences end in a blank of their own.
    Handler(C::TankGallons, 0, 10, 25, 32,
            {"Length in inches:", "Width in inches.:", "Depth in inches.:"}, 44, 9, kGallons),
    Handler(C::TankGallons, 1, 10, 26, 30,
            {"Length in feet:", "Width in feet.:", "Depth in feet.:"}, 43, 9, kGallons),
    Handler(C::TankGallons, 2, 10, 26, 31,
            {"Length in yards:", "Width in yards.:", "Depth in yards.:"}, 44, 9, kGallons),
    Handler(C::TankGallons, 3, 10, 23, 37,
            {"Length in millimeters:", "Width in millimeters.:", "Depth in millimeters.:"}, 47, 9,
            kGallonsWide),
    Handler(C::TankGallons, 4, 10, 23, 37,
            {"Length in centimeters: ", "Width in centimeters.: ", "Depth in centimeters.: "}, 47,
            9, kGallonsWide),
    Handler(C::TankGallons, 5, 10, 26, 32,
            {"Length in meters:", "Width in meters.:", "Depth in meters.:"}, 45, 9, kGallons),
};

}  // namespace

// Counts the matching rows instead of reading a stored size, so the result follows the table as
// rows are added. ConvertLiquid gives 10, TankGallons 6, each temperature kind 1, and a kind with
// no rows 0.
int HandlerCount(Calculation kind) {
    return static_cast<int>(
        std::count_if(std::begin(kHandlers), std::end(kHandlers),
                      [kind](const HandlerDescription& d) { return d.kind == kind; }));
}

// Scans the table in order and returns the first row whose kind and unit both match, as a pointer
// into the static table itself. A unit the kind has no row for, such as 6 for TankGallons or any
// negative unit, yields nullptr, which callers must check before dereferencing.
const HandlerDescription* FindHandler(Calculation kind, int unit) {
    for (const HandlerDescription& d : kHandlers)
        if (d.kind == kind && d.unit == unit) return &d;
    return nullptr;
}

}  // namespace pelmar
