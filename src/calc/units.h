// The units of every category, each list in display order: the order of the rows and
// columns of the factor tables and of the lines of the result windows.
#pragma once

#include <cstddef>

namespace pelmar {

enum class LengthUnit : int {
    Inches,
    Feet,
    Yards,
    Miles,
    Millimeters,
    Centimeters,
    Meters,
    Kilometers,
};
inline constexpr std::size_t kLengthUnitCount = 8;

enum class AreaUnit : int {
    SquareInches,
    SquareFeet,
    SquareYards,
    Acres,
    SquareMiles,
    SquareMillimeters,
    SquareCentimeters,
    SquareMeters,
    SquareKilometers,
};
inline constexpr std::size_t kAreaUnitCount = 9;

enum class CubicUnit : int {
    CubicInches,
    CubicFeet,
    CubicYards,
    CubicMiles,
    CubicMillimeters,
    CubicCentimeters,
    CubicMeters,
    CubicKilometers,
};
inline constexpr std::size_t kCubicUnitCount = 8;

enum class LiquidUnit : int {
    Teaspoons,
    Tablespoons,
    Ounces,
    Cups,
    Pints,
    Quarts,
    Gallons,
    Milliliters,
    CubicCentimeters,
    Liters,
};
inline constexpr std::size_t kLiquidUnitCount = 10;

enum class WeightUnit : int {
    Ounces,
    Pounds,
    Tons,
    Milligrams,
    Grams,
    Kilograms,
};
inline constexpr std::size_t kWeightUnitCount = 6;

// The units a tank may be measured in: a part of LengthUnit, in this order.
enum class TankUnit : int {
    Inches,
    Feet,
    Yards,
    Millimeters,
    Centimeters,
    Meters,
};
inline constexpr std::size_t kTankUnitCount = 6;

// The length unit a tank unit stands for.
LengthUnit LengthOfTankUnit(TankUnit unit);

}  // namespace pelmar
