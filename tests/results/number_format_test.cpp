// The fixed result format and the free number text.
#include "results/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace pelmar {
namespace {

struct Case {
    double value;
    const char* text;
};

TEST(FormatResult, ResultFormatCases) {
    const Case cases[] = {
        {0, "       0.000"},
        {-0.0, "       0.000"},
        {1234.5678, "   1,234.568"},
        {0.05, "       0.050"},
        {0.0004, "       0.000"},
        {0.0005, "       0.001"},
        {2.0005, "       2.001"},  // rounded on the decimal form, not the binary value
        {0.00951, "       0.010"},
        {999.9995, "   1,000.000"},
        {-0.0004, "      -0.000"},
        {-0.5, "      -0.500"},
        {999999.9994, " 999,999.999"},
        {-999999.999, "-999,999.999"},
        {999999.9995, "0"},
        {1000000, "0"},
        {12345678, "0"},
        {1e-20, "       0.000"},
        // Further boundaries of the rounding and the field.
        {0.0001, "       0.000"},
        {0.00099999, "       0.001"},
        {-1e-20, "      -0.000"},
        {-DBL_TRUE_MIN, "      -0.000"},
        {DBL_TRUE_MIN, "       0.000"},
        {-999999.9995, "0"},
        {-1000000, "0"},
        {1e300, "0"},
        {-DBL_MAX, "0"},
        {123456.5, " 123,456.500"},
        {99999.99951, " 100,000.000"},
        {1, "       1.000"},
        {12.3, "      12.300"},
        {-12345.678, " -12,345.678"},
        {0.123456, "       0.123"},
        {0.0995, "       0.100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatResult(kResultFormat, c.value), c.text) << c.value;
    }
}

TEST(FormatResult, FieldReadsBackAsTheValueRoundedToThreeDecimals) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> power(-5, 6);
    for (int i = 0; i < 5000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, power(rng));
        const std::string text = FormatResult(kResultFormat, v);
        if (std::fabs(v) >= 999999.9995) {
            EXPECT_EQ(text, "0") << v;
            continue;
        }
        ASSERT_EQ(text.size(), 12u) << v;
        std::string plain;
        for (char c : text) {
            if (c != ',' && c != ' ') plain += c;
        }
        EXPECT_NEAR(std::strtod(plain.c_str(), nullptr), v, 0.0005 + 1e-9) << v << " " << text;
    }
}

TEST(SingleResultText, Cases) {
    const Case cases[] = {
        {212, " 212"},
        {-40, "-40"},
        {0, " 0"},
        {0.5, " .5"},
        {98.60000000000001, " 98.60000000000001"},
        {37.77777777777778, " 37.77777777777778"},
        {1728.0 / 231, " 7.48051948051948"},
        {2.5e-05, " .000025"},
        {1e-16, " .0000000000000001"},
        {1.5e-16, " 1.5D-16"},
        {1e15, " 1000000000000000"},
        {1e16, " 1D+16"},
        {123456789012345678.0, " 1.234567890123457D+17"},
        // Further cases of each form.
        {-0.0, " 0"},
        {-0.00001, "-.00001"},
        {1e-17, " 1D-17"},
        {1.25e-14, " .0000000000000125"},  // last digit at 10^-16: still fixed
        {1.25e-15, " 1.25D-15"},           // last digit at 10^-17
        {12345678901234567.0, " 1.234567890123457D+16"},
        {123.456, " 123.456"},
        {1e300, " 1D+300"},
        {-DBL_TRUE_MIN, "-4.940656458412465D-324"},
        {DBL_MAX, " 1.797693134862316D+308"},
        {5.555555555555556e19, " 5.555555555555556D+19"},
    };
    for (const Case& c : cases) EXPECT_EQ(SingleResultText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace pelmar
