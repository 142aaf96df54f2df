// The whole program, headless: start-up, the title, then the menus as a user drives them.
#include "shell/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "menu/menu_file.h"
#include "shell/program.h"
#include "support/screen_recorder.h"
#include "support/testing.h"
#include "windows/text_layer.h"

namespace pelmar {
namespace {

using testing::Machine;
using testing::RecordingMachine;
using testing::RunToEnd;
using testing::ScratchDir;
using testing::Shot;

const Key kEnter = "\r";
const Key kEsc = "\x1b";
const Key kDown = ExtendedKey(scan::Down);
const Key kHome = ExtendedKey(scan::Home);

// Menu numbers.
constexpr int kMain = 11, kAreaMenu = 12, kLengthMenu = 13, kVolumeMenu = 14, kWeightMenu = 15,
              kTempMenu = 21, kRectangleUnits = 16, kCircleUnits = 22, kBoxSquareUnits = 23,
              kTankMenu = 18, kLiquidMenu = 17, kColourMenu = 20;

// The program's own menu file, read once: the tests choose items by their hot keys and
// recognise menus by their titles.
const MenuTable& Menus() {
    static const MenuTable table = [] {
        ScratchDir dir;
        dir.CopyFromRunDir("Main.MNU");
        Machine m;
        LoadMenuFile(m.state, "Main.MNU");
        return m.state.menus;
    }();
    return table;
}

Key Pick(int menu, int item) {
    const char hot = static_cast<char>(Menus().Menus[menu].Items[item].HotKey);
    return Key(1, hot);
}

std::string Title(int menu) {
    return Menus().Menus[menu].Items[0].ItemText;
}

// Where each menu that runs under a help bar puts its window.
struct MenuPlace {
    int menu, row, column;
};
constexpr std::array<MenuPlace, 13> kMenuPlaces = {{{11, 5, 29},
                                                    {12, 4, 29},
                                                    {13, 2, 29},
                                                    {21, 4, 31},
                                                    {14, 4, 28},
                                                    {15, 3, 28},
                                                    {22, 5, 25},
                                                    {16, 5, 25},
                                                    {23, 5, 25},
                                                    {24, 5, 25},
                                                    {18, 7, 29},
                                                    {17, 4, 27},
                                                    {20, 6, 28}}};

class Program {
  public:
    Program() {
        dir_.CopyFromRunDir("Main.MNU");
        dir_.CopyFromRunDir("PELMAR.HLP");
        // The colour preset, so that start-up asks nothing.
        dir_.Write("color.cfg", " 63 \r\n 94 \r\n 62 \r\n 185 \r\n 0 \r\n 185 \r\n 1 \r\n 1 \r\n");
        m_.afterShot = [this] {
            maxWindows_ = std::max(maxWindows_, m_.shots.back().windows);
            // How deep the C++ stack is while the program waits.
            const auto* frame = static_cast<const char*>(__builtin_frame_address(0));
            if (stackBase_ != nullptr) {
                maxStack_ = std::max(maxStack_, static_cast<long>(stackBase_ - frame));
            }
        };
        m_.backend.Type({"x"});  // ends the title wait; the main loop throws it away
    }

    void Keys(const std::vector<Key>& keys) { m_.backend.Type(keys); }

    std::optional<ProgramEnd> Run() {
        stackBase_ = static_cast<const char*>(__builtin_frame_address(0));
        return RunToEnd([this] { RunProgram(m_.state); });
    }
    long MaxStackBytes() const { return maxStack_; }

    const Shot& Last() const { return m_.shots.back(); }
    const std::vector<Shot>& Shots() const { return m_.shots; }
    int MaxWindows() const { return maxWindows_; }
    State& S() { return m_.state; }

    // Whether the last screen shows this menu waiting on top: its window in its place with
    // its title on the top frame line.
    bool LastShowsMenu(int menu) const {
        const Shot& s = Last();
        for (const MenuPlace& place : kMenuPlaces) {
            if (place.menu == menu && s.top.Row == place.row && s.top.Column == place.column &&
                s.Row(place.row).find(Title(menu)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    ScratchDir dir_;
    RecordingMachine m_;
    int maxWindows_ = 0;
    const char* stackBase_ = nullptr;
    long maxStack_ = 0;
};

constexpr const char* kHelpBarText = "Press the F1 key for Help";

TEST(Navigation, EscAndSeparatorOnTheMainMenuShowItAgain) {
    Program p;
    p.Keys({kEsc});
    auto end = p.Run();
    ASSERT_TRUE(end && end->reason == ProgramEnd::Reason::EndOfInput);
    EXPECT_TRUE(p.LastShowsMenu(kMain));
    EXPECT_TRUE(p.Last().Shows(kHelpBarText));
    EXPECT_EQ(p.S().menuMemory.main, 1);  // reopened on its first selectable item
    EXPECT_EQ(p.Last().windows, 2);       // help bar and menu
}

TEST(Navigation, ExitItemsEndTheProgramAtOnceFromAnyDepth) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {"main", {Pick(kMain, 9)}},
        {"areas", {Pick(kMain, 2), Pick(kAreaMenu, 11)}},
        {"unit menu two links deep",
         {Pick(kMain, 2), Pick(kAreaMenu, 6), Pick(kLengthMenu, 12), Pick(kVolumeMenu, 1),
          Pick(kBoxSquareUnits, 10)}},
        {"tank", {Pick(kMain, 5), Pick(kVolumeMenu, 3), Pick(kTankMenu, 8)}},
        {"liquid", {Pick(kMain, 5), Pick(kVolumeMenu, 4), Pick(kLiquidMenu, 12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        p.Keys(c.keys);
        p.Keys({"this never arrives"});
        auto end = p.Run();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->reason, ProgramEnd::Reason::Exit);
        EXPECT_EQ(end->status, 0);
        EXPECT_TRUE(p.S().pc.ConsoleLines().empty());
    }
}

TEST(Navigation, MainMenuReopensOnTheLastCategory) {
    Program p;
    p.Keys({Pick(kMain, 3), Pick(kLengthMenu, 16)});
    p.Run();
    EXPECT_TRUE(p.LastShowsMenu(kMain));
    EXPECT_EQ(p.S().menuMemory.main, 3);
}

TEST(Navigation, BackAfterACrossLinkShowsTheLinkedMenuOnceMore) {
    Program p;
    // Areas, lengths, back: the length menu again; back: the main menu.
    p.Keys({Pick(kMain, 2), Pick(kAreaMenu, 6), Pick(kLengthMenu, 16)});
    p.Run();
    EXPECT_TRUE(p.LastShowsMenu(kLengthMenu));
    EXPECT_EQ(p.S().CategoryCode, kLengths);

    Program q;
    q.Keys({Pick(kMain, 2), Pick(kAreaMenu, 6), Pick(kLengthMenu, 16), Pick(kLengthMenu, 16)});
    q.Run();
    EXPECT_TRUE(q.LastShowsMenu(kMain));
}

TEST(Navigation, TheOutermostCrossLinkDecidesWhereBackLeads) {
    Program p;
    // Areas, lengths, temperatures, back: lengths (the area menu's link wins); back: main.
    p.Keys({Pick(kMain, 2), Pick(kAreaMenu, 6), Pick(kLengthMenu, 11), Pick(kTempMenu, 10)});
    p.Run();
    EXPECT_TRUE(p.LastShowsMenu(kLengthMenu));
    EXPECT_FALSE(p.LastShowsMenu(kTempMenu));

    Program q;
    q.Keys({Pick(kMain, 2), Pick(kAreaMenu, 6), Pick(kLengthMenu, 11), Pick(kTempMenu, 10),
            Pick(kLengthMenu, 16)});
    q.Run();
    EXPECT_TRUE(q.LastShowsMenu(kMain));
}

TEST(Navigation, CircleUnitMenuEscAndInches) {
    Program p;
    p.Keys({Pick(kMain, 2), Pick(kAreaMenu, 1), kEsc});
    p.Run();
    EXPECT_TRUE(p.LastShowsMenu(kAreaMenu));
    EXPECT_FALSE(p.LastShowsMenu(kCircleUnits));
    EXPECT_TRUE(p.Last().Shows(kHelpBarText));

    Program q;
    q.Keys({Pick(kMain, 2), Pick(kAreaMenu, 1), Pick(kCircleUnits, 1), "2", kEnter, kEnter});
    q.Run();
    // The diameter prompt, then the area results, then the area menu again.
    const auto& shots = q.Shots();
    const bool prompted =
        std::any_of(shots.begin(), shots.end(), [](const Shot& s) { return s.Shows("inches"); });
    EXPECT_TRUE(prompted);
    const bool results = std::any_of(shots.begin(), shots.end(), [](const Shot& s) {
        return s.Shows("square inches:") && s.Shows("Press Enter or Return for the menu");
    });
    EXPECT_TRUE(results);
    EXPECT_TRUE(q.LastShowsMenu(kAreaMenu));
    EXPECT_EQ(q.S().menuMemory.units[0], 1);
}

TEST(Navigation, BoxAndSquareUnitMenusRememberSeparately) {
    Program p;
    // Square in feet (item 2), then box in meters (item 7), Esc out of both unit menus.
    p.Keys({Pick(kMain, 2), Pick(kAreaMenu, 3), Pick(kBoxSquareUnits, 2), "1", kEnter, kEnter,
            Pick(kAreaMenu, 8), Pick(kVolumeMenu, 1), Pick(kBoxSquareUnits, 7), "1", kEnter, "1",
            kEnter, "1", kEnter, kEnter, Pick(kVolumeMenu, 1), kEsc});
    p.Run();
    EXPECT_EQ(p.S().menuMemory.units[2], 2);  // square
    EXPECT_EQ(p.S().menuMemory.units[4], 0);  // box: Esc
    Program q;
    q.Keys({Pick(kMain, 2), Pick(kAreaMenu, 3), Pick(kBoxSquareUnits, 2), "1", kEnter, kEnter,
            Pick(kAreaMenu, 8), Pick(kVolumeMenu, 1), Pick(kBoxSquareUnits, 7), "1", kEnter, "1",
            kEnter, "1", kEnter, kEnter, Pick(kVolumeMenu, 1)});
    q.Run();
    EXPECT_EQ(q.S().menuMemory.units[2], 2);
    EXPECT_EQ(q.S().menuMemory.units[4], 7);
}

TEST(Navigation, LeftOverHelpBarsNeverPileUp) {
    Program p;
    // Each of these leaves a help bar behind in a plain menu loop.
    std::vector<Key> keys;
    for (int i = 0; i < 40; ++i) {
        keys.insert(keys.end(), {Pick(kMain, 2), Pick(kAreaMenu, 1), kEsc, kEsc,  // unit menu
                                 Pick(kMain, 5), Pick(kVolumeMenu, 3), kEsc,      // tank menu
                                 Pick(kVolumeMenu, 7), Pick(kLengthMenu, 13),     // links
                                 Pick(kWeightMenu, 11), kEsc, kEsc, kEsc});
    }
    p.Keys(keys);
    auto end = p.Run();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, ProgramEnd::Reason::EndOfInput);
    EXPECT_LE(p.MaxWindows(), 8);
    EXPECT_TRUE(p.Last().Shows(kHelpBarText));
}

// A long random walk through every menu, calculations, help and colours included.
TEST(Navigation, RandomWalkStaysBounded) {
    const std::vector<Key> alphabet = {kEnter,
                                       kEnter,
                                       kEnter,
                                       kEsc,
                                       kDown,
                                       kDown,
                                       kHome,
                                       ExtendedKey(scan::Up),
                                       ExtendedKey(scan::F1),
                                       "1",
                                       "7",
                                       ExtendedKey(scan::End),
                                       ExtendedKey(scan::PgDn),
                                       " "};
    std::mt19937 rng(20261212);
    int keysSent = 0;
    long firstRunStack = 0;
    while (keysSent < 20000) {
        Program p;
        std::vector<Key> keys;
        for (int i = 0; i < 2000; ++i) {
            if (rng() % 3 == 0) {
                // A hot key of some menu: reaches the menus a plain walk would rarely find.
                const MenuPlace& place = kMenuPlaces[rng() % kMenuPlaces.size()];
                const auto& entry = Menus().Menus[place.menu];
                if (entry.ItemCount < 1) continue;
                const int item = 1 + static_cast<int>(rng() % entry.ItemCount);
                const bool isExit =
                    (place.menu == 11 && item == 9) || (place.menu == 12 && item == 11) ||
                    (place.menu == 13 && item == 15) || (place.menu == 21 && item == 9) ||
                    (place.menu == 14 && item == 11) || (place.menu == 15 && item == 13) ||
                    (place.menu >= 22 && item == 10) || (place.menu == 16 && item == 10) ||
                    (place.menu == 18 && item == 8) || (place.menu == 17 && item == 12);
                const Key k = Pick(place.menu, item);
                // Hot keys are shared between menus, so an exit can still happen; a run
                // that ends early is simply followed by the next one.
                if (!isExit && k != " ") keys.push_back(k);
            } else {
                keys.push_back(alphabet[rng() % alphabet.size()]);
            }
        }
        keysSent += static_cast<int>(keys.size());
        p.Keys(keys);
        auto end = p.Run();
        ASSERT_TRUE(end);
        ASSERT_NE(end->reason, ProgramEnd::Reason::Fatal) << p.Last().Screen();
        EXPECT_LE(p.MaxWindows(), 10);
        if (firstRunStack == 0) firstRunStack = p.MaxStackBytes();
        // The C++ stack does not grow with the walk: no run goes far deeper than the first.
        EXPECT_LE(p.MaxStackBytes(), std::max(firstRunStack * 2, 256L * 1024));
        for (const Shot& s : p.Shots()) {
            // A menu waiting on top of the stack always has the help bar beneath it.
            for (const MenuPlace& place : kMenuPlaces) {
                if (s.top.Row == place.row && s.top.Column == place.column &&
                    s.Shows(Title(place.menu))) {
                    EXPECT_NE(s.Row(23).find(kHelpBarText), std::string::npos) << s.Screen();
                }
            }
        }
    }
}

}  // namespace
}  // namespace pelmar
