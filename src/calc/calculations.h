// The calculation handlers: prompt, read the numbers, compute, show the results.
#pragma once

#include "shell/state.h"

namespace pelmar {

enum class Calculation {
    ConvertLength,           // unit: LengthUnit order (inches .. kilometers)
    ConvertLiquid,           // unit: LiquidUnit order (teaspoons .. liters)
    ConvertWeight,           // unit: WeightUnit order (ounces .. kilograms)
    CentigradeToFahrenheit,  // unit ignored
    FahrenheitToCentigrade,  // unit ignored
    CircleArea,              // unit: LengthUnit order, for the shapes below too
    RectangleArea,
    SquareArea,
    TriangleArea,
    BoxVolume,
    CylinderVolume,
    TankGallons,  // unit: inches, feet, yards, millimeters, centimeters, meters
};

// Runs one calculation from its prompt window to its result window. `unit` is the
// 0-based position of the unit in the list the menu offers (menu item number - 1).
void RunCalculation(State& s, Calculation kind, int unit);

}  // namespace pelmar
