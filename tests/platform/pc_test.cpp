/*
 * Checks the emulated PC: a byte memory map reached by segment and offset, whose screen buffer
 * moves with the video mode and whose BIOS data area also answers at segment 40h; a key queue that
 * flips the insert toggle; a headless backend whose scripted keys and pauses are released only
 * while the program waits, on its own clock; and the video mode chosen from two optional strings
 * and a colour flag. Each test builds a fresh Bench.
 */
#include "platform/pc.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/video_mode.h"

namespace pelmar {
namespace {

// backend is declared before pc, so it is built first and already exists when pc's constructor
// takes it.
struct Bench {
    explicit Bench(uint8_t mode = 3) : pc(backend, mode) {}
    HeadlessBackend backend;
    Pc pc;
};

TEST(PcMemory, VideoSegmentFollowsTheMode) {
    struct Case {
        uint8_t mode;
        uint16_t video, other;
    };
    // Modes 2 and 3 put the screen at B800h and mode 7 at B000h; the other segment reads 0 and
    // drops writes. An 80 by 25 screen of character and attribute bytes takes 4000 bytes, so 3998
    // is the last cell and 4000 lies past it.
    for (const Case& c :
         {Case{2, 0xB800, 0xB000}, Case{3, 0xB800, 0xB000}, Case{7, 0xB000, 0xB800}}) {
        Bench b(c.mode);
        b.pc.PokeByte(c.video, 3998, 'z');
        EXPECT_EQ(b.pc.Video()[3998], 'z');
        EXPECT_EQ(b.pc.PeekByte(c.video, 0), ' ');  // a fresh screen is blank
        EXPECT_EQ(b.pc.PeekByte(c.video, 1), 0x07);
        EXPECT_EQ(b.pc.PeekByte(c.video, 4000), 0);  // just past the screen
        b.pc.PokeByte(c.video, 4000, 'q');
        b.pc.PokeByte(c.other, 0, 'q');
        EXPECT_EQ(b.pc.PeekByte(c.other, 0), 0);
        EXPECT_EQ(b.pc.Video()[0], ' ');
    }
}

TEST(PcMemory, BiosDataAreaAndAliases) {
    Bench b(7);
    EXPECT_EQ(b.pc.PeekByte(0, kBiosVideoMode), 7);
    EXPECT_EQ(b.pc.PeekByte(0x40, 0x49), 7);  // the same byte through segment 40h
    EXPECT_EQ(b.pc.PeekByte(0, kBiosColumns), 80);
    EXPECT_EQ(b.pc.PeekByte(0, kBiosKeyboardFlags), 0);
    b.pc.PokeByte(0x40, 0x17, 0x20);
    EXPECT_EQ(b.pc.PeekByte(0, kBiosKeyboardFlags), 0x20);
    b.pc.PokeByte(0, 0x500, 9);  // outside the map: vanishes
    EXPECT_EQ(b.pc.PeekByte(0, 0x500), 0);
    // Addresses outside the map read 0 and swallow writes; VideoMode() follows a poke to the mode
    // byte.
    EXPECT_EQ(b.pc.PeekByte(0, 0x3FF), 0);
    EXPECT_EQ(b.pc.PeekByte(0xFFFF, 0xFFFF), 0);
    b.pc.PokeByte(0, kBiosVideoMode, 3);
    EXPECT_EQ(b.pc.VideoMode(), 3);
}

TEST(PcKeyboard, InsFlipsTheInsertToggle) {
    Bench b;
    b.pc.QueueKey("a");
    b.pc.QueueKey(ExtendedKey(scan::Del));
    EXPECT_EQ(b.pc.PeekByte(0, kBiosKeyboardFlags), 0);
    b.pc.QueueKey(ExtendedKey(scan::Ins));
    // The toggle flips as Ins is queued, not as it is read; both Ins keys stay queued, and an
    // empty key adds nothing, so the fifth read finds the queue empty.
    EXPECT_EQ(b.pc.PeekByte(0, kBiosKeyboardFlags), 0x80);
    b.pc.QueueKey(ExtendedKey(scan::Ins));
    EXPECT_EQ(b.pc.PeekByte(0, kBiosKeyboardFlags), 0);
    b.pc.QueueKey("");  // nothing
    EXPECT_EQ(b.pc.ReadKey(), "a");
    EXPECT_EQ(b.pc.ReadKey(), ExtendedKey(scan::Del));
    EXPECT_EQ(b.pc.ReadKey(), ExtendedKey(scan::Ins));
    EXPECT_EQ(b.pc.ReadKey(), ExtendedKey(scan::Ins));
    EXPECT_EQ(b.pc.ReadKey(), "");
}

TEST(Headless, BatchesArriveOnlyWhenTheProgramWaits) {
    Bench b;
    b.backend.Keys({"a", "b"});
    b.backend.Type({ExtendedKey(scan::F1)});
    b.backend.TypeText("xy");
    // Keys hands over its whole batch at one wait, TypeText one key per wait; reading alone never
    // advances the script.
    EXPECT_EQ(b.pc.ReadKey(), "");  // looking does not bring the script forward
    b.pc.WaitForKey();
    EXPECT_GE(b.backend.Presents(), 1);  // the screen is shown before blocking
    EXPECT_EQ(b.pc.ReadKey(), "a");
    EXPECT_EQ(b.pc.ReadKey(), "b");
    EXPECT_EQ(b.pc.ReadKey(), "");
    b.pc.WaitForKey();
    EXPECT_EQ(b.pc.ReadKey(), ExtendedKey(scan::F1));
    b.pc.WaitForKey();
    EXPECT_EQ(b.pc.ReadKey(), "x");
    b.pc.WaitForKey();
    EXPECT_EQ(b.pc.ReadKey(), "y");
    EXPECT_TRUE(b.backend.ScriptDone());
    try {
        b.pc.WaitForKey();
        FAIL() << "waited past the end of the script";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason, ProgramEnd::Reason::EndOfInput);
    }
}

TEST(Headless, PausesAndTimedWaits) {
    Bench b;
    b.backend.Pause(3);
    b.backend.TypeText("k");
    // The 3 s pause passes inside the 10 s wait and the key arrives at 3000 ms.
    b.pc.WaitSecondsOrKey(10);  // the pause passes inside the wait, then the key
    EXPECT_TRUE(b.pc.KeyWaiting());
    EXPECT_EQ(b.backend.ElapsedMs(), 3000);
    b.pc.WaitSecondsOrKey(10);  // a key is waiting: returns at once, key kept
    EXPECT_EQ(b.backend.ElapsedMs(), 3000);
    EXPECT_EQ(b.pc.ReadKey(), "k");

    b.backend.Pause(6);
    b.backend.Pause(6);
    b.backend.TypeText("z");
    // The pauses make 12 s before 'z': the 10 s wait ends at 13000 leaving 2 s, the 1 s wait
    // leaves 1 s, and the 5 s wait uses it, ending at 15000 with the key.
    b.pc.WaitSecondsOrKey(10);  // two pauses add up past the wait
    EXPECT_FALSE(b.pc.KeyWaiting());
    EXPECT_EQ(b.backend.ElapsedMs(), 13000);
    b.pc.WaitSecondsOrKey(1);  // one second of the second pause is still to come
    EXPECT_FALSE(b.pc.KeyWaiting());
    EXPECT_EQ(b.backend.ElapsedMs(), 14000);
    b.pc.WaitSecondsOrKey(5);
    EXPECT_TRUE(b.pc.KeyWaiting());
    EXPECT_EQ(b.backend.ElapsedMs(), 15000);
    EXPECT_EQ(b.pc.ReadKey(), "z");

    b.backend.Pause(30);
    b.backend.TypeText("w");
    // The clock still runs through the whole pause: 15000 + 30000 = 45000.
    b.pc.WaitForKey();  // an untimed wait skips the pause
    EXPECT_EQ(b.pc.ReadKey(), "w");
    EXPECT_EQ(b.backend.ElapsedMs(), 45000);

    b.pc.WaitSecondsOrKey(2);  // script done: the wait runs out
    EXPECT_EQ(b.backend.ElapsedMs(), 47000);
}

TEST(VideoMode, Choice) {
    struct Case {
        const char* pelmarVideo;
        const char* noColor;
        bool colours;
        int mode;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, 3}, {nullptr, nullptr, false, 7}, {nullptr, "1", true, 2},
        {nullptr, "", true, 3},      {nullptr, "", false, 7},      {"", nullptr, true, 3},
        {"colour", "1", false, 3},   {"color", nullptr, false, 3}, {"bw", nullptr, true, 2},
        {"mono", nullptr, true, 7},  {"5", nullptr, true, 5},      {"7", "1", true, 7},
        {"0", nullptr, true, 0},     {"300", nullptr, true, 3},    {"-1", nullptr, true, 3},
        {"3x", nullptr, false, 7},   {"junk", "1", true, 2},
    };
    for (const Case& c : cases) {
        // By these cases, a known name or a number in range is taken as given, "colour" and
        // "color" even without colours; an empty, out-of-range or malformed value falls back to 7
        // without colours, else 2 when noColor is non-empty, else 3.
        EXPECT_EQ(ChooseVideoMode(c.pelmarVideo, c.noColor, c.colours), c.mode)
            << (c.pelmarVideo ? c.pelmarVideo : "(unset)") << " / "
            << (c.noColor ? c.noColor : "(unset)") << " / " << c.colours;
    }
}

}  // namespace
}  // namespace pelmar
