/*
 * Compiles a line-based help source into one binary help file. Run reads the source line by line:
 * between 'text' and 'end' it keeps raw lines as screen text, and any other line is split into
 * words for Statement, which handles colour names, screens, aliases and settings (per screen, or
 * defaults before the first screen). If that pass finds no errors, Assemble checks the numbering,
 * has BuildScreen render, place, check and pack each screen, and then writes the count, the offset
 * index and the screen bodies. Every error keeps its source line; errors are sorted into source
 * order at the end, and any error empties the output file.
 */
#include "helpc/help_compiler.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>

#include "help/help_format.h"
#include "platform/terminal_glyphs.h"
#include "windows/screen.h"

namespace pelmar::helpc {

namespace {

constexpr int kMaxScreen = 32766;                      // the count is a 16-bit signed number
constexpr int kScreenRowsAvailable = kScreenRows - 1;  // "at centre" keeps the bottom row free

// Maps PC colour names to their values 0-15. Several names share a value ("grey", "lightgrey" and
// "lightgray" are all 7), and only values up to 7 are accepted as backgrounds.
struct ColourName {
    const char* name;
    int value;
};
constexpr std::array<ColourName, 19> kColourNames = {{
    {"black", 0},         {"blue", 1},      {"green", 2},       {"cyan", 3},       {"red", 4},
    {"magenta", 5},       {"brown", 6},     {"lightgrey", 7},   {"lightgray", 7},  {"darkgrey", 8},
    {"darkgray", 8},      {"lightblue", 9}, {"lightgreen", 10}, {"lightcyan", 11}, {"lightred", 12},
    {"lightmagenta", 13}, {"yellow", 14},   {"white", 15},      {"grey", 7},
}};

struct ModeName {
    const char* name;
    int mode;
};
// The words the 'mode' setting accepts, with the help mode that each one stores.
constexpr std::array<ModeName, 4> kModeNames = {{
    {"still", kHelpStill},
    {"scroll", kHelpScrolling},
    {"image", kHelpFramedImage},
    {"image-wide", kHelpFramedImageWide},
}};

// Marks "choose automatically": {kAuto, kAuto} in 'at' means centre, and kAuto in 'size' means
// take the value from the text. Parsed values start at 1, so kAuto cannot clash with one.
constexpr int kAuto = -1;

template <typename T>
struct Setting {
    std::optional<T> value;
    int line = 0;
};

// One set lives in each screen and one in the compiler's defaults. BuildScreen takes the screen's
// value first, then the default, then a built-in value.
struct Settings {
    Setting<int> mode, frame, shadow, effect;
    Setting<bool> footer;
    Setting<uint8_t> attr;
    Setting<std::pair<int, int>> at;  // {kAuto, kAuto}: centre
    Setting<std::pair<int, int>> size;
};

// A raw text line kept with its source line number, so rendering errors point at it.
struct TextLine {
    std::string text;
    int line = 0;
};

// The parsed form of one 'screen' block. line is the 'screen' statement, textLine is the 'text'
// statement, and hasText and ended record whether 'text' and its 'end' have been seen.
struct ScreenSource {
    int number = 0;
    int line = 0;
    Settings settings;
    bool hasText = false;
    bool ended = false;
    int textLine = 0;
    std::vector<TextLine> text;
};

// An extra screen number that shares its target screen's offset in the index; it is checked in
// Assemble.
struct Alias {
    int number = 0;
    int target = 0;
    int line = 0;
};

// Splits on any run of whitespace; an empty or blank line gives no words.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Drops trailing blanks, tabs and carriage returns, so an 'end' line with trailing blanks still
// closes a text block.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads a decimal number, or hex with a 0x or 0X prefix: "0x1F" gives 31. There is no sign, so
// "-1" fails, and "0x" alone is read as decimal and fails at the 'x'. Words over 10 characters
// fail.
std::optional<int> ParseNumber(const std::string& word) {
    if (word.empty() || word.size() > 10) return std::nullopt;
    int base = 10;
    size_t start = 0;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        start = 2;
    }
    long value = 0;
    for (size_t i = start; i < word.size(); ++i) {
        const char c = word[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return static_cast<int>(value);
}

// Decodes one UTF-8 character from the front of text; on success removes it from text.
std::optional<char32_t> TakeUtf8(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (byte(i) & 0x3F);
    }
    // The smallest value each length may encode; anything below it could have been written
    // shorter.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return c;
}

// Only the built-in PC names; the names from 'colour' statements live in colours_.
std::optional<int> ColourValue(const std::string& name) {
    for (const ColourName& c : kColourNames) {
        if (name == c.name) return c.value;
    }
    return std::nullopt;
}

// Holds all parse and build state for one source text; Run is its only entry point.
class Compiler {
  public:
    Compiler(std::string_view source, const std::string& fileName)
        : source_(source), fileName_(fileName) {}

    CompileResult Run();

  private:
    // The line is kept beside the finished message so that Run can sort the errors into source
    // order.
    void Error(int line, const std::string& message) {
        errors_.emplace_back(line, fileName_ + ":" + std::to_string(line) + ": " + message);
    }

    void Statement(int line, const std::vector<std::string>& words);
    void SettingStatement(int line, const std::vector<std::string>& words, Settings& scope);
    std::optional<uint8_t> Colour(const std::vector<std::string>& words, size_t first,
                                  std::string& why) const;
    void CloseScreen();
    void BuildScreen(const ScreenSource& screen, std::vector<uint8_t>& out);
    bool RenderLine(const TextLine& line, uint8_t attr, std::vector<uint8_t>& cells);
    void Assemble();

    std::string_view source_;
    std::string fileName_;
    CompileResult result_;
    std::vector<std::pair<int, std::string>> errors_;  // line, message
    // Names defined by 'colour' statements. Colour looks them up only when the colour is a single
    // word.
    std::map<std::string, uint8_t> colours_;
    Settings defaults_;
    std::vector<ScreenSource> screens_;
    std::vector<Alias> aliases_;
    // Set by 'screen' and cleared by CloseScreen or by the 'end' of a text block. While it is set,
    // settings go to this screen and, after 'text', Run feeds raw lines into it.
    ScreenSource* current_ = nullptr;  // the screen whose settings or text come next
};

// Reads words[first..] as a colour. One word is a defined name, checked first, or a number up to
// 255. Three or four words are FOREGROUND on BACKGROUND [blink]: "yellow on blue blink" gives 14 |
// 1 << 4 | 0x80 = 0x9E. A bare PC name is refused with a hint, and no words at all gets the
// general message.
std::optional<uint8_t> Compiler::Colour(const std::vector<std::string>& words, size_t first,
                                        std::string& why) const {
    const size_t n = words.size() - first;
    if (n == 1) {
        const std::string& w = words[first];
        if (auto it = colours_.find(w); it != colours_.end()) return it->second;
        if (auto v = ParseNumber(w)) {
            if (*v <= 255) return static_cast<uint8_t>(*v);
            why = "colour number " + w + " is above 255";
            return std::nullopt;
        }
        why = ColourValue(w) ? "give a colour as FOREGROUND on BACKGROUND, not '" + w + "' alone"
                             : "unknown colour '" + w + "'";
        return std::nullopt;
    }
    if ((n == 3 || n == 4) && words[first + 1] == "on") {
        const auto fore = ColourValue(words[first]);
        const auto back = ColourValue(words[first + 2]);
        if (!fore) {
            why = "unknown colour '" + words[first] + "'";
            return std::nullopt;
        }
        // The background takes bits 4-6, so only colours 0-7 fit; bit 7 is set only by 'blink'.
        if (!back || *back > 7) {
            why = "background '" + words[first + 2] +
                  "' must be one of black, blue, green, cyan, red, magenta, brown, lightgrey";
            return std::nullopt;
        }
        int blink = 0;
        if (n == 4) {
            if (words[first + 3] != "blink") {
                why = "expected 'blink' after the background, found '" + words[first + 3] + "'";
                return std::nullopt;
            }
            blink = 0x80;
        }
        return static_cast<uint8_t>(*fore | *back << 4 | blink);
    }
    why = "expected a colour: a name, a number, or FOREGROUND on BACKGROUND [blink]";
    return std::nullopt;
}

// Applies one setting to scope, which is either the current screen's settings or the defaults.
// Each key may be set once per scope; a second use is reported with the first line, and the value
// is kept.
void Compiler::SettingStatement(int line, const std::vector<std::string>& words, Settings& scope) {
    const std::string& key = words[0];
    const size_t args = words.size() - 1;
    auto already = [&](int earlier) {
        if (earlier == 0) return false;
        Error(line, "'" + key + "' is already set on line " + std::to_string(earlier));
        return true;
    };
    // Takes exactly one number within [low, high] and stores it with its line.
    auto ranged = [&](Setting<int>& setting, int low, int high) {
        if (already(setting.line)) return;
        std::optional<int> v = args == 1 ? ParseNumber(words[1]) : std::nullopt;
        if (!v || *v < low || *v > high) {
            Error(line, "'" + key + "' takes one number from " + std::to_string(low) + " to " +
                            std::to_string(high));
            return;
        }
        setting = {v, line};
    };
    // Takes two numbers within [low, high]. 'at' also accepts the single word centre or center,
    // and 'size' accepts auto for either part: "size auto 40" stores {kAuto, 40}.
    auto pair = [&](Setting<std::pair<int, int>>& setting, const char* what, int low, int high) {
        if (already(setting.line)) return;
        if (key == "at" && args == 1 && (words[1] == "centre" || words[1] == "center")) {
            setting = {std::pair{kAuto, kAuto}, line};
            return;
        }
        std::array<int, 2> v{};
        bool good = args == 2;
        for (size_t i = 0; good && i < 2; ++i) {
            if (key == "size" && words[i + 1] == "auto") {
                v[i] = kAuto;
                continue;
            }
            const auto n = ParseNumber(words[i + 1]);
            good = n && *n >= low && *n <= high;
            if (good) v[i] = *n;
        }
        if (!good) {
            Error(line, "'" + key + "' takes " + what);
            return;
        }
        setting = {std::pair{v[0], v[1]}, line};
    };

    if (key == "mode") {
        if (already(scope.mode.line)) return;
        for (const ModeName& m : kModeNames) {
            if (args == 1 && words[1] == m.name) {
                scope.mode = {m.mode, line};
                return;
            }
        }
        Error(line, "'mode' takes one of still, scroll, image, image-wide");
    } else if (key == "frame") {
        ranged(scope.frame, 0, 15);
    } else if (key == "shadow") {
        ranged(scope.shadow, 0, 3);
    } else if (key == "effect") {
        ranged(scope.effect, 0, 15);
    } else if (key == "footer") {
        if (already(scope.footer.line)) return;
        if (args == 1 && (words[1] == "on" || words[1] == "off")) {
            scope.footer = {words[1] == "on", line};
        } else {
            Error(line, "'footer' takes on or off");
        }
    } else if (key == "attr") {
        if (already(scope.attr.line)) return;
        std::string why;
        if (args == 0) {
            Error(line, "'attr' needs a colour");
        } else if (auto a = Colour(words, 1, why)) {
            scope.attr = {a, line};
        } else {
            Error(line, why);
        }
    } else if (key == "at") {
        pair(scope.at, "a row and a column (1 to 255), or centre", 1, 255);
    } else if (key == "size") {
        pair(scope.size, "rows and columns (1 to 255, or auto)", 1, 255);
    } else {
        Error(line, "unknown statement '" + key + "'");
    }
}

// Ends the current screen and reports it, at its 'screen' line, if it never reached 'text'.
// Afterwards settings cannot go to any screen.
void Compiler::CloseScreen() {
    if (current_ != nullptr && !current_->hasText) {
        Error(current_->line, "screen " + std::to_string(current_->number) + " has no text");
    }
    current_ = nullptr;
}

// Handles one non-text line. colour, screen, alias, end and text are statements of their own, and
// every other key is a setting.
void Compiler::Statement(int line, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    if (key == "colour" || key == "color") {
        if (words.size() < 4 || words[2] != "=") {
            Error(line, "expected: colour NAME = COLOUR");
            return;
        }
        const std::string& name = words[1];
        // A name must start with a lower-case letter and use only lower-case letters, digits and
        // '-'. It may not be "on" or "blink" or a PC colour name, so that Colour never reads it as
        // part of FOREGROUND on BACKGROUND.
        const bool wellFormed =
            std::all_of(name.begin(), name.end(),
                        [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                        }) &&
            name[0] >= 'a' && name[0] <= 'z' && name != "on" && name != "blink";
        if (!wellFormed || ColourValue(name)) {
            Error(line, "'" + name + "' cannot name a colour: use lower-case letters, digits " +
                            "and '-', and no PC colour name");
            return;
        }
        if (colours_.count(name) != 0) {
            Error(line, "colour '" + name + "' is already defined");
            return;
        }
        std::string why;
        if (auto a = Colour(words, 3, why)) {
            colours_[name] = *a;
        } else {
            Error(line, why);
        }
        return;
    }
    if (key == "screen") {
        // The open screen is closed before the new one is pushed, so current_ is null while
        // screens_ grows.
        CloseScreen();
        const auto n = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
        if (!n || *n > kMaxScreen) {
            Error(line, "expected: screen NUMBER (0 to " + std::to_string(kMaxScreen) + ")");
            return;
        }
        for (const ScreenSource& s : screens_) {
            if (s.number == *n) {
                Error(line, "screen " + words[1] + " is already defined on line " +
                                std::to_string(s.line));
                return;
            }
        }
        screens_.push_back(ScreenSource{*n, line, {}, false, false, 0, {}});
        current_ = &screens_.back();
        return;
    }
    // Only the numbers are checked here; clashes and missing targets are checked in Assemble, once
    // all screens are known.
    if (key == "alias") {
        CloseScreen();
        const auto n = words.size() == 3 ? ParseNumber(words[1]) : std::nullopt;
        const auto m = words.size() == 3 ? ParseNumber(words[2]) : std::nullopt;
        if (!n || !m || *n > kMaxScreen || *m > kMaxScreen) {
            Error(line, "expected: alias NUMBER SCREEN");
            return;
        }
        aliases_.push_back(Alias{*n, *m, line});
        return;
    }
    // Run takes an 'end' that closes an open text block itself, so an 'end' that reaches here has
    // no block to close.
    if (key == "end") {
        Error(line, "'end' without 'text'");
        return;
    }
    if (key == "text") {
        if (current_ == nullptr) {
            Error(line, "'text' outside a screen");
            return;
        }
        if (current_->hasText) {
            Error(line, "screen " + std::to_string(current_->number) + " already has its text");
            return;
        }
        // The block still opens after this error, so the following lines are read as text and not
        // as statements.
        if (words.size() != 1) Error(line, "nothing may follow 'text' on its line");
        current_->hasText = true;
        current_->textLine = line;
        return;
    }
    // Settings with no current screen go to the defaults only before the first screen.
    if (current_ == nullptr && !screens_.empty()) {
        Error(line, "'" + key + "' outside a screen: settings go before 'text', defaults " +
                        "before the first screen");
        return;
    }
    SettingStatement(line, words, current_ != nullptr ? current_->settings : defaults_);
}

// Appends the cells of one text line (character, attribute pairs).
bool Compiler::RenderLine(const TextLine& line, uint8_t screenAttr, std::vector<uint8_t>& cells) {
    std::string_view rest = line.text;
    uint8_t attr = screenAttr;
    auto put = [&](uint8_t ch) {
        cells.push_back(ch);
        cells.push_back(attr);
    };
    while (!rest.empty()) {
        if (rest[0] == '{') {
            if (rest.size() > 1 && rest[1] == '{') {
                put('{');
                rest.remove_prefix(2);
                continue;
            }
            const size_t close = rest.find('}');
            if (close == std::string_view::npos) {
                Error(line.line, "'{' without a closing '}' (write {{ for a brace)");
                return false;
            }
            const std::string inside(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            if (inside.empty()) {
                attr = screenAttr;
            } else if (inside[0] == '#') {
                const auto n = ParseNumber(inside.substr(1));
                if (!n || *n > 255) {
                    Error(line.line, "{#N} takes a character number from 0 to 255");
                    return false;
                }
                put(static_cast<uint8_t>(*n));
            } else {
                std::string why;
                // The words inside the braces go through the same Colour rules as 'attr', so
                // "{white on red blink}" and defined names both work.
                const auto a = Colour(Split(inside), 0, why);
                if (!a) {
                    Error(line.line, "{" + inside + "}: " + why);
                    return false;
                }
                attr = *a;
            }
            continue;
        }
        const auto c = TakeUtf8(rest);
        if (!c) {
            Error(line.line, "the line is not valid UTF-8");
            return false;
        }
        // A negative result means the character has no code page 437 form.
        const int ch = Cp437FromGlyph(*c);
        if (ch < 0) {
            std::ostringstream code;
            code << std::hex << std::uppercase << static_cast<uint32_t>(*c);
            Error(line.line, "character U+" + code.str() +
                                 (*c == '\t' ? " (a tab; use blanks)" : "") +
                                 " has no code page 437 form");
            return false;
        }
        put(static_cast<uint8_t>(ch));
    }
    return true;
}

// Builds one screen and appends its header and packed image to out. It adds nothing, only errors,
// when any check fails.
void Compiler::BuildScreen(const ScreenSource& screen, std::vector<uint8_t>& out) {
    auto pick = [&](const auto& own, const auto& fallback, auto builtIn) {
        if (own.value) return *own.value;
        if (fallback.value) return *fallback.value;
        return builtIn;
    };
    const Settings& s = screen.settings;
    const Settings& d = defaults_;
    const int mode = pick(s.mode, d.mode, static_cast<int>(kHelpStill));
    const int frame = pick(s.frame, d.frame, 1);
    const int shadow = pick(s.shadow, d.shadow, 0);
    const int effect = pick(s.effect, d.effect, 0);
    const bool footer = pick(s.footer, d.footer, false);
    const uint8_t attr = pick(s.attr, d.attr, static_cast<uint8_t>(0x07));
    const auto at = pick(s.at, d.at, std::pair{kAuto, kAuto});
    const auto size = pick(s.size, d.size, std::pair{kAuto, kAuto});
    const std::string name = "screen " + std::to_string(screen.number);
    const bool framedImage = mode == kHelpFramedImage || mode == kHelpFramedImageWide;

    // Render the text into rows of cells.
    std::vector<std::vector<uint8_t>> rows;
    int widest = 0;
    bool good = true;
    for (const TextLine& line : screen.text) {
        std::vector<uint8_t> cells;
        // RenderLine is called before the && so that every line gets rendered and reports its own
        // error, even after an earlier line failed.
        good = RenderLine(line, attr, cells) && good;
        widest = std::max(widest, static_cast<int>(cells.size() / 2));
        rows.push_back(std::move(cells));
    }
    if (!good) return;
    const int lines = static_cast<int>(rows.size());
    // A footer on a framed image covers two image lines. With 5 lines, an automatic size shows 3
    // rows, and 5 lines are still allowed.
    const int footerRows = footer && framedImage ? 2 : 0;  // the footer covers image lines

    int columns = size.second == kAuto ? widest : size.second;
    int visible = size.first;
    if (visible == kAuto) {
        if (mode == kHelpScrolling) {
            Error(screen.line, name + ": a scrolling screen needs its rows in 'size'");
            return;
        }
        // At least one row, even when the text is empty.
        visible = std::max(lines - footerRows, 1);
    }
    // With no text and an automatic width, columns is 0 and is rejected here.
    if (columns < 1 || columns > 255 || visible > 255) {
        Error(screen.line, name + ": the image needs 1 to 255 columns and rows");
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int width = static_cast<int>(rows[i].size() / 2);
        if (width > columns) {
            Error(screen.text[i].line, name + ": the line is " + std::to_string(width) +
                                           " characters, wider than its " +
                                           std::to_string(columns) + " columns");
            good = false;
        }
    }
    if (mode == kHelpScrolling) {
        if (lines > 255) {
            Error(screen.textLine, name + ": a scrolling screen holds at most 255 lines");
            return;
        }
    } else if (lines > visible + footerRows) {
        Error(screen.text[visible + footerRows].line, name + ": a still screen shows only " +
                                                          std::to_string(visible + footerRows) +
                                                          " lines");
        return;
    }
    if (!good) return;

    HelpGeometry g{0, 0, visible, columns, lines, frame, shadow, mode, footer};
    // Centres the window and one shadow row and column on rows 1-24 and columns 1-80, and shifts
    // by one when the shadow falls above (kind 3) or to the left (kinds 1 and 3). Example: a 10 x
    // 40 window with shadow 1 gives top = 1 + (24 - 11) / 2 = 7 and left = 1 + (80 - 41) / 2 = 20,
    // so the window starts at column 21. PlaceHelpWindow's row and column for g at 0, 0 are then
    // subtracted, so the placed window starts at windowTop and windowLeft.
    if (at.first == kAuto) {
        // Centre the window and its shadow on rows 1-24.
        const HelpWindow w = PlaceHelpWindow(g);
        const int shadowRows = shadow != 0 ? 1 : 0;
        const int top = 1 + (kScreenRowsAvailable - (w.height + shadowRows)) / 2;
        const int left = 1 + (kScreenColumns - (w.width + shadowRows)) / 2;
        const int windowTop = top + (shadow == 3 ? 1 : 0);
        const int windowLeft = left + (shadow == 1 || shadow == 3 ? 1 : 0);
        g.top = windowTop - (w.row);
        g.left = windowLeft - (w.column);
    } else {
        g.top = at.first;
        g.left = at.second;
    }
    if (mode == kHelpScrolling && columns * lines > kHelpImageCells) {
        Error(screen.line, name + ": the scrolling image has " + std::to_string(columns * lines) +
                               " cells, more than " + std::to_string(kHelpImageCells));
        return;
    }
    // The error gives the extent that PlaceHelpWindow works out for this geometry, so the author
    // can see how far it runs off the screen.
    if (!HelpScreenFits(g)) {
        const HelpWindow w = PlaceHelpWindow(g);
        Error(screen.line,
              name + ": the window (rows " + std::to_string(w.row) + "-" +
                  std::to_string(w.row + w.height - 1) + ", columns " + std::to_string(w.column) +
                  "-" + std::to_string(w.column + w.width - 1) +
                  ", with its shadow, footer and scroll marks) does not fit on the 80 x 25 " +
                  "screen");
        return;
    }

    // The image: every line padded to the full width in the screen's attribute.
    std::vector<uint8_t> cells;
    // Pads each row with blanks in the screen's attribute up to the full width, then appends the
    // rows one after another, so the image is lines x columns cells.
    for (std::vector<uint8_t>& row : rows) {
        for (int c = static_cast<int>(row.size() / 2); c < columns; ++c) {
            row.push_back(' ');
            row.push_back(attr);
        }
        cells.insert(cells.end(), row.begin(), row.end());
    }
    // PackScreen fills packed and reports the bytes used and the two stream lengths; it returns
    // false when the image does not fit in kHelpPackedBytes.
    std::vector<uint8_t> packed(kHelpPackedBytes);
    int total = 0, attrLength = 0, charLength = 0;
    if (!PackScreen(cells, static_cast<int>(cells.size()), packed, total, attrLength, charLength)) {
        Error(screen.line, name + ": the packed image is larger than " +
                               std::to_string(kHelpPackedBytes) + " bytes");
        return;
    }

    HelpScreenHeader h;
    h.StyleWord = MakeHelpStyleWord(frame, shadow, effect, mode, footer ? 1 : 0);
    h.WindowAttr = attr;
    // Every size here has been checked against 255 above, so it fits in one byte.
    h.TopRow = static_cast<uint8_t>(g.top);
    h.LeftColumn = static_cast<uint8_t>(g.left);
    h.Rows = static_cast<uint8_t>(visible);
    h.Columns = static_cast<uint8_t>(columns);
    h.Lines = static_cast<uint8_t>(lines);
    h.AttrLength = static_cast<uint16_t>(attrLength);
    h.CharLength = static_cast<uint16_t>(charLength);
    std::array<uint8_t, kHelpHeaderBytes> header{};
    EncodeHelpHeader(h, header);
    out.insert(out.end(), header.begin(), header.end());
    // Only the first total bytes of the packed buffer belong to the image.
    out.insert(out.end(), packed.begin(), packed.begin() + total);
}

// Checks the screen numbering and writes the file: a 2-byte count, one offset per number, then the
// screens. count is one more than the highest screen number or accepted alias number.
void Compiler::Assemble() {
    if (screens_.empty()) {
        Error(1, "no screen defined");
        return;
    }
    int count = 0;
    std::map<int, int> lineOf;  // screen or alias number -> its line
    for (const ScreenSource& s : screens_) {
        count = std::max(count, s.number + 1);
        lineOf[s.number] = s.line;
    }
    auto screenWith = [&](int number) -> const ScreenSource* {
        for (const ScreenSource& s : screens_) {
            if (s.number == number) return &s;
        }
        return nullptr;
    };
    // An alias may not reuse any number already taken, and its target must be a screen, not
    // another alias.
    for (const Alias& a : aliases_) {
        if (auto it = lineOf.find(a.number); it != lineOf.end()) {
            Error(a.line, "number " + std::to_string(a.number) + " is already used on line " +
                              std::to_string(it->second));
            continue;
        }
        if (screenWith(a.target) == nullptr) {
            Error(a.line, "alias to screen " + std::to_string(a.target) + ", which is not defined");
            continue;
        }
        lineOf[a.number] = a.line;
        count = std::max(count, a.number + 1);
    }
    for (int n = 0; n < count; ++n) {
        if (lineOf.count(n) == 0) {
            // A missing number is reported at the line of the next higher number. That number
            // always exists, because count - 1 is in lineOf.
            Error(lineOf.upper_bound(n)->second,
                  "screen " + std::to_string(n) + " is missing: every number up to " +
                      std::to_string(count - 1) + " needs a screen or an alias");
        }
    }

    // Index first, then the screens in number order.
    std::vector<uint8_t> body;
    std::map<int, uint32_t> offsetOf;
    // Offsets count from the start of the file, so the bodies begin after the 2-byte count and the
    // index.
    const uint32_t base = 2 + kHelpIndexEntryBytes * static_cast<uint32_t>(count);
    std::vector<const ScreenSource*> ordered;
    for (const ScreenSource& s : screens_) ordered.push_back(&s);
    std::sort(ordered.begin(), ordered.end(),
              [](const ScreenSource* a, const ScreenSource* b) { return a->number < b->number; });
    for (const ScreenSource* s : ordered) {
        // The offset is taken before BuildScreen appends, so it points at this screen's header.
        offsetOf[s->number] = base + static_cast<uint32_t>(body.size());
        BuildScreen(*s, body);
    }
    // Stops here if any screen failed. Otherwise each alias takes its target's offset.
    if (!errors_.empty()) return;
    for (const Alias& a : aliases_) offsetOf[a.number] = offsetOf[a.target];

    std::vector<uint8_t>& file = result_.file;
    // The count is written low byte first, and each offset below is written as four bytes, low
    // byte first.
    file.push_back(static_cast<uint8_t>(count));
    file.push_back(static_cast<uint8_t>(count >> 8));
    for (int n = 0; n < count; ++n) {
        const uint32_t p = offsetOf[n];
        for (int k = 0; k < 4; ++k) file.push_back(static_cast<uint8_t>(p >> (8 * k)));
    }
    file.insert(file.end(), body.begin(), body.end());
}

// Lines are split at '\n', lose any trailing '\r', and are numbered from 1. While a text block is
// open, each line is kept as it is, except a line that holds only "end" (leading blanks and
// trailing whitespace allowed), which closes the block. Outside a block, blank lines and lines
// whose first word starts with '#' are skipped.
CompileResult Compiler::Run() {
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < source_.size()) {
        const size_t end = source_.find('\n', pos);
        std::string_view line =
            source_.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? source_.size() : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (current_ != nullptr && current_->hasText && !current_->ended) {
            const std::string_view trimmed = TrimRight(line);
            if (trimmed.find_first_not_of(' ') != std::string_view::npos &&
                trimmed.substr(trimmed.find_first_not_of(' ')) == "end") {
                current_->ended = true;
                current_ = nullptr;
            } else {
                current_->text.push_back(TextLine{std::string(line), lineNumber});
            }
            continue;
        }
        const std::vector<std::string> words = Split(line);
        if (words.empty() || words[0][0] == '#') continue;
        Statement(lineNumber, words);
    }
    // A text block still open at the end of the source is reported at its 'text' line; CloseScreen
    // then reports a last screen that has no text at all.
    if (current_ != nullptr && current_->hasText && !current_->ended) {
        Error(current_->textLine,
              "the text of screen " + std::to_string(current_->number) + " has no 'end'");
    }
    CloseScreen();
    // Assemble runs only on a clean parse, so its errors never mix with parse errors.
    if (errors_.empty()) Assemble();
    // Screens are built in number order; report in source order.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& error : errors_) result_.errors.push_back(std::move(error.second));
    // Any error leaves the result with messages but an empty file.
    if (!result_.errors.empty()) result_.file.clear();
    return std::move(result_);
}

}  // namespace

// A new Compiler is built for each call, so no state carries over between sources.
CompileResult CompileHelp(std::string_view source, const std::string& fileName) {
    return Compiler(source, fileName).Run();
}

}  // namespace pelmar::helpc
