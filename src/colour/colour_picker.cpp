/*
 * PickColour lets the user build a text attribute in a small window. The starting attribute is
 * split into foreground, background, highlight and blink, F3 to F6 step them, and DrawPickerState
 * repaints the swatches and a sample after every key. Enter returns the combined attribute and Esc
 * the starting one, with StatusCode 0 or 27. ColourMenu loops over a pop-up menu and sends items 1
 * to 5 through the picker into the shared ColourScheme. It applies the scheme after each pass that
 * stays, and saves the colour file on the way out.
 */
#include "colour/colour_picker.h"

#include <algorithm>
#include <string>

#include "colour/colour_file.h"
#include "menu/help_bar.h"
#include "menu/popup_menu.h"
#include "windows/console.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr uint8_t kFullBlock = 219;

constexpr const char* kPickerLabels[] = {
    "F3 - Foreground :",
    "F4 - Background :",
    "F5 - Highlight  :",
    "F6 - Blink      :",
};

constexpr int kColourMenu = 20;

// F3 and F4 keep fg and bg within 0..7. F5 and F6 flip highlight and blink with 1 - value, which
// holds them at 0 or 1 when they start there.
struct PickerValues {
    int fg = 0;
    int bg = 0;
    int highlight = 0;
    int blink = 0;
};

// MakeAttr reduces the colours it is given in place; the picker's own values must stay.
int Attr(int fg, int bg) {
    return MakeAttr(fg, bg);
}

// ON ends in a blank so it covers all three cells of an earlier OFF, which is printed in the
// window's own attribute.
void DrawSwitch(State& s, int rowOffset, int on) {
    if (on != 0) {
        PrintInWindowAttr(s, rowOffset, 20, Attr(15, 0), "ON ");
    } else {
        PrintInWindow(s, rowOffset, 20, "OFF");
    }
}

void DrawPickerState(State& s, const PickerValues& v) {
    PrintInWindowAttr(s, 2, 20, Attr(v.fg, 0), std::string(6, static_cast<char>(kFullBlock)));
    PrintInWindowAttr(s, 3, 20, Attr(0, v.bg), std::string(6, ' '));
    DrawSwitch(s, 4, v.highlight);
    DrawSwitch(s, 5, v.blink);
    // The flags ride on the foreground argument: fg 4 with highlight and blink on passes 4 + 8 +
    // 16 = 28.
    const int sample = Attr(v.fg + 8 * v.highlight + 16 * v.blink, v.bg);
    // The sample box is painted straight onto the picker window, not stacked, so it goes
    // when the picker closes. It is placed from where the window actually landed, which
    // keeps it inside the window even when the window had to be moved to fit the screen.
    const WindowRecord& w = s.windows.Top();
    DrawWindow(s, w.Row + 7, w.Column + 3, 3, 23, sample, 1, 0, 0);
    // The sample box spans window rows 7 to 9, so row 8 is its middle line.
    CentreInWindow(s, 8, sample, "Sample Text");
}

// Sizes the window to the longer of the two lines plus 4, with the reason cut to 70 characters,
// and waits for any key before closing it.
void ShowSaveFailure(State& s, const std::string& reason) {
    const std::string first = std::string(kColourFileName) + " could not be written:";
    const std::string second = reason.substr(0, 70);
    const int width = static_cast<int>(std::max(first.size(), second.size())) + 4;
    OpenWindow(s, 0, 0, 4, width, s.colours.WindowAttr, 2, 2, 0);
    PrintInWindow(s, 1, 2, first);
    PrintInWindow(s, 2, 2, second);
    WaitKey(s);
    CloseWindow(s);
}

}  // namespace

int PickColour(State& s, int row, int column, int attribute, int frameStyle, int shadowKind,
               int effect) {
    PickerValues v;
    SplitAttrFlags(attribute, v.fg, v.bg, v.highlight, v.blink);

    OpenWindow(s, row, column, 11, 29, Attr(7, 0), frameStyle, shadowKind, effect);
    TitleWindow(s, 2, "[ Select Colors ]");
    for (int i = 0; i < 4; ++i) PrintInWindow(s, 2 + i, 3, kPickerLabels[i]);
    DrawPickerState(s, v);

    for (;;) {
        const Key key = WaitKey(s);
        if (key.size() == 1 && key[0] == kEnter) {
            int result = MakeAttrFlags(v.fg, v.bg, v.highlight, v.blink);
            if (result == 8) result = 7;  // dark grey on black is never handed out
            CloseWindow(s);
            s.StatusCode = 0;
            return result;
        }
        if (key.size() == 1 && key[0] == kEsc) {
            CloseWindow(s);
            s.StatusCode = 27;
            // Esc discards every change and hands back the attribute the picker was opened with.
            return attribute;
        }
        // Function keys arrive as a NUL followed by a scan code; any other key only causes a
        // redraw.
        if (key.size() == 2 && key[0] == '\0') {
            switch (static_cast<uint8_t>(key[1])) {
                case scan::F3:
                    v.fg = (v.fg + 1) % 8;
                    break;
                case scan::F4:
                    v.bg = (v.bg + 1) % 8;
                    break;
                case scan::F5:
                    v.highlight = 1 - v.highlight;
                    break;
                case scan::F6:
                    v.blink = 1 - v.blink;
                    break;
                default:
                    break;
            }
        }
        DrawPickerState(s, v);
    }
}

void ColourMenu(State& s) {
    int16_t item = 0;  // reopens on the last choice, for this visit only
    for (bool leave = false; !leave;) {
        OpenHelpBar(s);
        // The switch below acts on the item value as it stands after the menu call.
        PopUpMenu(s, kColourMenu, 6, 28, 0, item, 2, 0, s.menuColours);
        ColourScheme& c = s.colours;
        switch (item) {
            case 1:
            case 2:
            case 3:
            case 4: {
                // Items 1 to 4 close the menu before the picker opens; item 5 keeps the menu open
                // beneath the picker.
                CloseWindow(s);
                int16_t* fields[] = {&c.WindowAttr, &c.SelectedAttr, &c.HotKeyAttr, &c.PointerAttr};
                // Menu item 3, for example, edits HotKeyAttr; Esc in the picker writes the field's
                // old value back.
                int16_t& field = *fields[item - 1];
                field = static_cast<int16_t>(PickColour(s, 6, 27, field, 2, 2, 1));
                break;
            }
            case 5: {
                // Rebuilds an attribute from the screen colours, with a ScreenFore of 16 or more
                // marking blink. For example, fore 18 and back 1 give 2 + 16 + 128 = 146.
                const int start =
                    (c.ScreenFore & 15) + 16 * c.ScreenBack + (c.ScreenFore >= 16 ? 128 : 0);
                const int picked = PickColour(s, 6, 27, start, 2, 2, 1);
                int fg = 0;
                int bg = 0;
                SplitAttr(picked, fg, bg);
                c.ScreenFore = static_cast<int16_t>(fg);
                c.ScreenBack = static_cast<int16_t>(bg);
                SetScreenColours(s, c.ScreenFore, c.ScreenBack);
                CloseWindow(s);
                ClearScreen(s);
                break;
            }
            case 6:
                CloseWindow(s);
                ColourPresetColour(s);
                break;
            case 7:
                CloseWindow(s);
                ColourPresetMono(s);
                break;
            case 0:
            case 9:
                CloseWindow(s);
                leave = true;
                break;
            default:
                CloseWindow(s);
                break;
        }
        // The scheme is applied after every pass that stays, even when the picker was cancelled.
        if (!leave) ApplyColourScheme(s);
    }

    std::string reason;
    // The file is saved on every exit, whether or not anything changed.
    if (!SaveColourFile(s, &reason)) ShowSaveFailure(s, reason);
    s.CategoryCode = 0;
}

}  // namespace pelmar
