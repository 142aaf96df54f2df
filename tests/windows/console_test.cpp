/*
 * Tests the console layer of the emulated machine: clearing the screen in the chosen colours,
 * placing and clamping the cursor, discarding queued keys, and ending the program through
 * EndProgram or FatalStop. Each case builds a fresh Machine, acts on its state, and reads the
 * results back through the machine's video and console views.
 */
#include "windows/console.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::RunToEnd;

TEST(Console, ClearScreenInTheScreenColours) {
    struct Case {
        int fore, back;
        uint8_t attr;
    };
    // Each expected byte is back times 16 plus fore, and a fore of 16 to 31 adds 0x80. For
    // example, fore 20 with back 2 gives 0x80 + 0x20 + 4 = 0xA4.
    for (const Case& c :
         {Case{7, 0, 0x07}, Case{14, 1, 0x1E}, Case{20, 2, 0xA4}, Case{31, 7, 0xFF}}) {
        Machine m;
        SetScreenColours(m.state, c.fore, c.back);
        ClearScreen(m.state);
        for (int r : {1, 13, 25}) {
            for (int col : {1, 40, 80}) {
                EXPECT_EQ(m.Char(r, col), ' ');
                EXPECT_EQ(m.Attr(r, col), c.attr) << c.fore << "," << c.back;
            }
        }
    }
}

TEST(Console, CursorPlacement) {
    Machine m;
    PlaceCursor(m.state, 12, 34, 1, 6, 7);
    EXPECT_EQ(CursorRow(m.state), 12);
    EXPECT_EQ(CursorColumn(m.state), 34);
    EXPECT_TRUE(m.pc.Console().cursorVisible);
    // Row 0 is raised to 1 and column 99 lowered to 80. Start -1 is raised to 0 and stop 12
    // lowered to 7. The zero argument hides the cursor.
    PlaceCursor(m.state, 0, 99, 0, -1, 12);  // kept on the screen and inside the cell
    EXPECT_EQ(CursorRow(m.state), 1);
    EXPECT_EQ(CursorColumn(m.state), 80);
    EXPECT_FALSE(m.pc.Console().cursorVisible);
    EXPECT_EQ(m.pc.Console().cursorStart, 0);
    EXPECT_EQ(m.pc.Console().cursorStop, 7);
}

TEST(Console, DiscardingKeepsKeysNotYetTyped) {
    Machine m;
    m.backend.Keys({"a", "b"});
    m.backend.Keys({"c"});
    EXPECT_EQ(WaitKey(m.state), "a");
    // The first Keys call's unread "b" goes. The later call's "c" counts as not yet typed, so it
    // stays queued.
    DiscardKeys(m.state);  // drops "b" only
    EXPECT_EQ(ReadKey(m.state), "");
    EXPECT_EQ(WaitKey(m.state), "c");
}

TEST(Console, EndProgramRunsExitProceduresOnce) {
    Machine m;
    std::string order;
    m.state.exitProcedures.push_back([&] { order += "1"; });
    m.state.exitProcedures.push_back([&] { order += "2"; });
    auto end = RunToEnd([&] { EndProgram(m.state); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::Exit);
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(order, "21");
    EXPECT_TRUE(m.pc.ConsoleLines().empty());
    // EndProgram ran the exit procedures newest first. FatalStop afterwards runs none of them
    // again, but prints its message and ends with a nonzero status.
    end = RunToEnd([&] { FatalStop(m.state, "Stop."); });
    ASSERT_TRUE(end.has_value());
    EXPECT_NE(end->status, 0);
    EXPECT_EQ(order, "21");
    EXPECT_EQ(m.pc.ConsoleLines(), std::vector<std::string>{"Stop."});
}

}  // namespace
}  // namespace pelmar
