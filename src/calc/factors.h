// The conversion factors of every category as data, the formulas of the shapes, tanks and
// temperatures, and the precision in which each calculation holds what the user types.
//
// Arithmetic is done in long double; a value is rounded to double exactly where the
// calculation stores it (an entered number, a half base, an area or volume, each result).
// A stored value beyond the double range, or an entry held in single precision beyond the
// single range, throws ArithmeticOverflow (results/overflow.h); nothing returns infinity.
#pragma once

#include <array>
#include <cstddef>

#include "calc/units.h"

namespace pelmar {

enum class Calculation;  // calc/calculations.h

enum class StepOp : unsigned char { None, Multiply, Divide };

struct ConversionStep {
    StepOp op = StepOp::None;
    double constant = 1;
};

// One or two steps, applied in order; a one-step entry has second.op == StepOp::None.
struct FactorEntry {
    ConversionStep first;
    ConversionStep second;
};

// Indexed [unit of the base][result unit].
template <std::size_t Rows, std::size_t Columns>
using FactorTable = std::array<std::array<FactorEntry, Columns>, Rows>;

extern const FactorTable<kLengthUnitCount, kLengthUnitCount> LengthFactors;
// Rows: the length unit of the measurements (the area is in that unit squared).
extern const FactorTable<kLengthUnitCount, kAreaUnitCount> AreaFactors;
// A circle measured in millimeters gets square inches with this entry instead.
extern const FactorEntry CircleMillimetersToSquareInches;
// Rows: the length unit of the measurements (the volume is in that unit cubed).
extern const FactorTable<kLengthUnitCount, kCubicUnitCount> BoxFactors;
extern const FactorTable<kLengthUnitCount, kCubicUnitCount> CylinderFactors;
extern const FactorTable<kLiquidUnitCount, kLiquidUnitCount> LiquidFactors;
extern const FactorTable<kWeightUnitCount, kWeightUnitCount> WeightFactors;
// Cubic tank unit to US gallons.
extern const std::array<FactorEntry, kTankUnitCount> TankDivisors;

inline constexpr double PiCircle = 3.1415926536;
inline constexpr double PiCylinder = 3.14159265359;

inline constexpr double kFahrenheitPerCentigrade = 1.8;
inline constexpr double kFahrenheitAtZeroCentigrade = 32;
inline constexpr double kCentigradePerFahrenheit = 0.5555555555555556;
inline constexpr double kCentigradeAtZeroFahrenheit = -17.77777777777778;

// ---- Rounding where a value is stored --------------------------------------------------

// x rounded to double; throws ArithmeticOverflow when that is beyond the double range.
double StoreDouble(long double x);
// x rounded to the nearest single (ties to even), widened back exactly; throws
// ArithmeticOverflow when it rounds beyond the largest single.
double RoundToSingle(double x);

// ---- Applying the tables ---------------------------------------------------------------

// The entry's steps applied in order to base, rounded to double at the end.
double ApplyFactor(const FactorEntry& entry, double base);

// Every cell of a row applied to the same base independently.
template <std::size_t N>
std::array<double, N> ApplyRow(const std::array<FactorEntry, N>& row, double base) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = ApplyFactor(row[i], base);
    return out;
}

enum class AreaShape { Circle, Rectangle, Square, Triangle };

// The row of AreaFactors a shape measured in `unit` uses (the circle's own exception in).
std::array<FactorEntry, kAreaUnitCount> AreaFactorRow(LengthUnit unit, AreaShape shape);

// The results of each kind, in the result unit order of its list.
std::array<double, kLengthUnitCount> LengthResults(LengthUnit from, double length);
std::array<double, kAreaUnitCount> AreaResults(LengthUnit from, AreaShape shape, double area);
std::array<double, kCubicUnitCount> BoxResults(LengthUnit from, double volume);
std::array<double, kCubicUnitCount> CylinderResults(LengthUnit from, double volume);
std::array<double, kLiquidUnitCount> LiquidResults(LiquidUnit from, double volume);
std::array<double, kWeightUnitCount> WeightResults(WeightUnit from, double weight);
double TankGallonsResult(TankUnit from, double volume);

// ---- Formulas: the quantity each shape kind stores, from its entries as held -------------

double CircleAreaOf(double diameter);
double RectangleAreaOf(double length, double width);  // both single
double SquareAreaOf(double side);
double TriangleAreaOf(double base, double height);  // base as read, height single
double BoxVolumeOf(double length, double width, double height);
double CylinderVolumeOf(double diameter, double height);
double TankVolumeOf(double length, double width, double depth);

double FahrenheitFromCentigrade(double centigrade);
double CentigradeFromFahrenheit(double fahrenheit);

// ---- Precision of the entries ----------------------------------------------------------

enum class InputPrecision { Single, Double };

// How entry number `entry` (0-based, in prompt order) of a kind is held. The triangle's base
// is held as a double: TriangleAreaOf rounds its half to single.
InputPrecision InputPrecisionOf(Calculation kind, int entry);
// x as the kind holds its entry: RoundToSingle(x) or x.
double HoldEntry(Calculation kind, int entry, double x);

}  // namespace pelmar
