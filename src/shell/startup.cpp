#include "shell/startup.h"

#include <string>

#include "colour/colour_file.h"
#include "input/choice_prompt.h"
#include "menu/menu_file.h"
#include "windows/console.h"
#include "windows/memory_files.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

constexpr int kTitleWaitSeconds = 10;

// Without a usable colour file, ask which preset suits the monitor; the answer is not
// stored (only the colour menu writes the file).
void AskForColours(State& s) {
    SetScreenColours(s, 7, 0);
    ClearScreen(s);
    int16_t answer = 0;  // "No" is offered first
    ChoicePrompt(s, 12, 22, 0, "Do you have a color monitor", answer, s.colours.WindowAttr,
                 s.fieldColours.FieldAttr(), 1, 2);
    if (answer == 1) {
        ColourPresetColour(s);
    } else {
        ColourPresetMono(s);
    }
}

void SettleColours(State& s) {
    ColourPresetMono(s);
    const bool present = FileExists(s, std::string(kColourFileName) + '\0') == 0;
    // A damaged file counts as no file: LoadColourFile then leaves the preset alone.
    if (!present || !LoadColourFile(s)) AskForColours(s);
    ApplyColourScheme(s);
}

void ShowTitle(State& s) {
    OpenWindow(s, 7, 8, 11, 67, s.colours.WindowAttr, 2, 2, 2);
    PrintInWindow(s, 2, 2, "                          Pelmar v3.1");
    PrintInWindow(s, 5, 2, "    A measurement calculator - press F1 at any time for help");
    PrintInWindow(s, 8, 2, "                    Press a key to continue");
    // The key that ends the wait stays in the buffer; the main loop throws it away.
    WaitSecondsOrKey(s, kTitleWaitSeconds);
    ClearScreen(s);
    CloseWindow(s);
}

}  // namespace

void StartUp(State& s) {
    // The tables were created empty with the state.
    s.help.UseWindow = 1;
    s.help.NumberedFiles = 0;
    s.help.HelpPath = std::string(52, ' ');

    ClearMenus(s, 1);
    LoadMenuFile(s, kMenuFileName);
    if (s.StatusCode != 0) {
        PrintLine(s, "Menu loading error");
        EndProgram(s, 1);
    }

    SettleColours(s);
    SetScreenColours(s, s.colours.ScreenFore, s.colours.ScreenBack);
    ClearScreen(s);
    PlaceCursor(s, 1, 1, 1, 0, 0);
    ShowTitle(s);
}

}  // namespace pelmar
