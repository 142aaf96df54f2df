#include "menu/help_bar.h"

#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr int kColumn = 27;
constexpr int kHeight = 3;
constexpr int kWidth = 29;
// Asked for below the screen so the window stack settles it on the bottom rows.
constexpr int kAskedRow = 30;
constexpr int kSettledRow = kScreenRows - kHeight;

}  // namespace

void OpenHelpBar(State& s) {
    OpenWindow(s, kAskedRow, kColumn, kHeight, kWidth, s.colours.WindowAttr, 2, 0, 1);
    PrintInWindow(s, 1, 2, "Press the F1 key for Help");
}

bool IsHelpBar(const WindowRecord& w) {
    return w.Row == kSettledRow && w.Column == kColumn && w.Height == kHeight &&
           w.Width == kWidth && w.ShadowKind == 0;
}

}  // namespace pelmar
