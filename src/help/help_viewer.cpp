/*
 * Shows one help screen. ShowHelp builds the file name and opens the file, and LoadScreen looks
 * the screen up in the index for unnumbered files, decodes its header, checks the packed streams
 * and the screen's fit, then unpacks them into a blank-filled image. The file is closed before
 * anything is drawn. The image is mapped for monochrome if needed, then handed to the window code
 * as a pending image that PendingImageGuard drops afterwards. It is drawn as a stacked or plain
 * window with an optional footer, and a scrolling screen then runs Scroll until Esc or F1.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "help/help_format.h"
#include "windows/console.h"
#include "windows/memory_files.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kUpArrowChar = 24;
constexpr uint8_t kDownArrowChar = 25;
constexpr uint8_t kHorizontalLine = 196;

struct HelpScreen {
    HelpScreenHeader header;
    HelpGeometry geometry;
    int effect = 0;
    std::vector<uint8_t> image;  // char/attr pairs, kHelpImageCells of them
};

// Succeeds only when FileRead reports every requested byte, so a short read fails.
bool ReadExactly(State& s, int handle, std::span<uint8_t> dest) {
    const int count = static_cast<int>(dest.size());
    return FileRead(s, handle, count, dest) == count;
}

// Seeks from the file's start and fails unless the reported position is the one asked for.
bool ReadAt(State& s, int handle, int32_t position, std::span<uint8_t> dest) {
    return FileSeek(s, handle, position, 0) == position && ReadExactly(s, handle, dest);
}

// Reads and unpacks one screen. False, with nothing drawn, when the file is cut short or
// the screen breaks the viewer's limits; the file is left open for the caller to close.
bool LoadScreen(State& s, int handle, int screen, bool indexed, HelpScreen& out) {
    int32_t position = 0;
    if (indexed) {
        std::array<uint8_t, 2> count{};
        if (!ReadAt(s, handle, 0, count)) return false;
        // The count is a signed 16-bit little-endian value, so a count of 40000 reads as negative
        // and is refused.
        const int screens = static_cast<int16_t>(count[0] | count[1] << 8);
        // A negative number names no screen; one past the count shows the first.
        if (screens < 1 || screen < 0) return false;
        const int index = screen < screens ? screen : 0;
        std::array<uint8_t, kHelpIndexEntryBytes> entry{};
        // Entries follow the 2-byte count, four bytes each, so screen 3's offset is read from byte
        // 14.
        if (!ReadAt(s, handle, 2 + kHelpIndexEntryBytes * index, entry)) return false;
        const uint32_t where =
            entry[0] | entry[1] << 8 | entry[2] << 16 | static_cast<uint32_t>(entry[3]) << 24;
        // The offset must fit the signed 32-bit position that FileSeek takes.
        if (where > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
        position = static_cast<int32_t>(where);
    }

    std::array<uint8_t, kHelpHeaderBytes> headerBytes{};
    if (!ReadAt(s, handle, position, headerBytes)) return false;
    const HelpScreenHeader h = DecodeHelpHeader(headerBytes);
    const int attrLength = h.AttrLength;
    const int charLength = h.CharLength;
    // Each length may reach 65535, so their sum is checked against the packed buffer before
    // anything is read.
    if (attrLength + charLength > kHelpPackedBytes) return false;

    std::vector<uint8_t> packed(static_cast<size_t>(attrLength + charLength));
    const std::span<uint8_t> streams(packed);
    if (!ReadExactly(s, handle, streams)) return false;
    const long attrCells = HelpStreamCells(streams.first(attrLength), kAttrRunMarker);
    const long charCells = HelpStreamCells(streams.subspan(attrLength), kCharRunMarker);
    if (attrCells < 0 || charCells < 0) return false;
    // A stream describing more cells than the image holds is refused before unpacking.
    if (attrCells > kHelpImageCells || charCells > kHelpImageCells) return false;

    int frame = 0, shadow = 0, effect = 0, mode = 0, footer = 0;
    SplitStyleWord(h.StyleWord, frame, shadow, effect, mode, footer);
    out.header = h;
    out.effect = effect;
    out.geometry = HelpGeometry{h.TopRow, h.LeftColumn, h.Rows, h.Columns,  h.Lines,
                                frame,    shadow,       mode,   footer != 0};
    if (!HelpScreenFits(out.geometry)) return false;

    // Cells the streams leave out stay blank in the window attribute.
    out.image.assign(static_cast<size_t>(kHelpImageCells) * 2, ' ');
    for (size_t i = 1; i < out.image.size(); i += 2) out.image[i] = h.WindowAttr;
    UnpackScreen(streams, out.image, attrLength, charLength);
    return true;
}

// The image goes to the screen as it is, so a monochrome display needs its colours
// translated first. The whole buffer is translated, its last cell included.
void MapImageForDisplay(State& s, std::vector<uint8_t>& image) {
    // The video state may not be set up yet when help is the first thing drawn.
    if (s.windows.WindowsReady == 0) DetectVideo(s);
    if (MonoMappingOn(s)) MapBufferAttrs(s, image, kHelpImageCells);
}

void DrawFooter(State& s, const HelpGeometry& g, const HelpWindow& w, int attr) {
    // Takes bits 4 to 6 of the attribute, so 0x1F gives background 1.
    const int background = (attr >> 4) & 7;
    int column = 0, width = 0;
    HelpDividerSpan(g, w, column, width);
    // For example, a window at row 5 with height 12 gives bottom 17, putting the divider on row 14
    // and the cancel text on row 15.
    const int bottom = w.row + w.height;
    FillBox(s, bottom - 3, column, 1, width, MakeAttrFlags(background, background, 1, 0),
            kHorizontalLine);
    FillBox(s, bottom - 2, w.column, 1, g.columns, attr, ' ');
    WriteText(s, bottom - 2, w.column + kHelpCancelOffset, attr, kHelpCancelText);
}

void DrawScrollIndicator(State& s, const HelpWindow& w, int attr, int scrollTop, int lastTop) {
    std::string text;
    // At the top only the down keys move the view; at the last position only the up keys do.
    if (scrollTop == 0) {
        text = std::string(1, static_cast<char>(kDownArrowChar)) + ", PgDn";
    } else if (scrollTop == lastTop) {
        text = std::string(1, static_cast<char>(kUpArrowChar)) + ", PgUp";
    } else {
        text = std::string(1, static_cast<char>(kUpArrowChar)) + ", " +
               static_cast<char>(kDownArrowChar) + ", PgUp, PgDn";
    }
    const int row = w.row + w.height - 2;
    const int right = w.column + w.width - 1;
    FillBox(s, row, right - kHelpIndicatorCells + 1, 1, kHelpIndicatorCells, attr, ' ');
    // The text ends three columns before the right edge. With right at 70, the 16-character middle
    // text starts at column 52, inside the blanked cells 52 to 70.
    WriteText(s, row, right - 2 - static_cast<int>(text.size()), attr, text);
}

bool IsLeaveKey(const Key& key) {
    return key == Key(1, static_cast<char>(kEsc)) || key == ExtendedKey(scan::F1);
}

void Scroll(State& s, const HelpScreen& screen, const HelpWindow& w, const HelpContext& context) {
    const HelpGeometry& g = screen.geometry;
    const int attr = screen.header.WindowAttr;
    // This is the highest first line the window can show. For example, 40 lines in 15 rows give
    // 25, and PgDn from 20 stops at min(35, 25) = 25.
    const int lastTop = g.lines - g.rows;
    int scrollTop = 0;
    for (;;) {
        DrawScrollIndicator(s, w, attr, scrollTop, lastTop);
        const Key key = WaitKey(s);
        if (IsLeaveKey(key)) {
            // Only a stacked window is closed; a directly drawn screen stays on the display.
            if (context.UseWindow != 0) CloseWindow(s);
            return;
        }
        if (key.size() != 2 || key[0] != '\0') continue;
        switch (static_cast<uint8_t>(key[1])) {
            case scan::Up:
                if (scrollTop > 0) --scrollTop;
                break;
            case scan::Down:
                if (scrollTop < lastTop) ++scrollTop;
                break;
            case scan::PgUp:
                if (scrollTop > 0) scrollTop = std::max(scrollTop - g.rows, 0);
                break;
            case scan::PgDn:
                if (scrollTop < lastTop) scrollTop = std::min(scrollTop + g.rows, lastTop);
                break;
            case scan::Home:
                scrollTop = 0;
                break;
            case scan::End:
                scrollTop = std::max(lastTop, 0);
                break;
            default:
                continue;  // the image stays as it is
        }
        for (int i = 1; i <= g.rows; ++i) {
            ShowImageLine(s, g.top, scrollTop + i, i, g.left, g.columns, screen.image);
        }
    }
}

// Drops a pending window image that still points into this call's buffer, however the
// drawing ended.
class PendingImageGuard {
  public:
    explicit PendingImageGuard(State& s) : s_(s) {}
    ~PendingImageGuard() { s_.pendingImage = WindowImage{}; }
    PendingImageGuard(const PendingImageGuard&) = delete;
    PendingImageGuard& operator=(const PendingImageGuard&) = delete;

  private:
    State& s_;
};

}  // namespace

// For example, screen 12 with FileExt .HLP names 12.HLP. A HelpPath padded by AssignFixed loses
// its trailing blanks and is joined straight on, so any separator must be part of HelpPath.
std::string HelpFileName(int screen, const HelpContext& context) {
    std::string name =
        context.NumberedFiles != 0 ? std::to_string(screen) + context.FileExt : context.FileName;
    if (name.find('\\') == std::string::npos) {
        // A path never assigned holds zero bytes: it names no directory.
        std::string path = context.HelpPath.substr(0, context.HelpPath.find('\0'));
        while (!path.empty() && path.back() == ' ') path.pop_back();
        name = path + name;
    }
    return name;
}

int ShowHelp(State& s, int screen, const HelpContext& context) {
    int handle = FileOpen(s, HelpFileName(screen, context), 0);
    // An open failure reports the file error in StatusCode and draws nothing.
    if (const int code = FileError(s); code != 0) {
        s.StatusCode = static_cast<int16_t>(code);
        return 0;
    }
    HelpScreen help;
    const bool loaded = LoadScreen(s, handle, screen, context.NumberedFiles == 0, help);
    FileClose(s, handle);
    if (!loaded) {
        s.StatusCode = kHelpScreenRefused;
        return 0;
    }
    MapImageForDisplay(s, help.image);

    const HelpGeometry& g = help.geometry;
    const HelpWindow w = PlaceHelpWindow(g);
    const int attr = help.header.WindowAttr;
    {
        PendingImageGuard guard(s);
        const bool includesFrame =
            g.imageMode == kHelpFramedImage || g.imageMode == kHelpFramedImageWide;
        // Framed-image modes pass 1 because their image already contains the window's frame.
        SetWindowImage(s, help.image, includesFrame ? 1 : 0);
        // A nonzero UseWindow stacks the window so that it can be closed later; otherwise the
        // window is drawn directly and left on screen.
        if (context.UseWindow != 0) {
            OpenWindow(s, w.row, w.column, w.height, w.width, attr, w.frameStyle, g.shadowKind,
                       help.effect);
        } else {
            DrawWindow(s, w.row, w.column, w.height, w.width, attr, w.frameStyle, g.shadowKind,
                       help.effect);
        }
    }
    if (g.footer) DrawFooter(s, g, w, attr);

    if (g.imageMode == kHelpScrolling) {
        Scroll(s, help, w, context);
        s.StatusCode = 0;
        return 1;
    }
    // A still screen waits for Esc or F1 and closes only when UseWindow is exactly 1. Otherwise
    // the call returns at once with the screen left up.
    if (context.UseWindow == 1) {
        while (!IsLeaveKey(WaitKey(s))) {
        }
        CloseWindow(s);
    }
    s.StatusCode = 0;
    return 0;
}

}  // namespace pelmar
