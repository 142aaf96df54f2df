// Console services: screen colours, clearing, the cursor, keys, the timed wait, console
// lines and the end of the program.
#pragma once

#include <string>

#include "windows/text_layer.h"

namespace pelmar {

void SetScreenColours(TextLayer& t, int fore, int back);
void ClearScreen(TextLayer& t);
void PlaceCursor(TextLayer& t, int row, int column, int visible, int startLine, int stopLine);
int CursorRow(const TextLayer& t);
int CursorColumn(const TextLayer& t);

// "" when no key is waiting, else one character or a NUL and the scan code.
Key ReadKey(TextLayer& t);
// Polls the keyboard until a key arrives; between polls the platform blocks on input,
// so waiting costs no CPU.
Key WaitKey(TextLayer& t);
// The key upper-cased, an extended key with a blank in place of its NUL: the one form menus
// and prompts compare keys in (" H" is Up).
Key KeyForComparison(Key key);
// Reads keys until none is waiting.
void DiscardKeys(TextLayer& t);
void WaitSecondsOrKey(TextLayer& t, int seconds);

// A console line: shown after the terminal has been restored at the end of the run.
void PrintLine(TextLayer& t, const std::string& text);
// Runs the exit procedures and ends the run (throws ProgramEnd, caught in main).
[[noreturn]] void EndProgram(TextLayer& t, int status = 0);
// A fatal stop: the message as a console line, then the end with a non-zero status.
[[noreturn]] void FatalStop(TextLayer& t, const std::string& message);

}  // namespace pelmar
