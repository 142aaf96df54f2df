// The built program in a real terminal emulator (tmux): what the program draws is what the
// terminal shows, keys arrive as PC codes, and the terminal survives resizes and signals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal_diagnostics.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminal_style.h"
#include "shell/program.h"
#include "support/testing.h"
#include "terminfo.h"
#include "tmux_session.h"

namespace pelmar::testing {
namespace {

using std::chrono::milliseconds;

// Writes one to three bytes: 0xE9, for example, becomes C3 A9.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// env and args are spliced into the shell command unquoted, so each may hold several words.
struct Options {
    std::string term = "tmux-256color";
    std::string lang = "C.UTF-8";
    std::string env;  // more VAR=value words
    std::string binary = PELMAR_BINARY;
    std::string args;          // program arguments
    std::string answer = "y";  // to "Do you have a color monitor"
};

// The program in a scratch directory holding the data files, started in a fresh tmux.
class Terminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        // Copies only the data files present in the run directory, so a test can run without them.
        for (const char* name : {"Main.MNU", "PELMAR.HLP"}) {
            if (std::filesystem::exists(RunDir() / name)) dir_.CopyFromRunDir(name);
        }
    }

    // The program, then its exit status as "[exit N]" on the screen it leaves behind.
    std::string ProgramCommand(const Options& o) const {
        // env -u drops variables inherited from the test's own environment so only Options sets
        // them; the echo runs once the program ends, and remain-on-exit keeps the pane so the
        // marker can be read.
        return "cd " + ShellQuote(dir_.Path().string()) +
               " && env -u TMUX -u NO_COLOR -u PELMAR_VIDEO -u LC_ALL -u LC_CTYPE -u ESCDELAY "
               "TERM=" +
               o.term + " LANG=" + o.lang + " " + o.env + " " + ShellQuote(o.binary) + " " +
               o.args + "; echo \"[exit $?]\"";
    }

    // A shell, for the tests that need one around the program.
    std::string ShellCommand(const Options& o) const {
        // exec replaces sh with bash, so pane_pid is the shell and the program started from it is
        // the shell's child, which pgrep -P finds; the fixed prompt is what tests wait for as "$".
        return "cd " + ShellQuote(dir_.Path().string()) + " && exec env -u TMUX TERM=" + o.term +
               " LANG=" + o.lang + " PS1='$ ' bash --norc --noprofile";
    }

    TmuxSession& Start(int width, int height, const std::string& command) {
        // The new session is built before the old one is destroyed; the old server is killed then,
        // and any reference from an earlier Start becomes invalid.
        session_ = std::make_unique<TmuxSession>(width, height, command);
        return *session_;
    }

    // Starts the program and takes it to the main menu: answer the colour question, leave
    // the title.
    TmuxSession& StartAtMainMenu(int width, int height, const Options& o = {}) {
        // The answer and Enter match the keys a test gives its headless run, kToMainMenu by
        // default; failures here are recorded but the test goes on.
        TmuxSession& t = Start(width, height, ProgramCommand(o));
        EXPECT_TRUE(t.WaitForText("color monitor")) << t.Text();
        t.SendKeys({o.answer});
        EXPECT_TRUE(t.WaitForText("Press a key")) << t.Text();
        t.SendKeys({"Enter"});
        EXPECT_TRUE(t.WaitForText("Main Menu")) << t.Text();
        t.WaitQuiet();
        return t;
    }

    // The same run headless: its screen is what the terminal must show.
    void RunHeadless(Machine& m, const std::vector<Key>& keys) {
        // The keys are queued in the headless backend before the program starts reading.
        m.backend.Type(keys);
        RunToEnd([&] { RunProgram(m.state); });
    }

    ScratchDir dir_;
    std::unique_ptr<TmuxSession> session_;
};

// Compares a captured screen with video memory, cell by cell, through the look the
// terminal must give each attribute.
std::string ScreenDifferences(const std::vector<std::vector<ScreenCell>>& cells, const Pc& pc,
                              int rows, bool utf8, Palette palette = Palette::Indexed256) {
    // Mode 3 takes the colour look through the palette; any other mode takes the monochrome look,
    // with mode 7 as its flag.
    const uint8_t mode = pc.VideoMode();
    std::ostringstream out;
    int differences = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            // Video memory holds two bytes per cell, character then attribute, row by row: row 2
            // column 3 is at (kScreenColumns + 2) * 2.
            const size_t at = static_cast<size_t>((r - 1) * kScreenColumns + c - 1) * 2;
            const uint8_t ch = pc.Video()[at];
            const uint8_t attr = pc.Video()[at + 1];
            const CellLook look = mode == 3 ? ColourLook(attr, palette) : MonoLook(attr, mode == 7);
            // A cell the look leaves blank must show a space; otherwise it shows the glyph in
            // UTF-8, or its ASCII form when utf8 is off.
            const std::string text = look.blank ? " "
                                     : utf8     ? Utf8(Cp437Glyph(ch))
                                                : std::string(1, Cp437Ascii(ch));
            ScreenCell got;
            // Cells the capture lacks keep ScreenCell's defaults, a space with default colours.
            if (r - 1 < static_cast<int>(cells.size()) &&
                c - 1 < static_cast<int>(cells[r - 1].size())) {
                got = cells[r - 1][c - 1];
            }
            // Bold, dim and blink do not show on a blank, so the terminal may leave them off.
            const bool blank = text == " ";
            const bool same = got.text == text && got.fg == look.fg && got.bg == look.bg &&
                              (blank || (got.bold == look.bold && got.dim == look.dim &&
                                         got.blink == look.blink)) &&
                              got.underline == look.underline && got.reverse == look.reverse;
            // Only the first five differences are described; the count goes on for the summary.
            if (!same && ++differences <= 5) {
                out << "row " << r << " column " << c << " (attribute " << int(attr) << "): want '"
                    << text << "' " << look.fg << "/" << look.bg << (look.bold ? " bold" : "")
                    << (look.dim ? " dim" : "") << (look.reverse ? " reverse" : "")
                    << (look.underline ? " underline" : "") << (look.blink ? " blink" : "")
                    << ", got '" << got.text << "' " << got.fg << "/" << got.bg
                    << (got.bold ? " bold" : "") << (got.dim ? " dim" : "")
                    << (got.reverse ? " reverse" : "") << (got.underline ? " underline" : "")
                    << (got.blink ? " blink" : "") << "\n";
            }
        }
    }
    if (differences > 5) out << "... " << differences << " cells differ\n";
    return out.str();
}

// The headless keys that StartAtMainMenu types by default: y to the colour question, then Enter.
const std::vector<Key> kToMainMenu = {"y", "\r"};

TEST_F(Terminal, MainMenuGlyphsAndColoursArriveAsDrawn) {
    TmuxSession& t = StartAtMainMenu(80, 25);
    Machine m(3);
    RunHeadless(m, kToMainMenu);
    EXPECT_EQ(ScreenDifferences(t.Cells(), m.pc, 25, true), "") << t.Text();
    // The box corner and line glyphs arrive as UTF-8 box-drawing characters.
    EXPECT_NE(t.Text().find("┌── Main Menu ─┐"), std::string::npos) << t.Text();
}

// Every character in every kind of terminal, every attribute in colour and monochrome.
TEST_F(Terminal, ChartOfAllCharactersAndAttributes) {
    const struct {
        const char* term;
        const char* lang;
        const char* env;
        uint8_t mode;
        Palette palette;
    } cases[] = {
        {"tmux-256color", "C.UTF-8", "", 3, Palette::Indexed256},
        {"tmux-direct", "C.UTF-8", "", 3, Palette::Direct},
        // Types without back-colour erase, so that tmux reports every cell's colour.
        {"screen-16color", "C.UTF-8", "", 3, Palette::Sixteen},
        {"screen", "C.UTF-8", "", 3, Palette::Eight},
        {"tmux-256color", "C", "", 3, Palette::Indexed256},
        {"tmux-256color", "C.UTF-8", "PELMAR_VIDEO=mono", 7, Palette::None},
        {"tmux-256color", "C.UTF-8", "NO_COLOR=1", 2, Palette::None},
        {"vt100", "C.UTF-8", "", 7, Palette::None},  // no colours at all
    };
    // Each case starts a new session, which ends the previous one.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.term << " " << c.lang << " " << c.env);
        Options o;
        o.term = c.term;
        o.lang = c.lang;
        o.env = c.env;
        // The check binary's chart mode draws every character and attribute; the headless
        // DrawCharacterChart gives the screen it must match.
        o.binary = PELMAR_CHECK_BINARY;
        o.args = "chart";
        TmuxSession& t = Start(80, 25, ProgramCommand(o));
        ASSERT_TRUE(t.WaitForText("Any key leaves")) << t.Text();
        t.WaitQuiet();
        HeadlessBackend backend;
        Pc pc(backend, c.mode);
        DrawCharacterChart(pc);
        // Glyphs are compared in UTF-8 unless the locale is plain C.
        EXPECT_EQ(ScreenDifferences(t.Cells(), pc, 25, std::string(c.lang) != "C", c.palette), "")
            << t.Text();
        t.SendKeys({"q"});
        // History is searched because it holds scrolled-off lines as well as the screen.
        EXPECT_TRUE(t.WaitFor([&](const std::string&) {
            return t.History().find("[exit 0]") != std::string::npos;
        })) << t.History();
    }
}

TEST_F(Terminal, MonochromeAndBlackAndWhiteShowTheSelectedItem) {
    // Each environment is paired with the video mode its headless run must use.
    for (const auto& [env, mode] : {std::pair<std::string, uint8_t>{"PELMAR_VIDEO=mono", 7},
                                    std::pair<std::string, uint8_t>{"NO_COLOR=1", 2}}) {
        SCOPED_TRACE(env);
        Options o;
        o.env = env;
        // n answers the colour question; the headless run gets the same n.
        o.answer = "n";
        TmuxSession& t = StartAtMainMenu(80, 25, o);
        Machine m(mode);
        RunHeadless(m, {"n", "\r"});
        const auto cells = t.Cells();
        EXPECT_EQ(ScreenDifferences(cells, m.pc, 25, true), "") << t.Text();
        // The selected item's row looks different from the other items' rows.
        int selected = 0, other = 0;
        // The Areas row stands for an unselected item; the selected one is the row with "Help "
        // but no F1, which excludes the line naming the F1 key.
        for (int r = 1; r <= 25; ++r) {
            const std::string row = m.Row(r);
            if (row.find("Areas") != std::string::npos) other = r;
            if (row.find("Help ") != std::string::npos && row.find("F1") == std::string::npos) {
                selected = r;
            }
        }
        ASSERT_GT(selected, 0);
        ASSERT_GT(other, 0);
        // Both rows are compared at the column where Help starts, 1-based.
        const int column = static_cast<int>(m.Row(selected).find("Help")) + 1;
        const ScreenCell& a = cells[selected - 1][column - 1];
        const ScreenCell& b = cells[other - 1][column - 1];
        EXPECT_TRUE(a.bold != b.bold || a.reverse != b.reverse || a.underline != b.underline)
            << t.Text();
    }
}

TEST_F(Terminal, NonUtf8LocaleFallsBackToAscii) {
    Options o;
    o.lang = "C";
    TmuxSession& t = StartAtMainMenu(80, 25, o);
    Machine m(3);
    RunHeadless(m, kToMainMenu);
    EXPECT_EQ(ScreenDifferences(t.Cells(), m.pc, 25, false), "") << t.Text();
    // With LANG=C the box corners become + and the lines -.
    EXPECT_NE(t.Text().find("+-- Main Menu -+"), std::string::npos) << t.Text();
}

TEST_F(Terminal, TwentyFourRowsShowEverythingAndLargerTerminalsTheTopLeft) {
    Machine m(3);
    // One headless run serves both sizes, since only the compared rows differ.
    RunHeadless(m, kToMainMenu);
    {
        // The first reference is scoped because the next Start destroys its session.
        TmuxSession& t = StartAtMainMenu(80, 24);
        EXPECT_EQ(ScreenDifferences(t.Cells(), m.pc, 24, true), "") << t.Text();
    }
    TmuxSession& t = StartAtMainMenu(100, 30);
    const auto cells = t.Cells();
    EXPECT_EQ(ScreenDifferences(cells, m.pc, 25, true), "") << t.Text();
    std::string outside;
    for (size_t r = 0; r < cells.size(); ++r) {
        // Rows 1 to 25 are checked from column 81 on, later rows in full: in 100 x 30 that is 20
        // cells on each of the first 25 rows plus 5 whole rows.
        for (size_t c = r < 25 ? 80 : 0; c < cells[r].size(); ++c) {
            // A cell counts if it has text or any background but the default.
            if (cells[r][c].text != " " || cells[r][c].bg != -1) {
                outside += std::to_string(r + 1) + "," + std::to_string(c + 1) + " ";
            }
        }
    }
    EXPECT_EQ(outside, "") << "cells outside the screen that are not blank";
}

TEST_F(Terminal, ResizeBelowTheMinimumShowsAMessageAndComesBackUntouched) {
    TmuxSession& t = StartAtMainMenu(80, 25);
    const std::string before = t.Text();
    const auto beforeCells = t.Cells();
    // 70 x 20 is below both the 80 column and the 24 row minimum.
    t.Resize(70, 20);
    ASSERT_TRUE(t.WaitForText("Pelmar needs a terminal of at least 80 columns and 24 rows"))
        << t.Text();
    EXPECT_EQ(t.Text().find("Main Menu"), std::string::npos);
    t.Resize(80, 25);
    // The restored screen must match the text from before the shrink exactly.
    ASSERT_TRUE(t.WaitFor([&](const std::string& s) { return s == before; })) << t.Text();
    t.WaitQuiet();
    const auto after = t.Cells();
    ASSERT_EQ(after.size(), beforeCells.size());
    for (size_t r = 0; r < after.size(); ++r) {
        for (size_t c = 0; c < after[r].size() && c < beforeCells[r].size(); ++c) {
            EXPECT_EQ(after[r][c].fg, beforeCells[r][c].fg) << r << "," << c;
            EXPECT_EQ(after[r][c].bg, beforeCells[r][c].bg) << r << "," << c;
        }
    }
    // Keys still work after the resize: the selection moves.
    const std::string styled = t.StyledText();
    t.SendKeys({"Down"});
    EXPECT_TRUE(t.WaitFor([&](const std::string&) { return t.StyledText() != styled; }))
        << t.Text();
}

TEST_F(Terminal, CursorShowsOverwriteAndInsertShapes) {
    const std::string log = (dir_.Path() / "output.log").string();
    TmuxSession& t = Start(80, 25, ProgramCommand({}));
    // Recording starts before the program draws, so the log holds every cursor-shape sequence it
    // sends.
    t.RecordOutput(log);
    ASSERT_TRUE(t.WaitForText("color monitor")) << t.Text();
    for (const char* key : {"y", "Enter", "L"}) {
        t.SendKeys({key});
        t.WaitQuiet(milliseconds(200));
    }
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("Length in inches?")) << t.Text();
    t.WaitQuiet();

    Machine m(3);
    RunHeadless(m, {"y", "\r", "L", "\r"});
    const ConsoleState& console = m.pc.Console();
    ASSERT_TRUE(console.cursorVisible);
    // tmux counts cursor rows and columns from 0, the console from 1, hence the minus one.
    EXPECT_EQ(t.Display("#{cursor_flag} #{cursor_y} #{cursor_x}"),
              "1 " + std::to_string(console.cursorRow - 1) + " " +
                  std::to_string(console.cursorColumn - 1));

    // Finds the last sequence ending in space and q and returns it with the three bytes before,
    // the five bytes ESC, '[', one digit, space, 'q'.
    auto lastShape = [&] {
        std::ifstream in(log, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const size_t at = bytes.rfind(" q");
        // Empty when no such sequence has been written.
        return at == std::string::npos || at < 3 ? std::string() : bytes.substr(at - 3, 5);
    };
    const int overwrite = CursorStyleCode(ShapeForScanLines(0, 7));
    const int insert = CursorStyleCode(ShapeForScanLines(6, 7));
    EXPECT_EQ(ShapeForScanLines(console.cursorStart, console.cursorStop), CursorShape::Block);
    EXPECT_EQ(lastShape(), "\x1b[" + std::to_string(overwrite) + " q");
    // IC is tmux's Insert key; each press switches the shape.
    t.SendKeys({"IC"});
    t.WaitQuiet();
    EXPECT_EQ(lastShape(), "\x1b[" + std::to_string(insert) + " q");
    t.SendKeys({"IC"});
    t.WaitQuiet();
    EXPECT_EQ(lastShape(), "\x1b[" + std::to_string(overwrite) + " q");
}

// The last `n` non-blank lines of a screen.
std::vector<std::string> LastLines(const std::string& screen, size_t n) {
    // Trailing spaces are trimmed and blank lines dropped, so of "a  \n\n b\n" with n 1 only " b"
    // is left.
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find_last_not_of(' ');
        if (end != std::string::npos) lines.push_back(line.substr(0, end + 1));
    }
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
    return lines;
}

// Each key as tmux sends it, and as each terminal type's own description spells it.
TEST_F(Terminal, KeysArriveAsPcCodes) {
    // shown is the line the key-test screen prints for the key; a null cap means the key is sent
    // only by its tmux name.
    const struct {
        const char* tmuxName;
        const char* cap;
        const char* shown;
    } keys[] = {
        {"F1", "kf1", "F1              NUL 59"},      {"F2", "kf2", "F2              NUL 60"},
        {"F3", "kf3", "F3              NUL 61"},      {"F4", "kf4", "F4              NUL 62"},
        {"F5", "kf5", "F5              NUL 63"},      {"F6", "kf6", "F6              NUL 64"},
        {"F7", "kf7", "F7              NUL 65"},      {"F8", "kf8", "F8              NUL 66"},
        {"F9", "kf9", "F9              NUL 67"},      {"F10", "kf10", "F10             NUL 68"},
        {"Home", "khome", "Home            NUL 71"},  {"Up", "kcuu1", "Up              NUL 72"},
        {"PPage", "kpp", "PgUp            NUL 73"},   {"Left", "kcub1", "Left            NUL 75"},
        {"Right", "kcuf1", "Right           NUL 77"}, {"End", "kend", "End             NUL 79"},
        {"Down", "kcud1", "Down            NUL 80"},  {"NPage", "knp", "PgDn            NUL 81"},
        {"IC", "kich1", "Ins             NUL 82"},    {"DC", "kdch1", "Del             NUL 83"},
        {"Enter", nullptr, "Enter           13"},     {"BSpace", "kbs", "Backspace       8"},
        {"C-h", nullptr, "Backspace       8"},        {"C-u", nullptr, "Ctrl+U          21"},
        {"C-y", nullptr, "Ctrl+Y          25"},       {"x", nullptr, "'x'             120"},
    };
    for (const char* term : {"tmux-256color", "screen-256color", "xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        // What to send: each key by its tmux name, then as the terminal type spells it.
        std::vector<std::pair<std::string, bool>> sends;  // (name or bytes, is bytes)
        std::vector<std::string> expected;
        std::vector<std::string> names;
        for (const auto& k : keys) {
            if (k.cap != nullptr) names.emplace_back(k.cap);
        }
        // An empty result means the type is not installed, which fails the test rather than
        // checking tmux names alone.
        const auto described = TerminfoStrings(term, names);
        ASSERT_FALSE(described.empty());
        for (const auto& k : keys) {
            sends.emplace_back(k.tmuxName, false);
            expected.emplace_back(k.shown);
            // A key the type describes is sent twice, by name and as its raw bytes, and must show
            // the same line both times.
            if (k.cap != nullptr && described.count(k.cap) != 0) {
                sends.emplace_back(described.at(k.cap), true);
                expected.emplace_back(k.shown);
            }
        }

        Options o;
        o.term = term;
        o.binary = PELMAR_CHECK_BINARY;
        o.args = "keys";
        TmuxSession& t = Start(80, 25, ProgramCommand(o));
        ASSERT_TRUE(t.WaitForText("Esc twice")) << t.Text();
        // Twelve keys and the closing # make 13 lines, within the 21 the screen keeps.
        constexpr size_t kBatch = 12;  // the list shows the last 21 keys
        for (size_t first = 0; first < sends.size(); first += kBatch) {
            const size_t last = std::min(sends.size(), first + kBatch);
            for (size_t i = first; i < last; ++i) {
                if (sends[i].second) {
                    t.SendBytes(sends[i].first);
                } else {
                    t.SendKeys({sends[i].first});
                }
            }
            // The # marks the batch's end: once its line is last, every key before it has been
            // shown.
            t.SendText("#");  // ends the batch
            std::vector<std::string> want(expected.begin() + static_cast<long>(first),
                                          expected.begin() + static_cast<long>(last));
            // Lines on the key screen are indented by two spaces.
            for (std::string& w : want) w = "  " + w;
            want.push_back("  '#'             35");
            // The wait's result is not checked; the comparison below reports a timeout as a
            // mismatch.
            t.WaitFor([&](const std::string& screen) {
                return LastLines(screen, 1) == std::vector<std::string>{want.back()};
            });
            EXPECT_EQ(LastLines(t.Text(), want.size()), want) << t.Text();
        }
        // Esc arrives on its own; twice in a row ends the key test.
        t.SendKeys({"Escape"});
        // A lone Escape must appear as code 27 after the decoder's wait, not as the start of a
        // sequence.
        EXPECT_TRUE(t.WaitForText("Esc             27")) << t.Text();
        t.SendKeys({"Escape"});
        EXPECT_TRUE(t.WaitFor([&](const std::string&) {
            return t.History().find("[exit 0]") != std::string::npos;
        })) << t.History();
    }
}

// Runs the program from a shell and ends it with `how`; the terminal must be as before.
void ExpectRestoredAfter(TmuxSession& t, const std::function<void()>& how,
                         const std::vector<std::string>& statuses) {
    ASSERT_TRUE(t.WaitForText("$")) << t.Text();
    // ulimit -c 0 keeps a crash from writing a core file, and stty -g saves the terminal modes to
    // compare with afterwards.
    t.SendText("ulimit -c 0; stty -g > before; " + ShellQuote(PELMAR_BINARY));
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("color monitor")) << t.Text();
    t.WaitQuiet();
    // pane_pid is the bash started by ShellCommand; the program is its child.
    const std::string shell = t.Display("#{pane_pid}");
    how();
    // Once the program is gone, ask the shell how it ended and how the terminal is set.
    ASSERT_TRUE(t.WaitFor([&](const std::string&) {
        int rc = 0;
        RunCommand({"pgrep", "-P", shell}, &rc);
        return rc != 0;
    }));
    // The quotes keep the command line itself from showing the words waited for.
    t.SendText("echo st''atus=$?; stty -g > after; cmp before after && echo modes-''restored");
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("modes-restored")) << t.Text();
    const std::string screen = t.Text();
    bool statusSeen = false;
    for (const std::string& status : statuses) {
        // The newline after the status keeps status=1 from matching 130 or 139.
        statusSeen = statusSeen || screen.find("status=" + status + "\n") != std::string::npos;
    }
    EXPECT_TRUE(statusSeen) << screen;
    // The program's screen is gone, the shell's is back, and so is the cursor.
    EXPECT_EQ(screen.find("color monitor"), std::string::npos) << screen;
    // 0 means the main screen is back, 1 that the cursor is visible.
    EXPECT_EQ(t.Display("#{alternate_on} #{cursor_flag}"), "0 1");
}

TEST_F(Terminal, CtrlCRestoresTheTerminal) {
    TmuxSession& t = Start(80, 25, ShellCommand({}));
    // 130 is 128 plus SIGINT's number, 2.
    ExpectRestoredAfter(t, [&] { t.SendKeys({"C-c"}); }, {"130"});
}

TEST_F(Terminal, TerminationSignalsRestoreTheTerminal) {
    // A crash under the address sanitizer ends through its own report (status 1).
    const struct {
        const char* name;
        std::vector<std::string> statuses;
    } signals[] = {{"TERM", {"143"}}, {"HUP", {"129"}}, {"QUIT", {"131"}}, {"SEGV", {"139", "1"}}};
    // Each status is 128 plus the signal number: TERM 15, HUP 1, QUIT 3, SEGV 11.
    for (const auto& sig : signals) {
        SCOPED_TRACE(sig.name);
        TmuxSession& t = Start(80, 25, ShellCommand({}));
        ExpectRestoredAfter(
            t,
            [&] {
                // The signal goes to the program, the shell's child, not to the shell; only the
                // first pid pgrep prints is used.
                const std::string shell = t.Display("#{pane_pid}");
                int rc = 0;
                const std::string child = RunCommand({"pgrep", "-P", shell}, &rc);
                // A failed ASSERT here leaves only the lambda; ExpectRestoredAfter then goes on
                // waiting.
                ASSERT_EQ(rc, 0);
                RunCommand(
                    {"kill", std::string("-") + sig.name, child.substr(0, child.find('\n'))});
            },
            sig.statuses);
    }
}

TEST_F(Terminal, SuspendAndResumeBringTheScreenBackExactly) {
    TmuxSession& t = Start(80, 25, ShellCommand({}));
    ASSERT_TRUE(t.WaitForText("$")) << t.Text();
    // The modes saved here are compared while the program is stopped.
    t.SendText("stty -g > before; " + std::string(PELMAR_BINARY));
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("color monitor")) << t.Text();
    t.SendKeys({"y"});
    ASSERT_TRUE(t.WaitForText("Press a key")) << t.Text();
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("Main Menu")) << t.Text();
    t.SendKeys({"Down"});
    t.WaitQuiet();
    const std::string before = t.Text();
    const auto beforeCells = t.Cells();

    // C-z stops the program; bash reports the job as Stopped.
    t.SendKeys({"C-z"});
    ASSERT_TRUE(t.WaitForText("Stopped")) << t.Text();
    // The modes must be the shell's again while the program is stopped.
    t.SendText("stty -g > during; cmp before during && echo modes-''restored");
    t.SendKeys({"Enter"});
    ASSERT_TRUE(t.WaitForText("modes-restored")) << t.Text();
    t.SendText("fg");
    t.SendKeys({"Enter"});
    // After fg the screen must come back with exactly the text it had.
    ASSERT_TRUE(t.WaitFor([&](const std::string& s) { return s == before; })) << t.Text();
    t.WaitQuiet();
    const auto after = t.Cells();
    ASSERT_EQ(after.size(), beforeCells.size());
    for (size_t r = 0; r < after.size(); ++r) {
        // Row lengths must match too, not only colours.
        ASSERT_EQ(after[r].size(), beforeCells[r].size());
        for (size_t c = 0; c < after[r].size(); ++c) {
            EXPECT_EQ(after[r][c].fg, beforeCells[r][c].fg) << r << "," << c;
            EXPECT_EQ(after[r][c].bg, beforeCells[r][c].bg) << r << "," << c;
        }
    }
    // And it still takes keys.
    const std::string styled = t.StyledText();
    t.SendKeys({"Up"});
    EXPECT_TRUE(t.WaitFor([&](const std::string&) { return t.StyledText() != styled; }))
        << t.Text();
}

// One calculation of every kind through the menus: the result window and the menu after it
// look the same in the terminal as in the headless run of the same keys.
struct Calculation {
    // name labels the test instance.
    const char* name;
    std::vector<std::string> steps;  // typed one after the other, each once the screen is still
};

// Lets gtest print a Calculation by its name.
void PrintTo(const Calculation& c, std::ostream* os) {
    *os << c.name;
}

// Runs the Terminal fixture once for each Calculation.
class TerminalCalculation : public Terminal, public ::testing::WithParamInterface<Calculation> {};

TEST_P(TerminalCalculation, ResultAndMenuAfterItMatchTheHeadlessRun) {
    const Calculation& c = GetParam();
    TmuxSession& t = StartAtMainMenu(80, 25);
    std::vector<Key> keys = kToMainMenu;
    for (const std::string& step : c.steps) {
        // Every character, '\r' included, goes to the headless run as its own key.
        for (char ch : step) keys.push_back(Key(1, ch));
        const size_t enter = step.find('\r');
        // Text up to the '\r' is typed literally and the '\r' itself is sent as Enter; each step
        // holds at most one, at its end.
        t.SendText(step.substr(0, enter));
        if (enter != std::string::npos) t.SendKeys({"Enter"});
        t.WaitQuiet();
    }
    Machine result(3);
    RunHeadless(result, keys);
    // Every calculation ends on a result window that asks for Enter.
    ASSERT_NE(t.Text().find("Press Enter or Return for the menu"), std::string::npos) << t.Text();
    EXPECT_EQ(ScreenDifferences(t.Cells(), result.pc, 25, true), "") << t.Text();

    t.SendKeys({"Enter"});
    t.WaitQuiet();
    // The menu run repeats every key plus the Enter just sent.
    keys.push_back("\r");
    Machine menu(3);
    RunHeadless(menu, keys);
    EXPECT_EQ(ScreenDifferences(t.Cells(), menu.pc, 25, true), "") << t.Text();
}

// Test names come from each Calculation's name.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, TerminalCalculation,
    ::testing::Values(Calculation{"Length", {"l", "i", "12\r"}},
                      Calculation{"Liquid", {"v", "l", "c", "2\r"}},
                      Calculation{"Weight", {"w", "o", "16\r"}},
                      Calculation{"CentigradeToFahrenheit", {"t", "c", "37\r"}},
                      Calculation{"FahrenheitToCentigrade", {"t", "f", "212\r"}},
                      Calculation{"Circle", {"a", "c", "f", "2\r"}},
                      Calculation{"Rectangle", {"a", "r", "i", "3\r", "4\r"}},
                      Calculation{"Square", {"a", "s", "e", "5\r"}},
                      Calculation{"Triangle", {"a", "t", "y", "6\r", "2\r"}},
                      Calculation{"Box", {"v", "r", "f", "1\r", "1\r", "1\r"}},
                      Calculation{"Cylinder", {"v", "c", "f", "1\r", "1\r"}},
                      Calculation{"Tank", {"v", "t", "i", "12\r", "12\r", "12\r"}}),
    [](const ::testing::TestParamInfo<Calculation>& info) { return info.param.name; });

TEST(TerminalCommandLine, NoTerminalMeansAMessageAndStatusTwo) {
    // Standard input from /dev/null, output to a pipe.
    int status = 0;
    // Standard input is /dev/null and output is the pipe, so the program finds no terminal; 2>&1
    // brings its message into the pipe too.
    const std::string out =
        RunCommand({"sh", "-c", ShellQuote(PELMAR_BINARY) + " < /dev/null 2>&1"}, &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("needs a terminal"), std::string::npos) << out;
}

}  // namespace
}  // namespace pelmar::testing
