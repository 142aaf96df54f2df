#include "platform/terminal_glyphs.h"

#include <array>

namespace pelmar {

namespace {

// Glyphs of 00h-1Fh and 7Fh-FFh; 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// 129 entries, for 7Fh through FFh; the index is code minus 7Fh.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    U'⌂', U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì',
    U'Ä', U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£',
    U'¥', U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½',
    U'¼', U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║',
    U'╗', U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔',
    U'╩', U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪',
    U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷',
    U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// ASCII stand-ins, same layout.
constexpr char kLowAscii[] = " @@*****#o#*****><|!PS-|^v><L-^v";
constexpr char kHighAscii[] =
    "#"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "::#|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
// Each size counts the terminating NUL, so the ASCII tables hold 32 and 129 characters, the same
// as the glyph tables.
static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 130);

}  // namespace

char32_t Cp437Glyph(uint8_t code) {
    if (code < 0x20) return kLowGlyphs[code];
    // Codes 20h to 7Eh are their own Unicode values.
    if (code < 0x7F) return code;
    return kHighGlyphs[code - 0x7F];
}

char Cp437Ascii(uint8_t code) {
    if (code < 0x20) return kLowAscii[code];
    if (code < 0x7F) return static_cast<char>(code);
    return kHighAscii[code - 0x7F];
}

// Linear search where the first matching code wins, e.g. U+00E9 gives 82h; ASCII returns itself
// first, so a space maps to 20h, never to 00h.
int Cp437FromGlyph(char32_t glyph) {
    if (glyph >= 0x20 && glyph < 0x7F) return static_cast<int>(glyph);
    for (int code = 0; code < 256; ++code) {
        if (code >= 0x20 && code < 0x7F) continue;
        if (Cp437Glyph(static_cast<uint8_t>(code)) == glyph) return code;
    }
    return -1;
}

}  // namespace pelmar
