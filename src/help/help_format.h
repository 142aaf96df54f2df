// The layout of a help file: the screen index, the 14-byte screen header, the packed image
// streams, and where a screen's window lands. Shared by the viewer and the help compiler, so
// that the compiler never writes a screen the viewer would refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "windows/screen.h"

namespace pelmar {

inline constexpr int kHelpImageCells = 4501;   // the viewer's image buffer
inline constexpr int kHelpPackedBytes = 9004;  // the viewer's packed-stream buffer
inline constexpr int kHelpHeaderBytes = 14;
inline constexpr int kHelpIndexEntryBytes = 4;

enum HelpImageMode : int {
    kHelpStill = 0,            // the image is the window's interior
    kHelpScrolling = 1,        // as still, with more lines than fit
    kHelpFramedImage = 2,      // the image includes its own frame
    kHelpFramedImageWide = 3,  // as 2, the footer line two columns wider
};

struct HelpScreenHeader {
    uint16_t StyleWord = 0;
    uint8_t WindowAttr = 0;
    uint8_t Reserved1 = 0;
    uint8_t Reserved2 = 0;
    uint8_t TopRow = 0;
    uint8_t LeftColumn = 0;
    uint8_t Rows = 0;
    uint8_t Columns = 0;
    uint8_t Lines = 0;
    uint16_t AttrLength = 0;
    uint16_t CharLength = 0;
};

// Style word fields: bits 0-3 frame, 4-5 shadow, 6-9 effect, 10-11 image mode, 12-13 footer.
inline uint16_t MakeHelpStyleWord(int frameStyle, int shadowKind, int effect, int imageMode,
                                  int footer) {
    return static_cast<uint16_t>((frameStyle & 15) | (shadowKind & 3) << 4 | (effect & 15) << 6 |
                                 (imageMode & 3) << 10 | (footer & 3) << 12);
}

inline HelpScreenHeader DecodeHelpHeader(std::span<const uint8_t, kHelpHeaderBytes> b) {
    HelpScreenHeader h;
    h.StyleWord = static_cast<uint16_t>(b[0] | b[1] << 8);
    h.WindowAttr = b[2];
    h.Reserved1 = b[3];
    h.Reserved2 = b[4];
    h.TopRow = b[5];
    h.LeftColumn = b[6];
    h.Rows = b[7];
    h.Columns = b[8];
    h.Lines = b[9];
    h.AttrLength = static_cast<uint16_t>(b[10] | b[11] << 8);
    h.CharLength = static_cast<uint16_t>(b[12] | b[13] << 8);
    return h;
}

inline void EncodeHelpHeader(const HelpScreenHeader& h, std::span<uint8_t, kHelpHeaderBytes> b) {
    b[0] = static_cast<uint8_t>(h.StyleWord);
    b[1] = static_cast<uint8_t>(h.StyleWord >> 8);
    b[2] = h.WindowAttr;
    b[3] = h.Reserved1;
    b[4] = h.Reserved2;
    b[5] = h.TopRow;
    b[6] = h.LeftColumn;
    b[7] = h.Rows;
    b[8] = h.Columns;
    b[9] = h.Lines;
    b[10] = static_cast<uint8_t>(h.AttrLength);
    b[11] = static_cast<uint8_t>(h.AttrLength >> 8);
    b[12] = static_cast<uint8_t>(h.CharLength);
    b[13] = static_cast<uint8_t>(h.CharLength >> 8);
}

// Cells a packed stream describes, or -1 when a run record is cut off by the stream's end.
inline long HelpStreamCells(std::span<const uint8_t> stream, uint8_t marker) {
    long cells = 0;
    size_t i = 0;
    while (i < stream.size()) {
        if (stream[i] != marker) {
            ++cells;
            ++i;
            continue;
        }
        if (stream.size() - i < 4) return -1;
        cells += stream[i + 2] | stream[i + 3] << 8;
        i += 4;
    }
    return cells;
}

// What a screen asks of the screen, from its header fields.
struct HelpGeometry {
    int top = 0;  // image area
    int left = 0;
    int rows = 0;
    int columns = 0;
    int lines = 0;
    int frameStyle = 0;
    int shadowKind = 0;
    int imageMode = 0;
    bool footer = false;
};

// The rectangle handed to the window operation, frame and footer included.
struct HelpWindow {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    int frameStyle = 0;
};

inline HelpWindow PlaceHelpWindow(const HelpGeometry& g) {
    HelpWindow w{g.top, g.left, g.rows, g.columns, g.frameStyle};
    if (g.imageMode == kHelpStill || g.imageMode == kHelpScrolling) {
        w.row -= 1;
        w.column -= 1;
        w.height += 2;
        w.width += 2;
    } else {
        w.frameStyle = 0;
    }
    if (g.footer) w.height += 2;
    return w;
}

// The footer's dividing line: first column and width. Without side lines it runs across
// the whole window.
inline void HelpDividerSpan(const HelpGeometry& g, const HelpWindow& w, int& column, int& width) {
    if (FrameHasNoSides(w.frameStyle)) {
        column = w.column;
        width = g.imageMode == kHelpFramedImage ? g.columns : g.columns + 2;
    } else {
        column = w.column + 1;
        width = g.columns;
    }
}

inline constexpr int kHelpIndicatorCells = 19;  // blanked for the scroll indicator
inline constexpr const char* kHelpCancelText = "ESC - Cancel";
inline constexpr int kHelpCancelOffset = 3;

// Whether everything the viewer draws for this screen - the window, its shadow, the footer
// and the scroll indicator - lies within rows 1..lastRow and columns 1..80, where the
// window stack will not move it, and whether a scrolling image fits the image buffer.
inline bool HelpScreenFits(const HelpGeometry& g, int lastRow = kScreenRows) {
    const HelpWindow w = PlaceHelpWindow(g);
    if (w.height < 1 || w.width < 1) return false;
    int top = w.row, left = w.column;
    int bottom = w.row + w.height - 1, right = w.column + w.width - 1;
    if (g.shadowKind != 0) {
        // The window stack moves a shadowed window off column 1 and off the last row.
        if (w.column == 1 || w.row + w.height > kScreenRows) return false;
        if (g.shadowKind == 1 || g.shadowKind == 3) --left;
        if (g.shadowKind == 2 || g.shadowKind == 4) ++right;
        if (g.shadowKind <= 2) ++bottom;
        if (g.shadowKind >= 3) --top;
    }
    if (top < 1 || left < 1 || bottom > lastRow || right > kScreenColumns) return false;
    if (g.footer) {
        int column = 0, width = 0;
        HelpDividerSpan(g, w, column, width);
        if (column + width - 1 > kScreenColumns) return false;
        const int cancelWidth = static_cast<int>(std::char_traits<char>::length(kHelpCancelText));
        if (w.column + kHelpCancelOffset + cancelWidth - 1 > kScreenColumns) return false;
    }
    if (g.imageMode == kHelpScrolling) {
        if (w.column + w.width - kHelpIndicatorCells < 1) return false;
        if (static_cast<long>(g.columns) * g.lines > kHelpImageCells) return false;
    }
    return true;
}

}  // namespace pelmar
