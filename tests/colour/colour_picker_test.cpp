/*
 * Runs PickColour on a recording machine with a scripted key list, then checks what each recorded
 * shot showed along with the attribute and status code the picker returned. Pick queues the keys
 * before the call. The machine records a shot each time the picker waits for a key, so shot 0 is
 * the first drawing and shot k is the screen after k keys. Read takes the four value displays and
 * the sample's attribute out of one shot, at the fixed cells the picker uses at its default
 * position.
 */
#include "colour/colour_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_recorder.h"

namespace pelmar {
namespace {

using testing::RecordingMachine;
using testing::Shot;

// The keys the picker reacts to; F3 to F6 arrive as extended keys built from scan codes.
const Key kEnter = "\r";
const Key kEsc = "\x1b";
const Key kF3 = ExtendedKey(scan::F3), kF4 = ExtendedKey(scan::F4), kF5 = ExtendedKey(scan::F5),
          kF6 = ExtendedKey(scan::F6);

// The picker as the colour menu opens it: rows 6 to 16, columns 27 to 55.
int Pick(RecordingMachine& m, int attribute, const std::vector<Key>& keys, int row = 6,
         int column = 27) {
    m.backend.Type(keys);
    // StatusCode is set to -1 first, so a 0 or 27 afterwards can only have come from the picker.
    m.state.StatusCode = -1;
    // Returns the chosen attribute; every script in this file ends with Enter or Esc, which close
    // the picker.
    return PickColour(m.state, row, column, attribute, 2, 2, 1);
}

// What the picker shows for one state of its four values.
struct Shown {
    // These are attributes of swatch cells, not characters: row 8 shows the foreground and row 9
    // the background.
    uint8_t foregroundSwatch;
    uint8_t backgroundSwatch;
    // A three-character text, "ON " or "OFF", for highlight here and for blink below.
    std::string highlight;
    std::string blink;
    // The attribute of the first letter of Sample Text, which shows the attribute the picker would
    // return.
    uint8_t sample;
};

Shown Read(const Shot& s) {
    return {s.Attr(8, 47), s.Attr(9, 47), s.Text(10, 47, 3), s.Text(11, 47, 3), s.Attr(14, 36)};
}

TEST(PickColour, DrawsItsWindowLabelsAndSample) {
    RecordingMachine m;
    Pick(m, 63, {kEsc});
    const Shot& s = m.shots.at(0);
    EXPECT_EQ(s.Text(6, 33, 17), "[ Select Colors ]");
    EXPECT_EQ(s.Text(8, 30, 17), "F3 - Foreground :");
    EXPECT_EQ(s.Text(9, 30, 17), "F4 - Background :");
    EXPECT_EQ(s.Text(10, 30, 17), "F5 - Highlight  :");
    EXPECT_EQ(s.Text(11, 30, 17), "F6 - Blink      :");
    EXPECT_EQ(s.Attr(7, 28), 0x07);  // the picker's own colours, whatever the scheme
    EXPECT_EQ(s.Text(8, 47, 6), std::string(6, '\xDB'));
    EXPECT_EQ(s.Text(9, 47, 6), std::string(6, ' '));
    // The sample box: frame style 1, three rows by 23 columns at row 13, column 30.
    EXPECT_EQ(s.Text(13, 30, 1), "\xDA");
    EXPECT_EQ(s.Text(15, 52, 1), "\xD9");
    // The sample frame is drawn in the incoming attribute 63, while the picker window itself stays
    // at 0x07.
    EXPECT_EQ(s.Attr(13, 30), 63);
    EXPECT_EQ(s.Text(14, 36, 11), "Sample Text");
    EXPECT_EQ(s.windows, 1);  // the sample box is not a window
}

TEST(PickColour, ShowsTheIncomingAttribute) {
    // 185 is 0x80 blink, 0x30 background 3, 0x08 highlight and 0x01 foreground, which is what its
    // row expects. Attribute 8, highlight on black, samples as 0x07.
    const struct {
        int attribute;
        Shown shown;
    } cases[] = {
        {63, {0x07, 0x30, "ON ", "OFF", 63}},
        {185, {0x01, 0x30, "ON ", "ON ", 185}},
        {0, {0x00, 0x00, "OFF", "OFF", 0x00}},  // black on black: invisible
        {8, {0x00, 0x00, "ON ", "OFF", 0x07}},
    };
    for (const auto& c : cases) {
        RecordingMachine m;
        Pick(m, c.attribute, {kEsc});
        const Shown got = Read(m.shots.at(0));
        EXPECT_EQ(got.foregroundSwatch, c.shown.foregroundSwatch) << c.attribute;
        EXPECT_EQ(got.backgroundSwatch, c.shown.backgroundSwatch) << c.attribute;
        EXPECT_EQ(got.highlight, c.shown.highlight) << c.attribute;
        EXPECT_EQ(got.blink, c.shown.blink) << c.attribute;
        EXPECT_EQ(got.sample, c.shown.sample) << c.attribute;
    }
    RecordingMachine m;
    Pick(m, 63, {kEsc});
    EXPECT_EQ(m.shots[0].Attr(10, 47), 0x0F);  // "ON " in bright white on black
}

TEST(PickColour, KeysBuildTheAttribute) {
    // Eight presses take a colour through all eight values and back to where it started, so these
    // cases must return the start value.
    const std::vector<Key> eightF3(8, kF3), eightF4(8, kF4);
    auto with = [](std::vector<Key> keys, const Key& last) {
        keys.push_back(last);
        return keys;
    };
    // Worked on 63 (0x3F): F3 takes foreground 7 round to 0, giving 0x38 = 56, and F4 takes
    // background 3 to 4, giving 0x4F = 79. F6 on 185 clears 0x80, giving 57. Status is 0 after
    // Enter and 27 after Esc, and Esc discards every change.
    const struct {
        const char* name;
        int start;
        std::vector<Key> keys;
        int result;
        int16_t status;
    } cases[] = {
        {"Enter at once", 63, {kEnter}, 63, 0},
        {"8 becomes 7", 8, {kEnter}, 7, 0},
        {"Esc gives back what came in", 8, {kEsc}, 8, 27},
        {"Esc after changes", 63, {kF3, kF4, kF6, kEsc}, 63, 27},
        {"blink off", 185, {kF6, kEnter}, 57, 0},
        {"F3 wraps to black", 63, {kF3, kEnter}, 56, 0},
        {"F4 steps the background", 63, {kF4, kEnter}, 79, 0},
        {"F3 eight times", 63, with(eightF3, kEnter), 63, 0},
        {"F4 eight times", 63, with(eightF4, kEnter), 63, 0},
        {"F5 from black gives 8, returned as 7", 0, {kF5, kEnter}, 7, 0},
        {"F5 twice", 0, {kF5, kF5, kEnter}, 0, 0},
        {"other keys",
         63,
         {"a", "3", " ", ExtendedKey(scan::Up), ExtendedKey(scan::F1), ExtendedKey(scan::F7),
          kEnter},
         63,
         0},
    };
    for (const auto& c : cases) {
        RecordingMachine m;
        // Video is captured before the picker runs, so the comparison below proves both the window
        // and the sample box were removed.
        const auto before = m.pc.Video();
        EXPECT_EQ(Pick(m, c.start, c.keys), c.result) << c.name;
        EXPECT_EQ(m.state.StatusCode, c.status) << c.name;
        EXPECT_EQ(m.state.windows.WindowCount, 0) << c.name;
        EXPECT_EQ(m.pc.Video(), before) << c.name;  // window and sample box gone
        // Every queued key, ignored ones included, must have been read by the time the picker
        // closed.
        EXPECT_TRUE(m.backend.ScriptDone()) << c.name;
    }
}

TEST(PickColour, RedrawsAfterEachKey) {
    RecordingMachine m;
    Pick(m, 0, {kF5, kF3, kF4, kF6, kEnter});
    const auto& shots = m.shots;
    // One shot per key read: the first drawing plus one after each of the first four keys, and
    // none after Enter.
    ASSERT_EQ(shots.size(), 5u);
    // After F5 alone the sample is 8 made into 7.
    EXPECT_EQ(Read(shots[1]).highlight, "ON ");
    EXPECT_EQ(Read(shots[1]).sample, 0x07);
    // F3 on 8 gives 0x09, foreground 1 with highlight, so the sample is no longer remapped.
    EXPECT_EQ(Read(shots[2]).foregroundSwatch, 0x01);
    EXPECT_EQ(Read(shots[2]).sample, 0x09);
    EXPECT_EQ(Read(shots[3]).backgroundSwatch, 0x10);
    EXPECT_EQ(Read(shots[4]).blink, "ON ");
    // 0x99 is blink 0x80, background 1 0x10, highlight 0x08 and foreground 1 together.
    EXPECT_EQ(Read(shots[4]).sample, 0x99);
}

TEST(PickColour, SampleStaysInsideAWindowMovedToFit) {
    // Asked for at column 70 the window lands at column 51; the sample box goes with it
    // and leaves nothing behind.
    RecordingMachine m;
    const auto before = m.pc.Video();
    // The window lands 24 columns right of the default 27, so the box frame moves from column 30
    // to 54 and the text from 36 to 60.
    Pick(m, 63, {kEsc}, 6, 70);
    const Shot& s = m.shots.at(0);
    EXPECT_EQ(s.Text(13, 54, 1), "\xDA");
    EXPECT_EQ(s.Text(14, 60, 11), "Sample Text");
    // Matching the screen from before shows the moved box was restored along with the window.
    EXPECT_EQ(m.pc.Video(), before);
}

}  // namespace
}  // namespace pelmar
