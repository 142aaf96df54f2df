#include "platform/terminal_style.h"

#include <array>

namespace pelmar {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey, then the
// bright eight) to the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's RGB shades and the nearest entries of the xterm 256-colour cube and grey ramp.
constexpr std::array<int, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::array<int, 16> kPc256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                        240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace

Palette ChoosePalette(int colours, int pairs, bool directRgb) {
    if (colours < 8 || pairs < 63) return Palette::None;
    if (directRgb && colours >= 0x1000000) return Palette::Direct;
    if (pairs < 129) return Palette::Eight;
    if (colours >= 256) return Palette::Indexed256;
    if (colours >= 16) return Palette::Sixteen;
    return Palette::Eight;
}

int TerminalColour(int pcColour, Palette palette) {
    const int c = pcColour & 15;
    switch (palette) {
        case Palette::Direct:
            return kPcRgb[c];
        case Palette::Indexed256:
            return kPc256[c];
        case Palette::Sixteen:
            return kAnsiOrder[c & 7] + (c & 8);
        case Palette::Eight:
            return kAnsiOrder[c & 7];
        case Palette::None:
            break;
    }
    return -1;
}

CellLook ColourLook(uint8_t attr, Palette palette) {
    if (palette == Palette::None) return MonoLook(attr, false);
    CellLook look;
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    look.blink = (attr & 0x80) != 0;
    look.fg = TerminalColour(fg, palette);
    look.bg = TerminalColour(bg, palette);
    if (palette == Palette::Eight && fg > 7) look.bold = true;
    if (palette == Palette::Eight && fg == 8 && bg == 0) {
        // Bold black on black needs the one colour pair an 8-colour terminal cannot
        // define; dimmed grey is the nearest look.
        look.fg = TerminalColour(7, palette);
        look.bold = false;
        look.dim = true;
    }
    if (fg == bg) {
        // Same colour: only the background shows. Black on black is also the pair an
        // 8-colour terminal cannot define, so draw the blank with another foreground.
        look.blank = true;
        if (palette == Palette::Eight && bg == 0) look.fg = TerminalColour(7, palette);
    }
    return look;
}

CellLook MonoLook(uint8_t attr, bool underlineAttribute) {
    CellLook look;
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    const bool lightBack = (bg & 2) != 0;
    const bool lightFore = (fg & 2) != 0;
    look.blink = (attr & 0x80) != 0;
    look.bold = (fg & 8) != 0;
    if (underlineAttribute && (fg & 7) == 1 && !lightBack) {
        look.underline = true;
        return look;
    }
    if (lightBack) {
        look.reverse = true;
        // Light on light: the cell is a bar of the background with nothing on it.
        if (lightFore) look.blank = !look.bold;
        return look;
    }
    if (!lightFore && !look.bold) look.blank = true;
    return look;
}

CursorShape ShapeForScanLines(int start, int stop) {
    if (start > stop) return CursorShape::Block;  // wraps round the cell: most of it
    if (stop - start + 1 >= 4) return CursorShape::Block;
    if (start >= 4) return CursorShape::Underline;
    return CursorShape::Bar;
}

int CursorStyleCode(CursorShape shape) {
    switch (shape) {
        case CursorShape::Block:
            return 1;
        case CursorShape::Underline:
            return 3;
        case CursorShape::Bar:
            return 5;
    }
    return 0;
}

}  // namespace pelmar
