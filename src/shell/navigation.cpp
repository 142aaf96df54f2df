#include "shell/navigation.h"

#include <array>

#include "calc/calculations.h"
#include "colour/colour_picker.h"
#include "help/help_viewer.h"
#include "menu/help_bar.h"
#include "menu/popup_menu.h"
#include "windows/console.h"
#include "windows/window_stack.h"

// How the menu tree stays bounded
// -------------------------------
// A menu pass opens a help bar and does not always close it: leaving a unit menu with back
// or Esc, every pass of the tank menu, passes for items without an action, cross-links and
// leaving a category menu all leave the old bar on the window stack under the next one.
// Left alone the stack would fill after some thirty such moves. Two observations make the
// pile harmless:
//
//  1. Help bars below the current one are never closed one at a time. The menu that owns
//     the current bar closes only its own bar; a bar left behind (or the bar of an outer
//     menu suspended in a cross-link) goes only when a result window closes every window
//     but the bottom one and the menu closes that last one, with no wait in between, and
//     the next pass covers the spot with a new bar at once.
//  2. So of the pile under the current bar only two things can ever reach the screen: the
//     look of the topmost bar (shown while the current bar is closed for the main menu's
//     help or the colour picker) and what lies under the bottom-most bar.
//
// Before a menu pass opens its bar, any run of help bars at the top of the stack is merged
// into one window that keeps the bottom bar's save-under and the top bar's look
// (MergeHelpBars). At most one left-over bar lies under the current one, whatever the user
// does, and the screen is the same at every moment the program waits for a key.
//
// Cross-links behave as if they nested: a category reached by a cross-link counts as
// running inside the menu that offered it, and when the innermost menu is left every
// level returns, each setting CategoryCode to the category its own cross-link named, so
// the outermost link decides where the user lands. Only that outermost target matters, so
// CategoryLoop follows cross-links in a loop and remembers the first target of the
// current chain instead of calling menus inside menus: the call depth stays fixed however
// many cross-links the user follows.

namespace pelmar {

namespace {

// Merges a run of help bars at the top of the stack into one (see above).
void MergeHelpBars(State& s) {
    const WindowStack& ws = s.windows;
    while (ws.WindowCount >= 2 && IsHelpBar(ws.Records[ws.WindowCount]) &&
           IsHelpBar(ws.Records[ws.WindowCount - 1]) && MergeTopWindows(s)) {
    }
}

void OpenMenuHelpBar(State& s) {
    MergeHelpBars(s);
    OpenHelpBar(s);
}

void ShowMenu(State& s, int menu, int row, int column, int16_t& item) {
    PopUpMenu(s, menu, row, column, 0, item, 2, 0, s.menuColours);
}

// --- What the items of the category menus do ---

enum class Act : uint8_t { None, Calc, Units, Tank, Liquid, Link, Exit, Back };

struct ItemAction {
    Act act = Act::None;
    int arg = 0;  // the calculation's unit, the shape, or the linked category
    Calculation calc = Calculation::ConvertLength;
};

enum Shape { kCircle, kRectangle, kSquare, kTriangle, kBox, kCylinder };

struct ShapeMenu {
    int menu;
    Calculation calc;
};

constexpr std::array<ShapeMenu, 6> kShapeMenus = {{
    {22, Calculation::CircleArea},
    {16, Calculation::RectangleArea},
    {23, Calculation::SquareArea},
    {24, Calculation::TriangleArea},
    {23, Calculation::BoxVolume},
    {22, Calculation::CylinderVolume},
}};

constexpr int kMaxItems = 17;

struct CategoryMenu {
    int menu;
    int row;
    int column;
    // Length and weight menus close a window after a calculation and after an item
    // without action; the others start their next pass straight away.
    bool closeAfterItem;
    std::array<ItemAction, kMaxItems> items;  // by item number; 0 is Esc (back)
};

constexpr ItemAction Calc(Calculation c, int unit) {
    return {Act::Calc, unit, c};
}
constexpr ItemAction Link(int category) {
    return {Act::Link, category};
}
constexpr ItemAction Units(Shape shape) {
    return {Act::Units, shape};
}
constexpr ItemAction kExit{Act::Exit};
constexpr ItemAction kBack{Act::Back};
constexpr ItemAction kNone{};

// clang-format off
// Item 0 is Esc, which acts as back.
constexpr CategoryMenu kAreaMenu{12, 4, 29, false, {
    kBack,
    Units(kCircle), Units(kRectangle), Units(kSquare), Units(kTriangle),  // 1-4
    kNone,
    Link(kLengths), Link(kTemperatures), Link(kVolumes), Link(kWeights),  // 6-9
    kNone, kExit, kBack}};

constexpr CategoryMenu kLengthMenu{13, 2, 29, true, {
    kBack,
    Calc(Calculation::ConvertLength, 0), Calc(Calculation::ConvertLength, 1),  // 1-8: from
    Calc(Calculation::ConvertLength, 2), Calc(Calculation::ConvertLength, 3),  // each unit
    Calc(Calculation::ConvertLength, 4), Calc(Calculation::ConvertLength, 5),
    Calc(Calculation::ConvertLength, 6), Calc(Calculation::ConvertLength, 7),
    kNone,
    Link(kAreas), Link(kTemperatures), Link(kVolumes), Link(kWeights),  // 10-13
    kNone, kExit, kBack}};

constexpr CategoryMenu kTemperatureMenu{21, 4, 31, false, {
    kBack,
    Calc(Calculation::CentigradeToFahrenheit, 0), Calc(Calculation::FahrenheitToCentigrade, 0),
    kNone,
    Link(kAreas), Link(kLengths), Link(kVolumes), Link(kWeights),  // 4-7
    kNone, kExit, kBack}};

constexpr CategoryMenu kVolumeMenu{14, 4, 28, false, {
    kBack,
    Units(kBox), Units(kCylinder), {Act::Tank}, {Act::Liquid},  // 1-4
    kNone,
    Link(kAreas), Link(kLengths), Link(kTemperatures), Link(kWeights),  // 6-9
    kNone, kExit, kBack}};

constexpr CategoryMenu kWeightMenu{15, 3, 28, true, {
    kBack,
    Calc(Calculation::ConvertWeight, 0), Calc(Calculation::ConvertWeight, 1),  // 1-6: from
    Calc(Calculation::ConvertWeight, 2), Calc(Calculation::ConvertWeight, 3),  // each unit
    Calc(Calculation::ConvertWeight, 4), Calc(Calculation::ConvertWeight, 5),
    kNone,
    Link(kAreas), Link(kLengths), Link(kTemperatures), Link(kVolumes),  // 8-11
    kNone, kExit, kBack}};
// clang-format on

const CategoryMenu* MenuOf(int category) {
    switch (category) {
        case kAreas:
            return &kAreaMenu;
        case kLengths:
            return &kLengthMenu;
        case kTemperatures:
            return &kTemperatureMenu;
        case kVolumes:
            return &kVolumeMenu;
        case kWeights:
            return &kWeightMenu;
        default:
            return nullptr;
    }
}

ItemAction ActionOf(const std::array<ItemAction, kMaxItems>& items, int item) {
    return item >= 0 && item < kMaxItems ? items[item] : kNone;
}

// A unit menu: shown once over the category's help bar, without a bar of its own.
void UnitsMenu(State& s, Shape shape) {
    const ShapeMenu& m = kShapeMenus[shape];
    int16_t& item = s.menuMemory.units[shape];
    ShowMenu(s, m.menu, 5, 25, item);
    if (item >= 1 && item <= 8) {
        RunCalculation(s, m.calc, item - 1);
        CloseWindow(s);
    } else if (item == 10) {
        EndProgram(s);
    } else if (item != 11 && item != 0) {
        CloseWindow(s);
    }
}

// The tank and liquid menus: loops like a category menu, without cross-links.
struct ListMenu {
    int menu;
    int row;
    int column;
    int units;  // items 1..units start the calculation
    int exitItem;
    int backItem;
    Calculation calc;
};

constexpr ListMenu kTankMenu{18, 7, 29, 6, 8, 9, Calculation::TankGallons};
constexpr ListMenu kLiquidMenu{17, 4, 27, 10, 12, 13, Calculation::ConvertLiquid};

void RunListMenu(State& s, const ListMenu& m, int16_t& item) {
    for (;;) {
        DiscardKeys(s);
        OpenMenuHelpBar(s);
        ShowMenu(s, m.menu, m.row, m.column, item);
        if (item >= 1 && item <= m.units) {
            RunCalculation(s, m.calc, item - 1);
        } else if (item == m.exitItem) {
            EndProgram(s);
        } else if (item == m.backItem || item == 0) {
            return;
        }
    }
}

// One visit of a category menu. Returns the category a cross-link leads to, or 0 when
// the menu was left with back or Esc.
int RunCategoryMenu(State& s, int category) {
    const CategoryMenu& m = *MenuOf(category);
    int16_t& item = s.menuMemory.category[category];
    for (;;) {
        DiscardKeys(s);
        OpenMenuHelpBar(s);
        ShowMenu(s, m.menu, m.row, m.column, item);
        const ItemAction a = ActionOf(m.items, item);
        switch (a.act) {
            case Act::Calc:
                RunCalculation(s, a.calc, a.arg);
                if (m.closeAfterItem) CloseWindow(s);
                break;
            case Act::Units:
                UnitsMenu(s, static_cast<Shape>(a.arg));
                break;
            case Act::Tank:
                RunListMenu(s, kTankMenu, s.menuMemory.tank);
                break;
            case Act::Liquid:
                RunListMenu(s, kLiquidMenu, s.menuMemory.liquid);
                break;
            case Act::Link:
                return a.arg;
            case Act::Exit:
                EndProgram(s);
            case Act::Back:
                return kNoCategory;
            case Act::None:
                if (m.closeAfterItem) CloseWindow(s);
                break;
        }
    }
}

}  // namespace

void CategoryLoop(State& s) {
    while (s.CategoryCode > 0) {
        if (MenuOf(s.CategoryCode) == nullptr) {
            s.CategoryCode = kNoCategory;
            break;
        }
        // Follow a chain of cross-links; the first link of the chain decides where back
        // leads (see the note at the top of this file).
        int current = s.CategoryCode;
        int firstLink = kNoCategory;
        for (;;) {
            const int link = RunCategoryMenu(s, current);
            if (link == kNoCategory) break;
            if (firstLink == kNoCategory) firstLink = link;
            current = link;
        }
        s.CategoryCode = static_cast<int16_t>(firstLink);
    }
}

void MainLoop(State& s) {
    for (;;) {
        DiscardKeys(s);
        OpenMenuHelpBar(s);
        ShowMenu(s, 11, 5, 29, s.menuMemory.main);
        CloseWindow(s);
        switch (const int item = s.menuMemory.main) {
            case 1:
                s.help.UseWindow = 1;
                ShowHelp(s, 0, s.help);
                break;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                s.CategoryCode = static_cast<int16_t>(item);
                CategoryLoop(s);
                break;
            case 8:
                ColourMenu(s);
                break;
            case 9:
                EndProgram(s);
            default:
                break;
        }
    }
}

}  // namespace pelmar
