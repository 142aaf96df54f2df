#include "input/field_editor.h"

#include <algorithm>
#include <array>

#include "help/help_viewer.h"
#include "windows/console.h"
#include "windows/memory_files.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr int kEditBufferSize = 132;
constexpr int kMaxFieldWidth = 80;
constexpr int kNulScanLimit = 81;  // NULs are blanked only this far into the buffer

constexpr char kCtrlU = 21;
constexpr char kCtrlY = 25;
constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

// The field being edited: its n cells live at the front of the buffer, the rest stay blank.
class Field {
  public:
    explicit Field(int n) : n_(n) {}

    void Load(const std::string& text) {
        buffer_.fill(' ');
        std::copy_n(text.begin(), std::min<size_t>(text.size(), buffer_.size()), buffer_.begin());
        std::replace(buffer_.begin(), buffer_.begin() + kNulScanLimit, '\0', ' ');
    }

    std::string Text() const { return std::string(buffer_.begin(), buffer_.begin() + n_); }
    int Width() const { return n_; }
    char& Cell(int p) { return buffer_[p - 1]; }

    // Length without trailing blanks.
    int UsedLength() const {
        int len = n_;
        while (len > 0 && buffer_[len - 1] == ' ') --len;
        return len;
    }

    void Blank() { std::fill_n(buffer_.begin(), n_, ' '); }

    // Removes cell p; the cells after it move left and the last one becomes blank.
    void Delete(int p) {
        std::copy(buffer_.begin() + p, buffer_.begin() + n_, buffer_.begin() + p - 1);
        buffer_[n_ - 1] = ' ';
    }

    // Moves cells p..n-1 one cell right; the last cell's character is lost.
    void OpenGap(int p) {
        std::copy_backward(buffer_.begin() + p - 1, buffer_.begin() + n_ - 1, buffer_.begin() + n_);
    }

  private:
    int n_;
    std::array<char, kEditBufferSize> buffer_{};
};

bool InsertOn(const TextLayer& t) {
    int scroll = 0, num = 0, caps = 0, insert = 0;
    ReadShiftKeys(t, scroll, num, caps, insert);
    return insert != 0;
}

// Edits the n-character field at (row, column); `text` is already the field's width.
void EditAt(State& s, int row, int column, std::string& text, int16_t& edited, int attr) {
    const int savedRow = CursorRow(s);
    const int savedColumn = CursorColumn(s);
    const int n = static_cast<int>(text.size());
    if (n == 0 || n > kMaxFieldWidth) {
        s.StatusCode = -1;
        return;
    }

    OpenWindow(s, row, column, 1, n, attr, 0, 0, 0);
    // Drawing and the cursor follow the cells the window stack actually gave the field
    // (it moves a field that would run off the screen).
    const WindowRecord window = s.windows.Top();

    Field field(n);
    int p = 1;
    const auto start = [&] {
        field.Load(text);
        p = edited == 0 ? 1 : field.UsedLength() + 1;
    };
    start();

    for (;;) {
        WriteText(s, window.Row, window.Column, window.Attr, field.Text());
        p = std::min(p, n);
        const bool insert = InsertOn(s);
        PlaceCursor(s, window.Row, window.Column + p - 1, 1, insert ? 6 : 0, 7);

        const Key key = WaitKey(s);
        s.StatusCode = 0;
        const bool extended = key.size() == 2 && key[0] == '\0';
        if (extended) {
            s.StatusCode = static_cast<uint8_t>(key[1]);
            edited = 1;
            switch (static_cast<uint8_t>(key[1])) {
                case scan::F1: {
                    const ConsoleState& c = s.pc.Console();
                    PlaceCursor(s, c.cursorRow, c.cursorColumn, 0, c.cursorStart, c.cursorStop);
                    ShowHelp(s, s.entry.FieldHelp, s.help);
                    continue;
                }
                case scan::Del:
                    field.Delete(p);
                    continue;
                case scan::Left:
                    if (p > 1) --p;
                    continue;
                case scan::Right:
                    if (p < n) ++p;
                    continue;
                case scan::Home:
                    p = 1;
                    continue;
                case scan::End:
                    p = field.UsedLength() + 1;
                    continue;
                case scan::Ins:  // the keyboard has flipped its toggle; the redraw shows it
                    continue;
                default:
                    break;  // any other extended key accepts the field
            }
        } else {
            const char c = key[0];
            if (c == kCtrlU) {
                start();
                continue;
            }
            if (c == kCtrlY) {
                field.Blank();
                p = 1;
                continue;
            }
            if (c == kEsc) {
                CloseWindow(s);
                s.StatusCode = 27;
                return;
            }
            if (c == kBackspace) {
                if (p > 1) {
                    --p;
                    field.Delete(p);
                } else if (field.UsedLength() == 1) {
                    field.Blank();
                }
                continue;
            }
            if (c != kEnter) {
                if (edited == 0 && p == 1) field.Blank();
                if (InsertOn(s)) field.OpenGap(p);
                field.Cell(p) = c;
                edited = 1;
                if (p < n) ++p;
                continue;
            }
        }

        // Enter or an ending extended key: the caller gets the field's cells.
        text = field.Text();
        CloseWindow(s);
        const ConsoleState& c = s.pc.Console();
        PlaceCursor(s, savedRow, savedColumn, c.cursorVisible ? 1 : 0, c.cursorStart, c.cursorStop);
        return;
    }
}

}  // namespace

void EditField(State& s, int row, int column, const std::string& title, std::string& text,
               int16_t& edited, int attr, int frameStyle, int shadowKind, int effect) {
    const int w = static_cast<int>(std::max(title.size(), text.size()));
    if (w < 1) {
        s.StatusCode = -1;
        return;
    }
    // Padded with blanks to the width (a long title pads by at most 80).
    text.resize(std::min<size_t>(w, text.size() + kMaxFieldWidth), ' ');

    // A field that will be refused opens nothing, not even its frame.
    if (text.size() > static_cast<size_t>(kMaxFieldWidth)) {
        s.StatusCode = -1;
        return;
    }
    if (frameStyle == 0) {
        EditAt(s, row, column, text, edited, attr);
        return;
    }
    OpenWindow(s, row, column, 3, w + 2, attr, frameStyle, shadowKind, effect);
    TitleWindow(s, 2, title);
    const WindowRecord& frame = s.windows.Top();
    EditAt(s, frame.Row + 1, frame.Column + 1, text, edited, attr);
    CloseWindow(s);
}

}  // namespace pelmar
