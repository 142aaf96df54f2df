// How code page 437 cells look in a terminal: their Unicode glyphs, and readable ASCII
// for terminals whose locale cannot show Unicode.
#pragma once

#include <cstdint>

namespace pelmar {

// The glyph a PC screen shows for a character code, control range included (01h is a
// smiling face, 10h a right-pointing triangle). NUL shows as a blank.
char32_t Cp437Glyph(uint8_t code);

// A printable ASCII stand-in: frames as + - |, shades as : and #, arrows as ^ v < >,
// accented letters without their accents.
char Cp437Ascii(uint8_t code);

// The code page 437 code whose glyph is `glyph`, or -1 (typed keys, help sources).
int Cp437FromGlyph(char32_t glyph);

}  // namespace pelmar
