/*
 * Provides two screens drawn straight into the PC's video memory: a key test that lists each key
 * read with its name and codes, and a chart of all 256 characters and attribute bytes. Put, Write
 * and Clear take 1-based rows and columns and write character and attribute bytes. ExtendedName
 * and CharName turn a key into a readable name, which DescribeKey pads into a column before the
 * numeric codes. Both runners draw first, then block in WaitForKey and take the key with ReadKey.
 */
#include "platform/terminal_diagnostics.h"

#include <cstdio>
#include <deque>

namespace pelmar {

namespace {

// The key list starts on row 4, below the title bar and the instruction line.
constexpr int kFirstListRow = 4;
// 0x07 is light grey on black; 0x70 is its reverse, used for the title bar.
constexpr uint8_t kTextAttr = 0x07;
constexpr uint8_t kTitleAttr = 0x70;

struct ScanName {
    uint8_t first, last;
    const char* name;  // a range numbers its keys from 1: "F" gives F1, F2, ...
};

// Searched in order for the first range holding the code; e.g. 61 falls in 59-68 under "F" and
// becomes F3, and 122 under "Alt+" becomes Alt+3.
constexpr ScanName kScanNames[] = {
    {3, 3, "Ctrl+@"},        {15, 15, "Shift+Tab"},   {59, 68, "F"},
    {71, 71, "Home"},        {72, 72, "Up"},          {73, 73, "PgUp"},
    {75, 75, "Left"},        {77, 77, "Right"},       {79, 79, "End"},
    {80, 80, "Down"},        {81, 81, "PgDn"},        {82, 82, "Ins"},
    {83, 83, "Del"},         {84, 93, "Shift+F"},     {94, 103, "Ctrl+F"},
    {104, 113, "Alt+F"},     {115, 115, "Ctrl+Left"}, {116, 116, "Ctrl+Right"},
    {117, 117, "Ctrl+End"},  {118, 118, "Ctrl+PgDn"}, {119, 119, "Ctrl+Home"},
    {120, 128, "Alt+"},      {129, 129, "Alt+0"},     {132, 132, "Ctrl+PgUp"},
    {133, 133, "F11"},       {134, 134, "F12"},       {141, 141, "Ctrl+Up"},
    {145, 145, "Ctrl+Down"}, {146, 146, "Ctrl+Ins"},  {147, 147, "Ctrl+Del"},
};

std::string ExtendedName(uint8_t code) {
    // Letters by scan code from 16 along the keyboard rows, '.' where the code is not a letter;
    // e.g. 16 is Q and 30 is A.
    static constexpr char kAltLetters[] = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
    for (const ScanName& s : kScanNames) {
        if (code < s.first || code > s.last) continue;
        if (s.first == s.last) return s.name;
        return s.name + std::to_string(code - s.first + 1);
    }
    if (code >= 16 && code <= 50 && kAltLetters[code - 16] != '.') {
        return std::string("Alt+") + kAltLetters[code - 16];
    }
    // A code in neither the table nor the letter range gets a generic name.
    return "extended key";
}

std::string CharName(uint8_t c) {
    switch (c) {
        case 8:
            return "Backspace";
        case 9:
            return "Tab";
        case 13:
            return "Enter";
        case 27:
            return "Esc";
        case 32:
            return "Space";
        default:
            break;
    }
    // Other control codes are named by their letter: 1 is Ctrl+A, 26 is Ctrl+Z.
    if (c < 32) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
    // Codes from 33 up are shown as the raw byte in quotes.
    return std::string("'") + static_cast<char>(c) + "'";
}

void Put(Pc& pc, int row, int column, uint8_t ch, uint8_t attr) {
    // Two bytes per cell; with 80 columns row 2, column 1 lands at byte 160.
    const size_t at = static_cast<size_t>((row - 1) * kScreenColumns + column - 1) * 2;
    pc.Video()[at] = ch;
    pc.Video()[at + 1] = attr;
}

void Clear(Pc& pc) {
    // Blanks every cell to a space in light grey on black.
    for (int i = 0; i < kVideoBytes; i += 2) {
        pc.Video()[i] = ' ';
        pc.Video()[i + 1] = kTextAttr;
    }
}

void Write(Pc& pc, int row, int column, const std::string& text, uint8_t attr) {
    // Text past the last column is cut off; the row must already be on screen.
    for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kScreenColumns; ++i) {
        Put(pc, row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
    }
}

}  // namespace

std::string DescribeKey(const Key& key) {
    std::string name;
    std::string codes;
    // Extended keys are two bytes, NUL then the scan code.
    if (key.size() == 2 && key[0] == '\0') {
        const auto code = static_cast<uint8_t>(key[1]);
        name = ExtendedName(code);
        codes = "NUL " + std::to_string(code);
    } else if (key.size() == 1) {
        const auto c = static_cast<uint8_t>(key[0]);
        name = CharName(c);
        codes = std::to_string(c);
    } else {
        // Anything else, such as an empty key, shows as a question mark.
        return "?";
    }
    // Pads the name to at least 16 characters and always at least one space, so the codes line up:
    // "F1" gets 14 spaces.
    name.resize(std::max<size_t>(name.size() + 1, 16), ' ');
    return name + codes;
}

void RunKeyTest(Pc& pc) {
    std::deque<std::string> lines;
    // On a 25-row screen that leaves 21 list rows, rows 4 to 24.
    const int listRows = kScreenRows - kFirstListRow;  // row 25 stays free
    int escapes = 0;
    pc.Console().cursorVisible = false;
    for (;;) {
        Clear(pc);
        Write(pc, 1, 1, std::string(kScreenColumns, ' '), kTitleAttr);
        Write(pc, 1, 2, "Pelmar key test: each key as the program receives it", kTitleAttr);
        Write(pc, 2, 2, "Press Esc twice in a row to leave.", kTextAttr);
        int row = kFirstListRow;
        for (const std::string& line : lines) Write(pc, row++, 3, line, kTextAttr);
        pc.WaitForKey();
        const Key key = pc.ReadKey();
        // An empty key is not listed; the loop redraws and waits again.
        if (key.empty()) continue;
        // Esc presses are counted and any other key resets the count, so only two in a row leave;
        // the first Esc is still listed.
        if (key == "\x1b") {
            if (++escapes == 2) return;
        } else {
            escapes = 0;
        }
        lines.push_back(DescribeKey(key));
        // Keeps only the latest entries, dropping the oldest once the list is full.
        if (static_cast<int>(lines.size()) > listRows) lines.pop_front();
    }
}

void DrawCharacterChart(Pc& pc) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Clear(pc);
    Write(pc, 1, 1, std::string(kScreenColumns, ' '), kTitleAttr);
    Write(pc, 1, 2, "Pelmar chart: every character and attribute. Any key leaves.", kTitleAttr);
    // Characters: row = high digit, column = low digit.
    for (int low = 0; low < 16; ++low) Put(pc, 3, 6 + low * 2, kHex[low], kTextAttr);
    // Rows 4 to 19 hold codes high*16 to high*16+15, labelled by the high hex digit and a 0, one
    // character every other column.
    for (int high = 0; high < 16; ++high) {
        Put(pc, 4 + high, 2, kHex[high], kTextAttr);
        Put(pc, 4 + high, 3, '0', kTextAttr);
        for (int low = 0; low < 16; ++low) {
            Put(pc, 4 + high, 6 + low * 2, static_cast<uint8_t>(high * 16 + low), kTextAttr);
        }
    }
    // Attributes: a row per background, a pair of cells per foreground; steady above,
    // blinking below.
    for (int fg = 0; fg < 16; ++fg) Put(pc, 3, 46 + fg * 2, kHex[fg], kTextAttr);
    for (int blink = 0; blink < 2; ++blink) {
        for (int bg = 0; bg < 8; ++bg) {
            // Steady rows are 4 to 11 and blinking rows 13 to 20, leaving row 12 empty; row labels
            // run 0-7 then 8-F.
            const int row = 4 + blink * 9 + bg;
            Put(pc, row, 42, kHex[bg + blink * 8], kTextAttr);
            Put(pc, row, 43, 'x', kTextAttr);
            for (int fg = 0; fg < 16; ++fg) {
                // Bit 7 is blink, bits 4-6 the background, bits 0-3 the foreground; e.g. blink 1,
                // bg 2, fg 14 gives 0xAE.
                const auto attr = static_cast<uint8_t>(blink * 0x80 + bg * 16 + fg);
                // Each attribute is shown on two cells: character FEh and the letter A.
                Put(pc, row, 46 + fg * 2, 0xFE, attr);
                Put(pc, row, 47 + fg * 2, 'A', attr);
            }
        }
    }
    Write(pc, 22, 2,
          "A PC shows: frames \xDA\xC4\xBF \xC9\xCD\xBB, shades \xB0\xB1\xB2\xDB, arrows "
          "\x18\x19\x1B\x1A, faces \x01\x02.",
          kTextAttr);
    // Set after drawing so the chart shows no cursor.
    pc.Console().cursorVisible = false;
}

// The key that ends the chart is read and discarded.
void RunCharacterChart(Pc& pc) {
    DrawCharacterChart(pc);
    pc.WaitForKey();
    pc.ReadKey();
}

}  // namespace pelmar
