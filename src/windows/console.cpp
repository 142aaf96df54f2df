/*
 * Console services for the emulated PC. Colours are stored in the console state and only reach the
 * screen when ClearScreen fills video memory with them. Cursor settings are clamped into range,
 * and key reads pass straight to the machine. EndProgram runs the registered exit procedures and
 * then throws ProgramEnd.
 */
#include "windows/console.h"

#include <algorithm>

namespace pelmar {

void SetScreenColours(TextLayer& t, int fore, int back) {
    t.pc.Console().fore = fore;
    t.pc.Console().back = back;
}

void ClearScreen(TextLayer& t) {
    // Foreground 16..31 is the blinking form of fore - 16.
    const ConsoleState& c = t.pc.Console();
    int fore = c.fore & 31;
    const int back = c.back & 7;
    // Low nibble is the foreground, bits 4 to 6 the background and bit 7 blink; for example fore
    // 20 and back 1 give 4 | 0x10 | 0x80 = 0x94.
    const uint8_t attr = static_cast<uint8_t>((fore & 15) | (back << 4) | (fore > 15 ? 0x80 : 0));
    auto& video = t.pc.Video();
    for (int i = 0; i < kVideoBytes; i += 2) {
        video[i] = ' ';
        video[i + 1] = attr;
    }
}

void PlaceCursor(TextLayer& t, int row, int column, int visible, int startLine, int stopLine) {
    ConsoleState& c = t.pc.Console();
    // Rows and columns are 1-based and clamped to the screen; startLine and stopLine are clamped
    // to 0..7.
    c.cursorRow = std::clamp(row, 1, kScreenRows);
    c.cursorColumn = std::clamp(column, 1, kScreenColumns);
    c.cursorVisible = visible != 0;
    c.cursorStart = std::clamp(startLine, 0, 7);
    c.cursorStop = std::clamp(stopLine, 0, 7);
}

int CursorRow(const TextLayer& t) {
    return t.pc.Console().cursorRow;
}
int CursorColumn(const TextLayer& t) {
    return t.pc.Console().cursorColumn;
}

Key ReadKey(TextLayer& t) {
    return t.pc.ReadKey();
}

Key WaitKey(TextLayer& t) {
    for (;;) {
        Key key = t.pc.ReadKey();
        if (!key.empty()) return key;
        t.pc.WaitForKey();
    }
}

Key KeyForComparison(Key key) {
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Only a two-byte key beginning with NUL is rewritten; single characters are just upper-cased.
    if (key.size() == 2 && key[0] == '\0') key[0] = ' ';
    return key;
}

void DiscardKeys(TextLayer& t) {
    while (!t.pc.ReadKey().empty()) {
    }
}

void WaitSecondsOrKey(TextLayer& t, int seconds) {
    t.pc.WaitSecondsOrKey(seconds);
}

void PrintLine(TextLayer& t, const std::string& text) {
    t.pc.PrintLine(text);
}

void EndProgram(TextLayer& t, int status) {
    // Exit procedures may register nothing new; run each once, last registered first.
    auto procedures = std::move(t.exitProcedures);
    t.exitProcedures.clear();
    for (auto it = procedures.rbegin(); it != procedures.rend(); ++it) (*it)();
    throw ProgramEnd{status == 0 ? ProgramEnd::Reason::Exit : ProgramEnd::Reason::Fatal, status};
}

void FatalStop(TextLayer& t, const std::string& message) {
    PrintLine(t, message);
    EndProgram(t, 1);
}

}  // namespace pelmar
