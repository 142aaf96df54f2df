// Reading the number a user typed.
#include "results/number_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "results/overflow.h"

namespace pelmar {
namespace {

struct Case {
    const char* text;
    double value;
};

TEST(NumberValue, DecimalTexts) {
    const Case cases[] = {
        {"12.5", 12.5},
        {"  42  ", 42},
        {"1 000", 1000},
        {"2D3", 2000},
        {"2e3", 2000},
        {"2E+3", 2000},
        {"2d-3", 0.002},
        {"-.5", -0.5},
        {"+7", 7},
        {"12abc", 12},
        {"12 abc", 12},
        {"abc", 0},
        {".", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"--5", 0},
        {"E5", 0},
        {"1.2.3", 1.2},
        {"2E", 2},
        {"2E+", 2},
        {"1E5E3", 1e5},
        {"\t\n 42", 42},
        {"1\t0\r0\n0", 1000},
        {"- 5", -5},
        {"1 E 3", 1000},
        {"98765.4321", 98765.4321},
        {"999999.999", 999999.999},
        {"0.000123", 0.000123},
        {"007", 7},
        // A type character ends the number; the value keeps its full precision.
        {"12#", 12},
        {"1.1!", 1.1},
        {"12#5", 12},
        {"70000%", 70000},
        {"12&H5", 12},
        {"3.5 %", 3.5},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberValue, EighteenSignificantDigitsAreUsed) {
    const Case cases[] = {
        // Digits after the eighteenth before the point only scale the value.
        {"12345678901234567890123", 1.23456789012345678e22},
        // The 19th and later digits are dropped, not rounded: 2^53 + 1 is a tie that goes
        // to the even 2^53, whatever follows it.
        {"9007199254740993.00000001", 9007199254740992.0},
        {"0.000000000000000000001234567890123456789", 1.23456789012345678e-21},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
}

TEST(NumberValue, RadixIntegersInTwosComplement) {
    const Case cases[] = {
        {"&H10", 16},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&H7FFFFFFF", 2147483647},
        {"&H0000000000012", 18},
        {"&O17", 15},
        {"&o17", 15},
        {"&17", 15},
        {"&O177777", -1},
        {"&178", 15},  // 8 is not an octal digit
        {"&", 0},
        {"&H", 0},
        {"&x1", 0},
        {"&8", 0},
        {"& H10", 0},  // no blanks inside
        {"  &H10", 16},
        {"&HG", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
}

TEST(NumberValue, OverflowAtTheEdgesOfTheRange) {
    const Case fits[] = {
        {"1.7976931348623157E308", DBL_MAX},
        {"-1.7976931348623157D308", -DBL_MAX},
        {"1.79769313486231580e308", DBL_MAX},  // below the half-way point to 2^1024
        {"1E-400", 0},
        {"-1E-400", 0},
        {"1E-320", 1e-320},
        {"0.0000001E-999999999999", 0},
        {"1E-99999999999999999999", 0},
    };
    for (const Case& c : fits) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;

    for (const char* text :
         {"1.79769313486231581e308", "1E309", "1E400", "-1E400", "1D999999",
          "1E99999999999999999999", "&H100000000", "&O40000000000", "&HFFFFFFFFFFFFFFFFF"}) {
        EXPECT_THROW(NumberValue(text), ArithmeticOverflow) << text;
    }
}

TEST(NumberValue, ReadsBackEveryFormattedDouble) {
    // Seventeen significant digits name a double exactly; 18 digits are kept, so the
    // reading must give the same double back.
    for (double v : {0.1, 1.0 / 3, 2.0 / 3, 1e-300, 123456789.123456789, DBL_MIN, 5e-324}) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17e", v);
        EXPECT_EQ(NumberValue(text), v) << text;
    }
}

}  // namespace
}  // namespace pelmar
