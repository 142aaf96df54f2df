#include "results/decimal_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pelmar {

namespace {

// Significant digits taken from the correctly rounded conversion. Only when digit 18 comes
// out as zero can that rounding have carried into digit 17; that matters only when digit 17
// is a 5 (an exact half, or a value just below one), which the exact expansion settles.
constexpr int kProbeDigits = 18;
// A double has at most 767 significant decimal digits, so this many are exact.
constexpr int kExactDigits = 767;

struct Scientific {
    const char* digits;  // digits[0] before the point in the text, the rest after it
    int exponent;        // value = d.ddd x 10^exponent
};

// Parses "d.ddd...e+XX" written by to_chars; collects the digits without the point.
Scientific ReadScientific(char* text, char* end, int wanted, char* out) {
    int n = 0;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && n < wanted) out[n++] = *p;
    }
    while (n < wanted) out[n++] = '0';
    int exponent = 0;
    if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    return {out, exponent};
}

}  // namespace

DecimalForm DecimalFormOf(double v) {
    DecimalForm form;
    if (v == 0 || !std::isfinite(v)) return form;
    form.negative = v < 0;
    const double a = std::fabs(v);

    char text[kExactDigits + 16];
    char digits[17];
    auto r =
        std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, kProbeDigits - 1);
    char probe[kProbeDigits];
    Scientific sci = ReadScientific(text, r.ptr, kProbeDigits, probe);
    bool zeros = true;
    for (int i = 17; i < kProbeDigits; ++i) zeros = zeros && probe[i] == '0';
    if (zeros && probe[16] == '5') {
        // |v| = m x 2^e with an integer m below 2^53: its exact expansion has no more than
        // 17 + |e| significant digits, so printing that many is exact.
        int e = 0;
        std::frexp(a, &e);
        const int exact = std::min(kExactDigits, 17 + std::abs(e - 53));
        r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, exact - 1);
        sci = ReadScientific(text, r.ptr, 17, digits);
    } else {
        for (int i = 0; i < 17; ++i) digits[i] = probe[i];
    }

    int exponent = sci.exponent + 1;
    if (digits[16] >= '5') {
        int i = 15;
        for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
        if (i < 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    int count = 16;
    while (count > 1 && digits[count - 1] == '0') --count;
    for (int i = 0; i < count; ++i) form.digits[i] = digits[i];
    form.count = count;
    form.exponent = exponent;
    return form;
}

}  // namespace pelmar
