/*
 * Tests EditField, the one-line text editor, through a fixture that queues keys on a headless
 * backend. The fixture records a Shot each time the backend presents the screen, which is each
 * time the editor waits for a key, so shot i shows the field, cursor and window count before key
 * i. Edit runs a frameless field at row 5, column 10 and returns the text, the edited flag and
 * StatusCode. The tests cover fresh and continued fields, insert and overwrite, cursor moves,
 * undo, ending keys, refused fields, the framed variant and F1 help.
 */
#include "input/field_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "support/testing.h"
#include "windows/console.h"
#include "windows/screen.h"

namespace pelmar {
namespace {

// What the user saw each time the program waited for a key.
struct Shot {
    std::array<uint8_t, kVideoBytes> video;
    ConsoleState console;
    // WindowCount at the moment the shot was taken.
    int windows;

    std::string Text(int r, int c, int n) const {
        std::string s;
        // Rows and columns are 1-based on an 80-column screen with two bytes per cell, character
        // first. For example, row 5, column 10 is cell 4*80 + 9 = 329, so its character is byte
        // 658 and its attribute byte 659.
        for (int i = 0; i < n; ++i) s += static_cast<char>(video[((r - 1) * 80 + c + i - 1) * 2]);
        return s;
    }
    uint8_t Attr(int r, int c) const { return video[((r - 1) * 80 + c - 1) * 2 + 1]; }
};

const Key kEnter = "\r";
const Key kEsc = "\x1b";
const Key kBackspace = "\b";
const Key kCtrlU = "\x15";
const Key kCtrlY = "\x19";
const Key kF1 = ExtendedKey(scan::F1);
const Key kLeft = ExtendedKey(scan::Left);
const Key kRight = ExtendedKey(scan::Right);
const Key kHome = ExtendedKey(scan::Home);
const Key kEnd = ExtendedKey(scan::End);
const Key kDel = ExtendedKey(scan::Del);
const Key kIns = ExtendedKey(scan::Ins);
const Key kUp = ExtendedKey(scan::Up);
const Key kPgDn = ExtendedKey(scan::PgDn);

constexpr int kRow = 5;
constexpr int kColumn = 10;
constexpr int kAttr = 0x1F;

class FieldEditor : public ::testing::Test {
  protected:
    FieldEditor() {
        // The callback reads s.windows when the screen is presented, not when the fixture is
        // built, so each shot carries the count open at that wait.
        m.backend.OnPresent([this](const Pc& shown) {
            shots.push_back({shown.Video(), shown.Console(), s.windows.WindowCount});
        });
    }

    // Writes the whole keyboard flags byte at segment 0, so every other flag bit becomes 0; the
    // editor takes its insert mode from this toggle.
    void SetInsert(bool on) { pc.PokeByte(0, kBiosKeyboardFlags, on ? kInsertToggle : 0); }

    struct Outcome {
        std::string text;
        int16_t edited;
        int16_t status;
    };

    // Edits `text` in a frameless field at (kRow, kColumn) with one key per wait.
    Outcome Edit(std::string text, int16_t edited, const std::vector<Key>& keys,
                 const std::string& title = " ") {
        backend.Type(keys);
        // Frame style and the last two arguments are 0 here; StatusCode is read back only after
        // the call returns.
        EditField(s, kRow, kColumn, title, text, edited, kAttr, 0, 0, 0);
        return {text, edited, s.StatusCode};
    }

    // The field's cell holding the cursor while waiting for key i.
    int CursorCell(size_t i) const {
        // EXPECT_LT only records a failure, so the early return keeps a short shot list from being
        // indexed past its end. Column kColumn counts as cell 1.
        EXPECT_LT(i, shots.size());
        if (i >= shots.size()) return 0;
        EXPECT_EQ(shots[i].console.cursorRow, kRow);
        return shots[i].console.cursorColumn - kColumn + 1;
    }
    std::string FieldShown(size_t i, int n) const { return shots.at(i).Text(kRow, kColumn, n); }

    testing::Machine m;
    State& s = m.state;
    Pc& pc = m.pc;
    HeadlessBackend& backend = m.backend;
    std::vector<Shot> shots;
};

TEST_F(FieldEditor, FreshFieldClearsOnFirstCharacterContinuedFieldDoesNot) {
    struct Case {
        int16_t edited;
        bool insert;
        int startCell;
        std::string result;
    };
    // Fresh (edited 0): the cursor starts in cell 1 and the first character wipes the field,
    // giving '5   ' in either mode. Continued (edited 1): the cursor starts after the last
    // non-blank, cell 3 for '12', and the character goes there. Either way edited comes back 1.
    for (const Case& c : {Case{0, true, 1, "5   "}, Case{0, false, 1, "5   "},
                          Case{1, true, 3, "125 "}, Case{1, false, 3, "125 "}}) {
        SCOPED_TRACE(::testing::Message() << "edited " << c.edited << " insert " << c.insert);
        // The fixture is shared by the loop, so earlier shots are dropped; shot 0 is then the wait
        // for '5' and shot 1 the wait for Enter.
        shots.clear();
        SetInsert(c.insert);
        const Outcome out = Edit("12  ", c.edited, {"5", kEnter});
        EXPECT_EQ(CursorCell(0), c.startCell);
        EXPECT_EQ(FieldShown(1, 4), c.result);
        EXPECT_EQ(CursorCell(1), c.startCell + 1);
        EXPECT_EQ(out.text, c.result);
        EXPECT_EQ(out.edited, 1);
        EXPECT_EQ(out.status, 0);
    }
}

TEST_F(FieldEditor, InsertShiftsRightOverwriteReplacesAndLastCellIsOverwrittenInPlace) {
    struct Case {
        bool insert;
        std::vector<Key> keys;
        std::string result;
        int cursorBeforeEnter;
    };
    // With the cursor in cell 2, insert gives 'AxBC' with D pushed off the end, and overwrite
    // gives 'AxCD'. In the full continued field both modes overwrite cell 4 and keep the cursor
    // there, so 'x' then 'y' leaves 'ABCy'.
    const std::vector<Case> cases = {
        {true, {kHome, kRight, "x", kEnter}, "AxBC", 3},
        {false, {kHome, kRight, "x", kEnter}, "AxCD", 3},
        // Continued full field: the cursor starts past the end and is brought back to cell 4.
        {false, {"x", "y", kEnter}, "ABCy", 4},
        {true, {"x", "y", kEnter}, "ABCy", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "insert " << c.insert << " -> " << c.result);
        shots.clear();
        SetInsert(c.insert);
        const Outcome out = Edit("ABCD", 1, c.keys);
        EXPECT_EQ(out.text, c.result);
        // keys.size() - 1 is the index of the wait for the final Enter.
        EXPECT_EQ(CursorCell(c.keys.size() - 1), c.cursorBeforeEnter);
    }
}

TEST_F(FieldEditor, CursorShapeFollowsTheKeyboardInsertToggleReadBeforeEveryKey) {
    SetInsert(true);
    // The Ins key flips the toggle by itself; the editor only shows it.
    Edit("AB", 1, {kIns, kIns, kEnter});
    ASSERT_EQ(shots.size(), 3u);
    const int expected[3][2] = {{6, 7}, {0, 7}, {6, 7}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shots[i].console.cursorVisible);
        EXPECT_EQ(shots[i].console.cursorStart, expected[i][0]);
        EXPECT_EQ(shots[i].console.cursorStop, expected[i][1]);
    }
}

TEST_F(FieldEditor, BackspaceAndDel) {
    struct Case {
        std::string text;
        int16_t edited;
        std::vector<Key> keys;
        std::string result;
        int cursorBeforeEnter;
    };
    // Backspace in cell 3 removes the character to its left and Del in cell 2 removes the one
    // under the cursor. Both close the gap with a blank at the end and leave the cursor in cell 2.
    // On the continued full field the cursor sits on cell 4, where Del leaves 'ABC '.
    const std::vector<Case> cases = {
        {"ABCD", 1, {kHome, kRight, kRight, kBackspace, kEnter}, "ACD ", 2},
        {"ABCD", 1, {kHome, kRight, kDel, kEnter}, "ACD ", 2},
        // In cell 1 Backspace only clears a field holding a single character.
        {"A   ", 0, {kBackspace, kEnter}, "    ", 1},
        {"AB  ", 0, {kBackspace, kEnter}, "AB  ", 1},
        {" B  ", 0, {kBackspace, kEnter}, " B  ", 1},
        // Del on the last cell just blanks it.
        {"ABCD", 1, {kDel, kEnter}, "ABC ", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' -> '" + c.result + "'");
        shots.clear();
        const Outcome out = Edit(c.text, c.edited, c.keys);
        EXPECT_EQ(out.text, c.result);
        EXPECT_EQ(CursorCell(c.keys.size() - 1), c.cursorBeforeEnter);
    }
}

TEST_F(FieldEditor, BackspaceIsNotAnEditSoAFreshFieldStaysFresh) {
    // Backspace in cell 1 of 'AB  ' changes nothing and leaves the field fresh, so 'x' still wipes
    // it.
    const Outcome out = Edit("AB  ", 0, {kBackspace, "x", kEnter});
    EXPECT_EQ(out.text, "x   ");
}

TEST_F(FieldEditor, CursorMovement) {
    struct Case {
        std::string text;
        std::vector<Key> keys;
        int cell;  // before the last key
    };
    // Here the cursor stays between cell 1 and cell 4. End stops after the last non-blank, which
    // is cell 3 for 'AB  ' but cell 4 for 'ABCD', and Right on 'ABCD' stays on cell 4. In 'A B ',
    // Right steps over the inner blank like any character.
    const std::vector<Case> cases = {
        {"AB  ", {kHome, kEnd, kEnter}, 3},           {"ABCD", {kHome, kEnd, kEnter}, 4},
        {"ABCD", {kHome, kLeft, kEnter}, 1},          {"ABCD", {kRight, kEnter}, 4},
        {"A B ", {kHome, kRight, kRight, kEnter}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        shots.clear();
        Edit(c.text, 1, c.keys);
        EXPECT_EQ(CursorCell(c.keys.size() - 1), c.cell);
    }
}

TEST_F(FieldEditor, AnExtendedKeyMakesAFreshFieldContinued) {
    SetInsert(false);
    // Left in cell 1 moves nothing yet still ends the fresh state, so '9' overwrites cell 1
    // instead of wiping the field.
    const Outcome out = Edit("AB  ", 0, {kLeft, "9", kEnter});
    EXPECT_EQ(out.text, "9B  ");
    EXPECT_EQ(out.edited, 1);
}

TEST_F(FieldEditor, CtrlUUndoesEverythingAndCtrlYBlanks) {
    SetInsert(true);
    // Trace: '9' wipes the field to '9   ', '8' gives '98  ', Home and Del give '8   ', and Ctrl+U
    // brings back '1234' as handed in. Shot 5 is the wait for Enter.
    Outcome out = Edit("1234", 0, {"9", "8", kHome, kDel, kCtrlU, kEnter});
    EXPECT_EQ(out.text, "1234");
    // Edited by now, so the cursor goes after the restored text (cell 5, shown in cell 4).
    EXPECT_EQ(CursorCell(5), 4);

    shots.clear();
    // Ctrl+Y blanks all four cells and puts the cursor on cell 1.
    out = Edit("1234", 1, {kCtrlY, kEnter});
    EXPECT_EQ(out.text, "    ");
    EXPECT_EQ(CursorCell(1), 1);

    // Undo on a field nobody has typed in yet keeps it fresh: the cursor goes to cell 1.
    shots.clear();
    out = Edit("1234", 0, {kCtrlU, "7", kEnter});
    EXPECT_EQ(CursorCell(1), 1);
    EXPECT_EQ(out.text, "7   ");
}

TEST_F(FieldEditor, ExtendedKeysEndEditingWithTheirScanCode) {
    struct Case {
        Key key;
        int16_t status;
    };
    for (const Case& c :
         {Case{kEnter, 0}, Case{kUp, 72}, Case{kPgDn, 81}, Case{ExtendedKey(scan::F10), 68}}) {
        SCOPED_TRACE(c.status);
        const Outcome out = Edit("12  ", 1, {"3", c.key});
        EXPECT_EQ(out.text, "123 ");
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(s.windows.WindowCount, 0);
    }
}

TEST_F(FieldEditor, ControlCharactersAreTyped) {
    // Tab and Ctrl+A are stored as typed; the first one wipes the fresh field and lands in cell 1.
    const Outcome out = Edit("  ", 0, {"\t", "\x01", kEnter});
    EXPECT_EQ(out.text, "\t\x01");
}

TEST_F(FieldEditor, TheFieldIsAOneRowWindowInItsAttributeAndLeavesTheScreenAsItWas) {
    // The text under the field and the cursor position are set first, so the test can show both
    // come back after Enter.
    WriteText(s, kRow, kColumn - 1, 0x07, "[under....]");
    PlaceCursor(s, 20, 30, 1, 6, 7);
    // The field covers columns 10-15, so column 9 ('[') and column 16 ('.') sit just outside it
    // and keep their characters and attribute 0x07.
    const Outcome out = Edit("12", 0, {"x", kEnter}, "      ");

    EXPECT_EQ(out.text, "x     ");  // padded to the title's width
    const Shot& shot = shots.at(0);
    EXPECT_EQ(shot.windows, 1);
    EXPECT_EQ(shot.Text(kRow, kColumn - 1, 8), "[12    .");
    for (int c = kColumn; c < kColumn + 6; ++c) EXPECT_EQ(shot.Attr(kRow, c), kAttr);
    EXPECT_EQ(shot.Attr(kRow, kColumn + 6), 0x07);

    // Accepting shows what was under the field again and puts the cursor back.
    EXPECT_EQ(s.windows.WindowCount, 0);
    Shot now{pc.Video(), pc.Console(), 0};
    EXPECT_EQ(now.Text(kRow, kColumn - 1, 11), "[under....]");
    EXPECT_EQ(pc.Console().cursorRow, 20);
    EXPECT_EQ(pc.Console().cursorColumn, 30);
}

TEST_F(FieldEditor, EscRestoresTheScreenAndLeavesTheTextAsHandedIn) {
    WriteText(s, kRow, kColumn, 0x07, "under");
    // Shot 2 is the wait for Esc and shows '99   '. Esc then returns the text as handed in, padded
    // to five, yet edited comes back 1 and the screen is restored.
    const Outcome out = Edit("12", 0, {"9", "9", kEsc}, "     ");
    EXPECT_EQ(out.status, 27);
    EXPECT_EQ(out.text, "12   ");
    EXPECT_EQ(out.edited, 1);
    EXPECT_EQ(FieldShown(2, 5), "99   ");
    EXPECT_EQ(s.windows.WindowCount, 0);
    Shot now{pc.Video(), pc.Console(), 0};
    EXPECT_EQ(now.Text(kRow, kColumn, 5), "under");
}

TEST_F(FieldEditor, NulsInTheTextAreEditedAsBlanks) {
    // The length is given, so the three-byte string keeps its inner NUL.
    const Outcome out = Edit(std::string("A\0B", 3), 1, {kEnter});
    EXPECT_EQ(FieldShown(0, 3), "A B");
    EXPECT_EQ(out.text, "A B");
}

TEST_F(FieldEditor, RefusesEmptyAndTooWideFieldsWithoutDrawing) {
    // The screen bytes and cursor are recorded so the test can show that refused fields neither
    // draw nor move anything.
    const std::vector<uint8_t> before(pc.Video().begin(), pc.Video().end());
    PlaceCursor(s, 3, 4, 1, 6, 7);
    struct Case {
        std::string title, text;
        size_t paddedTo;
        int frameStyle;
    };
    // Each case is refused with StatusCode -1 and edited left at 0: an empty field, an 81-cell
    // text either frameless or framed, and an 85-character title. paddedTo is the size the text
    // must have after the refusal.
    for (const Case& c :
         {Case{"", "", 0, 0}, Case{" ", std::string(81, 'x'), 81, 0},
          Case{"", std::string(81, 'x'), 81, 1}, Case{std::string(85, 't'), "ab", 82, 0}}) {
        SCOPED_TRACE(c.text.size());
        std::string text = c.text;
        int16_t edited = 0;
        // Reset each time, so each -1 comes from that call.
        s.StatusCode = 0;
        EditField(s, kRow, kColumn, c.title, text, edited, kAttr, c.frameStyle, 0, 0);
        EXPECT_EQ(s.StatusCode, -1);
        EXPECT_EQ(text.size(), c.paddedTo);
        EXPECT_EQ(edited, 0);
    }
    EXPECT_EQ(s.windows.WindowCount, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc.Video().begin()));
    EXPECT_EQ(pc.Console().cursorRow, 3);
    EXPECT_EQ(pc.Console().cursorColumn, 4);
    EXPECT_TRUE(shots.empty());
}

TEST_F(FieldEditor, FrameVariantOpensATitledWindowAroundTheField) {
    std::string text = "ab";
    int16_t edited = 1;
    backend.Type({"c", kEnter});
    // Frame style 1 opens a frame window with the field's window inside it, hence two windows in
    // the shot.
    EditField(s, kRow, kColumn, "Name", text, edited, kAttr, 1, 0, 0);
    EXPECT_EQ(text, "abc ");
    EXPECT_EQ(s.windows.WindowCount, 0);

    const Shot& shot = shots.at(0);
    EXPECT_EQ(shot.windows, 2);
    // Frame 3 x 6 at (kRow, kColumn), the title centred on its top edge, the field inside.
    EXPECT_EQ(shot.Text(kRow, kColumn, 1)[0], static_cast<char>(FrameChar(1, 0)));
    EXPECT_EQ(shot.Text(kRow + 2, kColumn + 5, 1)[0], static_cast<char>(FrameChar(1, 3)));
    EXPECT_EQ(shot.Text(kRow, kColumn + 1, 4), "Name");
    EXPECT_EQ(shot.Text(kRow + 1, kColumn + 1, 4), "ab  ");
    // The continued 'ab' puts the cursor on cell 3, one row down and one column in from the
    // frame's corner.
    EXPECT_EQ(shot.console.cursorRow, kRow + 1);
    EXPECT_EQ(shot.console.cursorColumn, kColumn + 3);
}

// A numbered help file holding one still screen that shows `label` at row 3, column 20.
void WriteHelpScreen(const testing::ScratchDir& dir, const std::string& name,
                     const std::string& label) {
    std::string bytes = {1,
                         0,
                         0x4E,
                         0,
                         0,
                         3,
                         20,
                         1,
                         static_cast<char>(label.size()),
                         1,
                         0,
                         0,
                         static_cast<char>(label.size()),
                         0};
    dir.Write(name, bytes + label);
}

TEST_F(FieldEditor, F1ShowsTheFieldsHelpOverTheFieldAndEditingCarriesOn) {
    testing::ScratchDir dir;
    // The file numbered 0 would show WRONG!, so finding HELP28 proves the field's own number, 28,
    // picks the file.
    WriteHelpScreen(dir, "28.HLP", "HELP28");
    WriteHelpScreen(dir, "0.HLP", "WRONG!");
    s.help.UseWindow = 1;
    s.help.NumberedFiles = 1;
    AssignFixed(s.help.FileExt, ".HLP");
    AssignFixed(s.help.HelpPath, "");
    s.entry.FieldHelp = 28;

    SetInsert(false);
    // Shots: 0 before '7', 1 before F1, 2 the help waiting for Esc, 3 back in the field before
    // '8', 4 before Enter. F1 does not end editing, so the status stays 0.
    const Outcome out = Edit("    ", 0, {"7", kF1, kEsc, "8", kEnter});
    EXPECT_EQ(out.text, "78  ");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(s.windows.WindowCount, 0);

    ASSERT_EQ(shots.size(), 5u);
    const Shot& help = shots[2];  // waiting for the Esc that closes the help
    EXPECT_EQ(help.Text(3, 20, 6), "HELP28");
    EXPECT_EQ(help.windows, 2);  // the field's window stays beneath
    EXPECT_FALSE(help.console.cursorVisible);
    EXPECT_EQ(help.Text(kRow, kColumn, 4), "7   ");

    const Shot& after = shots[3];
    EXPECT_EQ(after.windows, 1);
    EXPECT_EQ(after.Text(3, 20, 6), "      ");
    EXPECT_TRUE(after.console.cursorVisible);
    // The cursor is back after the '7', in cell 2.
    EXPECT_EQ(CursorCell(3), 2);
}

TEST_F(FieldEditor, F1WithoutAHelpFileShowsNothingAndEditingCarriesOn) {
    // Nothing is written into the scratch directory, so F1 finds no file for help number 5.
    testing::ScratchDir dir;
    s.help.NumberedFiles = 1;
    AssignFixed(s.help.FileExt, ".HLP");
    AssignFixed(s.help.HelpPath, "");
    s.entry.FieldHelp = 5;
    const Outcome out = Edit("    ", 0, {"7", kF1, "8", kEnter});
    EXPECT_EQ(out.text, "78  ");
    EXPECT_EQ(out.status, 0);
    // Shot 2 is the wait for '8', and only the field's window is open, so no help window was
    // opened.
    EXPECT_EQ(shots.at(2).windows, 1);
}

}  // namespace
}  // namespace pelmar
