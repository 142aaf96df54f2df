/*
 * Maps PELMAR_VIDEO, NO_COLOR and the terminal's colour support to a PC video mode number.
 */
#include "platform/video_mode.h"

#include <cstdlib>
#include <string_view>

namespace pelmar {

uint8_t ChooseVideoMode(const char* pelmarVideo, const char* noColor, bool terminalHasColours) {
    if (pelmarVideo != nullptr && *pelmarVideo != '\0') {
        const std::string_view v(pelmarVideo);
        if (v == "colour" || v == "color") return 3;
        if (v == "bw") return 2;
        if (v == "mono") return 7;
        char* end = nullptr;
        const long n = std::strtol(pelmarVideo, &end, 10);
        // Only a whole decimal in 0-255 is taken: "3x" leaves end short and "300" is out of range,
        // so both fall through to NO_COLOR and the terminal check.
        if (end != pelmarVideo && *end == '\0' && n >= 0 && n <= 255) {
            return static_cast<uint8_t>(n);
        }
    }
    if (noColor != nullptr && *noColor != '\0') return 2;
    return terminalHasColours ? 3 : 7;
}

}  // namespace pelmar
