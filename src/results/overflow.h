// A number too large for the calculation that holds it. Thrown by the number reading and
// the calculations; the calculation handlers catch it and tell the user.
#pragma once

namespace pelmar {

struct ArithmeticOverflow {};

}  // namespace pelmar
