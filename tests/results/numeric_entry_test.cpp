/*
 * Drives EnterNumber through a recording machine. The fixture opens one prompt window and points
 * the entry field at row 12, the backend queues keys, and each test then checks the resulting
 * EntryText, the screen shots taken at key waits, and the final screen. Together they fix how the
 * field looks while editing and afterwards, which keys end it, what Esc leaves behind, that keys
 * typed ahead are discarded, and how many characters the field holds.
 */
#include "results/numeric_entry.h"

#include <gtest/gtest.h>

#include "results/number_value.h"
#include "support/screen_recorder.h"
#include "windows/window_stack.h"

namespace pelmar {
namespace {

const Key kEnter = "\r";
const Key kEsc = "\x1b";

// EnterNumber is expected to draw the editing cells in this attribute, which the fixture stores in
// fieldColours.Words[1].
constexpr int kFieldAttr = 0x70;
constexpr int kWindowAttr = 0x1E;
constexpr int kRow = 12;
constexpr int kFirstCell = 56;  // EntryColumn 55 is the cell just left of the field

class NumericEntry : public ::testing::Test {
  protected:
    // After the constructor, WindowCount is 1, so any window the entry opens shows up as a count
    // of 2 in a shot.
    NumericEntry() {
        s.fieldColours.Words[1] = kFieldAttr;
        s.colours.WindowAttr = kWindowAttr;
        // The calculation's prompt window, as a handler opens it.
        OpenWindow(s, 11, 15, 3, 53, kWindowAttr, 2, 2, 2);
        PrintInWindow(s, 1, 2, "The temperature in degrees Centigrade?");
        s.entry.EntryText.clear();
        s.entry.EntryRow = kRow;
        // The field's ten cells therefore run from column 56 to 65, which is where every test
        // reads the screen.
        s.entry.EntryColumn = kFirstCell - 1;
        s.entry.EntryLength = 10;
        // EnterNumber is expected to copy this value into FieldHelp, as the first test checks.
        s.entry.EntryHelp = 35;
    }

    testing::RecordingMachine m;
    State& s = m.state;
};

// EntryText keeps no trailing blanks even though the field is ten cells wide.
TEST_F(NumericEntry, TypedNumberStaysInThePromptAndIsLeftTrimmed) {
    m.backend.TypeText("12.5");
    m.backend.Type({kEnter});
    EnterNumber(s);

    EXPECT_EQ(s.entry.EntryText, "12.5");
    EXPECT_EQ(NumberValue(s.entry.EntryText), 12.5);
    EXPECT_EQ(s.entry.FieldHelp, 35);
    EXPECT_EQ(s.windows.WindowCount, 1);

    // While editing: ten cells in the field colours.
    const testing::Shot& editing = m.shots.at(4);
    EXPECT_EQ(editing.Text(kRow, kFirstCell, 10), "12.5      ");
    EXPECT_EQ(editing.Attr(kRow, kFirstCell + 9), kFieldAttr);
    EXPECT_EQ(editing.windows, 2);

    // Afterwards: the same text in the prompt window's colours.
    EXPECT_EQ(m.Text(kRow, kFirstCell, 10), "12.5      ");
    for (int c = kFirstCell; c < kFirstCell + 10; ++c) EXPECT_EQ(m.Attr(kRow, c), kWindowAttr);
    EXPECT_EQ(m.Text(kRow, 17, 38), "The temperature in degrees Centigrade?");

    // These expectations describe the cursor state EnterNumber leaves after a normal Enter.
    const ConsoleState& cursor = m.pc.Console();
    EXPECT_EQ(cursor.cursorRow, 1);
    EXPECT_EQ(cursor.cursorColumn, 1);
    EXPECT_TRUE(cursor.cursorVisible);
    EXPECT_EQ(cursor.cursorStart, 0);
    EXPECT_EQ(cursor.cursorStop, 0);
}

// With Esc, the text is dropped whether anything was typed or not, and the field's cells go back
// to blanks in the window colour.
TEST_F(NumericEntry, EscLeavesBlanksAndAnEmptyText) {
    for (const std::string typed : {"", "99"}) {
        SCOPED_TRACE("typed '" + typed + "'");
        m.backend.TypeText(typed);
        m.backend.Type({kEsc});
        // The same fixture runs both passes, so the text is cleared before each call and both
        // start from the same state.
        s.entry.EntryText.clear();
        EnterNumber(s);
        EXPECT_EQ(s.entry.EntryText, "");
        EXPECT_EQ(NumberValue(s.entry.EntryText), 0.0);
        EXPECT_EQ(m.Text(kRow, kFirstCell, 10), std::string(10, ' '));
        EXPECT_EQ(m.Attr(kRow, kFirstCell), kWindowAttr);
        EXPECT_EQ(s.windows.WindowCount, 1);
    }
}

// The typed leading blank stays on the screen (" 42") but not in EntryText ("42"): only the stored
// text is left-trimmed.
TEST_F(NumericEntry, ArrowAndPageKeysAcceptLikeEnter) {
    for (const Key& end : {ExtendedKey(scan::Up), ExtendedKey(scan::PgDn)}) {
        SCOPED_TRACE(static_cast<int>(end[1]));
        m.backend.Type({" ", "4", "2", end});
        s.entry.EntryText.clear();
        EnterNumber(s);
        EXPECT_EQ(s.entry.EntryText, "42");
        EXPECT_EQ(m.Text(kRow, kFirstCell, 10), " 42       ");
    }
}

// The second EnterNumber call reads "5", not "9", which proves the waiting "9", "9" and Enter were
// discarded rather than left in the queue.
TEST_F(NumericEntry, KeysTypedAheadOfTheEndAreThrownAway) {
    // One batch: the keys after Enter are already waiting when the field ends.
    m.backend.Keys({"7", kEnter, "9", "9", kEnter});
    m.backend.Type({"5", kEnter});
    EnterNumber(s);
    EXPECT_EQ(s.entry.EntryText, "7");
    EXPECT_FALSE(m.pc.KeyWaiting());

    s.entry.EntryText.clear();
    EnterNumber(s);
    EXPECT_EQ(s.entry.EntryText, "5");
}

// Thirteen keys go into twelve cells: the first twelve give "123456789012", then "3" replaces the
// final "2", giving "123456789013".
TEST_F(NumericEntry, TheFieldTakesExactlyEntryLengthCharacters) {
    s.entry.EntryLength = 12;
    m.backend.TypeText("1234567890123");
    m.backend.Type({kEnter});
    EnterNumber(s);
    // Typing on in the last cell overwrites it.
    EXPECT_EQ(s.entry.EntryText, "123456789013");
    EXPECT_EQ(m.Text(kRow, kFirstCell, 12), "123456789013");
}

}  // namespace
}  // namespace pelmar
