/*
 * Draws on the emulated text screen by writing character and attribute byte pairs straight into
 * video memory. Positions are 1-based and writes are clipped to the screen. Attributes pass
 * through WrittenAttr, which swaps them for entries of the precomputed monochrome table while
 * mapping is on. DrawWindow grows a rectangle from a start chosen by the effect table; at each
 * step it fills and frames the rectangle or copies the image set beforehand by SetWindowImage, and
 * adds an optional shadow. PackScreen and UnpackScreen turn a screen buffer into two run-length
 * streams, attributes first, and back.
 */
#include "windows/screen.h"

#include <algorithm>
#include <array>

namespace pelmar {

namespace {

// Frame characters: top-left, top-right, bottom-left, bottom-right, vertical, horizontal.
constexpr std::array<std::array<uint8_t, 6>, kFrameStyles> kFrameTables{{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0 blank border
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},  // 1 single line
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},  // 2 double line
    {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},  // 3 double sides, single top and bottom
    {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD},  // 4 single sides, double top and bottom
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // 5 light shade
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},  // 6 medium shade
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},  // 7 dark shade
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},  // 8 full block
    {0xDF, 0xDF, 0x20, 0x20, 0x20, 0xDF},  // 9 upper half blocks along the top
    {0xDF, 0xDF, 0xDC, 0xDC, 0x20, 0xDF},  // 10 half blocks top and bottom
    {0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC4},  // 11 single lines top and bottom
    {0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xCD},  // 12 double lines top and bottom
    {0xB3, 0xB3, 0xB3, 0xB3, 0xB3, 0x20},  // 13 single sides only
    {0xBA, 0xBA, 0xBA, 0xBA, 0xBA, 0x20},  // 14 double sides only
    {0x11, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},  // 15 single line, triangle top-left
    {0x11, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},  // 16 double line, triangle top-left
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 17
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 18
}};

enum FramePart { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kVertical, kHorizontal };

// A background or foreground with bit 1 set becomes 7, and bit 3 of each is kept; for example 0x1E
// gives back 0 and fore 7 | 8, so 0x0F. A result of 0x08 is turned into 0x07.
constexpr uint8_t MonoRule(int half, int attr) {
    const int b = (attr >> 4) & 0x0F;
    const int f = attr & 0x0F;
    const int back = (b & 8) | ((b & 2) != 0 ? 7 : 0);
    int fore = ((f & 2) != 0 ? 7 : 0) | (f & 8);
    // Without this, 0x01 in half 1 would become 0x00.
    if (half == 1 && (f == 1 || f == 9)) fore = f;  // underline on a monochrome adapter
    const int result = (back << 4) | fore;
    return static_cast<uint8_t>(result == 0x08 ? 0x07 : result);
}

constexpr std::array<std::array<uint8_t, 256>, 2> MakeMonoMapTable() {
    std::array<std::array<uint8_t, 256>, 2> table{};
    for (int half = 0; half < 2; ++half) {
        for (int a = 0; a < 256; ++a) table[half][a] = MonoRule(half, a);
    }
    return table;
}

// Built at compile time: one 256-entry row per half, indexed by the raw attribute.
constexpr auto kMonoMapTable = MakeMonoMapTable();

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kShadowAttr = 0x07;
constexpr int kMaxRun = 0xFFFF;

bool OnScreen(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenColumns;
}

int CellOffset(int row, int col) {
    // Two bytes per cell, character then attribute, with kScreenColumns cells per row.
    return ((row - 1) * kScreenColumns + (col - 1)) * 2;
}

uint8_t WrittenAttr(const TextLayer& t, int attr) {
    const auto a = static_cast<uint8_t>(attr);
    return t.video.MonoMapping != 0 ? kMonoMapTable[t.video.monoHalf][a] : a;
}

// Writes one cell at a linear cell index (text runs on into the next row).
void PutLinear(TextLayer& t, long cell, uint8_t ch, uint8_t attr) {
    // Cells before the first row or past the last are dropped, so text is clipped rather than
    // wrapped round the screen.
    if (cell < 0 || cell >= static_cast<long>(kScreenRows) * kScreenColumns) return;
    auto& video = t.pc.Video();
    video[cell * 2] = ch;
    video[cell * 2 + 1] = attr;
}

// Copies rows x cols cells between the screen rectangle at (row, col) and a buffer laid
// out row after row; cells off the screen or past the buffer are skipped.
template <typename Copy>
void ForEachBoxCell(int row, int col, int rows, int cols, size_t bufferCells, Copy copy) {
    if (rows < 1 || cols < 1) return;
    for (int r = 0; r < rows; ++r) {
        const int sr = row + r;
        if (sr < 1) continue;
        if (sr > kScreenRows) break;
        for (int c = 0; c < cols; ++c) {
            const size_t index = static_cast<size_t>(r) * cols + c;
            // The buffer index follows the box, not the screen, so clipped cells keep their slot
            // and the buffer layout does not change with what is visible. Copying stops once the
            // buffer runs out.
            if (index >= bufferCells) return;
            const int sc = col + c;
            if (OnScreen(sr, sc)) copy(CellOffset(sr, sc), index * 2);
        }
    }
}

// Copies an h x w block of image cells (image `imageWidth` wide, block starting at image
// row/column imageRow/imageCol, 0-based) to the screen at (row, col).
void CopyImage(TextLayer& t, const WindowImage& image, int imageRow, int imageCol, int imageWidth,
               int row, int col, int h, int w) {
    auto& video = t.pc.Video();
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const long ir = imageRow + r;
            const long ic = imageCol + c;
            // Cells outside the image width are skipped rather than taken from the next image row.
            if (ir < 0 || ic < 0 || ic >= imageWidth) continue;
            const size_t index = static_cast<size_t>(ir * imageWidth + ic);
            if (index >= image.cellCount || !OnScreen(row + r, col + c)) continue;
            const int offset = CellOffset(row + r, col + c);
            video[offset] = image.cells[index * 2];
            video[offset + 1] = image.cells[index * 2 + 1];
        }
    }
}

// Starting rectangle of each effect, as offsets: which of T, B, L, Q start where.
enum class Start { Full, Near, Far, Middle };
struct EffectStart {
    Start rows;  // Near: B = R (grow down); Far: T = R + H (grow up); Middle: from the centre
    Start cols;  // Near: Q = C (grow right); Far: L = C + W (grow left)
};
constexpr std::array<EffectStart, 12> kEffects{{
    {Start::Full, Start::Full},      // 0 drawn once
    {Start::Middle, Start::Middle},  // 1 from the centre
    {Start::Near, Start::Near},      // 2 from the top-left corner
    {Start::Near, Start::Full},      // 3 down from the top edge
    {Start::Near, Start::Far},       // 4 from the top-right corner
    {Start::Full, Start::Near},      // 5 right from the left edge
    {Start::Full, Start::Far},       // 6 left from the right edge
    {Start::Far, Start::Near},       // 7 from the bottom-left corner
    {Start::Far, Start::Full},       // 8 up from the bottom edge
    {Start::Far, Start::Far},        // 9 from the bottom-right corner
    {Start::Middle, Start::Full},    // 10 from the middle row
    {Start::Full, Start::Middle},    // 11 from the middle column
}};

// low and high start as the full span, origin to origin + size exclusive. Near collapses it to its
// start, Far to its end and Middle to its centre; origin 5 with size 5 gives Middle low 7 and high
// 8.
void StartSpan(Start start, int origin, int size, int& low, int& high) {
    switch (start) {
        case Start::Full:
            break;
        case Start::Near:
            high = origin;
            break;
        case Start::Far:
            low = origin + size;
            break;
        case Start::Middle:
            low = origin + size / 2;
            high = origin + size - size / 2;
            break;
    }
}

// Shadow strips: which side the vertical strip is on and whether the shadow falls down.
struct ShadowShape {
    bool left;
    bool down;
};
constexpr std::array<ShadowShape, 4> kShadows{
    {{true, true}, {false, true}, {true, false}, {false, false}}};

}  // namespace

uint8_t FrameChar(int style, int which) {
    // Out-of-range styles use style 17, whose characters are all blanks.
    if (style < 0 || style >= kFrameStyles) style = 17;
    if (which < 0 || which > 5) return kBlank;
    return kFrameTables[style][which];
}

uint8_t MonoMap(int half, uint8_t attr) {
    // Any half other than 1 reads the half-0 row.
    return kMonoMapTable[half == 1 ? 1 : 0][attr];
}

void DetectVideo(TextLayer& t) {
    // Mode 7 selects the monochrome segment and modes 2 and 3 the colour one; mode 3 keeps the
    // current monoHalf, and any other mode leaves the settings as they were.
    switch (t.pc.PeekByte(0, kBiosVideoMode)) {
        case 2:
            t.video = {kColourVideoSegment, 1, 0};
            break;
        case 3:
            t.video = {kColourVideoSegment, 0, t.video.monoHalf};
            break;
        case 7:
            t.video = {kMonoVideoSegment, 1, 1};
            break;
        default:
            break;
    }
}

int MonoMappingOn(const TextLayer& t) {
    return t.video.MonoMapping;
}

int MakeAttr(int& fg, int& bg) {
    // Both values are wrapped into range and written back, even when negative: fg -1 becomes 31
    // and bg 9 becomes 1. For fg 16..31 the added 112 plus the fg's own 16 sets bit 7; fg 17 with
    // bg 1 gives 16 + 17 + 112 = 0x91. A result of exactly 8 becomes 7.
    fg = ((fg % 32) + 32) % 32;
    bg = ((bg % 8) + 8) % 8;
    const int attr = bg * 16 + fg + (fg > 15 ? 112 : 0);
    return attr == 8 ? 7 : attr;
}

void SplitAttr(int attr, int& fg, int& bg) {
    // The reverse of MakeAttr: 0x91 gives fg 1 + 16 = 17 and bg 1.
    fg = (attr & 7) + ((attr & 8) != 0 ? 8 : 0) + ((attr & 0x80) != 0 ? 16 : 0);
    bg = (attr >> 4) & 7;
}

int MakeAttrFlags(int fg, int bg, int intensity, int blink) {
    // Blink sets bit 7 and intensity bit 3; fg 2 and bg 1 with both give 16 * 9 + 10 = 154. Inputs
    // are not masked, so fg and bg belong in 0..7.
    return 16 * (bg + (blink != 0 ? 8 : 0)) + fg + (intensity != 0 ? 8 : 0);
}

void SplitAttrFlags(int attr, int& fg, int& bg, int& intensity, int& blink) {
    fg = attr & 7;
    bg = (attr >> 4) & 7;
    intensity = (attr >> 3) & 1;
    blink = (attr >> 7) & 1;
}

void SplitStyleWord(int word, int& f1, int& f2, int& f3, int& f4, int& f5) {
    // Fields of 4, 2, 4, 2 and 2 bits from the bottom; 0x1234 gives 4, 3, 8, 0 and 1.
    f1 = word & 0x0F;
    f2 = (word >> 4) & 0x03;
    f3 = (word >> 6) & 0x0F;
    f4 = (word >> 10) & 0x03;
    f5 = (word >> 12) & 0x03;
}

void WriteText(TextLayer& t, int row, int col, int attr, const std::string& text) {
    const uint8_t a = WrittenAttr(t, attr);
    // A linear cell index lets long text run on into the next row.
    long cell = static_cast<long>(row - 1) * kScreenColumns + (col - 1);
    for (char ch : text) PutLinear(t, cell++, static_cast<uint8_t>(ch), a);
}

void WriteTextDown(TextLayer& t, int row, int col, int attr, const std::string& text) {
    const uint8_t a = WrittenAttr(t, attr);
    long cell = static_cast<long>(row - 1) * kScreenColumns + (col - 1);
    for (char ch : text) {
        PutLinear(t, cell, static_cast<uint8_t>(ch), a);
        cell += kScreenColumns;
    }
}

void FillBox(TextLayer& t, int row, int col, int rows, int cols, int attr, uint8_t ch) {
    if (rows < 1 || cols < 1) return;
    const uint8_t a = WrittenAttr(t, attr);
    auto& video = t.pc.Video();
    // Each side is clipped to the screen, so a box partly off screen fills only its visible cells.
    const int top = std::max(row, 1);
    const int bottom = std::min(row + rows - 1, kScreenRows);
    const int left = std::max(col, 1);
    const int right = std::min(col + cols - 1, kScreenColumns);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            video[CellOffset(r, c)] = ch;
            video[CellOffset(r, c) + 1] = a;
        }
    }
}

void SaveBox(TextLayer& t, int row, int col, int rows, int cols, std::span<uint8_t> buffer) {
    const auto& video = t.pc.Video();
    ForEachBoxCell(row, col, rows, cols, buffer.size() / 2, [&](int screen, size_t buf) {
        buffer[buf] = video[screen];
        buffer[buf + 1] = video[screen + 1];
    });
}

void RestoreBox(TextLayer& t, int row, int col, int rows, int cols,
                std::span<const uint8_t> buffer) {
    auto& video = t.pc.Video();
    ForEachBoxCell(row, col, rows, cols, buffer.size() / 2, [&](int screen, size_t buf) {
        video[screen] = buffer[buf];
        video[screen + 1] = buffer[buf + 1];
    });
}

void ShowImageLine(TextLayer& t, int top, int lineNo, int slot, int col, int width,
                   std::span<const uint8_t> image) {
    if (width < 1 || lineNo < 1) return;
    // The buffer is read as an image width cells wide. lineNo is 1-based, and slot 1 is the row
    // top itself.
    const WindowImage view{image.data(), image.size() / 2, false};
    CopyImage(t, view, lineNo - 1, 0, width, top + slot - 1, col, 1, width);
}

void MapBufferAttrs(const TextLayer& t, std::span<uint8_t> buffer, int cellCount) {
    const size_t cells = std::min(buffer.size() / 2, static_cast<size_t>(std::max(cellCount, 0)));
    // The table is applied whether mapping is on or not; both cellCount and the buffer size bound
    // the cells changed.
    const auto& table = kMonoMapTable[t.video.monoHalf == 1 ? 1 : 0];
    for (size_t i = 0; i < cells; ++i) buffer[i * 2 + 1] = table[buffer[i * 2 + 1]];
}

void SetWindowImage(TextLayer& t, std::span<const uint8_t> image, int includesFrame) {
    // The image is only referenced, so its bytes must stay alive until the next DrawWindow, which
    // consumes it.
    t.pendingImage = WindowImage{image.data(), image.size() / 2, includesFrame != 0};
}

void DrawFrame(TextLayer& t, int row, int col, int rows, int cols, int attr, int frameStyle) {
    auto ch = [&](int which) { return FrameChar(frameStyle, which); };
    const int bottom = row + rows - 1;
    const int right = col + cols - 1;
    uint8_t bottomEdge = ch(kHorizontal);
    // Style 9 leaves the bottom edge blank instead of repeating its top character, and style 10
    // uses its bottom-corner character there.
    if (frameStyle == 9) bottomEdge = kBlank;
    if (frameStyle == 10) bottomEdge = 0xDC;
    FillBox(t, row, col + 1, 1, cols - 2, attr, ch(kHorizontal));
    FillBox(t, bottom, col + 1, 1, cols - 2, attr, bottomEdge);
    // The sides cover rows - 1 cells from the top, and the corners drawn afterwards overwrite the
    // edge ends. Sizes too small for an edge make its FillBox do nothing.
    FillBox(t, row, col, rows - 1, 1, attr, ch(kVertical));
    FillBox(t, row, right, rows - 1, 1, attr, ch(kVertical));
    FillBox(t, row, col, 1, 1, attr, ch(kTopLeft));
    FillBox(t, row, right, 1, 1, attr, ch(kTopRight));
    FillBox(t, bottom, col, 1, 1, attr, ch(kBottomLeft));
    FillBox(t, bottom, right, 1, 1, attr, ch(kBottomRight));
}

void DrawShadow(TextLayer& t, int row, int col, int rows, int cols, int shadowKind) {
    if (shadowKind < 1 || shadowKind > 4) return;
    // Kinds 1 to 4 cast left-down, right-down, left-up and right-up. The strip is one column
    // beside the window and shifted one row, and the edge row lies one row beyond the window.
    const ShadowShape s = kShadows[shadowKind - 1];
    const int stripColumn = s.left ? col - 1 : col + cols;
    const int stripTop = s.down ? row + 1 : row - 1;
    const int edgeRow = s.down ? row + rows : row - 1;
    const int edgeLeft = s.left ? col - 1 : col + 1;
    FillBox(t, stripTop, stripColumn, rows, 1, kShadowAttr, kBlank);
    FillBox(t, edgeRow, edgeLeft, 1, cols, kShadowAttr, kBlank);
}

void DrawWindow(TextLayer& t, int row, int col, int rows, int cols, int attr, int frameStyle,
                int shadowKind, int effect) {
    // The pending image is taken and cleared before any check, so it serves this one window only,
    // even when the size is invalid.
    const WindowImage image = t.pendingImage;
    t.pendingImage = {};
    if (rows < 1 || cols < 1) return;
    const int R = row, C = col, H = rows, W = cols;
    // bottom and right are exclusive, so h and w below are sizes.
    int top = R, bottom = R + H, left = C, right = C + W;
    const EffectStart start = kEffects[effect >= 0 && effect <= 11 ? effect : 1];
    StartSpan(start.rows, R, H, top, bottom);
    StartSpan(start.cols, C, W, left, right);
    // Wide windows grow their columns faster so both axes finish together, capped at 4 per step: W
    // 60 and H 10 give 7, capped to 4.
    const int step = std::min(W / H + 1, 4);
    for (;;) {
        // Each pass grows rows by one and columns by step until the full rectangle is reached;
        // with Full on both axes the first pass is already complete and ends the loop.
        if (top > R) --top;
        if (bottom < R + H) ++bottom;
        if (left > C) left = std::max(left - step, C);
        if (right < C + W) right = std::min(right + step, C + W);
        const int h = bottom - top;
        const int w = right - left;
        if (image.cells == nullptr) {
            FillBox(t, top + 1, left + 1, h - 2, w - 2, attr, kBlank);
            DrawFrame(t, top, left, h, w, attr, frameStyle);
        } else if (image.includesFrame) {
            // The image offset top - R, left - C keeps every image cell at its final screen
            // position while the rectangle grows.
            if (h > 0 && w > 0) CopyImage(t, image, top - R, left - C, W, top, left, h, w);
        } else {
            if (h - 2 > 0 && w - 2 > 0) {
                // An image without a frame is W - 2 cells wide and fills only the inside.
                CopyImage(t, image, top - R, left - C, W - 2, top + 1, left + 1, h - 2, w - 2);
            }
            DrawFrame(t, top, left, h, w, attr, frameStyle);
        }
        // The shadow is drawn around each intermediate rectangle, not only the final one.
        if (shadowKind != 0) DrawShadow(t, top, left, h, w, shadowKind);
        if (top == R && bottom == R + H && left == C && right == C + W) break;
    }
}

bool PackScreen(std::span<const uint8_t> source, int byteCount, std::span<uint8_t> dest, int& total,
                int& attrLength, int& charLength) {
    // An odd byteCount drops its last byte; both streams cover the same cells.
    const size_t cells = std::min(source.size(), static_cast<size_t>(std::max(byteCount, 0))) / 2;
    size_t out = 0;
    bool fits = true;
    auto put = [&](uint8_t b) {
        if (out < dest.size()) {
            dest[out++] = b;
        } else {
            fits = false;
        }
    };
    auto packStream = [&](size_t field, uint8_t marker) {
        const size_t begin = out;
        // Once dest is full, put stops storing and fits turns false. That ends this stream and
        // keeps the character stream from starting, and the lengths count only bytes actually
        // stored.
        for (size_t i = 0; i < cells && fits;) {
            const uint8_t v = source[i * 2 + field];
            size_t n = 1;
            while (i + n < cells && n < kMaxRun && source[(i + n) * 2 + field] == v) ++n;
            // Runs of four or more, and any byte equal to the marker, become marker, value, count
            // low and count high. For example, 80 blanks become marker, 0x20, 80, 0, and a lone
            // marker byte takes four bytes with count 1.
            if (n >= 4 || v == marker) {
                put(marker);
                put(v);
                put(static_cast<uint8_t>(n & 0xFF));
                put(static_cast<uint8_t>(n >> 8));
            } else {
                for (size_t k = 0; k < n; ++k) put(v);
            }
            i += n;
        }
        return static_cast<int>(out - begin);
    };
    attrLength = packStream(1, kAttrRunMarker);
    charLength = packStream(0, kCharRunMarker);
    total = attrLength + charLength;
    return fits;
}

int UnpackScreen(std::span<const uint8_t> source, std::span<uint8_t> dest, int attrLength,
                 int charLength) {
    const size_t destCells = dest.size() / 2;
    auto unpackStream = [&](size_t begin, int length, size_t field, uint8_t marker) {
        const size_t end =
            std::min(source.size(), begin + static_cast<size_t>(std::max(length, 0)));
        size_t cell = 0;
        auto store = [&](uint8_t v, size_t n) {
            // Cells beyond dest are counted but not stored, so the count can exceed the
            // destination.
            for (size_t k = 0; k < n && cell + k < destCells; ++k) dest[(cell + k) * 2 + field] = v;
            cell += n;
        };
        for (size_t i = begin; i < end;) {
            if (source[i] != marker) {
                store(source[i], 1);
                ++i;
                continue;
            }
            // A run whose four bytes reach past the stream's end stops that stream.
            if (i + 4 > end) break;  // a run cut off by the end of the stream
            store(source[i + 1], source[i + 2] | (source[i + 3] << 8));
            i += 4;
        }
        return cell;
    };
    const size_t attrBegin = 0;
    // The character stream begins right after attrLength bytes of attributes, the layout
    // PackScreen writes.
    const size_t charBegin = static_cast<size_t>(std::max(attrLength, 0));
    const size_t attrCells = unpackStream(attrBegin, attrLength, 1, kAttrRunMarker);
    const size_t charCells =
        charBegin <= source.size() ? unpackStream(charBegin, charLength, 0, kCharRunMarker) : 0;
    // Returns the larger cell count of the two streams.
    return static_cast<int>(std::max(attrCells, charCells));
}

}  // namespace pelmar
