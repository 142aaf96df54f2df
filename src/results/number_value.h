// Reading a number from the text of an entry field.
#pragma once

#include <string>

namespace pelmar {

// The double the text reads as; what is not a number reads as 0. Throws
// ArithmeticOverflow (results/overflow.h) for a value beyond the double range.
double NumberValue(const std::string& text);

}  // namespace pelmar
