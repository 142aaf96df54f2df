// The decimal digits every number text starts from: at most sixteen significant digits,
// rounded half up from the exact value of the double.
#pragma once

#include <array>
#include <string_view>

namespace pelmar {

struct DecimalForm {
    bool negative = false;             // v < 0 (-0 counts as not negative)
    int count = 1;                     // digits in use, 1 to 16, no trailing zeros
    std::array<char, 16> digits{'0'};  // ASCII; d1 is not '0' unless the value is zero
    int exponent = 0;                  // |v| = 0.d1...dk x 10^exponent

    std::string_view Digits() const { return {digits.data(), static_cast<std::size_t>(count)}; }
    bool IsZero() const { return digits[0] == '0'; }
};

// The form of a finite double. A seventeenth digit of 5 to 9 rounds up, judged on the
// exact binary value, so a double lying exactly on a half rounds up.
DecimalForm DecimalFormOf(double v);

}  // namespace pelmar
