// NumberValue on arbitrary text, as a user may type it into an entry field (and longer).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "results/number_value.h"
#include "results/overflow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const double value = pelmar::NumberValue(text);
        // What is not a number reads as 0; a number beyond the double range throws.
        if (!std::isfinite(value)) std::abort();
    } catch (const pelmar::ArithmeticOverflow&) {
    }
    return 0;
}
