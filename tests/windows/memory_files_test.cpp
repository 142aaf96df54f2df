/*
 * Tests memory access and the DOS-style file calls of the emulated machine. Peek and poke reach
 * video and low memory through the Machine, and MoveBytes runs on a plain byte span. The Files
 * fixture gives each file test a fresh machine and a scratch directory. File calls take the
 * TextLayer and return a DOS handle or a count. They leave an error code that FileError hands back
 * once and then clears; FileExists reports through its return value instead.
 */
#include "windows/memory_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/testing.h"
#include "windows/console.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::RunToEnd;
using testing::ScratchDir;

TEST(Memory, PeekAndPokeGoThroughTheMachine) {
    Machine m;
    // Offset 162 is cell 81, which on 80 columns is row 2, column 2. Only the low byte 0x41 of
    // 0x141 is stored.
    PokeByte(m.state, 0xB800, 2 * 81, 0x141);  // cell (2, 2), low byte only
    EXPECT_EQ(m.Char(2, 2), 0x41);
    EXPECT_EQ(PeekByte(m.state, 0xB800, 2 * 81), 0x41);
    // 1097 is 0x449, and 0x40 × 16 + 0x4A is 0x44A, the byte after it. These read 3 and 80 on this
    // machine, and an unmapped segment reads 0.
    EXPECT_EQ(PeekByte(m.state, 0, 1097), 3);  // video mode
    EXPECT_EQ(PeekByte(m.state, 0x40, 0x4A), 80);
    EXPECT_EQ(PeekByte(m.state, 0x1234, 0x10), 0);
}

TEST(Memory, MoveBytesBothDirections) {
    struct Case {
        int source, dest, count, direction;
        std::string after;
    };
    // Direction 0 copies from the lowest byte up, so a destination above an overlapping source
    // repeats its first byte. Direction 1 copies the count bytes that start one below each offset,
    // highest first: source 2, dest 1, count 3 sets bytes 2, 1, 0 from bytes 3, 2, 1, giving all
    // 'd'. Bytes outside the buffer are skipped: source -3 with count 5 copies only bytes 0 and 1,
    // into 3 and 4.
    const Case cases[] = {
        {2, 0, 3, 0, "cdedefgh"},  // close a gap
        {0, 1, 3, 0, "aaaaefgh"},  // upwards, overlapping: the first byte spreads
        {3, 4, 3, 1, "abccdegh"},  // downwards, blocks from one below each offset: a gap
        {2, 1, 3, 1, "ddddefgh"},  // downwards, overlapping: the last byte spreads
        {0, 4, 0, 0, "abcdefgh"},  // count 0 copies nothing
        {0, 4, 0, 1, "abcdefgh"},
        {5, 0, 10, 0, "fghdefgh"},  // source runs off the end: only what lies inside
        {0, 6, 10, 0, "abcdefab"},  // destination runs off the end
        {-3, 0, 5, 0, "abcabfgh"},  // bytes before the buffer are skipped
        {0, 0, -4, 1, "abcdefgh"},
    };
    for (const Case& c : cases) {
        std::string s = "abcdefgh";
        MoveBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(s.data()), s.size()), c.source,
                  c.dest, c.count, c.direction);
        EXPECT_EQ(s, c.after) << c.source << " " << c.dest << " " << c.count << " " << c.direction;
    }
}

TEST(Memory, ReadShiftKeysFollowsTheInsKey) {
    Machine m;
    int scroll = -1, num = -1, caps = -1, insert = -1;
    ReadShiftKeys(m.state, scroll, num, caps, insert);
    EXPECT_EQ(insert, 0);
    m.pc.QueueKey(ExtendedKey(scan::Ins));
    // Each output is its own bit of the byte at 0x417. Queuing Ins sets 0x80, and poking 0x70
    // later sets 0x10, 0x20 and 0x40 while clearing 0x80.
    ReadShiftKeys(m.state, scroll, num, caps, insert);
    EXPECT_EQ(scroll, 0);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(caps, 0);
    EXPECT_EQ(insert, 128);
    PokeByte(m.state, 0, 0x417, 0x70);
    ReadShiftKeys(m.state, scroll, num, caps, insert);
    EXPECT_EQ(scroll, 16);
    EXPECT_EQ(num, 32);
    EXPECT_EQ(caps, 64);
    EXPECT_EQ(insert, 0);
}

class Files : public ::testing::Test {
  protected:
    Machine m;
    ScratchDir dir;
    // Declared after m because members are built in declaration order, so m.state exists when this
    // reference is bound.
    TextLayer& t = m.state;
};

TEST_F(Files, OpenSeekReadClose) {
    dir.Write("DATA.BIN", "0123456789");
    int handle = FileOpen(t, "DATA.BIN", 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(FileError(t), 0);
    // The table slot of an open handle holds that same handle.
    EXPECT_EQ(t.files.OpenFileTable[handle], handle);
    EXPECT_EQ(FileSeek(t, handle, 3, 0), 3);
    std::vector<uint8_t> buffer(4);
    EXPECT_EQ(FileRead(t, handle, 4, buffer), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "3456");
    // Method 0 seeks from the start, 1 from the current position and 2 from the end. After reading
    // up to 7, -2 gives 5, and -1 from the end of ten bytes gives 9.
    EXPECT_EQ(FileSeek(t, handle, -2, 1), 5);
    std::string s(3, ' ');
    EXPECT_EQ(FileReadString(t, handle, s), 3);
    EXPECT_EQ(s, "567");
    EXPECT_EQ(FileSeek(t, handle, -1, 2), 9);
    uint16_t word = 0;
    FileSeek(t, handle, 0, 0);
    // Reads sizeof(word), two bytes, low byte first.
    EXPECT_EQ(FileReadInto(t, handle, word), 2);
    EXPECT_EQ(word, '0' | ('1' << 8));
    EXPECT_EQ(FileError(t), 0);
    const int closed = handle;
    EXPECT_EQ(FileClose(t, handle), 0);
    // FileClose also zeroes the caller's handle variable.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(t.files.OpenFileTable[closed], 0);
    EXPECT_EQ(FileError(t), 0);
}

TEST_F(Files, ErrorCodes) {
    dir.Write("DATA.BIN", "0123456789");
    std::filesystem::create_directory(dir.Path() / "SUB");
    struct Case {
        std::string name;
        int code;
    };
    const Case cases[] = {
        {"MISSING.BIN", kDosFileNotFound},
        {"NODIR\\MISSING.BIN", kDosPathNotFound},
        {"DATA.BIN/X", kDosPathNotFound},
        {"SUB", kDosAccessDenied},
        {"", kDosFileNotFound},
        {"   ", kDosFileNotFound},
        {std::string(81, 'A'), kDosPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileOpen(t, c.name, 0), 0) << c.name;
        int code = -7;
        // With a second argument, FileError stores the code there as well as returning it.
        EXPECT_EQ(FileError(t, code), c.code) << c.name;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(FileError(t), 0);  // read once, then cleared
        // FileExists takes a NUL-terminated name and returns the DOS code negated, or 0 when the
        // file is found.
        EXPECT_EQ(FileExists(t, c.name + '\0'), -c.code) << c.name;
    }
    EXPECT_EQ(FileExists(t, std::string("DATA.BIN\0", 9)), 0);
    EXPECT_EQ(FileExists(t, std::string("MISSING\0", 8)), -2);
}

TEST_F(Files, AccessDeniedWhenNotReadable) {
    // Root ignores file permissions, so the open would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "root reads everything";
    dir.Write("SECRET", "x");
    chmod((dir.Path() / "SECRET").c_str(), 0);
    EXPECT_EQ(FileOpen(t, "SECRET", 0), 0);
    EXPECT_EQ(FileError(t), kDosAccessDenied);
}

TEST_F(Files, FileExistsLeavesTheErrorCodeAlone) {
    FileOpen(t, "MISSING", 0);
    EXPECT_EQ(FileExists(t, std::string("MISSING\0", 8)), -2);
    dir.Write("HERE", "x");
    EXPECT_EQ(FileExists(t, std::string("HERE\0", 5)), 0);
    EXPECT_EQ(FileError(t), kDosFileNotFound);
}

TEST_F(Files, ShortReadAndBadHandles) {
    dir.Write("DATA.BIN", "0123456789");
    int handle = FileOpen(t, "DATA.BIN", 0);
    FileSeek(t, handle, 8, 0);
    std::vector<uint8_t> buffer(6, 0xEE);
    // Only two of the ten bytes lie beyond offset 8, so two are read. The rest of the buffer keeps
    // 0xEE, and the error becomes kShortRead.
    EXPECT_EQ(FileRead(t, handle, 6, buffer), 2);
    EXPECT_EQ(buffer[0], '8');
    EXPECT_EQ(buffer[2], 0xEE);
    EXPECT_EQ(FileError(t), kShortRead);
    EXPECT_EQ(FileRead(t, handle, 6, buffer), 0);  // at the end
    EXPECT_EQ(FileError(t), kShortRead);

    // A count larger than the destination reads only what fits, and says it fell short.
    FileSeek(t, handle, 0, 0);
    std::vector<uint8_t> two(2);
    EXPECT_EQ(FileRead(t, handle, 8, two), 2);
    EXPECT_EQ(FileError(t), kShortRead);
    EXPECT_EQ(FileRead(t, handle, -5, two), 0);
    // A negative count reads nothing and is not counted as short.
    EXPECT_EQ(FileError(t), 0);

    EXPECT_EQ(FileSeek(t, handle, -1, 0), -1);  // before the start
    EXPECT_EQ(FileError(t), kSeekFailed);
    EXPECT_EQ(FileSeek(t, handle, 0, 3), -1);  // no such method
    EXPECT_EQ(FileError(t), kSeekFailed);

    int copy = handle;
    FileClose(t, handle);
    // On a closed handle, a seek fails with kSeekFailed, while a read returns kDosInvalidHandle
    // negated.
    EXPECT_EQ(FileSeek(t, copy, 0, 0), -1);
    EXPECT_EQ(FileError(t), kSeekFailed);
    EXPECT_EQ(FileRead(t, copy, 2, buffer), -kDosInvalidHandle);
    EXPECT_EQ(FileError(t), kDosInvalidHandle);
    EXPECT_EQ(FileClose(t, copy), 0);  // already closed
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(FileError(t), kDosInvalidHandle);
    // 0, 1 and 2 are also host descriptor numbers. The fcntl checks below confirm that host
    // descriptors 0 and 2 are still open after these calls.
    for (int bad : {-1, 0, 1, 2, 256, 40000}) {
        int h = bad;
        FileClose(t, h);  // never a host descriptor we did not open
        EXPECT_EQ(FileError(t), kDosInvalidHandle) << bad;
        EXPECT_EQ(FileRead(t, bad, 2, buffer), -kDosInvalidHandle) << bad;
    }
    // The standard streams of the host are still there.
    EXPECT_NE(fcntl(0, F_GETFD), -1);
    EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST_F(Files, DosStyleNames) {
    std::filesystem::create_directory(dir.Path() / "Help");
    dir.Write("Help/Screen.HLP", "help");
    dir.Write("Main.MNU", "menu");
    struct Case {
        std::string name;
        std::string content;
    };
    const Case cases[] = {
        {"Main.MNU", "menu"},
        {"MAIN.MNU", "menu"},    // case-insensitive fallback
        {"main.mnu  ", "menu"},  // trailing blanks
        {std::string("Main.MNU\0junk", 13), "menu"},
        {"Help\\Screen.HLP", "help"},  // backslash separator
        {"Help\\SCREEN.hlp", "help"},
    };
    for (const Case& c : cases) {
        int handle = FileOpen(t, c.name, 0);
        ASSERT_GT(handle, 0) << c.name;
        std::string s(c.content.size(), ' ');
        FileReadString(t, handle, s);
        EXPECT_EQ(s, c.content) << c.name;
        FileClose(t, handle);
    }
    // The fallback looks in the named directory only.
    EXPECT_EQ(FileOpen(t, "HELP\\SCREEN.HLP", 0), 0);
    // Only the final name is matched without case. A directory spelled in another case gives
    // kDosPathNotFound, and SCREEN.HLP is not looked for inside Help.
    EXPECT_EQ(FileError(t), kDosPathNotFound);
    EXPECT_EQ(FileOpen(t, "SCREEN.HLP", 0), 0);
    EXPECT_EQ(FileError(t), kDosFileNotFound);
}

TEST_F(Files, TooManyOpenFiles) {
    dir.Write("F", "x");
    std::vector<int> handles;
    for (int h; (h = FileOpen(t, "F", 0)) != 0;) handles.push_back(h);
    EXPECT_EQ(FileError(t), kDosTooManyOpenFiles);
    EXPECT_EQ(handles.size(), 251u);  // DOS handles 5 to 255
    int last = handles.back();
    FileClose(t, last);
    EXPECT_EQ(FileOpen(t, "F", 0), handles.back());  // a freed handle is used again
    CloseAllFiles(t);
    // CloseAllFiles clears the slot of every handle opened above.
    for (int h : handles) EXPECT_EQ(t.files.OpenFileTable[h], 0);
}

TEST_F(Files, EndProgramClosesWhatIsLeftOpen) {
    dir.Write("F", "x");
    const int a = FileOpen(t, "F", 0);
    const int b = FileOpen(t, "F", 0);
    FileOpen(t, "MISSING", 0);
    // Three opens, one of them failing, register a single exit procedure. EndProgram runs it, and
    // it closes a and b.
    EXPECT_EQ(t.exitProcedures.size(), 1u);  // registered once
    const auto end = RunToEnd([&] { EndProgram(t); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(t.files.OpenFileTable[a], 0);
    EXPECT_EQ(t.files.OpenFileTable[b], 0);
    std::vector<uint8_t> buffer(1);
    EXPECT_EQ(FileRead(t, a, 1, buffer), -kDosInvalidHandle);
}

}  // namespace
}  // namespace pelmar
