// Number texts: the fixed result format "#######,.###" and the free number text.
#pragma once

#include <string>

namespace pelmar {

inline constexpr const char* kResultFormat = "#######,.###";

// Renders value with a numeric template ("#######,.###" is the one the program uses).
std::string FormatResult(const std::string& format, double value);
// The free number text of a single result: a leading blank or minus, up to 16
// significant digits, exponent form with "D" where needed.
std::string SingleResultText(double value);

}  // namespace pelmar
