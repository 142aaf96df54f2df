// The sixteen-digit decimal form checked against an exact decimal expansion of the double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "results/decimal_form.h"

namespace pelmar {
namespace {

// value = 0.digits x 10^exponent, digits without leading or trailing zeros.
struct Exact {
    std::string digits;
    int exponent = 0;
};

// A big natural number in base 10^9, least significant limb first.
void MultiplySmall(std::vector<std::uint32_t>& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const std::uint64_t x = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(x % 1000000000u);
        carry = x / 1000000000u;
    }
    while (carry > 0) {
        n.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
    }
}

void MultiplyPower(std::vector<std::uint32_t>& n, std::uint32_t base, int times, int chunk) {
    std::uint32_t big = 1;
    for (int i = 0; i < chunk; ++i) big *= base;
    for (; times >= chunk; times -= chunk) MultiplySmall(n, big);
    for (; times > 0; --times) MultiplySmall(n, base);
}

Exact ExactDecimal(double v) {
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);
    const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    e -= 53;  // |v| = mant x 2^e
    std::vector<std::uint32_t> n = {static_cast<std::uint32_t>(mant % 1000000000u),
                                    static_cast<std::uint32_t>(mant / 1000000000u % 1000000000u),
                                    static_cast<std::uint32_t>(mant / 1000000000000000000u)};
    int pow10 = 0;
    if (e >= 0) {
        MultiplyPower(n, 2, e, 29);
    } else {
        MultiplyPower(n, 5, -e, 13);  // mant x 2^e = mant x 5^-e x 10^e
        pow10 = e;
    }
    std::string s;
    for (auto it = n.rbegin(); it != n.rend(); ++it) {
        char part[16];
        std::snprintf(part, sizeof part, "%09u", *it);
        s += part;
    }
    s.erase(0, s.find_first_not_of('0'));
    Exact x;
    x.exponent = static_cast<int>(s.size()) + pow10;
    s.erase(s.find_last_not_of('0') + 1);
    x.digits = s;
    return x;
}

// Sixteen digits rounded half up from the exact digits.
Exact Reference(double v) {
    Exact x = ExactDecimal(v);
    std::string d = x.digits;
    d.resize(17, '0');
    const bool up = d[16] >= '5';
    d.resize(16);
    if (up) {
        int i = 15;
        for (; i >= 0 && d[i] == '9'; --i) d[i] = '0';
        if (i < 0) {
            d = "1";
            ++x.exponent;
        } else {
            ++d[i];
        }
    }
    d.erase(d.find_last_not_of('0') + 1);
    x.digits = d;
    return x;
}

void ExpectMatches(double v) {
    const DecimalForm f = DecimalFormOf(v);
    const Exact want = Reference(v);
    char shown[40];
    std::snprintf(shown, sizeof shown, "%.17g (%a)", v, v);
    EXPECT_EQ(f.Digits(), want.digits) << shown;
    EXPECT_EQ(f.exponent, want.exponent) << shown;
    EXPECT_EQ(f.negative, v < 0) << shown;
}

TEST(DecimalForm, ZeroOfEitherSignIsBlankZero) {
    for (double v : {0.0, -0.0}) {
        const DecimalForm f = DecimalFormOf(v);
        EXPECT_FALSE(f.negative);
        EXPECT_EQ(f.Digits(), "0");
        EXPECT_TRUE(f.IsZero());
    }
}

TEST(DecimalForm, KnownValues) {
    struct Case {
        double v;
        const char* digits;
        int exponent;
    };
    const Case cases[] = {
        {1, "1", 1},
        {0.5, "5", 0},
        {2.0005, "20005", 1},  // the double lies below 2.0005; its 17th digit rounds up
        {0.1, "1", 0},
        {1e16, "1", 17},
        {123456789012345678.0, "1234567890123457", 18},
        {1e-305, "1", -304},                 // sixteen nines, then a 9: carried out
        {1e-307, "9999999999999999", -307},  // sixteen nines, then a 0
        {5e-324, "4940656458412465", -323},
        {1.7976931348623157e308, "1797693134862316", 309},
        {-98.60000000000001, "9860000000000001", 2},
    };
    for (const Case& c : cases) {
        const DecimalForm f = DecimalFormOf(c.v);
        EXPECT_EQ(f.Digits(), c.digits) << c.v;
        EXPECT_EQ(f.exponent, c.exponent) << c.v;
    }
}

TEST(DecimalForm, MatchesExactExpansionForRandomBitPatterns) {
    std::mt19937_64 rng(20240601);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ExpectMatches(v);
    }
}

TEST(DecimalForm, MatchesExactExpansionForShortDecimals) {
    // Values typed or computed as short decimals sit close to the rounding boundaries.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> mantissa(1, 99999999);
    std::uniform_int_distribution<int> scale(-30, 30);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = std::to_string(mantissa(rng)) + "5e" + std::to_string(scale(rng));
        ExpectMatches(std::strtod(text.c_str(), nullptr));
    }
}

TEST(DecimalForm, ExactTiesAtTheSeventeenthDigitRoundUp) {
    // mant / 2^t with mant odd has the exact digits mant x 5^t: seventeen of them ending
    // in 5 when mant x 5^t has seventeen digits.
    std::mt19937_64 rng(11);
    int ties = 0;
    for (int t = 1; t <= 24; ++t) {
        std::uint64_t five = 1;
        for (int i = 0; i < t; ++i) five *= 5;
        const std::uint64_t lo = (10000000000000000u + five - 1) / five;
        const std::uint64_t hi = std::min<std::uint64_t>(99999999999999999u / five, 1ull << 53);
        if (lo > hi) continue;
        std::uniform_int_distribution<std::uint64_t> pick(lo, hi);
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t mant = pick(rng) | 1;
            if (mant > hi) continue;
            const double v = std::ldexp(static_cast<double>(mant), -t);
            const std::string exact = ExactDecimal(v).digits;
            ASSERT_EQ(exact.size(), 17u);
            ASSERT_EQ(exact.back(), '5');
            ++ties;
            ExpectMatches(v);
            ExpectMatches(-v);
            ExpectMatches(std::nextafter(v, 0.0));  // just below the half: rounds down
            ExpectMatches(std::nextafter(v, 1e300));
        }
    }
    EXPECT_GT(ties, 500);
}

}  // namespace
}  // namespace pelmar
