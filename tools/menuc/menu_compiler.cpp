/*
 * Turns the menu source text into the binary menu file: it parses the source line by line, checks
 * it against what the program needs, encodes it and writes it. Parser::Line tokenizes each line
 * and dispatches on its first token; a menu line sets current_, and the numbered item lines after
 * it append to that menu, which holds its title as item 0. Parser::Finish then checks rules for
 * the whole file and each menu's item count, width and hot keys. CompileMenuFile runs
 * ParseMenuSource, then CheckProgramMenus only if parsing added no errors, then EncodeMenuFile,
 * and writes the bytes. Errors are gathered as "file:line: reason" strings in the caller's vector,
 * and success means the vector did not grow.
 */
#include "menuc/menu_compiler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/pc.h"

namespace pelmar::menuc {

namespace {

// Used as the highest menu number and the highest item number, so every menu number indexes one of
// the kMenuSlots entries of out_.menus.
constexpr int kMaxItems = kMenuSlots - 1;
// A menu window is its text column plus 4 wide and its items plus 2 high; it has to fit on
// the 80 x 25 screen.
constexpr int kMaxWidth = kScreenColumns - 4;
// Two rows go to the frame lines above and below the items.
constexpr int kMaxShownItems = kScreenRows - 2;
// The encoded file stores each text's length in one byte.
constexpr int kMaxText = 255;
// The header is the signature text padded with zero bytes to this length.
constexpr size_t kSignatureBytes = 54;

// quoted marks a "..." text, so a quoted word never matches a keyword, a setting name or a number.
struct Token {
    std::string text;
    bool quoted = false;
};

struct KindName {
    const char* name;
    uint8_t kind;
};
// Maps the kind words of an item line to the kind byte that is written to the file.
constexpr KindName kKinds[] = {
    {"item", kItemNormal},         {"checked", kItemChecked}, {"disabled", kItemDisabled},
    {"separator", kItemSeparator}, {"shade", kItemShaded},    {"blank", kItemBlank},
};

// Upper-cases ASCII letters only and leaves every other byte as it is; CheckMenu uses it so that
// hot keys clash regardless of letter case.
uint8_t Upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// Bytes 0x21 to 0x7E are shown as they are; any other byte, space included, is shown in the
// source's escape form, so a space gives "\x20".
std::string Printable(uint8_t c) {
    if (c >= 0x21 && c < 0x7F) return std::string(1, static_cast<char>(c));
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    return buf;
}

class Parser {
  public:
    Parser(const std::string& fileName, MenuSource& out, std::vector<std::string>& errors)
        : fileName_(fileName), out_(out), errors_(errors) {}

    // Tokenize has already reported its own errors. A line that is blank or only a comment gives
    // no tokens and is skipped. A first token starting with a digit is taken as an item number.
    void Line(const std::string& line, int number) {
        line_ = number;
        std::vector<Token> tokens;
        if (!Tokenize(line, tokens) || tokens.empty()) return;
        const Token& head = tokens[0];
        if (head.quoted) return Error("a line starts with a keyword or an item number");
        if (head.text == "colours") return Colours(tokens);
        if (head.text == "fields") return Fields(tokens);
        if (head.text == "bar-menus") return BarMenus(tokens);
        if (head.text == "menu") return Menu(tokens);
        if (!head.text.empty() && std::isdigit(static_cast<unsigned char>(head.text[0]))) {
            return Item(tokens);
        }
        Error("unknown keyword '" + head.text + "'");
    }

    // line_ is set to the line count, so errors about the whole file point at its last line; the
    // per-menu checks use ErrorAt with each menu's own line.
    void Finish(int lines) {
        line_ = lines;
        out_.lines = lines;
        if (!sawColours_) Error("no 'colours' line");
        if (!sawFields_) Error("no 'fields' line");
        for (auto& menu : out_.menus) {
            if (menu) CheckMenu(*menu);
        }
    }

  private:
    void Error(const std::string& reason) {
        errors_.push_back(fileName_ + ":" + std::to_string(line_) + ": " + reason);
    }
    void ErrorAt(int line, const std::string& reason) {
        errors_.push_back(fileName_ + ":" + std::to_string(line) + ": " + reason);
    }

    // Splits on spaces, tabs and carriage returns, and a '#' outside quotes ends the line. A bare
    // word also ends at a quote, so abc"x" gives two tokens. Returns false after reporting the
    // first error.
    bool Tokenize(const std::string& line, std::vector<Token>& tokens) {
        size_t i = 0;
        while (i < line.size()) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                Token t{"", true};
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    const unsigned char d = static_cast<unsigned char>(line[i]);
                    if (d == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    // Raw control bytes (tab included) and bytes of 0x80 and above are refused
                    // inside a text; they can only be written as \xHH.
                    if (d >= 0x80 || d < 0x20) {
                        Error("write characters outside printable ASCII as \\xHH");
                        return false;
                    }
                    if (d != '\\') {
                        t.text += static_cast<char>(d);
                        ++i;
                        continue;
                    }
                    // A backslash at the very end leaves closed false, so the line is reported as
                    // a text without its closing quote.
                    if (i + 1 >= line.size()) break;
                    const char e = line[i + 1];
                    if (e == '"' || e == '\\') {
                        t.text += e;
                        i += 2;
                    } else if (e == 'x' && i + 3 < line.size() &&
                               std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                               std::isxdigit(static_cast<unsigned char>(line[i + 3]))) {
                        // The two hex digits give one byte of any value, so "\x41" adds 'A' and
                        // "\xB3" adds byte 0xB3.
                        t.text += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                        i += 4;
                    } else {
                        Error("unknown escape in a text (use \\\", \\\\ or \\xHH)");
                        return false;
                    }
                }
                if (!closed) {
                    Error("text without its closing quote");
                    return false;
                }
                tokens.push_back(std::move(t));
            } else if (c >= 0x80) {
                Error("write characters outside printable ASCII as \\xHH");
                return false;
            } else {
                Token t;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                       line[i] != '"') {
                    t.text += line[i++];
                }
                tokens.push_back(std::move(t));
            }
        }
        return true;
    }

    // Accepts an optional '-' and a decimal or 0x-prefixed hex magnitude, e.g. "-0x10" gives -16.
    // "0x" alone is too short for the prefix test, so it is parsed as decimal and fails on the
    // 'x'. A lone "-" fails because first equals last.
    bool Number(const Token& t, long low, long high, const std::string& what, long& value) {
        const std::string& s = t.text;
        bool ok = !t.quoted && !s.empty();
        if (ok) {
            const bool negative = s[0] == '-';
            const char* first = s.data() + (negative ? 1 : 0);
            const char* last = s.data() + s.size();
            int base = 10;
            if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
                base = 16;
                first += 2;
            }
            unsigned long magnitude = 0;
            auto [end, ec] = std::from_chars(first, last, magnitude, base);
            // Capping the magnitude at 1000000 keeps the cast to long and the negation from
            // overflowing before the range check.
            ok = ec == std::errc() && end == last && first != last && magnitude <= 1000000;
            value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
        }
        if (!ok) {
            Error(what + ": '" + s + "' is not a number");
            return false;
        }
        if (value < low || value > high) {
            Error(what + " " + std::to_string(value) + " is outside " + std::to_string(low) +
                  " to " + std::to_string(high));
            return false;
        }
        return true;
    }

    // The tokens after the keyword are name and value pairs, and every one of the eight names must
    // appear exactly once. The first bad pair returns at once, so the completeness check runs only
    // when all pairs were good.
    void Colours(const std::vector<Token>& tokens) {
        if (sawColours_) return Error("a second 'colours' line");
        sawColours_ = true;
        MenuColours& c = out_.colours;
        // Each name points straight at its field in out_.colours, so a parsed value is stored
        // where it belongs.
        const std::map<std::string, int16_t*> fields = {
            {"window", &c.WindowAttr}, {"selected", &c.SelectedAttr},   {"hotkey", &c.HotKeyAttr},
            {"frame", &c.FrameStyle},  {"separator", &c.SeparatorAttr}, {"pointer", &c.PointerAttr},
            {"shadow", &c.ShadowKind}, {"effect", &c.OpeningEffect},
        };
        std::map<std::string, bool> seen;
        for (size_t i = 1; i < tokens.size(); i += 2) {
            const auto field = fields.find(tokens[i].text);
            if (tokens[i].quoted || field == fields.end()) {
                return Error("unknown colour setting '" + tokens[i].text + "'");
            }
            if (seen[field->first]) return Error("'" + field->first + "' given twice");
            if (i + 1 >= tokens.size()) return Error("'" + field->first + "' without a value");
            seen[field->first] = true;
            long value = 0;
            if (!Number(tokens[i + 1], -32768, 32767, field->first, value)) return;
            *field->second = static_cast<int16_t>(value);
        }
        for (const auto& [name, ignored] : fields) {
            if (!seen[name]) Error("'colours' lacks '" + name + "'");
        }
    }

    // "fields attr A" sets only fieldWords[1], and the other words keep whatever MenuSource holds.
    // "fields words" needs exactly one number per entry of fieldWords.
    void Fields(const std::vector<Token>& tokens) {
        if (sawFields_) return Error("a second 'fields' line");
        sawFields_ = true;
        long value = 0;
        if (tokens.size() == 3 && tokens[1].text == "attr") {
            if (Number(tokens[2], 0, 255, "field attribute", value)) {
                out_.fieldWords[1] = static_cast<int16_t>(value);
            }
            return;
        }
        if (tokens.size() == 2 + out_.fieldWords.size() && tokens[1].text == "words") {
            for (size_t i = 0; i < out_.fieldWords.size(); ++i) {
                if (!Number(tokens[i + 2], -32768, 32767, "field word", value)) return;
                out_.fieldWords[i] = static_cast<int16_t>(value);
            }
            return;
        }
        Error("write 'fields attr A' or 'fields words' and eleven numbers");
    }

    // There is no second-line check here, so a later bar-menus line replaces an earlier one.
    void BarMenus(const std::vector<Token>& tokens) {
        long value = 0;
        if (tokens.size() != 2) return Error("write 'bar-menus N'");
        if (Number(tokens[1], 0, 255, "bar-menus", value))
            out_.barMenus = static_cast<uint8_t>(value);
    }

    // Reads "key C" and "help H" pairs from tokens[from] on.
    bool Options(const std::vector<Token>& tokens, size_t from, SourceItem& item, bool& hasKey,
                 bool& hasHelp, int* width) {
        // A repeated setting fails the guard of its branch and falls through to "unexpected". key
        // is allowed only when width is null (item lines), width only when it is given and still
        // -1 (title lines). A key is any single character, quoted or bare.
        for (size_t i = from; i < tokens.size(); i += 2) {
            const std::string& name = tokens[i].text;
            if (tokens[i].quoted) {
                Error("a text where a setting was expected");
                return false;
            }
            if (i + 1 >= tokens.size()) {
                Error("'" + name + "' without a value");
                return false;
            }
            long value = 0;
            if (name == "help" && !hasHelp) {
                if (!Number(tokens[i + 1], -32768, 32767, "help", value)) return false;
                item.help = static_cast<int16_t>(value);
                hasHelp = true;
            } else if (name == "key" && !hasKey && width == nullptr) {
                if (tokens[i + 1].text.size() != 1) {
                    Error("a hot key is one character");
                    return false;
                }
                item.hotKey = static_cast<uint8_t>(tokens[i + 1].text[0]);
                hasKey = true;
            } else if (name == "width" && width != nullptr && *width < 0) {
                if (!Number(tokens[i + 1], 0, kMaxWidth, "width", value)) return false;
                *width = static_cast<int>(value);
            } else {
                Error("unexpected '" + name + "'");
                return false;
            }
        }
        return true;
    }

    // current_ is cleared first, so item lines after a refused menu line are reported as outside a
    // menu instead of joining the previous menu.
    void Menu(const std::vector<Token>& tokens) {
        current_ = nullptr;
        long number = 0;
        if (tokens.size() < 3 || !tokens[2].quoted) return Error("write 'menu M \"Title\"'");
        if (!Number(tokens[1], 0, kMaxItems, "menu number", number)) return;
        auto& slot = out_.menus[number];
        if (slot) {
            return Error("menu " + std::to_string(number) + " is already defined on line " +
                         std::to_string(slot->line));
        }
        SourceItem title;
        title.text = tokens[2].text;
        title.line = line_;
        bool hasKey = false;
        bool hasHelp = false;
        int width = -1;
        // The title line takes help and width, but not key.
        if (!Options(tokens, 3, title, hasKey, hasHelp, &width)) return;
        if (title.text.size() > kMaxText) return Error("title longer than 255 characters");
        // A width of -1 means automatic and is resolved later by CheckMenu. Keeping the title at
        // items[0] makes items[k] item number k.
        slot = SourceMenu{width, {title}, line_};
        current_ = &*slot;
    }

    // Numbers must run 1, 2, 3 and so on without gaps, because the expected number is the current
    // size of items, title included; after the title and item 1 the size is 2, so item 2 must
    // follow.
    void Item(const std::vector<Token>& tokens) {
        if (current_ == nullptr) return Error("an item outside a menu");
        long number = 0;
        if (!Number(tokens[0], 1, kMaxItems, "item number", number)) return;
        const long expected = static_cast<long>(current_->items.size());
        if (number != expected) {
            return Error("item " + std::to_string(number) + " where item " +
                         std::to_string(expected) + " comes next");
        }
        if (tokens.size() < 2) return Error("item without a kind");
        SourceItem item;
        item.line = line_;
        bool known = false;
        for (const KindName& k : kKinds) {
            if (!tokens[1].quoted && tokens[1].text == k.name) {
                item.kind = k.kind;
                known = true;
            }
        }
        if (!known) {
            return Error("unknown item kind '" + tokens[1].text +
                         "' (item, checked, disabled, separator, shade or blank)");
        }
        size_t next = 2;
        // A text is optional and, when present, must come straight after the kind.
        if (next < tokens.size() && tokens[next].quoted) item.text = tokens[next++].text;
        bool hasKey = false;
        bool hasHelp = false;
        if (!Options(tokens, next, item, hasKey, hasHelp, nullptr)) return;
        if (item.text.size() > kMaxText) return Error("text longer than 255 characters");
        // Kinds that HasHotKey accepts, and disabled items, need a text and a help number; only
        // the kinds that HasHotKey accepts also need a hot key.
        const bool hot = HasHotKey(item.kind);
        const bool shown = hot || item.kind == kItemDisabled;
        if (shown && item.text.empty())
            return Error("item " + std::to_string(number) + " has no text");
        if (hot && !hasKey) return Error("item " + std::to_string(number) + " has no hot key");
        if (shown && !hasHelp)
            return Error("item " + std::to_string(number) + " has no help number");
        // This applies to any item given a key, even a kind that needs none. The search is
        // case-sensitive, so key F does not match "file".
        if (hasKey && item.text.find(static_cast<char>(item.hotKey)) == std::string::npos) {
            return Error("hot key '" + Printable(item.hotKey) + "' does not occur in \"" +
                         item.text + "\"");
        }
        current_->items.push_back(std::move(item));
    }

    void CheckMenu(SourceMenu& menu) {
        // One is subtracted for the title at items[0].
        const int count = static_cast<int>(menu.items.size()) - 1;
        if (count > kMaxShownItems) {
            ErrorAt(menu.line, "menu has " + std::to_string(count) + " items; at most " +
                                   std::to_string(kMaxShownItems) + " fit on the screen");
        }
        size_t longest = 0;
        for (size_t k = 1; k < menu.items.size(); ++k)
            longest = std::max(longest, menu.items[k].text.size());
        const size_t title = menu.items[0].text.size();
        // The title sits on the top frame line: it must leave the corners free, and looks
        // best with a stretch of frame on each side.
        const size_t forTitle = title > 2 ? title - 2 : 0;
        // Automatic width is the widest text, title included: items of 12 and a title of 15 give
        // 15. An explicit width already passed the kMaxWidth limit in Options, and only the first
        // failing test is reported. A title of 10 characters needs a width of at least 8.
        if (menu.width < 0) {
            menu.width = static_cast<int>(std::max(longest, title));
            if (menu.width > kMaxWidth) {
                ErrorAt(menu.line, "menu is " + std::to_string(menu.width) +
                                       " columns wide; at most " + std::to_string(kMaxWidth) +
                                       " fit on the screen");
            }
        } else if (static_cast<size_t>(menu.width) < longest) {
            ErrorAt(menu.line, "width " + std::to_string(menu.width) +
                                   " is less than the longest text (" + std::to_string(longest) +
                                   ")");
        } else if (static_cast<size_t>(menu.width) < forTitle) {
            ErrorAt(menu.line,
                    "the title does not fit on a menu of width " + std::to_string(menu.width));
        }
        // Holds each upper-cased key with the first item that uses it. A clash is reported on the
        // later item's line: 'f' on item 2 and 'F' on item 5 give an error at item 5 that names
        // item 2.
        std::map<uint8_t, int> keys;
        for (size_t k = 1; k < menu.items.size(); ++k) {
            const SourceItem& item = menu.items[k];
            if (!HasHotKey(item.kind)) continue;
            const auto [at, fresh] = keys.emplace(Upper(item.hotKey), static_cast<int>(k));
            if (!fresh) {
                ErrorAt(item.line, "hot key '" + Printable(item.hotKey) +
                                       "' already chooses item " + std::to_string(at->second));
            }
        }
    }

    // The members refer to the caller's objects, so the Parser must not outlive the file name, the
    // MenuSource or the error vector it was built with.
    const std::string& fileName_;
    MenuSource& out_;
    std::vector<std::string>& errors_;
    SourceMenu* current_ = nullptr;
    int line_ = 0;
    bool sawColours_ = false;
    bool sawFields_ = false;
};

// Low byte first, and only 16 bits are kept, so -1 gives FF FF.
void Put16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

// getline splits on '\n' only; a '\r' left at the end counts as whitespace in Tokenize, so CRLF
// sources parse the same. Line numbers start at 1. The result reflects only the errors this call
// added.
bool ParseMenuSource(const std::string& text, const std::string& fileName, MenuSource& out,
                     std::vector<std::string>& errors) {
    const size_t before = errors.size();
    Parser parser(fileName, out, errors);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) parser.Line(line, ++number);
    parser.Finish(number);
    return errors.size() == before;
}

// Errors about something absent are placed at the source's last line. Menu 0 must have a title and
// at least three items, and item 2 must have a text.
void CheckProgramMenus(const MenuSource& source, const std::string& fileName,
                       std::vector<std::string>& errors) {
    const std::string where = fileName + ":" + std::to_string(source.lines) + ": ";
    const auto& help = source.menus[0];
    if (!help || help->items.size() < 4 || help->items[2].text.empty()) {
        errors.push_back(where + "menu 0 needs items 2 and 3: the help file name and extension");
    }
    // Each menu the program shows must exist and hold at least one item whose kind IsSkipKind
    // rejects.
    for (int m : kShownMenus) {
        const auto& menu = source.menus[m];
        if (!menu) {
            errors.push_back(where + "menu " + std::to_string(m) +
                             " is missing; the program shows it");
            continue;
        }
        bool selectable = false;
        for (size_t k = 1; k < menu->items.size(); ++k) {
            if (!IsSkipKind(menu->items[k].kind)) selectable = true;
        }
        if (!selectable) {
            errors.push_back(fileName + ":" + std::to_string(menu->line) + ": menu " +
                             std::to_string(m) + " has nothing to choose");
        }
    }
}

// Layout: the padded signature, the eight colour words, the field words, a menu count byte, the
// bar-menus byte, then three bytes per menu (width, item count, zero), then the items of every
// menu in order. Each item is a length byte, kind, hot key, a 16-bit help number and the text
// bytes.
std::vector<uint8_t> EncodeMenuFile(const MenuSource& source) {
    std::vector<uint8_t> bytes(kSignatureBytes, 0);
    static constexpr char kSignature[] = "Pelmar menu file\r\n\x1a";
    std::memcpy(bytes.data(), kSignature, sizeof kSignature - 1);
    const MenuColours& c = source.colours;
    for (int w : {c.WindowAttr, c.SelectedAttr, c.HotKeyAttr, c.FrameStyle, c.SeparatorAttr,
                  c.PointerAttr, c.ShadowKind, c.OpeningEffect}) {
        Put16(bytes, w);
    }
    for (int16_t w : source.fieldWords) Put16(bytes, w);

    // count is the highest defined menu number plus one. Gaps are written as the empty menu: with
    // menus 0 and 3 defined, count is 4, and menus 1 and 2 get width 0, no items and one default
    // title record.
    int count = 0;
    for (int m = 0; m < kMenuSlots; ++m) {
        if (source.menus[m]) count = m + 1;
    }
    bytes.push_back(static_cast<uint8_t>(count));
    bytes.push_back(source.barMenus);
    const SourceMenu empty{0, {SourceItem{}}, 0};
    auto menuAt = [&](int m) -> const SourceMenu& {
        return source.menus[m] ? *source.menus[m] : empty;
    };
    for (int m = 0; m < count; ++m) {
        const SourceMenu& menu = menuAt(m);
        bytes.push_back(static_cast<uint8_t>(menu.width));
        // The count written leaves out the title, which is still written first among the item
        // records.
        bytes.push_back(static_cast<uint8_t>(menu.items.size() - 1));
        bytes.push_back(0);
    }
    for (int m = 0; m < count; ++m) {
        for (const SourceItem& item : menuAt(m).items) {
            bytes.push_back(static_cast<uint8_t>(item.text.size()));
            bytes.push_back(item.kind);
            bytes.push_back(item.hotKey);
            Put16(bytes, item.help);
            bytes.insert(bytes.end(), item.text.begin(), item.text.end());
        }
    }
    return bytes;
}

// The program checks run only when parsing added no errors. The output file is truncated and
// written in place; on a failed write it is removed.
bool CompileMenuFile(const std::string& sourcePath, const std::string& outputPath,
                     std::vector<std::string>& errors) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        errors.push_back(sourcePath + ":0: cannot be read: " + std::strerror(errno));
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MenuSource source;
    const size_t before = errors.size();
    ParseMenuSource(text, sourcePath, source, errors);
    if (errors.size() == before) CheckProgramMenus(source, sourcePath, errors);
    if (errors.size() != before) return false;

    const std::vector<uint8_t> bytes = EncodeMenuFile(source);
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing first makes a failed flush of buffered data show in the stream state before it is
    // tested.
    out.close();
    if (!out) {
        errors.push_back(outputPath + ":0: cannot be written: " + std::strerror(errno));
        std::remove(outputPath.c_str());  // never leave half a menu file behind
        return false;
    }
    return true;
}

}  // namespace pelmar::menuc
