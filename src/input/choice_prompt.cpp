#include "input/choice_prompt.h"

#include <algorithm>
#include <string_view>

#include "windows/console.h"
#include "windows/screen.h"
#include "windows/window_stack.h"

namespace pelmar {

namespace {

// Fourteen pairs of two five-character words: the first word answers 0, the second 1.
constexpr std::string_view kChoiceWords =
    "No   Yes  FalseTrue Off  On   Bad  Good Down Up   Out  In   Low  High UnderOver "
    "RightLeft Back FrontSmallLargeCloseOpen Col  Row  ResetSet  ";
static_assert(kChoiceWords.size() == 140);

constexpr int kPairs = 14;
constexpr int kWordLength = 5;
constexpr int16_t kCancelled = 257;

constexpr char kEnter = 13;
constexpr char kEsc = 27;

bool IsOneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void ChoicePrompt(State& s, int row, int column, int pairIndex, const std::string& prompt,
                  int16_t& answer, int windowAttr, int highlightAttr, int frameStyle,
                  int shadowKind) {
    // A pair outside the table would read past its end.
    const int pair = std::clamp(pairIndex, 0, kPairs - 1);
    const std::string_view firstWord = kChoiceWords.substr(pair * 10, kWordLength);
    const std::string_view secondWord = kChoiceWords.substr(pair * 10 + kWordLength, kWordLength);
    // Position 0 is the left word (the second of the pair), 1 the right word.
    const std::string words[2] = {std::string(secondWord), std::string(firstWord)};
    const std::string hotKeys[2] = {std::string(1, secondWord[0]), std::string(1, firstWord[0])};

    int width = static_cast<int>(prompt.size()) + 4;
    if (width < 20) width = 25;
    OpenWindow(s, row, column, 4, width, windowAttr, frameStyle, shadowKind, 0);
    const int r = s.windows.Top().Row;
    const int c = s.windows.Top().Column;
    const int attr = windowAttr;
    WriteText(s, r + 1, c + 2, attr, prompt);
    WriteText(s, r + 2, c + 2, attr, words[0]);
    WriteText(s, r + 2, c + 9, attr, words[1]);

    // An odd answer (1, or 257 from a cancelled prompt) starts on the left word. Parity
    // alone decides, so a negative answer cannot select a word that is not there.
    int position = (answer & 1) != 0 ? 0 : 1;
    auto drawWord = [&](int at) { WriteText(s, r + 2, c + 2 + 7 * position, at, words[position]); };

    for (;;) {
        drawWord(highlightAttr);
        const std::string key = KeyForComparison(WaitKey(s));
        drawWord(attr);

        if (IsOneOf(key, {" K", " G", "4", "7"})) {
            position = 0;
        } else if (IsOneOf(key, {" M", " O", "6", "1"})) {
            position = 1;
        } else if (key == " ") {
            position = 1 - position;
        } else if (key.size() == 1 && key[0] == kEnter) {
            answer = static_cast<int16_t>(1 - position);
            CloseWindow(s);
            s.StatusCode = 0;
            return;
        } else if (key.size() == 1 && key[0] == kEsc) {
            answer = kCancelled;
            CloseWindow(s);
            s.StatusCode = 27;
            return;
        } else if (key == hotKeys[0] || key == hotKeys[1]) {
            position = key == hotKeys[0] ? 0 : 1;  // the left word's letter wins a tie
            drawWord(highlightAttr);
            answer = static_cast<int16_t>(1 - position);
            CloseWindow(s);
            s.StatusCode = 0;
            return;
        }
    }
}

}  // namespace pelmar
