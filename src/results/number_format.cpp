/*
 * Turns a double into screen text, both ways starting from the rounded digits DecimalFormOf gives.
 * FormatResult reads a '#' template, rounds those digits again to the template's decimals and
 * right-aligns them in the field, giving "0" when they cannot fit. SingleResultText writes them
 * freely, as plain decimals or in a D exponent form.
 */
#include "results/number_format.h"

#include <string_view>

#include "results/decimal_form.h"

namespace pelmar {

namespace {

// A numeric template of '#' positions, an optional ',' before the point (thousands
// separators; it also counts as a position) and an optional point with '#' decimals.
struct Template {
    // Includes the comma's place, so separators are charged against the field; "#######,.###"
    // gives 8 positions and 3 decimals.
    int positions = 0;  // characters before the point
    bool commas = false;
    bool point = false;
    int decimals = 0;
};

Template ReadTemplate(std::string_view format) {
    Template t;
    for (char c : format) {
        if (c == '.' && !t.point) {
            t.point = true;
        } else if (c == '#') {
            ++(t.point ? t.decimals : t.positions);
        } else if (c == ',' && !t.point) {
            t.commas = true;
            ++t.positions;
        }
    }
    return t;
}

}  // namespace

std::string FormatResult(const std::string& format, double value) {
    const Template t = ReadTemplate(format);
    const DecimalForm form = DecimalFormOf(value);

    // Too many integer digits for the field, however the decimals round.
    if (!form.IsZero() && form.exponent > t.positions) return "0";

    // The digits of round(|value| x 10^decimals), rounded on the decimal form.
    std::string n;
    if (!form.IsZero() && form.exponent + t.decimals >= 0) {
        const int keep = form.exponent + t.decimals;
        for (int i = 0; i < keep; ++i) n += i < form.count ? form.digits[i] : '0';
        // The first dropped digit decides; a carry past the front adds a digit, so 999.9996 with 3
        // decimals gives "1000000".
        if (keep < form.count && form.digits[keep] >= '5') {
            int i = keep - 1;
            for (; i >= 0 && n[i] == '9'; --i) n[i] = '0';
            if (i >= 0) {
                ++n[i];
            } else {
                n.insert(n.begin(), '1');
            }
        }
    }
    const int len = static_cast<int>(n.size());
    const int integers = len > t.decimals ? len - t.decimals : 0;
    // 1234567 needs 7 digits and 2 commas, width 9, too wide for the program's 8 positions.
    int width = integers > 0 ? integers + (t.commas ? (integers - 1) / 3 : 0) : 0;
    if (form.negative) ++width;
    if (width > t.positions) return "0";

    std::string out;
    out.reserve(static_cast<std::size_t>(t.positions + 1 + t.decimals));
    // A value below 1 gets a lone '0' that takes one position; 1234.5678 leaves 3 blanks and
    // prints "   1,234.568".
    const int blanks = t.positions - width - (integers == 0 ? 1 : 0);
    if (blanks > 0) out.append(static_cast<std::size_t>(blanks), ' ');
    if (form.negative) out += '-';
    if (integers == 0) {
        out += '0';
    } else {
        for (int i = 0; i < integers; ++i) {
            if (t.commas && i > 0 && (integers - i) % 3 == 0) out += ',';
            out += n[i];
        }
    }
    if (t.point) {
        out += '.';
        for (int i = 0; i < t.decimals; ++i) {
            // Places before n's start are zeros: 0.05 gives n "50" and the decimals "050".
            const int at = len - t.decimals + i;
            out += at >= 0 ? n[at] : '0';
        }
    }
    return out;
}

std::string SingleResultText(double value) {
    const DecimalForm form = DecimalFormOf(value);
    std::string out(1, form.negative ? '-' : ' ');
    if (form.IsZero()) return out + '0';
    const int k = form.count;
    const int e = form.exponent;
    const int p = e - k;
    const std::string_view d = form.Digits();
    // Exponent form when the last digit's place lies beyond 10^16 either way or there are more
    // than 16 integer digits: digits "15" with exponent 21 print " 1.5D+20".
    if (p > 16 || p < -16 || e > 16) {
        out += d[0];
        if (k > 1) {
            out += '.';
            out += d.substr(1);
        }
        out += 'D';
        out += e - 1 < 0 ? '-' : '+';
        const int x = e - 1 < 0 ? 1 - e : e - 1;
        if (x >= 100) out += static_cast<char>('0' + x / 100);
        out += static_cast<char>('0' + x / 10 % 10);
        out += static_cast<char>('0' + x % 10);
    } else if (e <= 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-e), '0');
        out += d;
    } else if (k <= e) {
        out += d;
        out.append(static_cast<std::size_t>(e - k), '0');
    } else {
        out += d.substr(0, static_cast<std::size_t>(e));
        out += '.';
        out += d.substr(static_cast<std::size_t>(e));
    }
    return out;
}

}  // namespace pelmar
