/*
 * Drives ChoicePrompt through a RecordingMachine. Keys are queued on the backend, the prompt runs
 * at row 12, column 22, and the test checks the recorded shots (one each time the prompt waits for
 * a key) together with the answer and StatusCode it returns. The tests pin down how the incoming
 * answer picks the highlighted word, which keys move the highlight or end the prompt, how wide the
 * window grows, and that the window is closed and the screen restored afterwards.
 */
#include "input/choice_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_recorder.h"

namespace pelmar {
namespace {

using testing::RecordingMachine;

constexpr int kWindowAttr = 0x70;
constexpr int kHighlight = 0x1E;
const std::string kQuestion = "Do you have a color monitor";
const Key kEnter = "\r";
const Key kEsc = "\x1b";

struct Outcome {
    int16_t answer;
    int16_t status;
};

Outcome Ask(RecordingMachine& m, int pair, int16_t answer, const std::vector<Key>& keys,
            const std::string& prompt = kQuestion) {
    // The prompt reads its keys from the backend itself, so they must be queued before the call.
    m.backend.Type(keys);
    // Set to -1 first, so a 0 in the outcome proves the prompt wrote the status.
    m.state.StatusCode = -1;
    ChoicePrompt(m.state, 12, 22, pair, prompt, answer, kWindowAttr, kHighlight, 1, 2);
    return {answer, m.state.StatusCode};
}

// The question as the first run shows it: a 31-column window at row 12, column 22, the
// second word on the left, the first on the right.
TEST(ChoicePrompt, ShowsTheQuestionWithTheIncomingAnswerHighlighted) {
    RecordingMachine m;
    const auto before = m.pc.Video();
    Ask(m, 0, 0, {kEnter});
    // One shot per key wait: a single Enter gives exactly one.
    ASSERT_EQ(m.shots.size(), 1u);
    const auto& shot = m.shots[0];
    EXPECT_EQ(shot.Text(12, 22, 1), "\xDA");
    EXPECT_EQ(shot.Text(12, 52, 1), "\xBF");  // 27 + 4 columns wide
    EXPECT_EQ(shot.Text(13, 24, 27), kQuestion);
    // Word 0 of the pair fills columns 24-28 and word 1 fills columns 31-35, each padded to five.
    // Answer 0 highlights word 1, so columns 31-35 carry kHighlight while column 24 keeps the
    // window attribute.
    EXPECT_EQ(shot.Text(14, 24, 12), "Yes    No   ");
    EXPECT_EQ(shot.Attr(14, 24), kWindowAttr);
    for (int c = 31; c < 36; ++c) EXPECT_EQ(shot.Attr(14, c), kHighlight) << c;
    EXPECT_EQ(shot.windows, 1);
    // Closed again: the screen is as it was.
    EXPECT_EQ(m.state.windows.WindowCount, 0);
    EXPECT_EQ(m.pc.Video(), before);
}

TEST(ChoicePrompt, PairEightShowsLeftOnTheLeft) {
    RecordingMachine m;
    // The 'l' ends the prompt by itself with answer 1, so no Enter is queued.
    const Outcome o = Ask(m, 8, 1, {"l"});
    EXPECT_EQ(m.shots[0].Text(14, 24, 12), "Left   Right");
    EXPECT_EQ(m.shots[0].Attr(14, 24), kHighlight);  // answer 1 starts on the left
    EXPECT_EQ(o.answer, 1);
}

TEST(ChoicePrompt, HighlightFollowsTheKeys) {
    RecordingMachine m;
    Ask(m, 0, 0, {" ", ExtendedKey(scan::Right), " ", kEnter});
    // The highlight before each key: right, left after the space, right again after Right,
    // left after the second space.
    const int expectedLeft[] = {0, 1, 0, 1};
    ASSERT_EQ(m.shots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const bool left = expectedLeft[i] == 1;
        // Only the first cell of each word is sampled: column 24 for the left word and column 31
        // for the right. The two are expected to carry opposite attributes.
        EXPECT_EQ(m.shots[i].Attr(14, 24), left ? kHighlight : kWindowAttr) << i;
        EXPECT_EQ(m.shots[i].Attr(14, 31), left ? kWindowAttr : kHighlight) << i;
    }
}

// start is the answer handed in; answer and status are what Ask must get back. An odd start
// highlights the left word and an even one the right. For example, 257 and -1 are odd, so Enter
// returns 1, and 2 is even, so Enter returns 0.
struct KeyCase {
    const char* name;
    int pair;
    int16_t start;
    std::vector<Key> keys;
    int16_t answer;
    int16_t status;
};

TEST(ChoicePrompt, KeysGiveTheirAnswers) {
    const Key left = ExtendedKey(scan::Left), right = ExtendedKey(scan::Right),
              home = ExtendedKey(scan::Home), end = ExtendedKey(scan::End);
    // Hot keys end the prompt without Enter, in either case: 'y' gives 1 and 'n' gives 0. In pair
    // 2 both words start with O, and 'o' gives 1. Keypad 4 and 7 act like Left and Home, while 6
    // and 1 act like End. Esc returns 257 with status 27 even after the highlight has moved.
    const std::vector<KeyCase> cases = {
        {"Enter keeps No", 0, 0, {kEnter}, 0, 0},
        {"Enter keeps Yes", 0, 1, {kEnter}, 1, 0},
        {"257 starts on the left", 0, 257, {kEnter}, 1, 0},
        {"even answer starts on the right", 0, 2, {kEnter}, 0, 0},
        {"negative odd answer starts on the left", 0, -1, {kEnter}, 1, 0},
        {"y", 0, 0, {"y"}, 1, 0},
        {"Y", 0, 0, {"Y"}, 1, 0},
        {"n", 0, 1, {"n"}, 0, 0},
        {"Off/On: O always picks On", 2, 0, {"o"}, 1, 0},
        {"Off reached with the arrows", 2, 1, {right, kEnter}, 0, 0},
        {"Left", 8, 0, {"l"}, 1, 0},
        {"Right", 8, 1, {"R"}, 0, 0},
        {"Esc", 0, 0, {kEsc}, 257, 27},
        {"Esc after moving", 0, 0, {left, kEsc}, 257, 27},
        {"Right on the right word", 0, 0, {right, right, kEnter}, 0, 0},
        {"Left arrow", 0, 0, {left, kEnter}, 1, 0},
        {"Home", 0, 0, {home, kEnter}, 1, 0},
        {"keypad 4", 0, 0, {"4", kEnter}, 1, 0},
        {"keypad 7", 0, 0, {"7", kEnter}, 1, 0},
        {"End", 0, 1, {end, kEnter}, 0, 0},
        {"keypad 6", 0, 1, {"6", kEnter}, 0, 0},
        {"keypad 1", 0, 1, {"1", kEnter}, 0, 0},
        {"space once", 0, 0, {" ", kEnter}, 1, 0},
        {"space twice", 0, 0, {" ", " ", kEnter}, 0, 0},
        // Upper-cased before the extended key is written out: scan code 'k' acts as Left.
        {"Alt+F4 acts as Left", 0, 0, {ExtendedKey(107), kEnter}, 1, 0},
        {"an extended key is never a hot key", 0, 0, {ExtendedKey('Y'), kEnter}, 0, 0},
        {"other keys do nothing", 0, 0, {"x", "5", ExtendedKey(scan::F1), kEnter}, 0, 0},
        {"Set/Reset", 13, 0, {"s"}, 1, 0},
    };
    // A fresh machine per case, so no queued keys or open windows carry over.
    for (const KeyCase& c : cases) {
        RecordingMachine m;
        const Outcome o = Ask(m, c.pair, c.start, c.keys);
        EXPECT_EQ(o.answer, c.answer) << c.name;
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << c.name;
        // Shows every queued key was read and no more were needed; a hot key ends the prompt on
        // its own.
        EXPECT_TRUE(m.backend.ScriptDone()) << c.name;
    }
}

TEST(ChoicePrompt, WindowWidthFollowsThePrompt) {
    const struct {
        size_t promptLength;
        int width;
    } cases[] = {{0, 25}, {15, 25}, {16, 20}, {20, 24}, {27, 31}};
    for (const auto& c : cases) {
        RecordingMachine m;
        int width = 0;
        m.backend.Type({kEnter});
        int16_t answer = 0;
        // The window's right corner shows its width while the prompt waits.
        ChoicePrompt(m.state, 3, 2, 0, std::string(c.promptLength, 'x'), answer, kWindowAttr,
                     kHighlight, 1, 0);
        const auto& shot = m.shots.at(0);
        // The window starts at column 2, so a top-right corner at column col means width col - 1;
        // the 27-character prompt puts it at column 32, width 31. The prompt is all 'x', so the
        // only 0xBF on row 3 is the corner.
        for (int col = 2; col <= kScreenColumns; ++col) {
            if (shot.Char(3, col) == 0xBF) width = col - 2 + 1;
        }
        EXPECT_EQ(width, c.width) << c.promptLength;
    }
}

TEST(ChoicePrompt, EveryPairShowsItsWords) {
    const char* const words[14][2] = {
        {"Yes  ", "No   "}, {"True ", "False"}, {"On   ", "Off  "}, {"Good ", "Bad  "},
        {"Up   ", "Down "}, {"In   ", "Out  "}, {"High ", "Low  "}, {"Over ", "Under"},
        {"Left ", "Right"}, {"Front", "Back "}, {"Large", "Small"}, {"Open ", "Close"},
        {"Row  ", "Col  "}, {"Set  ", "Reset"},
    };
    for (int pair = 0; pair < 14; ++pair) {
        RecordingMachine m;
        // Esc closes each prompt after its first wait, and the words are read from that one shot.
        Ask(m, pair, 0, {kEsc});
        const auto& shot = m.shots.at(0);
        EXPECT_EQ(shot.Text(14, 24, 5), words[pair][0]) << pair;
        EXPECT_EQ(shot.Text(14, 31, 5), words[pair][1]) << pair;
    }
}

}  // namespace
}  // namespace pelmar
