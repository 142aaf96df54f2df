/*
 * Turns entered numbers into results: unit conversion tables plus area, volume and temperature
 * formulas, each checked against the range of the precision the result is kept in. A FactorEntry
 * holds a first and a second ConversionStep. Apply runs them in order in long double, and
 * StoreDouble checks and narrows only the final value, so no intermediate value is rounded to
 * double. The result functions pick a table row by the unit converted from. RoundToSingle,
 * InputPrecisionOf and HoldEntry keep some entries in single precision, and every range check
 * throws ArithmeticOverflow for the caller to catch.
 */
#include "calc/factors.h"

#include <cfloat>
#include <cmath>

#include "calc/calculations.h"
#include "results/overflow.h"

namespace pelmar {

namespace {

// A single multiplication by c; the second step is left value-initialized.
constexpr FactorEntry M(double c) {
    return {{StepOp::Multiply, c}, {}};
}
// A single division by c, for rows where dividing is the natural direction of the conversion.
constexpr FactorEntry D(double c) {
    return {{StepOp::Divide, c}, {}};
}
// Multiplies, then divides; for example, MD(2.54, 100) on 10 inches gives 10 * 2.54 = 25.4, then
// 25.4 / 100 = 0.254 meters.
constexpr FactorEntry MD(double m, double d) {
    return {{StepOp::Multiply, m}, {StepOp::Divide, d}};
}

// Halfway between the largest finite value and the next power of two: a value of this size
// or more rounds to infinity (ties go to the even infinity side).
constexpr long double kDoubleLimit = 0x1.fffffffffffff8p1023L;
// The same halfway bound for float, used by RoundToSingle: a value at or above it does not round
// to a finite float.
constexpr double kSingleLimit = 0x1.ffffffp127;

// Each step runs in long double, so the product keeps its extra precision until StoreDouble; a
// None step passes r through unchanged.
long double Apply(const ConversionStep& step, long double r) {
    switch (step.op) {
        case StepOp::Multiply:
            return r * step.constant;
        case StepOp::Divide:
            return r / step.constant;
        case StepOp::None:
            break;
    }
    return r;
}

}  // namespace

// clang-format off
const FactorTable<kLengthUnitCount, kLengthUnitCount> LengthFactors = {{
    // in, ft, yd, mi, mm, cm, m, km
    {M(1), D(12), D(36), D(63360), M(25.4), M(2.54), MD(2.54, 100), MD(2.54, 100000)},
    {M(12), M(1), D(3), D(5280), M(304.79999999999995), M(30.48), MD(30.48, 100),
     MD(30.48, 100000)},
    {M(36), M(3), M(1), D(1760), M(914.4), M(91.44), M(0.9144), M(0.0009144)},
    {M(63360), M(5280), M(1760), M(1), M(1609344), M(160934.4), M(1609.344), M(1.609344)},
    {D(25.4), D(304.8), D(914.4), D(1609344), M(1), D(10), D(1000), D(1000000)},
    {D(2.54), D(30.48), D(91.44), D(160934.4), M(10), M(1), D(100), D(100000)},
    {MD(100, 2.54), MD(100, 30.48), MD(100, 91.44), MD(100, 160934.4), M(1000), M(100), M(1),
     D(1000)},
    {MD(10000, 0.254), MD(100, 0.03048), MD(100, 0.09144), MD(100, 160.9344), M(1000000),
     M(100000), M(1000), M(1)},
}};

// Rows follow the length unit of the entered area and columns the area units in the heading;
// AreaFactorRow copies a row and may adjust it before use.
const FactorTable<kLengthUnitCount, kAreaUnitCount> AreaFactors = {{
    // sq in, sq ft, sq yd, acres, sq mi, sq mm, sq cm, sq m, sq km
    {M(1), D(144), D(1296), M(1.59422507907e-07), D(4014489600), M(645.16), M(6.4516),
     D(1550.00310001), M(6.4516e-10)},
    {M(144), M(1), D(9), M(2.29568411387e-05), D(27878400), D(1.07639104167e-05),
     D(0.00107639104167), M(0.09290304), D(10763910.4167)},
    {M(1296), M(9), M(1), M(0.000206611570248), D(3097600), M(836127.36), M(8361.2736),
     M(0.83612736), M(8.3612736e-07)},
    {M(4014489600), M(27878400), M(3097600), M(640), M(1), M(2589988110340),
     M(25899881103.4), M(2589988.11034), M(2.58998811034)},
    {D(645.16), M(1.07639104e-05), M(1.1959900463e-06), M(2.47105381467e-10),
     M(3.86102158542e-13), M(1), M(0.01), M(1e-06), M(1e-12)},
    {D(6.4516), D(929.0304), D(8361.2736), M(2.47105381467e-08), D(25899881103.4), M(100),
     M(1), D(10000), D(10000000000)},
    {M(1550.00310001), M(10.7639104167), M(1.1959900463), D(4046.8564224),
     M(3.86102158542e-07), M(1000000), M(10000), M(1), D(1000000)},
    {M(1550003100.01), M(10763910.4167), M(1195990.0463), D(0.00404685642),
     M(0.386102158542), M(1000000000000), M(10000000000), M(1000000), M(1)},
}};

// The single-precision value of 645.16.
const FactorEntry CircleMillimetersToSquareInches = D(645.1599731445312);

// Rows follow the length unit and columns the cubic units in the heading; the entry is applied to
// a volume already computed in that length unit.
const FactorTable<kLengthUnitCount, kCubicUnitCount> BoxFactors = {{
    // cu in, cu ft, cu yd, cu mi, cu mm, cu cm, cu m, cu km
    {M(1), D(1728), D(46656), D(254358061056000), M(16387.064), M(16.387064),
     D(61023.74409538), D(61023744095380)},
    {M(1728), M(1), D(27), D(147197952000), M(28316846.592), M(28316.846592),
     M(0.028316846592), M(2.8316846592e-11)},
    {M(46656), M(27), M(1), D(5451776000), M(764554857.984), M(764554.857984),
     M(0.764554857984), M(7.64554857984e-10)},
    {M(254358061056000), M(147197952000), M(5451776000), M(1), M(4.16818182544e+18),
     M(4168181825440000), M(4168181825.44058), M(4.16818182544058)},
    {D(16387.064), D(28316846.591999996), D(764554857.984), D(4.16818182544e+18), M(1),
     D(1000), D(1000000000), D(1e+18)},
    {M(0.061023744095), D(28316.846592), D(764554.857984), D(4168181825440000), M(1000), M(1),
     M(1e-06), M(1e-15)},
    {M(61023.7440947), M(35.3146667215), D(0.76455485798), M(2.39912758579e-10),
     M(1000000000), M(1000000), M(1), M(1e-09)},
    {M(61023744094700), M(35314666721.5), M(1307950619.31), M(0.23991275858), M(1e+18),
     M(1000000000000000), M(1000000000), M(1)},
}};

// Several entries differ from BoxFactors, so a box and a cylinder of equal volume can convert to
// slightly different figures.
const FactorTable<kLengthUnitCount, kCubicUnitCount> CylinderFactors = {{
    // cu in, cu ft, cu yd, cu mi, cu mm, cu cm, cu m, cu km
    {M(1), D(1728), D(46656), D(254358060000000), M(16387.064), M(16.387064),
     D(61023.74409538), D(61023744095380)},
    {M(1728), M(1), D(27), D(147197952000), M(28316840), M(28316.84), M(0.02831684),
     M(2.831684e-11)},
    {M(46656), M(27), M(1), D(5451776000), M(764554857.984), M(764554.857984),
     M(0.76455485798), M(7.64554857984e-10)},
    {M(254358061056000), M(147197952000), M(5451776000), M(1), M(4.16818182544e+18),
     M(4168181825440000), M(4168181825.44), M(4.16818182544)},
    {D(16387.064), D(28316846.592), D(764554857.984), D(4.16818182544e+18), M(1), M(0.001),
     M(1e-09), M(1e-18)},
    {D(16.387064), D(28316.846592), D(764554.857984), D(4168181825440000), M(1000), M(1),
     M(1e-06), M(1e-15)},
    {D(1.6387064e-05), D(0.028316846592), D(0.764554857984), D(4168181825.44),
     M(1000000000), M(1000000), M(1), M(1e-09)},
    {D(1.6387064e-14), D(2.8316846592e-11), D(7.64554857984e-10), D(4.16818182544), M(1e+18),
     M(1000000000000000), M(1000000000), M(1)},
}};

// The ml and cc rows and columns are identical, so those two units always give equal results.
const FactorTable<kLiquidUnitCount, kLiquidUnitCount> LiquidFactors = {{
    // tsp, tbsp, oz, cup, pt, qt, gal, ml, cc, l
    {M(1), D(3), D(6), D(48), D(96), D(192), D(768), M(4.92892159375), M(4.92892159375),
     M(0.00492892159375)},
    {M(3), M(1), D(2), D(16), D(32), D(64), D(256), M(14.7867647813), M(14.7867647813),
     M(0.0147867647813)},
    {M(6), M(2), M(1), D(8), D(16), D(32), D(128), M(29.5735295625), M(29.5735295625),
     MD(29.5735295625, 1000)},
    {M(48), M(16), M(8), M(1), D(2), D(4), D(16), M(236.5882365), M(236.5882365),
     M(0.2365882365)},
    {M(96), M(32), M(16), M(2), M(1), D(2), D(8), M(473.176473), M(473.176473),
     M(0.473176473)},
    {M(192), M(64), M(32), M(4), M(2), M(1), D(4), M(946.352946), M(946.352946),
     M(0.946352946)},
    {M(768), M(256), M(128), M(16), M(8), M(4), M(1), M(3785.411784), M(3785.411784),
     M(3.785411784)},
    {M(0.20288413621), M(0.0676280454), M(0.0338140227), M(0.00422675284), M(0.00211337642),
     M(0.00105668821), M(0.000264172052358), M(1), M(1), D(1000)},
    {M(0.20288413621), M(0.0676280454), M(0.0338140227), M(0.00422675284), M(0.00211337642),
     M(0.00105668821), M(0.000264172052358), M(1), M(1), D(1000)},
    {M(202.884136211), M(67.6280454037), M(33.8140227018), M(4.22675283773), M(2.11337641887),
     M(1.05668820943), M(0.26417205236), M(1000), M(1000), M(1)},
}};

// Row lb, column oz is M(16), so 2 pounds give 32 ounces.
const FactorTable<kWeightUnitCount, kWeightUnitCount> WeightFactors = {{
    // oz, lb, ton, mg, g, kg
    {M(1), D(16), D(32000), MD(453592.37, 16), MD(453.59237, 16), MD(0.45359237, 16)},
    {M(16), M(1), D(2000), M(453592.37), M(453.59237), M(0.45359237)},
    {M(32000), M(2000), M(1), M(907184740), M(907184.74), M(907.18474)},
    {D(28349.523125), D(453592.37), D(907184740), M(1), M(0.001), M(1e-06)},
    {D(28.349523125), D(453.59237), D(907184.74), M(1000), M(1), M(0.001)},
    {M(35.2739619496), M(2.20462262185), M(0.00110231131), M(1000000), M(1000), M(1)},
}};

// One divisor per tank unit, applied to the tank volume in cubic units of that length; for
// example, 462 cubic inches / 231 gives 2.
const std::array<FactorEntry, kTankUnitCount> TankDivisors = {
    // inches, feet, yards, millimeters, centimeters, meters
    D(231), D(0.13368055556), MD(27, 0.13368055556), D(3785411.784), D(3785.411784),
    D(0.00378541178),
};
// clang-format on

LengthUnit LengthOfTankUnit(TankUnit unit) {
    // Tank units skip miles, so their positions differ from the length tables: tank position 3 is
    // millimeters, the fifth length unit.
    static constexpr std::array<LengthUnit, kTankUnitCount> kLength = {
        LengthUnit::Inches,      LengthUnit::Feet,        LengthUnit::Yards,
        LengthUnit::Millimeters, LengthUnit::Centimeters, LengthUnit::Meters,
    };
    // unit must be below kTankUnitCount; the index is not checked.
    return kLength[static_cast<std::size_t>(unit)];
}

double StoreDouble(long double x) {
    // The negated comparison makes NaN throw as well as infinity and over-large values; for
    // example, 1e200 * 1e200 formed in long double fails here instead of being stored as infinity.
    if (!(std::fabs(x) < kDoubleLimit)) throw ArithmeticOverflow{};
    return static_cast<double>(x);
}

double RoundToSingle(double x) {
    if (!(std::fabs(x) < kSingleLimit)) throw ArithmeticOverflow{};
    // Rounds through float and widens back, so the double holds the single-precision value; for
    // example, 0.1 becomes 0.100000001490116119384765625.
    return static_cast<float>(x);
}

double ApplyFactor(const FactorEntry& entry, double base) {
    // The first step runs before the second, and only the final result is range-checked.
    return StoreDouble(Apply(entry.second, Apply(entry.first, base)));
}

std::array<FactorEntry, kAreaUnitCount> AreaFactorRow(LengthUnit unit, AreaShape shape) {
    // The row is a copy, so the change below never touches the shared table.
    auto row = AreaFactors[static_cast<std::size_t>(unit)];
    // Only a circle measured in millimeters uses the single-precision divisor for square inches;
    // every other shape, unit and column uses the table entry as it stands.
    if (shape == AreaShape::Circle && unit == LengthUnit::Millimeters) {
        row[static_cast<std::size_t>(AreaUnit::SquareInches)] = CircleMillimetersToSquareInches;
    }
    return row;
}

std::array<double, kLengthUnitCount> LengthResults(LengthUnit from, double length) {
    // The unit converted from selects the table row passed to ApplyRow; the area, box, cylinder,
    // liquid and weight results below work the same way.
    return ApplyRow(LengthFactors[static_cast<std::size_t>(from)], length);
}

std::array<double, kAreaUnitCount> AreaResults(LengthUnit from, AreaShape shape, double area) {
    return ApplyRow(AreaFactorRow(from, shape), area);
}

std::array<double, kCubicUnitCount> BoxResults(LengthUnit from, double volume) {
    return ApplyRow(BoxFactors[static_cast<std::size_t>(from)], volume);
}

std::array<double, kCubicUnitCount> CylinderResults(LengthUnit from, double volume) {
    return ApplyRow(CylinderFactors[static_cast<std::size_t>(from)], volume);
}

std::array<double, kLiquidUnitCount> LiquidResults(LiquidUnit from, double volume) {
    return ApplyRow(LiquidFactors[static_cast<std::size_t>(from)], volume);
}

std::array<double, kWeightUnitCount> WeightResults(WeightUnit from, double weight) {
    return ApplyRow(WeightFactors[static_cast<std::size_t>(from)], weight);
}

double TankGallonsResult(TankUnit from, double volume) {
    // A single table entry, so the result is a single value.
    return ApplyFactor(TankDivisors[static_cast<std::size_t>(from)], volume);
}

double CircleAreaOf(double diameter) {
    // The radius is halved in double, then the product is formed in long double; for example,
    // diameter 4 gives r = 2 and an area of 4 * PiCircle.
    const double r = diameter / 2;
    return StoreDouble(static_cast<long double>(r) * PiCircle * r);
}

double RectangleAreaOf(double length, double width) {
    // Both sides are forced to single precision, which throws for a side beyond the float range;
    // for entries that HoldEntry has already rounded, this changes nothing.
    return StoreDouble(static_cast<long double>(RoundToSingle(length)) * RoundToSingle(width));
}

double SquareAreaOf(double side) {
    return StoreDouble(static_cast<long double>(side) * side);
}

double TriangleAreaOf(double base, double height) {
    // The base is held in double but its half is rounded to single, the same check made when the
    // base was read; for example, base 3 and height 4 give half = 1.5 and an area of 6.
    const double half = RoundToSingle(base / 2);
    return StoreDouble(static_cast<long double>(half) * RoundToSingle(height));
}

double BoxVolumeOf(double length, double width, double height) {
    return StoreDouble(static_cast<long double>(length) * width * height);
}

double CylinderVolumeOf(double diameter, double height) {
    // Unlike CircleAreaOf, the radius stays in long double; for example, diameter 2 and height 3
    // give 1 * 1 * PiCylinder * 3.
    const long double r = static_cast<long double>(diameter) / 2;
    return StoreDouble(r * r * PiCylinder * height);
}

double TankVolumeOf(double length, double width, double depth) {
    // The same product as the box, so its overflow behaviour is identical.
    return BoxVolumeOf(length, width, depth);
}

double FahrenheitFromCentigrade(double centigrade) {
    // Scale and offset are both applied in long double and stored once, so only the final value is
    // range-checked.
    return StoreDouble(static_cast<long double>(centigrade) * kFahrenheitPerCentigrade +
                       kFahrenheitAtZeroCentigrade);
}

double CentigradeFromFahrenheit(double fahrenheit) {
    return StoreDouble(static_cast<long double>(fahrenheit) * kCentigradePerFahrenheit +
                       kCentigradeAtZeroFahrenheit);
}

// entry is the 0-based field index. A triangle keeps its base (field 0) in double and its height
// in single, and every unlisted kind keeps double.
InputPrecision InputPrecisionOf(Calculation kind, int entry) {
    switch (kind) {
        case Calculation::ConvertLength:
        case Calculation::ConvertLiquid:
        case Calculation::ConvertWeight:
        case Calculation::RectangleArea:
            return InputPrecision::Single;
        case Calculation::TriangleArea:
            return entry == 0 ? InputPrecision::Double : InputPrecision::Single;
        default:
            return InputPrecision::Double;
    }
}

double HoldEntry(Calculation kind, int entry, double x) {
    // For example, 1e39 typed into a length conversion throws here, while the same value for a box
    // volume passes through unchanged.
    return InputPrecisionOf(kind, entry) == InputPrecision::Single ? RoundToSingle(x) : x;
}

}  // namespace pelmar
