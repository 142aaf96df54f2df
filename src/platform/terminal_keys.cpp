/*
 * Turns raw terminal input bytes into PC keys: single bytes, UTF-8 or single-byte characters
 * mapped back to code page 437, and escape sequences mapped to extended scan codes. Feed appends
 * bytes to a pending buffer and decodes what is complete, leaving a partial escape or UTF-8
 * sequence for later. Flush decodes as if nothing more will come, which Wait calls once the escape
 * delay has passed. MatchEscape first tries the sequences given to AddSequence, then a built-in
 * parser for CSI and SS3 forms from xterm, vt220, rxvt and the Linux console, and finally ESC plus
 * a key as Alt.
 */
#include "platform/terminal_keys.h"

#include <array>
#include <cstdint>

#include "platform/terminal_glyphs.h"

namespace pelmar {

namespace {

constexpr char kEsc = 0x1B;
// An unterminated sequence is skipped once it reaches 32 bytes, and the pending buffer is cleared
// beyond four times this.
constexpr size_t kLongestSequence = 32;  // longer escape garbage is dropped

// The extended keys a terminal can name, and their PC scan codes plain and with Shift,
// Ctrl and Alt (0: the PC gives the plain code).
enum Named {
    // Order matters: kF1 + n and kF6 + n arithmetic relies on F1 to F12 being consecutive.
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kHome,
    kUp,
    kPgUp,
    kLeft,
    kRight,
    kEnd,
    kDown,
    kPgDn,
    kIns,
    kDel,
    kNamedCount
};

struct ScanCodes {
    uint8_t plain, shift, ctrl, alt;
};

// Indexed by Named; e.g. F1 gives 59, Shift+F1 84, Ctrl+F1 94, Alt+F1 104, while cursor keys have
// no Shift code.
constexpr std::array<ScanCodes, kNamedCount> kScanCodes = {{
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 0, 119, 151},  {72, 0, 141, 152},  {73, 0, 132, 153},    {75, 0, 115, 155},
    {77, 0, 116, 157},  {79, 0, 117, 159},  {80, 0, 145, 160},    {81, 0, 118, 161},
    {82, 0, 146, 162},  {83, 0, 147, 163},
}};

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Key NamedKey(Named k, int modifier) {
    const ScanCodes& codes = kScanCodes[k];
    // The parameter minus one is a bit set; 1 or a missing value means no modifiers.
    const int bits = modifier > 1 ? modifier - 1 : 0;
    uint8_t code = codes.plain;
    // Ctrl wins over Alt and Alt over Shift when several are held; e.g. ESC [ 1 ; 5 C gives
    // Right's Ctrl code 116, while Shift+Up falls back to plain 72.
    if ((bits & 4) != 0 && codes.ctrl != 0) {
        code = codes.ctrl;
    } else if ((bits & 2) != 0 && codes.alt != 0) {
        code = codes.alt;
    } else if ((bits & 1) != 0 && codes.shift != 0) {
        code = codes.shift;
    }
    return ExtendedKey(code);
}

// ESC [ n ~ (vt220 and friends).
int TildeKey(int n) {
    // Codes 16 and 22 are not keys, so numbering resumes at 17: 15 is F5, 17 is F6, 21 is F10.
    switch (n) {
        case 1:
        case 7:
            return kHome;
        case 2:
            return kIns;
        case 3:
            return kDel;
        case 4:
        case 8:
            return kEnd;
        case 5:
            return kPgUp;
        case 6:
            return kPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return kF1 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return kF6 + (n - 17);
        case 23:
            return kF11;
        case 24:
            return kF12;
        default:
            return -1;
    }
}

// The final letter of ESC [ 1 ; m X and ESC O X.
int LetterKey(char c) {
    switch (c) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
            return kF1;
        case 'Q':
            return kF2;
        case 'R':
            return kF3;
        case 'S':
            return kF4;
        default:
            return -1;
    }
}

// PC scan codes of Alt with a letter or digit (a terminal sends ESC and the key).
uint8_t AltScan(char c) {
    // A letter's scan code is 16 plus its position, with NULs filling the codes between rows; e.g.
    // q is 16, a is 30, z is 44.
    static constexpr char kLetterRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
        for (size_t i = 0; i < sizeof(kLetterRows); ++i) {
            if (kLetterRows[i] == c) return static_cast<uint8_t>(16 + i);
        }
    }
    // Digits 1 to 9 give 120 to 128 and 0 gives 129, the Alt+ codes the key test names.
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

Key CharKey(char c) {
    return Key(1, c);
}

// A single byte that is not ESC.
Key ByteKey(uint8_t b) {
    if (b == 0x7F) return CharKey(8);   // Backspace, whichever byte the terminal sends
    if (b == '\n') return CharKey(13);  // some terminals send LF for Enter
    if (b == 0) return ExtendedKey(3);  // Ctrl+@ is NUL and scan 3 on the PC
    return CharKey(static_cast<char>(b));
}

// Parameters of a control sequence: "1;5" gives {1, 5}; an empty one counts as missing.
std::vector<int> Params(std::string_view p) {
    std::vector<int> values;
    int v = -1;
    for (char c : p) {
        if (c >= '0' && c <= '9') {
            // A number stays -1 until a digit arrives and is capped at 9999 so long digit runs
            // cannot overflow; e.g. ";5" gives {-1, 5}.
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > 9999) v = 9999;
        } else {
            values.push_back(v);
            v = -1;
        }
    }
    // The last field is always pushed, so the result has at least one value: "" gives {-1}.
    values.push_back(v);
    return values;
}

}  // namespace

void KeyDecoder::AddSequence(const std::string& sequence, const Key& key) {
    // Only ESC-led sequences of two or more bytes are kept; anything else, such as an absent
    // capability, is ignored.
    if (sequence.size() < 2 || sequence[0] != kEsc || key.empty()) return;
    sequences_.emplace_back(sequence, key);
}

KeyDecoder::Match KeyDecoder::MatchEscape(std::string_view s) const {
    // s starts with ESC and has at least two bytes.
    size_t best = 0;
    const Key* bestKey = nullptr;
    bool longerPossible = false;
    // If any sequence matches fully, the longest such match is returned at once, even when a
    // longer sequence could still be arriving.
    for (const auto& [seq, key] : sequences_) {
        if (s.substr(0, seq.size()) == seq) {
            if (seq.size() > best) {
                best = seq.size();
                bestKey = &key;
            }
        } else if (seq.size() > s.size() && seq.compare(0, s.size(), s) == 0) {
            longerPossible = true;
        }
    }
    if (bestKey != nullptr) return {Outcome::Key, best, *bestKey};
    // The bytes so far are only a prefix of a known sequence, so wait for more.
    if (longerPossible) return {Outcome::NeedMore};

    const char second = s[1];
    if (second == '[' || second == 'O') {
        if (s.size() < 3) return {Outcome::NeedMore};
        if (second == '[' && s[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
            if (s.size() < 4) return {Outcome::NeedMore};
            if (s[3] >= 'A' && s[3] <= 'E') {
                return {Outcome::Key, 4, NamedKey(static_cast<Named>(kF1 + (s[3] - 'A')), 1)};
            }
            return {Outcome::Skip, 4};
        }
        // Parameter bytes, intermediate bytes, one final byte.
        size_t i = 2;
        while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
        const size_t paramEnd = i;
        // A private marker first, as in ESC [ ? 1 ; 2 c, marks a terminal report, which is skipped
        // whole.
        const bool report = i > 2 && (s[2] == '<' || s[2] == '=' || s[2] == '>' || s[2] == '?');
        // rxvt ends its Shift forms with '$', otherwise an intermediate byte.
        const bool rxvtShift = !report && i < s.size() && s[i] == '$';
        while (!rxvtShift && i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
        // Still unterminated: give up after kLongestSequence bytes, otherwise wait.
        if (i >= s.size()) {
            if (i >= kLongestSequence) return {Outcome::Skip, i};
            return {Outcome::NeedMore};
        }
        const char final = s[i];
        // A byte outside the final range ends the sequence: the bytes before it are dropped and
        // that byte is decoded next.
        if (!rxvtShift && (final < 0x40 || final > 0x7E)) return {Outcome::Skip, i};  // broken
        const size_t length = i + 1;
        const std::string_view raw = s.substr(2, paramEnd - 2);
        if (report) return {Outcome::Skip, length};  // a report, not a key
        const bool intermediates = paramEnd != i;
        const std::vector<int> p = Params(raw);
        // The modifier is the second parameter, or for SS3 a first parameter above 1; e.g. ESC [ 1
        // ; 5 A and ESC O 5 A both give 5, ESC [ A gives 1.
        const int modifier =
            p.size() > 1 && p[1] > 0 ? p[1] : (p[0] > 1 && second == 'O' ? p[0] : 1);
        // Sequences with intermediate bytes are skipped, never turned into keys.
        if (intermediates) return {Outcome::Skip, length};
        if (second == 'O') {
            if (const int k = LetterKey(final); k >= 0) {
                return {Outcome::Key, length, NamedKey(static_cast<Named>(k), modifier)};
            }
            if (final == 'M') return {Outcome::Key, length, CharKey(13)};  // keypad Enter
            // j maps to '*', and p to y to the digits 0 to 9; e.g. ESC O q is '1'.
            static constexpr char kKeypad[] = "*+,-./0123456789";          // ESC O j .. ESC O y
            if (final >= 'j' && final <= 'y')
                return {Outcome::Key, length, CharKey(kKeypad[final - 'j'])};
            if (final == 'X') return {Outcome::Key, length, CharKey('=')};
            if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrows
                return {Outcome::Key, length,
                        NamedKey(static_cast<Named>(LetterKey(static_cast<char>(final - 32))), 5)};
            }
            return {Outcome::Skip, length};
        }
        // rxvt ends the vt220 numbers with $, ^ or @ to mark modifiers, replacing any parameter;
        // e.g. ESC [ 11 ^ is Ctrl+F1, 94.
        if (final == '~' || final == '$' || final == '^' || final == '@') {
            const int k = TildeKey(p[0]);
            if (k < 0) return {Outcome::Skip, length};
            int m = modifier;
            if (final == '$') m = 2;  // rxvt: Shift
            if (final == '^') m = 5;  // rxvt: Ctrl
            if (final == '@') m = 6;  // rxvt: Ctrl+Shift
            return {Outcome::Key, length, NamedKey(static_cast<Named>(k), m)};
        }
        if (final == 'Z') return {Outcome::Key, length, ExtendedKey(15)};  // Shift+Tab
        if (final >= 'a' && final <= 'd') {                                // rxvt Shift+arrows
            return {Outcome::Key, length,
                    NamedKey(static_cast<Named>(LetterKey(static_cast<char>(final - 32))), 2)};
        }
        if (const int k = LetterKey(final); k >= 0) {
            return {Outcome::Key, length, NamedKey(static_cast<Named>(k), modifier)};
        }
        return {Outcome::Skip, length};
    }
    // ESC then a printable byte is Alt with that key when it has a PC Alt scan code, e.g. ESC x
    // gives 45.
    if (second > 0x20 && second < 0x7F) {
        if (const uint8_t scan = AltScan(second); scan != 0)
            return {Outcome::Key, 2, ExtendedKey(scan)};
    }
    return {Outcome::Key, 1, CharKey(kEsc)};  // Esc, and the next byte is a key of its own
}

void KeyDecoder::Decode(std::vector<Key>& out, bool flushing) {
    size_t pos = 0;
    const std::string_view s(pending_);
    while (pos < s.size()) {
        const auto b = static_cast<uint8_t>(s[pos]);
        if (b == 0x1B) {
            // A lone ESC at the end waits for the escape delay unless flushing.
            if (pos + 1 == s.size()) {
                if (!flushing) break;
                out.push_back(CharKey(kEsc));
                ++pos;
                continue;
            }
            Match m = MatchEscape(s.substr(pos));
            if (m.outcome == Outcome::NeedMore) {
                if (!flushing) break;
                m = {Outcome::Key, 1, CharKey(kEsc)};  // waited long enough: a plain Esc
            }
            // Skip outcomes advance past the bytes without producing a key.
            if (m.outcome == Outcome::Key) out.push_back(std::move(m.key));
            pos += m.length;
            continue;
        }
        if (b < 0x80) {
            out.push_back(ByteKey(b));
            ++pos;
            continue;
        }
        // Without UTF-8 the byte is taken as the character's Unicode value, e.g. 0xE9 looks up é.
        char32_t glyph = b;
        size_t length = 1;
        if (utf8_) {
            // Lead bytes C2-DF, E0-EF and F0-F4 start 2-, 3- and 4-byte sequences; any other byte,
            // including a stray continuation byte, is dropped.
            length = b >= 0xF0 && b <= 0xF4   ? 4
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xC2 && b <= 0xDF ? 2
                                              : 0;
            if (length == 0) {  // not a lead byte
                ++pos;
                continue;
            }
            // An incomplete character waits for its remaining bytes; when flushing, it and
            // everything after it are dropped.
            if (pos + length > s.size()) {
                if (!flushing) break;
                pos = s.size();  // cut off for good
                continue;
            }
            // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07
            // for four.
            glyph = b & (0xFF >> (length + 1));
            bool valid = true;
            for (size_t k = 1; k < length; ++k) {
                const auto c = static_cast<uint8_t>(s[pos + k]);
                if ((c & 0xC0) != 0x80) {
                    valid = false;
                    // length becomes the lead plus its valid continuations, so the byte that broke
                    // the sequence is decoded on its own next.
                    length = k;
                    break;
                }
                glyph = (glyph << 6) | (c & 0x3F);
            }
            if (!valid) {
                pos += length;
                continue;
            }
        }
        // Only codes 80h and up are produced; e.g. C3 A9 decodes to U+00E9 and then 82h, while a
        // control-range glyph or one with no code page 437 match is dropped.
        if (const int code = Cp437FromGlyph(glyph); code >= 0x80) {
            out.push_back(CharKey(static_cast<char>(code)));
        }
        pos += length;
    }
    // Consumed bytes leave the buffer; whatever remains is an incomplete sequence.
    pending_.erase(0, pos);
    if (pending_.size() > kLongestSequence * 4) pending_.clear();  // never grows without end
}

std::vector<Key> KeyDecoder::Feed(std::string_view bytes) {
    // New bytes join whatever an earlier call left pending.
    pending_.append(bytes);
    std::vector<Key> out;
    Decode(out, false);
    return out;
}

// Called once the escape delay expired or input ended: incomplete escapes become Esc keys and
// incomplete UTF-8 is discarded.
std::vector<Key> KeyDecoder::Flush() {
    std::vector<Key> out;
    Decode(out, true);
    return out;
}

}  // namespace pelmar
