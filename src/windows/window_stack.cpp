/*
 * Keeps a stack of text windows whose save-unders are stored packed, one after another, in a
 * single word buffer. OpenWindow places and clamps a window, captures the screen area that it and
 * its shadow will cover through SaveBox, and packs that area into the buffer just past the
 * save-under of the window below. It then records the window and draws it. CloseWindow unpacks the
 * top record's save-under through the shared working array and restores it to the screen. Both
 * check the video mode first, and detection runs once per layer; the print and title helpers place
 * text relative to whichever record is on top.
 */
#include "windows/window_stack.h"

#include <algorithm>
#include <array>
#include <span>

#include "windows/console.h"
#include "windows/memory_files.h"
#include "windows/screen.h"

namespace pelmar {

namespace {

// A screen rectangle given as its top row, left column and size, all 1-based.
struct Area {
    int row, col, rows, cols;
};

// Where the covered area starts relative to the window, per shadow kind; a shadow adds
// one row and one column.
struct CoverShape {
    int rowShift, colShift, extra;
};
// Indexed by shadow kind. Kinds 1 and 3 pull the area one column left, kinds 3 and 4 pull it one
// row up, and each of kinds 1 to 4 widens it by one row and one column.
constexpr std::array<CoverShape, 5> kCover{
    {{0, 0, 0}, {0, -1, 1}, {0, 0, 1}, {-1, -1, 1}, {-1, 0, 1}}};

// The area a window and its shadow cover, clipped to the screen: what lies off the screen
// is neither drawn nor saved.
Area CoveredArea(const WindowRecord& w) {
    // Kinds outside 1..4 cover only the window itself. For Row 5, Column 10, Height 3, Width 4 and
    // kind 1, the area is rows 5 to 8 and columns 9 to 13, which is 4 rows by 5 columns.
    const CoverShape s = kCover[w.ShadowKind >= 1 && w.ShadowKind <= 4 ? w.ShadowKind : 0];
    const int top = std::max(w.Row + s.rowShift, 1);
    const int left = std::max(w.Column + s.colShift, 1);
    const int bottom = std::min(w.Row + s.rowShift + w.Height + s.extra - 1, kScreenRows);
    const int right = std::min(w.Column + s.colShift + w.Width + s.extra - 1, kScreenColumns);
    // A window lying wholly off the screen gives an empty area, so nothing is saved or restored
    // for it.
    if (bottom < top || right < left) return {1, 1, 0, 0};
    return {top, left, bottom - top + 1, right - left + 1};
}

// n / 2 rounded to the nearest integer, a half going to the even neighbour.
int HalfToEven(int n) {
    // Rounds towards minus infinity for both signs. For 7 this gives 3, and the odd case then
    // moves it to 4; 9 stays at 4, and -3 gives -2.
    const int floor = n >= 0 ? n / 2 : -((-n + 1) / 2);
    if (n % 2 == 0) return floor;
    return floor % 2 == 0 ? floor : floor + 1;
}

// Views the word buffer as bytes, starting from word saveIndex. A negative index starts at 0, and
// an index past the end gives an empty span.
std::span<uint8_t> SaveBytes(WindowStack& s, int saveIndex) {
    auto* bytes = reinterpret_cast<uint8_t*>(s.SaveBuffer.data());
    const size_t size = s.SaveBuffer.size() * sizeof(uint16_t);
    const size_t begin = std::min(static_cast<size_t>(std::max(saveIndex, 0)) * 2, size);
    return {bytes + begin, size - begin};
}

// Runs before every open and close. The first call detects the video hardware and empties the
// stack, and each call stops the program unless the BIOS mode byte is 2, 3 or 7.
void CheckVideoMode(TextLayer& t) {
    if (t.windows.WindowsReady == 0) {
        DetectVideo(t);
        t.windows.WindowCount = 0;
        t.windows.WindowsReady = 1;
    }
    const int mode = PeekByte(t, 0, kBiosVideoMode);
    if (mode != 2 && mode != 3 && mode != 7) FatalStop(t, kUnsupportedVideoMode);
}

// Null when no window is open, which the print helpers take as nothing to write.
const WindowRecord* TopWindow(const TextLayer& t) {
    return t.windows.WindowCount > 0 ? &t.windows.Top() : nullptr;
}

}  // namespace

void OpenWindow(TextLayer& t, int row, int column, int height, int width, int attr, int frameStyle,
                int shadowKind, int effect) {
    CheckVideoMode(t);
    WindowStack& s = t.windows;
    if (s.WindowCount >= kMaxWindows) FatalStop(t, kTooManyWindows);

    // A row or column below 1 centres the window on a 25 by 80 grid, with halves going to the even
    // neighbour. For example, height 10 gives HalfToEven(15), which is row 8.
    int r = row < 1 ? HalfToEven(25 - height) : row;
    int c = column < 1 ? HalfToEven(80 - width) : column;
    // These tests use the requested row and column, not the centred ones. They pull a window that
    // would run past the bottom or right edge back inside.
    if (row + height > 26) r = 25 - height;
    if (column + width > 81) c = 80 - width;
    // For any nonzero shadow kind, a window is kept off column 1 and off the last row.
    if (shadowKind != 0) {
        if (c == 1) c = 2;
        if (row + height > 25) r = 25 - height;
    }

    WindowRecord w;
    w.Row = static_cast<int16_t>(r);
    w.Column = static_cast<int16_t>(c);
    w.Height = static_cast<int16_t>(height);
    w.Width = static_cast<int16_t>(width);
    w.Attr = static_cast<int16_t>(attr);
    w.FrameStyle = static_cast<int16_t>(frameStyle);
    w.ShadowKind = static_cast<int16_t>(shadowKind);
    // The first window saves at word 0. Each later window starts after the lower window's packed
    // lengths, halved to words, plus two more words.
    if (s.WindowCount > 0) {
        const WindowRecord& below = s.Top();
        w.SaveIndex =
            static_cast<int16_t>(below.SaveIndex + (below.AttrLength + below.CharLength) / 2 + 2);
    }

    // SaveBox fills Working with char/attr pairs for the whole covered area, and only that many
    // bytes are handed to PackScreen.
    const Area a = CoveredArea(w);
    SaveBox(t, a.row, a.col, a.rows, a.cols, s.Working);
    int total = 0, attrLength = 0, charLength = 0;
    const std::span<const uint8_t> saved(s.Working.data(),
                                         static_cast<size_t>(a.rows * a.cols) * 2);
    // A save-under that does not fit the buffer is as fatal as a full stack.
    if (!PackScreen(saved, static_cast<int>(saved.size()), SaveBytes(s, w.SaveIndex), total,
                    attrLength, charLength)) {
        FatalStop(t, kTooManyWindows);
    }
    w.AttrLength = static_cast<int16_t>(attrLength);
    w.CharLength = static_cast<int16_t>(charLength);

    // The record goes on the stack before drawing, and the window is drawn at the clamped position
    // from the record, not at the arguments.
    ++s.WindowCount;
    s.Records[s.WindowCount] = w;
    // Drawn from the record, so that what is drawn and what is saved always agree.
    DrawWindow(t, w.Row, w.Column, w.Height, w.Width, attr, frameStyle, w.ShadowKind, effect);
}

void CloseWindow(TextLayer& t) {
    CheckVideoMode(t);
    WindowStack& s = t.windows;
    if (s.WindowCount <= 0) FatalStop(t, kNoWindowToRemove);
    // This reference stays valid because the count is lowered only after the restore.
    const WindowRecord& w = s.Top();
    const Area a = CoveredArea(w);
    const std::span<uint8_t> working(s.Working.data(), static_cast<size_t>(a.rows * a.cols) * 2);
    // Working is reused as scratch space here, and the lengths stored at open tell UnpackScreen
    // how much to read.
    UnpackScreen(SaveBytes(s, w.SaveIndex), working, w.AttrLength, w.CharLength);
    RestoreBox(t, a.row, a.col, a.rows, a.cols, working);
    --s.WindowCount;
}

bool MergeTopWindows(TextLayer& t) {
    WindowStack& s = t.windows;
    if (s.WindowCount < 2) return false;
    WindowRecord& lower = s.Records[s.WindowCount - 1];
    const WindowRecord& upper = s.Top();
    const Area a = CoveredArea(lower);
    const Area b = CoveredArea(upper);
    // Areas are compared after clipping, so two windows that differ only off the screen count as
    // equal.
    if (a.row != b.row || a.col != b.col || a.rows != b.rows || a.cols != b.cols) return false;
    // The lower record keeps its save-under and lengths. The upper record's packed bytes are free
    // again, because the next open starts after the lower record's data.
    lower.Attr = upper.Attr;
    lower.FrameStyle = upper.FrameStyle;
    --s.WindowCount;
    return true;
}

void PrintInWindow(TextLayer& t, int rowOffset, int columnOffset, const std::string& text) {
    if (const WindowRecord* w = TopWindow(t)) {
        WriteText(t, w->Row + rowOffset, w->Column + columnOffset, w->Attr, text);
    }
}

void PrintInWindowAttr(TextLayer& t, int rowOffset, int columnOffset, int attr,
                       const std::string& text) {
    if (const WindowRecord* w = TopWindow(t)) {
        WriteText(t, w->Row + rowOffset, w->Column + columnOffset, attr, text);
    }
}

void CentreInWindow(TextLayer& t, int rowOffset, int attr, const std::string& text) {
    if (const WindowRecord* w = TopWindow(t)) {
        const int length = static_cast<int>(text.size());
        // Centres by halving both widths: a window at Column 10 with Width 20 and a 6-character
        // text starts the text at column 17.
        WriteText(t, w->Row + rowOffset, w->Column + w->Width / 2 - length / 2, attr, text);
    }
}

void TitleWindow(TextLayer& t, int placement, const std::string& text) {
    const WindowRecord* w = TopWindow(t);
    // Placements outside 1..8 are ignored.
    if (w == nullptr || placement < 1 || placement > 8) return;
    const int length = static_cast<int>(text.size());
    const int top = w->Row;
    const int bottom = w->Row + w->Height - 1;
    const int left = w->Column + 2;
    const int centre = w->Column + w->Width / 2 - length / 2;
    // Right-aligned titles end two columns in from the right edge, just as left-aligned ones start
    // two columns in.
    const int right = w->Column + w->Width - length - 2;
    const int middle = w->Row + w->Height / 2 - length / 2;
    struct Place {
        int row, col;
        bool down;
    };
    // Placements 1 to 3 are top left, centre and right, and 4 to 6 are the same on the bottom row.
    // Placements 7 and 8 run down the left and right frame columns, centred on the height.
    const std::array<Place, 8> places{{{top, left, false},
                                       {top, centre, false},
                                       {top, right, false},
                                       {bottom, left, false},
                                       {bottom, centre, false},
                                       {bottom, right, false},
                                       {middle, w->Column, true},
                                       {middle, w->Column + w->Width - 1, true}}};
    const Place p = places[placement - 1];
    if (p.down) {
        WriteTextDown(t, p.row, p.col, w->Attr, text);
    } else {
        WriteText(t, p.row, p.col, w->Attr, text);
    }
}

}  // namespace pelmar
