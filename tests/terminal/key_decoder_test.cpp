// Bytes a terminal sends, decoded into PC key codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/terminal_diagnostics.h"
#include "platform/terminal_keys.h"
#include "terminfo.h"

namespace pelmar {
namespace {

Key Ext(int code) {
    return ExtendedKey(static_cast<uint8_t>(code));
}
Key Ch(int c) {
    return Key(1, static_cast<char>(c));
}

// Everything decoded from `bytes`, with the escape timeout run out at the end.
std::vector<Key> DecodeAll(const std::string& bytes, bool utf8 = true) {
    KeyDecoder d(utf8);
    std::vector<Key> keys = d.Feed(bytes);
    for (Key& k : d.Flush()) keys.push_back(std::move(k));
    EXPECT_FALSE(d.Pending());
    return keys;
}

std::string Show(const std::vector<Key>& keys) {
    std::string s;
    for (const Key& k : keys) s += "[" + DescribeKey(k) + "]";
    return s;
}

TEST(KeyDecoder, SequencesOfCommonTerminals) {
    const struct {
        const char* bytes;
        std::vector<Key> keys;
    } cases[] = {
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
        {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
        {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
        {"\x1b[A\x1b[B\x1b[D\x1b[C", {Ext(72), Ext(80), Ext(75), Ext(77)}},
        {"\x1bOA\x1bOB\x1bOD\x1bOC", {Ext(72), Ext(80), Ext(75), Ext(77)}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {Ext(71), Ext(79), Ext(71), Ext(79)}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {Ext(71), Ext(79), Ext(71), Ext(79)}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ext(82), Ext(83), Ext(73), Ext(81)}},
        // Modifiers: Shift+F1, Ctrl+F10, Alt+F1, Ctrl+Left, Ctrl+End, Shift+Up (plain Up).
        {"\x1b[1;2P\x1b[21;5~\x1b[1;3P\x1b[1;5D\x1b[1;5F\x1b[1;2A",
         {Ext(84), Ext(103), Ext(104), Ext(115), Ext(117), Ext(72)}},
        {"\x1bO2P\x1b[2$\x1b[3^\x1bOd\x1b[Z", {Ext(84), Ext(82), Ext(147), Ext(115), Ext(15)}},
        // Keypad in application mode.
        {"\x1bOM\x1bOq\x1bOk", {Ch(13), Ch('1'), Ch('+')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << "bytes " << c.bytes + 1;
    }
}

TEST(KeyDecoder, SingleBytes) {
    EXPECT_EQ(DecodeAll("\x7f\x08\r\n\t"), (std::vector<Key>{Ch(8), Ch(8), Ch(13), Ch(13), Ch(9)}));
    EXPECT_EQ(DecodeAll("\x15\x19\x03"), (std::vector<Key>{Ch(21), Ch(25), Ch(3)}));
    EXPECT_EQ(DecodeAll(std::string("a\0Z", 3)), (std::vector<Key>{Ch('a'), Ext(3), Ch('Z')}));
    EXPECT_EQ(DecodeAll("\x1bx\x1b"
                        "5"),
              (std::vector<Key>{Ext(45), Ext(124)}));  // Alt+X, Alt+5
}

TEST(KeyDecoder, EscWaitsOnlyForTheRestOfASequence) {
    KeyDecoder d;
    EXPECT_TRUE(d.Feed("\x1b").empty());
    EXPECT_TRUE(d.Pending());
    EXPECT_EQ(d.Flush(), std::vector<Key>{Ch(27)});
    // Esc followed at once by another key, or by Esc.
    EXPECT_EQ(DecodeAll("\x1b\r"), (std::vector<Key>{Ch(27), Ch(13)}));
    EXPECT_EQ(DecodeAll("\x1b\x1b"), (std::vector<Key>{Ch(27), Ch(27)}));
    // A sequence cut off by the timeout is taken as typed: Esc, then the rest.
    EXPECT_EQ(DecodeAll("\x1b["), (std::vector<Key>{Ch(27), Ch('[')}));
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    for (const std::string seq : {"\x1b[21~", "\x1b[[A", "\x1bOP", "\x1b[1;5D"}) {
        KeyDecoder d;
        std::vector<Key> keys;
        for (char c : seq) {
            for (Key& k : d.Feed(std::string(1, c))) keys.push_back(std::move(k));
        }
        EXPECT_FALSE(d.Pending());
        ASSERT_EQ(keys.size(), 1u) << Show(keys);
        EXPECT_EQ(keys[0][0], '\0');
    }
}

TEST(KeyDecoder, UnknownSequencesAndGarbageVanish) {
    // Focus reports, bracketed paste marks, a device report, F13, broken and endless sequences.
    EXPECT_EQ(Show(DecodeAll("\x1b[I\x1b[O\x1b[200~x\x1b[201~\x1b[?1;2c\x1b[25~\x1b[1\x01")),
              Show({Ch('x'), Ch(1)}));
    // A sequence that never ends is dropped, and what comes after it is read again.
    KeyDecoder d;
    EXPECT_TRUE(d.Feed("\x1b[" + std::string(5000, '1')).empty());
    EXPECT_EQ(Show(d.Feed("~a")), Show({Ch('~'), Ch('a')}));
    EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoder, TypedCharactersBecomeCodePage437) {
    EXPECT_EQ(DecodeAll("\xc3\xa9\xc3\x9c\xc2\xbd"),
              (std::vector<Key>{Ch(0x82), Ch(0x9A), Ch(0xAB)}));
    // Latin-1 terminal.
    EXPECT_EQ(DecodeAll("\xe9", false), std::vector<Key>{Ch(0x82)});
    // No code page 437 form, broken UTF-8, a lone continuation byte: nothing.
    EXPECT_TRUE(DecodeAll("\xe2\x82\xac\xc3\x80\x80").empty());
    // A character split across reads.
    KeyDecoder d;
    EXPECT_TRUE(d.Feed("\xc3").empty());
    EXPECT_EQ(d.Feed("\xa9"), std::vector<Key>{Ch(0x82)});
}

TEST(KeyDecoder, TerminalDescriptionWinsOverTheBuiltInForms) {
    KeyDecoder d;
    d.AddSequence("\x1b[99~", Ext(63));
    d.AddSequence("\x1b[11~", Ext(68));
    d.AddSequence("x", Ext(60));  // not an escape sequence: ignored
    EXPECT_EQ(Show(d.Feed("\x1b[99~\x1b[11~x")), Show({Ext(63), Ext(68), Ch('x')}));
}

// Every key the program uses, as each common terminal type describes it, decodes right
// even without that description (a program inside tmux may be told the wrong TERM).
TEST(KeyDecoder, KeysOfEveryCommonTerminalType) {
    const struct {
        const char* cap;
        int code;
    } keys[] = {{"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},
                {"kf6", 64},   {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},
                {"khome", 71}, {"kend", 79},  {"kpp", 73},   {"knp", 81},   {"kich1", 82},
                {"kdch1", 83}, {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}};
    int checked = 0;
    for (const char* term :
         {"xterm-256color", "screen-256color", "tmux-256color", "linux", "xterm",
          "rxvt-unicode-256color", "vt220", "putty", "st-256color", "alacritty"}) {
        std::vector<std::string> names;
        for (const auto& k : keys) names.emplace_back(k.cap);
        const auto described = testing::TerminfoStrings(term, names);  // empty if not installed
        for (const auto& k : keys) {
            if (described.count(k.cap) == 0) continue;
            EXPECT_EQ(Show(DecodeAll(described.at(k.cap))), Show({Ext(k.code)}))
                << term << " " << k.cap;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace pelmar
