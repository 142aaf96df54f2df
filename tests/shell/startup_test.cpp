/*
 * Checks the start-up sequence inside scratch directories using a recording headless machine. Each
 * test stages Main.MNU and possibly color.cfg, then queues keys or pauses on the backend. It then
 * calls StartUp or the whole RunProgram and inspects the screens captured at each wait, the final
 * video memory, the state's colour sets and the files left behind. Runs that end the program
 * surface as a ProgramEnd caught by RunToEnd. The last test instead starts the built binary as a
 * child process and checks its exit statuses and messages.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/program.h"
#include "support/screen_recorder.h"
#include "support/testing.h"

namespace pelmar {
namespace {

using testing::RecordingMachine;
using testing::RunToEnd;
using testing::ScratchDir;
using testing::Shot;

const std::string kQuestion = "Do you have a color monitor";
const std::string kTitle = "                          Pelmar v3.1";
const std::string kPressAKey = "                    Press a key to continue";

// Binary mode keeps the "\r\n" pairs of color.cfg intact so the file can be compared byte for
// byte.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Video memory holds a character byte then an attribute byte per cell, so the loop steps by 2 and
// requires a blank carrying attr in every cell.
bool AllCells(const std::array<uint8_t, kVideoBytes>& video, uint8_t attr) {
    for (int i = 0; i < kVideoBytes; i += 2) {
        if (video[i] != ' ' || video[i + 1] != attr) return false;
    }
    return true;
}

// The title window: rows 7 to 17, columns 8 to 74.
void ExpectTitle(const Shot& shot, uint8_t windowAttr) {
    // The window's top-left and bottom-right corner cells.
    EXPECT_EQ(shot.Text(7, 8, 1), "\xC9");
    EXPECT_EQ(shot.Text(17, 74, 1), "\xBC");
    EXPECT_EQ(shot.Text(9, 10, static_cast<int>(kTitle.size())), kTitle);
    EXPECT_EQ(shot.Text(15, 10, static_cast<int>(kPressAKey.size())), kPressAKey);
    // Some mention of F1 anywhere in the 64 columns of row 12 is enough; the exact wording is not
    // pinned.
    EXPECT_NE(shot.Text(12, 10, 64).find("F1"), std::string::npos);
    EXPECT_EQ(shot.Attr(7, 8), windowAttr);
    EXPECT_EQ(shot.Attr(9, 36), windowAttr);
    EXPECT_EQ(shot.windows, 1);
}

// The scratch directory is left empty, so no Main.MNU exists; StartUp ends the program by
// throwing, which RunToEnd turns into a value.
TEST(StartUp, WithoutTheMenuFileSaysSoAndDrawsNothing) {
    ScratchDir dir;
    RecordingMachine m;
    const auto before = m.pc.Video();
    const auto end = RunToEnd([&] { StartUp(m.state); });
    ASSERT_TRUE(end.has_value());
    EXPECT_NE(end->status, 0);
    EXPECT_EQ(m.pc.ConsoleLines(), std::vector<std::string>{"Menu loading error"});
    EXPECT_TRUE(m.shots.empty());
    // Nothing was presented and video memory is untouched, so the user only saw the console line,
    // in the default 7-on-0 colours.
    EXPECT_EQ(m.backend.Presents(), 0);
    EXPECT_EQ(m.pc.Video(), before);
    EXPECT_EQ(m.pc.Console().fore, 7);
    EXPECT_EQ(m.pc.Console().back, 0);
}

// No color.cfg exists, so the monitor question comes first; the typed Enter gives two shots, the
// question and then the title.
TEST(StartUp, FirstRunAsksAboutTheMonitorWithNoHighlighted) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    RecordingMachine m;
    m.backend.Type({"\r"});
    StartUp(m.state);
    ASSERT_EQ(m.shots.size(), 2u);
    const Shot& question = m.shots[0];
    // A 31-column window at row 12, column 22, over a screen cleared in 7 on 0.
    EXPECT_EQ(question.Text(12, 22, 1), "\xDA");
    EXPECT_EQ(question.Text(13, 24, 27), kQuestion);
    EXPECT_EQ(question.Text(14, 24, 12), "Yes    No   ");
    // Row 14 reads "Yes" from column 24 and "No" from column 31, so the highlighted field sits on
    // "No" and Enter picks monochrome.
    EXPECT_EQ(question.Attr(14, 31), m.state.fieldColours.FieldAttr());
    EXPECT_EQ(question.Attr(14, 24), 112);
    EXPECT_EQ(question.Attr(13, 23), 112);
    EXPECT_EQ(question.Attr(1, 1), 0x07);
    EXPECT_EQ(question.Attr(25, 80), 0x07);
    EXPECT_EQ(question.windows, 1);

    // Enter: the monochrome preset, and no file written.
    ExpectTitle(m.shots[1], 112);
    // The screen attribute is background times 16 plus foreground: the monochrome preset clears to
    // 0x0F, white on black.
    EXPECT_EQ(m.shots[1].Attr(1, 1), 0x0F);
    EXPECT_EQ(m.state.menuColours.WindowAttr, 112);
    EXPECT_EQ(m.state.menuColours.PointerAttr, 255);
    EXPECT_FALSE(std::filesystem::exists("color.cfg"));
}

// Upper- and lower-case "y" choose the colour preset (window 63, screen 0x11); "n" and Esc choose
// monochrome (112, 0x0F). No answer writes color.cfg.
TEST(StartUp, FirstRunAnswersChooseThePreset) {
    const struct {
        Key key;
        int windowAttr;
        uint8_t screen;
    } cases[] = {{"y", 63, 0x11}, {"Y", 63, 0x11}, {"n", 112, 0x0F}, {"\x1b", 112, 0x0F}};
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.CopyFromRunDir("Main.MNU");
        RecordingMachine m;
        m.backend.Type({c.key});
        StartUp(m.state);
        EXPECT_EQ(m.state.colours.WindowAttr, c.windowAttr) << c.key;
        EXPECT_EQ(m.state.menuColours.WindowAttr, c.windowAttr) << c.key;
        ExpectTitle(m.shots.at(1), static_cast<uint8_t>(c.windowAttr));
        EXPECT_EQ(m.shots.at(1).Attr(1, 1), c.screen) << c.key;
        EXPECT_FALSE(std::filesystem::exists("color.cfg")) << c.key;
    }
}

TEST(StartUp, StoredColoursAskNothing) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    // Eight values, one per line; the first is WindowAttr (31), the second SelectedAttr (94), the
    // sixth PointerAttr (150), and the last two, 7 and 4, give the screen attribute 4*16+7 = 0x47.
    dir.Write("color.cfg", " 31 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 150 \r\n 7 \r\n 4 \r\n");
    RecordingMachine m;
    StartUp(m.state);
    ASSERT_EQ(m.shots.size(), 1u);  // only the title wait
    ExpectTitle(m.shots[0], 31);
    EXPECT_EQ(m.shots[0].Attr(1, 1), 0x47);
    EXPECT_EQ(m.state.menuColours.WindowAttr, 31);
    EXPECT_EQ(m.state.menuColours.PointerAttr, 150);
    EXPECT_EQ(m.state.menuColours.SelectedAttr, 94);
    // Afterwards: a cleared screen in the stored colours, no window, the thin cursor at 1,1.
    EXPECT_TRUE(AllCells(m.pc.Video(), 0x47));
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    const ConsoleState& console = m.pc.Console();
    EXPECT_EQ(console.cursorRow, 1);
    EXPECT_EQ(console.cursorColumn, 1);
    EXPECT_TRUE(console.cursorVisible);
    EXPECT_EQ(console.cursorStart, 0);
    EXPECT_EQ(console.cursorStop, 0);
    EXPECT_EQ(m.state.help.UseWindow, 1);
    EXPECT_EQ(m.state.help.NumberedFiles, 0);
    // HelpPath defaults to a field of 52 blanks, not to an empty string.
    EXPECT_EQ(m.state.help.HelpPath, std::string(52, ' '));
    EXPECT_EQ(m.state.StatusCode, 0);
}

TEST(StartUp, DamagedColourFileAsksAndIsLeftAlone) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    // Only two of the eight values, so the file is rejected: the question is asked, and the file
    // keeps its exact bytes.
    const std::string damaged = " 31 \r\n 94 \r\n";
    dir.Write("color.cfg", damaged);
    RecordingMachine m;
    m.backend.Type({"y"});
    StartUp(m.state);
    ASSERT_EQ(m.shots.size(), 2u);
    EXPECT_EQ(m.shots[0].Text(13, 24, 27), kQuestion);
    EXPECT_EQ(m.state.colours.WindowAttr, 63);
    EXPECT_EQ(ReadFile("color.cfg"), damaged);
}

// The title wait gives up at 10000 ms; a key scheduled after that (12 s) is never read, so none is
// left waiting. A pause of -1 queues no key at all.
TEST(StartUp, TitleWaitsTenSecondsOrUntilAKey) {
    const struct {
        const char* name;
        int pauseSeconds;  // before the key; -1: no key at all
        long long elapsedMs;
        bool keyLeft;
    } cases[] = {
        {"key at once", 0, 0, true},
        {"key after three seconds", 3, 3000, true},
        {"no key", -1, 10000, false},
        {"a key too late", 12, 10000, false},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.CopyFromRunDir("Main.MNU");
        dir.Write("color.cfg", " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n");
        RecordingMachine m;
        // Pause is queued only for a positive delay, and the key only when one is expected, so "no
        // key" leaves the input empty.
        if (c.pauseSeconds > 0) m.backend.Pause(c.pauseSeconds);
        if (c.pauseSeconds >= 0) m.backend.Type({"x"});
        StartUp(m.state);
        EXPECT_EQ(m.backend.ElapsedMs(), c.elapsedMs) << c.name;
        // The key that ended the wait is still there for the main loop to throw away.
        EXPECT_EQ(m.pc.KeyWaiting(), c.keyLeft) << c.name;
        // The last two stored values, 1 and 1, clear the screen to 1*16+1 = 0x11.
        EXPECT_TRUE(AllCells(m.pc.Video(), 0x11)) << c.name;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << c.name;
    }
}

// "x" is the main menu's exit letter; pressed during the title it must be consumed there, so the
// program stays in the menu until input runs out.
TEST(StartUp, KeyThatEndsTheTitleNeverReachesTheMainMenu) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    dir.Write("color.cfg", " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n");
    RecordingMachine m;
    m.backend.Type({"x"});  // the main menu's exit letter, pressed during the title
    const auto end = RunToEnd([&] { RunProgram(m.state); });
    // The run ends only because no further key comes: the menu was waiting, nothing chosen.
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::EndOfInput);
    ASSERT_EQ(m.shots.size(), 2u);
    const Shot& menu = m.shots[1];
    EXPECT_EQ(menu.windows, 2);  // help bar and main menu
    EXPECT_EQ(menu.Text(6, 31, 4), "Help");
    EXPECT_EQ(menu.Attr(6, 32), 94);  // item 1 selected
    EXPECT_EQ(menu.Attr(7, 33), 63);

    // The same letter typed at the menu ends the program.
    RecordingMachine again;
    again.backend.Type({"x", "x"});
    const auto exit = RunToEnd([&] { RunProgram(again.state); });
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->reason, ProgramEnd::Reason::Exit);
    EXPECT_EQ(exit->status, 0);
}

// The first run answers monochrome, then visiting the Colors menu and leaving it with Esc writes
// color.cfg; the second run then skips the question.
TEST(StartUp, LeavingTheColourMenuOnceEndsTheFirstRunQuestion) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    RecordingMachine first;
    // Enter at the question (monochrome), a key at the title, Colors, Esc, Exit.
    first.backend.Type({"\r", " ", "c", "\x1b", "x"});
    const auto end = RunToEnd([&] { RunProgram(first.state); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::Exit);
    // The written file is the monochrome preset: window 112, pointer 255, screen foreground 15 on
    // background 0.
    EXPECT_EQ(ReadFile("color.cfg"),
              " 112 \r\n 7 \r\n 126 \r\n 255 \r\n 0 \r\n 255 \r\n 15 \r\n 0 \r\n");

    RecordingMachine second;
    second.backend.Type({" ", "x"});
    RunToEnd([&] { RunProgram(second.state); });
    ASSERT_FALSE(second.shots.empty());
    ExpectTitle(second.shots[0], 112);
}

// The program takes no arguments; --help and --version are all a terminal user expects.
TEST(Program, CommandLine) {
    const struct {
        const char* args;
        int status;
        const char* output;
    } cases[] = {
        {"--help", 0, "Usage: pelmar"},   {"--version", 0, "3.1"},
        {"--colour", 2, "Usage: pelmar"}, {"--keys", 2, "Usage: pelmar"},
        {"one two", 2, "Usage: pelmar"},
    };
    for (const auto& c : cases) {
        // Stderr is merged into the pipe, because usage text may go to either stream.
        const std::string command = std::string(PELMAR_BINARY) + " " + c.args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        const int status = pclose(pipe);
        // The child must exit normally; a signal would leave WEXITSTATUS meaningless.
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
        EXPECT_NE(output.find(c.output), std::string::npos) << c.args << ": " << output;
    }
}

}  // namespace
}  // namespace pelmar
