// How a PC attribute byte and the cursor's scan lines are shown by a terminal.
#pragma once

#include <cstdint>

namespace pelmar {

// What the terminal offers for colour.
enum class Palette {
    None,        // attributes only
    Eight,       // 8 colours: bright foregrounds through bold
    Sixteen,     // 16 colours in the ANSI order
    Indexed256,  // the xterm 256-colour palette: PC shades from its colour cube
    Direct,      // colour numbers are 24-bit RGB values
};

Palette ChoosePalette(int colours, int pairs, bool directRgb);

// One cell as the terminal draws it.
struct CellLook {
    int fg = -1;  // terminal colour numbers; -1 = the terminal's own (monochrome)
    int bg = -1;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    bool blank = false;  // nothing of the character shows: draw a blank instead
};

// The terminal colour number for PC colour 0-15 (Eight and Sixteen take 0-7 / 0-15 in the
// ANSI order; Indexed256 and Direct get the PC's own shades, so brown is not yellow).
int TerminalColour(int pcColour, Palette palette);

// A colour attribute: 16 foregrounds, 8 backgrounds, blink in bit 7.
CellLook ColourLook(uint8_t attr, Palette palette);

// What a monochrome screen shows for an attribute: a light background (green, cyan, brown,
// white) as reverse video, intensity as bold, and in mode 7 foreground 1 as underline.
// Dark on dark shows nothing.
CellLook MonoLook(uint8_t attr, bool underlineAttribute);

// The cursor's look from its scan lines (0-7 of the cell): the two low lines (insert) as an
// underline, a thin line at the top as a bar, anything taller as a block.
enum class CursorShape { Underline, Bar, Block };
CursorShape ShapeForScanLines(int start, int stop);
// DECSCUSR parameter for a shape (blinking, like the PC's cursor).
int CursorStyleCode(CursorShape shape);

}  // namespace pelmar
