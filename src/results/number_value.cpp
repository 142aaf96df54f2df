/*
 * Reads a double from entry text, ending quietly at the first character that cannot continue a
 * number. After a leading '&', RadixValue reads an integer; otherwise NumberValue gathers sign,
 * digits, decimal scale and an E or D exponent, skipping blanks between them, and std::from_chars
 * rounds the rebuilt text.
 */
#include "results/number_value.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "results/overflow.h"

namespace pelmar {

namespace {

// Digits past the eighteenth are dropped, not rounded, though those before the point still raise
// the scale.
constexpr int kSignificantDigits = 18;
// Far beyond any exponent that still reads as a finite, non-zero double.
constexpr long kExponentCap = 100000;

bool IsLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
// Carriage returns are skipped inside a number but not before it, so "\r&H1F" is not read as hex
// and gives 0.
bool IsInnerSpace(char c) {
    return IsLeadingSpace(c) || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// "&H1F", "&O17" or "&17": an integer of 16 or 32 bits in two's complement.
double RadixValue(std::string_view s) {
    // Without an H or O the digits are octal; reading stops at the first digit invalid for the
    // base, so "&19" reads as 1.
    int base = 8;
    if (!s.empty() && (s[0] == 'H' || s[0] == 'h')) {
        base = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && (s[0] == 'O' || s[0] == 'o')) {
        s.remove_prefix(1);
    }
    std::uint64_t n = 0;
    for (char c : s) {
        const int d = DigitValue(c, base);
        if (d < 0) break;
        n = n * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (n > 0xFFFFFFFFu) throw ArithmeticOverflow{};
    }
    // Up to 16 bits the value is signed 16-bit, so &HFFFF gives -1 while &H10000 gives 65536.
    if (n <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
}

}  // namespace

double NumberValue(const std::string& text) {
    std::string_view s = text;
    std::size_t i = 0;
    while (i < s.size() && IsLeadingSpace(s[i])) ++i;
    if (i < s.size() && s[i] == '&') return RadixValue(s.substr(i + 1));

    auto skip = [&] {
        while (i < s.size() && IsInnerSpace(s[i])) ++i;
    };
    skip();
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    // Up to 18 significant digits; the value is 0.digits x 10^scale.
    char digits[kSignificantDigits];
    int count = 0;
    long scale = 0;
    bool any = false;
    bool point = false;
    for (;; ++i) {
        skip();
        if (i >= s.size()) break;
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
        } else if (IsDigit(c)) {
            any = true;
            // Zeros before the first significant digit are not stored; after the point each lowers
            // the scale, so "0.05" keeps "5" with scale -1, meaning 0.5 x 10^-1.
            if (count == 0 && c == '0') {
                if (point) --scale;  // a leading zero after the point
            } else {
                if (count < kSignificantDigits) digits[count++] = c;
                if (!point) ++scale;
            }
        } else {
            break;
        }
    }

    long exponent = 0;
    if (any && i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        skip();
        bool minus = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            minus = s[i] == '-';
            ++i;
        }
        for (;; ++i) {
            skip();
            if (i >= s.size() || !IsDigit(s[i])) break;
            if (exponent < kExponentCap) exponent = exponent * 10 + (s[i] - '0');
        }
        if (minus) exponent = -exponent;
    }
    // What follows ("#", "!", "%", "&" or anything else) ends the number.

    if (count == 0) return 0;
    scale += exponent;
    // Past these limits no digits could bring the value back into range, and the scale stays
    // within four characters of buf.
    if (scale > 400) throw ArithmeticOverflow{};
    if (scale < -400) return 0;

    // "0.<digits>e<scale>", read to the nearest double.
    char buf[2 + kSignificantDigits + 8];
    char* p = buf;
    *p++ = '0';
    *p++ = '.';
    for (int k = 0; k < count; ++k) *p++ = digits[k];
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, scale).ptr;
    double v = 0;
    const auto r = std::from_chars(buf, p, v);
    // std::from_chars reports out of range here; a positive scale means too large, otherwise the
    // value underflows to 0.
    if (r.ec == std::errc::result_out_of_range) {
        if (scale > 0) throw ArithmeticOverflow{};
        return 0;
    }
    return negative ? -v : v;
}

}  // namespace pelmar
