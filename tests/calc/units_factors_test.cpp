// The factor tables, the formulas of each kind and the precision of the entries, checked
// through the texts the user reads.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "calc/calculations.h"
#include "calc/factors.h"
#include "results/number_format.h"
#include "results/overflow.h"

namespace pelmar {
namespace {

std::string Shown(double v) {
    return FormatResult(kResultFormat, v);
}

template <typename Unit>
std::size_t At(Unit u) {
    return static_cast<std::size_t>(u);
}

// Pins the exact bits of constants that are not the double nearest their decimal. The
// feet-to-millimeters cell and the millimeters-to-cubic-feet box cell sit one step below it,
// toward zero, while the cylinder cell holds the nearest double itself.
TEST(Factors, ConstantsThatAreNotTheNearestDoubles) {
    const double feetToMm =
        LengthFactors[At(LengthUnit::Feet)][At(LengthUnit::Millimeters)].first.constant;
    EXPECT_EQ(feetToMm, std::nextafter(304.8, 0.0));
    const double mmToCuFt =
        BoxFactors[At(LengthUnit::Millimeters)][At(CubicUnit::CubicFeet)].first.constant;
    EXPECT_EQ(mmToCuFt, std::nextafter(28316846.592, 0.0));
    EXPECT_EQ(CylinderFactors[At(LengthUnit::Millimeters)][At(CubicUnit::CubicFeet)].first.constant,
              28316846.592);
    // The circle cell from millimeters to square inches divides by 645.16 rounded to float and
    // widened back, not by the double 645.16. That one constant is why its results differ from
    // those of the other shapes.
    EXPECT_EQ(CircleMillimetersToSquareInches.first.constant,
              static_cast<double>(static_cast<float>(645.16)));
    EXPECT_EQ(CircleMillimetersToSquareInches.first.op, StepOp::Divide);
}

// Every cell, applied to 1, against the ratio of the unit sizes (in meters, liters and
// grams). Catches a wrong constant, operation or cell position; the tables' own rounded
// constants stay far inside the tolerance.
TEST(Factors, EveryCellAgreesWithTheUnitSizes) {
    // Unit sizes in meters, in the order of the length tables: inches, feet, yards, miles,
    // millimeters, centimeters, meters, kilometers.
    const double length[] = {0.0254, 0.3048, 0.9144, 1609.344, 0.001, 0.01, 1, 1000};
    // Square meters per area unit. The acre's 4046.8564224 m² is what makes 1 km² show as 247.105
    // acres further down.
    const double area[] = {0.0254 * 0.0254,
                           0.3048 * 0.3048,
                           0.9144 * 0.9144,
                           4046.8564224,
                           1609.344 * 1609.344,
                           1e-6,
                           1e-4,
                           1,
                           1e6};
    // Liters per US gallon. The small liquid units are fractions of it down to 1/768, which is why
    // one gallon shows 768 teaspoons. The metric ones follow, with two entries of 0.001.
    const double gallon = 3.785411784;
    const double liquid[] = {gallon / 768, gallon / 256, gallon / 128, gallon / 16, gallon / 8,
                             gallon / 4,   gallon,       0.001,        0.001,       1};
    // Grams: the ounce as a sixteenth of the 453.59237 g pound, the pound, a ton of 2000 pounds
    // (907184.74), then milligram, gram and kilogram.
    const double weight[] = {453.59237 / 16, 453.59237, 907184.74, 0.001, 1, 1000};
    // Compares by ratio rather than by difference, so one tolerance serves factors from about 1e-9
    // to 1e9. The message names the table and cell that failed.
    auto near = [](double got, double want, double tolerance, const char* table, std::size_t r,
                   std::size_t c) {
        EXPECT_NEAR(got / want, 1.0, tolerance) << table << " row " << r << " column " << c;
    };
    // Each length row also drives the area, circle, box and cylinder checks, because those tables
    // are indexed by the unit the sizes were entered in.
    for (std::size_t r = 0; r < kLengthUnitCount; ++r) {
        for (std::size_t c = 0; c < kLengthUnitCount; ++c) {
            near(ApplyFactor(LengthFactors[r][c], 1), length[r] / length[c], 1e-12, "length", r, c);
        }
        for (std::size_t c = 0; c < kAreaUnitCount; ++c) {
            // A size in unit r gives an area in r squared. For example, 1 square inch in square
            // feet is 0.0254² / 0.3048² = 1/144.
            const double want = length[r] * length[r] / area[c];
            near(ApplyFactor(AreaFactors[r][c], 1), want, 1e-8, "area", r, c);
            // Goes through AreaResults, so the circle's millimeters-to-square-inches cell is
            // included. Rounding 645.16 to float can be off by about 6e-8 relative, so this check
            // allows 1e-7 where the plain table allows 1e-8.
            near(AreaResults(LengthUnit(r), AreaShape::Circle, 1)[c], want, 1e-7, "circle", r, c);
        }
        for (std::size_t c = 0; c < kCubicUnitCount; ++c) {
            // Volume ratios are the cube of the length ratio; feet to inches, for example, is 12³
            // = 1728.
            const double want = std::pow(length[r] / length[c], 3);
            near(ApplyFactor(BoxFactors[r][c], 1), want, 1e-9, "box", r, c);
            near(ApplyFactor(CylinderFactors[r][c], 1), want, 3e-7, "cylinder", r, c);
        }
    }
    for (std::size_t r = 0; r < kLiquidUnitCount; ++r) {
        for (std::size_t c = 0; c < kLiquidUnitCount; ++c) {
            near(ApplyFactor(LiquidFactors[r][c], 1), liquid[r] / liquid[c], 1e-9, "liquid", r, c);
        }
    }
    for (std::size_t r = 0; r < kWeightUnitCount; ++r) {
        for (std::size_t c = 0; c < kWeightUnitCount; ++c) {
            near(ApplyFactor(WeightFactors[r][c], 1), weight[r] / weight[c], 1e-9, "weight", r, c);
        }
    }
    // Each tank unit names a length unit through LengthOfTankUnit. A cube of side 1 holds side³ ×
    // 1000 liters, divided by the gallon. For a foot that is 0.3048³ × 1000 / 3.785411784 ≈ 7.4805
    // gallons.
    for (std::size_t t = 0; t < kTankUnitCount; ++t) {
        const double side = length[At(LengthOfTankUnit(TankUnit(t)))];
        near(TankGallonsResult(TankUnit(t), 1), side * side * side * 1000 / gallon, 3e-9, "tank", t,
             0);
    }
}

// AreaFactorRow gives every shape the plain AreaFactors row except in one cell: a circle measured
// in millimeters and shown in square inches.
TEST(Factors, OnlyTheCircleFromMillimetersDiffers) {
    for (std::size_t r = 0; r < kLengthUnitCount; ++r) {
        for (AreaShape shape :
             {AreaShape::Circle, AreaShape::Rectangle, AreaShape::Square, AreaShape::Triangle}) {
            const auto row = AreaFactorRow(LengthUnit(r), shape);
            for (std::size_t c = 0; c < kAreaUnitCount; ++c) {
                const bool exception = shape == AreaShape::Circle &&
                                       r == At(LengthUnit::Millimeters) &&
                                       c == At(AreaUnit::SquareInches);
                // Only the constants are compared. The one exceptional cell must differ and every
                // other cell must match.
                EXPECT_EQ(row[c].first.constant == AreaFactors[r][c].first.constant, !exception)
                    << r << " " << c;
            }
        }
    }
}

// One expected line of a result list: the unit's index into the results array and the exact text
// shown for it.
struct Shows {
    std::size_t unit;
    const char* text;
};

// values must have an entry at every index named in lines. what only labels the failure message.
void ExpectShows(const double* values, std::initializer_list<Shows> lines, const char* what) {
    for (const Shows& s : lines) EXPECT_EQ(Shown(values[s.unit]), s.text) << what << " " << s.unit;
}

TEST(Factors, SinglePrecisionLengths) {
    // Length entries are held in single precision. 98765.4321 becomes the nearest float,
    // 98765.4296875, so the inches line shows 98,765.430 instead of the typed digits.
    const double held = HoldEntry(Calculation::ConvertLength, 0, 98765.4321);
    EXPECT_EQ(held, 98765.4296875);
    ExpectShows(LengthResults(LengthUnit::Inches, held).data(),
                {{0, "  98,765.430"}, {1, "   8,230.452"}, {2, "   2,743.484"}}, "98765.4321");
    // A double would show the typed digits.
    EXPECT_EQ(Shown(LengthResults(LengthUnit::Inches, 98765.4321)[0]), "  98,765.432");

    // Floats near one million are 0.0625 apart, and 999999.999 lies nearest to 1000000 itself.
    // Rounding therefore moves the entry up by almost a whole unit.
    const double million = HoldEntry(Calculation::ConvertLength, 0, 999999.999);
    EXPECT_EQ(million, 1000000);
    // Both 1,000,000 inches and its 2,540,000 centimeters are shown as a bare "0", while the
    // 83,333.333 feet keep the padded form.
    ExpectShows(LengthResults(LengthUnit::Inches, million).data(),
                {{0, "0"}, {5, "0"}, {1, "  83,333.333"}}, "999999.999");
}

TEST(Factors, ShapeExamples) {
    // 100000 cm is one kilometer, so the rectangle is 1 km², which shows as 0.386 square miles and
    // 247.105 acres.
    const double cm = HoldEntry(Calculation::RectangleArea, 0, 100000);
    const auto rectangle =
        AreaResults(LengthUnit::Centimeters, AreaShape::Rectangle, RectangleAreaOf(cm, cm));
    ExpectShows(rectangle.data(),
                {{At(AreaUnit::SquareMiles), "       0.386"},
                 {At(AreaUnit::SquareKilometers), "       1.000"},
                 {At(AreaUnit::Acres), "     247.105"}},
                "rectangle");

    // A box with sides of 100000 cm is 1 km³, which is 1 / 1.609344³ ≈ 0.240 cubic miles.
    const auto box = BoxResults(LengthUnit::Centimeters, BoxVolumeOf(100000, 100000, 100000));
    EXPECT_EQ(Shown(box[At(CubicUnit::CubicMiles)]), "       0.240");

    // Diameter 200 and height 100 give π × 100² × 100. The pinned double 3141592.6535900002 also
    // fixes which value of pi the formula uses.
    const double cylinder = CylinderVolumeOf(200, 100);
    EXPECT_EQ(cylinder, 3141592.6535900002);
    // 3,141,592.65 cubic inches × 0.0254³ m³ per cubic inch ≈ 51.481 m³.
    EXPECT_EQ(Shown(CylinderResults(LengthUnit::Inches, cylinder)[At(CubicUnit::CubicMeters)]),
              "      51.481");
    // 0.02 km across and 0.01 km high is π × 10² × 10 m³ = 3,141.593.
    EXPECT_EQ(Shown(CylinderResults(LengthUnit::Kilometers,
                                    CylinderVolumeOf(0.02, 0.01))[At(CubicUnit::CubicMeters)]),
              "   3,141.593");

    // A 10000 mm diameter gives π × 5000² mm². Converted with the circle's own square-inch
    // constant and with the square's, the same area shows 121,736.964 and 121,736.959.
    const double circle = CircleAreaOf(10000);
    EXPECT_EQ(Shown(AreaResults(LengthUnit::Millimeters, AreaShape::Circle, circle)[0]),
              " 121,736.964");
    EXPECT_EQ(Shown(AreaResults(LengthUnit::Millimeters, AreaShape::Square, circle)[0]),
              " 121,736.959");

    // One cubic foot is 1728 cubic inches and 0.3048³ × 10⁶ = 28,316.847 cm³.
    const auto feetBox = BoxResults(LengthUnit::Feet, BoxVolumeOf(1, 1, 1));
    ExpectShows(feetBox.data(),
                {{At(CubicUnit::CubicInches), "   1,728.000"},
                 {At(CubicUnit::CubicCentimeters), "  28,316.847"}},
                "box of feet");
    const double feetCylinder = CylinderVolumeOf(1, 1);
    EXPECT_EQ(Shown(CylinderResults(LengthUnit::Feet, feetCylinder)[At(CubicUnit::CubicFeet)]),
              "       0.785");
    EXPECT_EQ(
        Shown(CylinderResults(LengthUnit::Feet, feetCylinder)[At(CubicUnit::CubicCentimeters)]),
        "  22,239.994");
    // The same π/4 ft³ shows 22,239.994 through the cylinder table but 22,239.999 through the box
    // table, so the two tables' constants give different results.
    EXPECT_EQ(Shown(BoxResults(LengthUnit::Feet, feetCylinder)[At(CubicUnit::CubicCentimeters)]),
              "  22,239.999");
}

TEST(Factors, LiquidsAndWeights) {
    // HoldEntry keeps 1 exactly, since 1 is a float. The lines then show the plain factors: 768
    // teaspoons, 3,785.412 ml, 28,349.523 mg and 0.028 kg, always with three decimals.
    const auto gallon =
        LiquidResults(LiquidUnit::Gallons, HoldEntry(Calculation::ConvertLiquid, 0, 1));
    ExpectShows(gallon.data(),
                {{At(LiquidUnit::Teaspoons), "     768.000"},
                 {At(LiquidUnit::Milliliters), "   3,785.412"},
                 {At(LiquidUnit::Liters), "       3.785"}},
                "gallon");
    const auto ounce =
        WeightResults(WeightUnit::Ounces, HoldEntry(Calculation::ConvertWeight, 0, 1));
    ExpectShows(ounce.data(),
                {{At(WeightUnit::Milligrams), "  28,349.523"},
                 {At(WeightUnit::Grams), "      28.350"},
                 {At(WeightUnit::Kilograms), "       0.028"}},
                "ounce");
}

TEST(Factors, TemperaturesAndTanks) {
    struct Case {
        double got;
        const char* text;
    };
    // SingleResultText shows the full digits of the double, with a leading space for values that
    // are not negative. That is why 37 °C comes out as 98.60000000000001.
    const Case cases[] = {
        {FahrenheitFromCentigrade(37), " 98.60000000000001"},
        {CentigradeFromFahrenheit(212), " 100"},
        {FahrenheitFromCentigrade(-40), "-40"},
        {CentigradeFromFahrenheit(-40), "-40"},
        {CentigradeFromFahrenheit(100), " 37.77777777777778"},
        {TankGallonsResult(TankUnit::Inches, TankVolumeOf(12, 12, 12)), " 7.48051948051948"},
        {TankGallonsResult(TankUnit::Feet, TankVolumeOf(1, 1, 1)), " 7.480519480270778"},
        {TankGallonsResult(TankUnit::Yards, TankVolumeOf(1, 1, 1)), " 201.974025967311"},
    };
    for (const Case& c : cases) EXPECT_EQ(SingleResultText(c.got), c.text);
    // On the doubles themselves, 37 × 9/5 + 32 does not land exactly on 98.6, while 212 °F
    // converts to exactly 100.
    EXPECT_EQ(FahrenheitFromCentigrade(37), 98.60000000000001);
    EXPECT_EQ(CentigradeFromFahrenheit(212), 100);
}

TEST(Factors, SignsCarryThroughAndShapesOfNegativeSizeArePositive) {
    const auto plus = LengthResults(LengthUnit::Meters, 12.5);
    const auto minus = LengthResults(LengthUnit::Meters, -12.5);
    // Negating the input negates every length result exactly, so a conversion never depends on the
    // sign.
    for (std::size_t u = 0; u < kLengthUnitCount; ++u) EXPECT_EQ(minus[u], -plus[u]);
    // The shape formulas square their sizes, so a negative side or diameter still gives a positive
    // area.
    EXPECT_EQ(SquareAreaOf(-3), 9);
    EXPECT_EQ(CircleAreaOf(-2), CircleAreaOf(2));
    EXPECT_GT(CircleAreaOf(-2), 0);
}

// Lists which entries are held in single precision. HoldEntry of 0.1 gives either float(0.1)
// widened or 0.1 itself.
TEST(Factors, InputPrecisionOfEachKind) {
    struct Case {
        Calculation kind;
        int entry;
        InputPrecision precision;
    };
    const Case cases[] = {
        {Calculation::ConvertLength, 0, InputPrecision::Single},
        {Calculation::ConvertLiquid, 0, InputPrecision::Single},
        {Calculation::ConvertWeight, 0, InputPrecision::Single},
        {Calculation::RectangleArea, 0, InputPrecision::Single},
        {Calculation::RectangleArea, 1, InputPrecision::Single},
        {Calculation::TriangleArea, 0, InputPrecision::Double},  // its half is rounded
        {Calculation::TriangleArea, 1, InputPrecision::Single},
        {Calculation::CircleArea, 0, InputPrecision::Double},
        {Calculation::SquareArea, 0, InputPrecision::Double},
        {Calculation::BoxVolume, 2, InputPrecision::Double},
        {Calculation::CylinderVolume, 1, InputPrecision::Double},
        {Calculation::TankGallons, 0, InputPrecision::Double},
        {Calculation::CentigradeToFahrenheit, 0, InputPrecision::Double},
        {Calculation::FahrenheitToCentigrade, 0, InputPrecision::Double},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputPrecisionOf(c.kind, c.entry), c.precision)
            << static_cast<int>(c.kind) << " entry " << c.entry;
        const double held = HoldEntry(c.kind, c.entry, 0.1);
        // 0.1 has no exact binary form, so the float and double values differ and this check tells
        // the two precisions apart.
        EXPECT_EQ(held, c.precision == InputPrecision::Single ? double(0.1f) : 0.1);
    }
    // The triangle halves the double base before rounding, so a base beyond the single
    // range still works when its half fits.
    EXPECT_EQ(TriangleAreaOf(4e38, 1), RoundToSingle(2e38));
    // The base 3 is halved to 1.5 and multiplied by the height 0.1, which is held as a float.
    EXPECT_EQ(TriangleAreaOf(3, 0.1), 1.5 * double(0.1f));
    // Half of 7e38 is 3.5e38, above FLT_MAX (about 3.4e38), so rounding the half overflows.
    EXPECT_THROW(TriangleAreaOf(7e38, 1), ArithmeticOverflow);
}

TEST(Overflow, SinglePrecisionBoundary) {
    // RoundToSingle rounds to the nearest float and throws ArithmeticOverflow instead of giving
    // infinity, for either sign.
    EXPECT_EQ(RoundToSingle(FLT_MAX), FLT_MAX);
    EXPECT_EQ(RoundToSingle(-FLT_MAX), -FLT_MAX);
    // Below half an ulp above FLT_MAX still rounds to it; the half rounds away (to even).
    EXPECT_EQ(RoundToSingle(0x1.fffffefffffffp127), FLT_MAX);
    // 0x1.ffffffp127 is FLT_MAX plus exactly half its ulp. The tie rounds up to 2^128, which does
    // not fit, so it throws.
    EXPECT_THROW(RoundToSingle(0x1.ffffffp127), ArithmeticOverflow);
    EXPECT_THROW(RoundToSingle(1e39), ArithmeticOverflow);
    EXPECT_THROW(RoundToSingle(-1e39), ArithmeticOverflow);
    EXPECT_THROW(RoundToSingle(DBL_MAX), ArithmeticOverflow);
    // HoldEntry rounds only single-precision entries. A weight entry of 1e39 throws, while a
    // circle diameter keeps 1e39.
    EXPECT_THROW(HoldEntry(Calculation::ConvertWeight, 0, 1e39), ArithmeticOverflow);
    EXPECT_EQ(HoldEntry(Calculation::CircleArea, 0, 1e39), 1e39);
    // Ties to even, and tiny values to the single denormals or zero.
    EXPECT_EQ(RoundToSingle(1 + 0x1p-24), 1);
    // 1 + 3 × 2^-24 lies halfway between 1 + 2^-23 and 1 + 2^-22, and the even neighbour is 1 +
    // 2^-22.
    EXPECT_EQ(RoundToSingle(1 + 0x3p-24), 1 + 0x1p-22);
    // 1e-46 is below half of the smallest float denormal, 2^-149 ≈ 1.4e-45, so it becomes zero
    // without an error.
    EXPECT_EQ(RoundToSingle(1e-46), 0);
    EXPECT_EQ(RoundToSingle(0x1p-149), 0x1p-149);
}

TEST(Overflow, DoublePrecisionBoundary) {
    // StoreDouble narrows a long double to double by the same rule: anything that rounds past
    // DBL_MAX throws.
    EXPECT_EQ(StoreDouble(DBL_MAX), DBL_MAX);
    EXPECT_EQ(StoreDouble(0x1.fffffffffffff7fep1023L), DBL_MAX);
    // 0x1.fffffffffffff8p1023 is DBL_MAX plus half an ulp and rounds up out of range. The slightly
    // smaller value before it still rounds down to DBL_MAX.
    EXPECT_THROW(StoreDouble(0x1.fffffffffffff8p1023L), ArithmeticOverflow);
    EXPECT_THROW(StoreDouble(-0x1p1024L), ArithmeticOverflow);

    // Each stored result is checked ...
    EXPECT_THROW(LengthResults(LengthUnit::Miles, 1e304), ArithmeticOverflow);
    EXPECT_THROW(SquareAreaOf(1e155), ArithmeticOverflow);
    // 1e103 cubed is 1e309, past DBL_MAX (about 1.8e308). The negative side shows that the check
    // covers both signs.
    EXPECT_THROW(BoxVolumeOf(1e103, 1e103, -1e103), ArithmeticOverflow);
    EXPECT_THROW(CylinderVolumeOf(1e200, 1e200), ArithmeticOverflow);
    EXPECT_THROW(FahrenheitFromCentigrade(DBL_MAX), ArithmeticOverflow);
    EXPECT_THROW(TankGallonsResult(TankUnit::Yards, 1e307), ArithmeticOverflow);
    // 1e154 squared is 1e308, just under DBL_MAX, so the circle stays finite. The expected value
    // also fixes the order: half the diameter, times pi, times half the diameter.
    EXPECT_EQ(CircleAreaOf(1e154), 1e154 / 2 * PiCircle * (1e154 / 2));
    // ... but not what lies between.
    EXPECT_EQ(BoxVolumeOf(1e200, 1e200, 1e-200), 1e200);
    // 1e307 / 0.3048 ≈ 3.3e307 still fits, so converting a huge value is not an error.
    EXPECT_DOUBLE_EQ(
        ApplyFactor(LengthFactors[At(LengthUnit::Meters)][At(LengthUnit::Feet)], 1e307),
        1e307 / 0.3048);
    // (1e20 − 32) × 5/9 ≈ 5.555e19. The single-result text switches to a D exponent for it.
    EXPECT_EQ(SingleResultText(CentigradeFromFahrenheit(1e20)), " 5.555555555555556D+19");
    // Results too small for a double quietly become denormal or zero.
    EXPECT_EQ(WeightResults(WeightUnit::Milligrams, DBL_TRUE_MIN)[At(WeightUnit::Tons)], 0);
    EXPECT_EQ(Shown(WeightResults(WeightUnit::Milligrams, -DBL_TRUE_MIN)[At(WeightUnit::Tons)]),
              "       0.000");
}

}  // namespace
}  // namespace pelmar
