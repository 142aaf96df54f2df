#include "shell/program.h"

#include "windows/console.h"
#include "windows/window_stack.h"

namespace pelmar {

void RunProgram(State& s) {
    // Placeholder until start-up and the menus exist: one window, then the end.
    SetScreenColours(s, 7, 1);
    ClearScreen(s);
    OpenWindow(s, 7, 8, 11, 67, 0x3F, 2, 2, 2);
    PrintInWindow(s, 2, 2, "                          Pelmar v3.1");
    PrintInWindow(s, 8, 2, "                    Press a key to continue");
    WaitKey(s);
    CloseWindow(s);
    EndProgram(s);
}

}  // namespace pelmar
