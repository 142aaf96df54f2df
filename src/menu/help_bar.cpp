#include "menu/help_bar.h"

#include "windows/window_stack.h"

namespace pelmar {

void OpenHelpBar(State& s) {
    // Asked for below the screen so the window stack settles it on the bottom rows.
    OpenWindow(s, 30, 27, 3, 29, s.colours.WindowAttr, 2, 0, 1);
    PrintInWindow(s, 1, 2, "Press the F1 key for Help");
}

}  // namespace pelmar
