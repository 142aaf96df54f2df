/*
 * Drives a real terminal through ncursesw to show the emulated PC screen and read its keys. Impl
 * starts lazily on the first Present or Wait: it sets the locale, builds a 256-entry glyph table,
 * installs signal handlers before curses and registers terminfo key sequences with the KeyDecoder.
 * Present compares the PC's video bytes with the copy last shown, writes only changed cells, then
 * places the cursor and sends a cursor-shape sequence when the shape changes. Wait polls standard
 * input and the signal wake descriptor, feeds bytes to the decoder, flushes a pending escape after
 * the escape delay, and handles resize and suspend wakes. Restore, also run by the destructor,
 * ends curses once.
 */
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <unordered_map>

#include "platform/terminal_glyphs.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_style.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>  // last: it defines macros named after terminal capabilities

namespace pelmar {

namespace {

using Clock = std::chrono::steady_clock;

// Used when ESCDELAY is unset or unusable; it is how long an ESC with nothing after it waits
// before counting as the Esc key.
constexpr int kDefaultEscapeDelayMs = 25;

// The terminfo keys worth asking the terminal description for.
struct TerminfoKey {
    const char* name;
    uint8_t scan;
};
// Start looks up each capability and, when the terminal defines it, adds it to the decoder as the
// extended key for that scan code, so the terminal's own sequences are tried before the built-in
// parser.
constexpr std::array<TerminfoKey, 20> kTerminfoKeys = {{
    {"kf1", scan::F1},   {"kf2", scan::F2},     {"kf3", scan::F3},     {"kf4", scan::F4},
    {"kf5", scan::F5},   {"kf6", scan::F6},     {"kf7", scan::F7},     {"kf8", scan::F8},
    {"kf9", scan::F9},   {"kf10", scan::F10},   {"khome", scan::Home}, {"kend", scan::End},
    {"kpp", scan::PgUp}, {"knp", scan::PgDn},   {"kich1", scan::Ins},  {"kdch1", scan::Del},
    {"kcuu1", scan::Up}, {"kcud1", scan::Down}, {"kcub1", scan::Left}, {"kcuf1", scan::Right},
}};

// A terminfo string capability, or "" when the terminal has none.
std::string Capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
    // capability; both become empty, which AddSequence then ignores.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// Case-insensitive match on a locale name: "en_US.utf8" and "de_DE.UTF-8" both match, null does
// not.
bool LooksUtf8(const char* name) {
    if (name == nullptr) return false;
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

// Sets LC_CTYPE from the environment. When that names a UTF-8 locale this system lacks,
// C.UTF-8 still lets us write UTF-8. Returns whether glyphs can go out as UTF-8.
bool SetUpLocale() {
    // An empty name takes the locale from the environment; success alone is not enough, the
    // codeset must also be UTF-8.
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
    const char* wanted = nullptr;
    // The first non-empty variable names the wanted locale; e.g. LANG=en_US.UTF-8 on a system
    // without that locale makes setlocale fail above, and C.UTF-8 is tried below.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            wanted = v;
            break;
        }
    }
    if (LooksUtf8(wanted) && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr &&
        std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return true;
    }
    // LC_CTYPE is put back to C only when the environment locale failed; a working non-UTF-8
    // locale stays, and glyphs then go out as ASCII.
    if (set == nullptr) std::setlocale(LC_CTYPE, "C");
    return false;
}

int EscapeDelayMs() {
    // The delay curses programs take from ESCDELAY, in milliseconds.
    if (const char* v = std::getenv("ESCDELAY"); v != nullptr && *v != '\0') {
        char* end = nullptr;
        const long ms = std::strtol(v, &end, 10);
        // Accepts only a whole decimal number from 0 to 1000: "50" gives 50, while "50ms", "-1" or
        // "1500" fall back to the default.
        if (end != v && *end == '\0' && ms >= 0 && ms <= 1000) return static_cast<int>(ms);
    }
    return kDefaultEscapeDelayMs;
}

// Modes 2 and 7 are drawn without colour: Start skips colour setup for them, and Present draws
// them monochrome, passing the mode-7 flag on to MonoLook.
bool MonoMode(uint8_t mode) {
    return mode == 2 || mode == 7;
}

// Writes the whole string to standard output, retrying after partial writes and EINTR; any other
// error or a zero-byte write drops the rest. Used for cursor-shape sequences that bypass curses.
void WriteOut(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// State of one terminal session; started and restored make Start and Restore each run at most
// once, and Present and Wait call Start first.
struct TerminalBackend::Impl {
    // Life cycle.
    bool started = false;
    // Once set, Present and Wait do nothing, so the terminal is not taken over again.
    bool restored = false;
    SCREEN* screen = nullptr;
    TerminalSignals signals;
    // Modes of standard input before curses changed them, handed to the signal handlers to put
    // back.
    termios savedModes{};

    // Output.
    bool utf8 = false;
    // Stays None when colour is not set up, which makes Present draw every cell monochrome.
    Palette palette = Palette::None;
    // Wide character drawn for each code page 437 byte, filled once in Start.
    std::array<wchar_t, 256> glyphs{};
    // Key packs fg in the high 32 bits and bg in the low 32; a stored 0 means the default pair,
    // kept even when allocation failed so it is not retried.
    std::unordered_map<long long, int> pairs;  // (fg, bg) -> colour pair
    // Next colour pair number to allocate; pair 0 is curses' default pair.
    int nextPair = 1;
    std::string cursorStyle;  // terminfo Ss, "" when the terminal has none
    int shownStyle = -1;      // DECSCUSR code last sent, -1 none
    // Video bytes (character, attribute per cell) as last drawn; Present compares against them
    // cell by cell.
    std::array<uint8_t, kVideoBytes> shown{};
    // False makes Present redraw every cell; cleared after a mode change, a redraw or the
    // too-small message.
    bool shownValid = false;
    uint8_t shownMode = 0;
    // True while the too-small message is up, so it is drawn once instead of on every Present.
    bool tooSmall = false;

    // Input.
    KeyDecoder decoder;
    // When the decoder's current pending sequence began; Wait flushes it as plain keys once
    // escapeDelayMs has passed since then.
    Clock::time_point escapeSince{};
    int escapeDelayMs = kDefaultEscapeDelayMs;
    // Set once input hits end of file or an error; every later Wait reports EndOfInput at once.
    bool endOfInput = false;

    // Ends curses even when the owner never calls Restore.
    ~Impl() { Restore(); }

    void Start(const Pc& pc);
    // Hands the terminal back as it was found (until curses next updates it).
    void LeaveScreen();
    void Restore();
    void Present(const Pc& pc);
    WaitResult Wait(Pc& pc, int timeoutMs);

    void PutCell(int row, int column, uint8_t ch, uint8_t attr, bool mono, bool mode7);
    int PairFor(int fg, int bg);
    void ShowTooSmall();
    void ShowCursor(const ConsoleState& console, int rows);
    void Resize(const Pc& pc);
    void Suspend(const Pc& pc);
    void Redraw(const Pc& pc);
    void HandleWakes(const Pc& pc);
    void Queue(Pc& pc, const std::vector<Key>& keys, bool& any);
};

void TerminalBackend::Impl::Start(const Pc& pc) {
    // Runs once; a second call, even after Restore, returns at once.
    if (started) return;
    started = true;
    utf8 = SetUpLocale();
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        const auto glyph = static_cast<wchar_t>(Cp437Glyph(c));
        // A glyph the locale cannot show in one cell falls back to ASCII.
        glyphs[code] = utf8 && wcwidth(glyph) == 1 ? glyph : static_cast<wchar_t>(Cp437Ascii(c));
    }
    // The decoder is rebuilt with the locale's answer, so in UTF-8 mode multibyte input is read as
    // characters rather than single bytes.
    decoder = KeyDecoder(utf8);
    escapeDelayMs = EscapeDelayMs();

    // Taken before newterm changes anything; failing here stops start-up before any handler or
    // curses screen exists.
    if (tcgetattr(STDIN_FILENO, &savedModes) != 0)
        throw std::runtime_error("standard input is not a terminal");
    // Our handlers go in first, so curses leaves resize and suspend to us. Until the
    // terminal description is read, a fatal signal can at least put the modes back.
    signals.Install(STDOUT_FILENO);
    // Empty strings for now: until terminfo is loaded only the modes can be put back.
    signals.SetRestore(savedModes, "", "");
    signals.SetActive(true);
    use_tioctl(TRUE);  // the size comes from the terminal, not from LINES and COLUMNS
    // Uses the TERM description on stdout and stdin; null means the terminal type cannot be used,
    // and the handlers are removed before the error is thrown.
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        signals.Uninstall();
        throw std::runtime_error("cannot use this terminal (check TERM)");
    }
    set_term(screen);
    cbreak();  // Ctrl+C, Ctrl+Z and Ctrl+\ keep their signals
    noecho();
    nonl();
    // typeahead(-1) stops curses from checking stdin during updates, so every input byte reaches
    // Wait's own read.
    typeahead(-1);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O reach the program as keys.
    termios modes{};
    // Read back after cbreak and noecho so those settings are kept; def_prog_mode then records the
    // result as the mode curses goes back to after endwin.
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        def_prog_mode();
    }

    // Colour is set up only for colour video modes on terminals that have it; otherwise palette
    // stays None.
    if (!MonoMode(pc.VideoMode()) && has_colors()) {
        start_color();
        use_default_colors();  // what lies outside the 80 x 25 screen keeps the terminal's colours
        palette = ChoosePalette(COLORS, COLOR_PAIRS, tigetflag(const_cast<char*>("RGB")) > 0);
    }
    // Capabilities the terminal lacks come back empty and AddSequence drops them.
    for (const TerminfoKey& k : kTerminfoKeys)
        decoder.AddSequence(Capability(k.name), ExtendedKey(k.scan));
    // Ss takes one parameter, the DECSCUSR shape code; 0 asks for the terminal's default shape.
    cursorStyle = Capability("Ss");

    // What a dying process writes to hand the terminal back.
    std::string bytes = Capability("sgr0") + Capability("cnorm");
    // With rmcup the alternate screen is left; without it the cursor goes to the bottom row and a
    // new line so the shell prompt starts below the picture, e.g. on 24 rows cup gets row 23,
    // column 0.
    if (const std::string leave = Capability("rmcup"); !leave.empty()) {
        bytes += leave;
    } else if (const std::string cup = Capability("cup"); !cup.empty()) {
        bytes += tiparm(cup.c_str(), LINES - 1, 0);
        bytes += "\r\n";
    }
    // Shape 0 is handed to the handlers with the modes and restore bytes, to put the cursor shape
    // back.
    const std::string shapeReset =
        cursorStyle.empty() ? std::string() : std::string(tiparm(cursorStyle.c_str(), 0));
    signals.SetRestore(savedModes, bytes, shapeReset);
    signals.SetActive(true);
}

void TerminalBackend::Impl::LeaveScreen() {
    // Handlers are told the terminal is no longer held before endwin hands it back.
    signals.SetActive(false);
    endwin();
    // endwin knows nothing of Ss, so the shape is reset here, only when Present has sent one.
    if (shownStyle >= 0 && !cursorStyle.empty()) WriteOut(tiparm(cursorStyle.c_str(), 0));
}

void TerminalBackend::Impl::Restore() {
    // Does nothing before Start and runs at most once, so Restore and the destructor can both call
    // it.
    if (!started || restored) return;
    restored = true;
    // Null when newterm failed in Start; the handlers were already removed there.
    if (screen == nullptr) return;
    LeaveScreen();
    signals.Uninstall();
    delscreen(screen);
    screen = nullptr;
}

int TerminalBackend::Impl::PairFor(int fg, int bg) {
    // E.g. fg 4, bg 1 gives 0x400000001; the unsigned cast keeps a negative bg within the low 32
    // bits instead of spreading into fg's half.
    const long long key = (static_cast<long long>(fg) << 32) | static_cast<unsigned>(bg);
    if (auto it = pairs.find(key); it != pairs.end()) return it->second;
    int pair = 0;
    // When pairs run out or init_extended_pair fails, 0 is stored so the cell uses default colours
    // and the combination is not tried again.
    if (nextPair < COLOR_PAIRS && init_extended_pair(nextPair, fg, bg) == OK) pair = nextPair++;
    pairs.emplace(key, pair);
    return pair;
}

void TerminalBackend::Impl::PutCell(int row, int column, uint8_t ch, uint8_t attr, bool mono,
                                    bool mode7) {
    const CellLook look = mono ? MonoLook(attr, mode7) : ColourLook(attr, palette);
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.dim) a |= A_DIM;
    if (look.underline) a |= A_UNDERLINE;
    if (look.reverse) a |= A_REVERSE;
    if (look.blink) a |= A_BLINK;
    // A negative fg means the look carries no colours, and pair 0 leaves the terminal's defaults.
    int pair = look.fg >= 0 ? PairFor(look.fg, look.bg) : 0;
    // A blank look draws a space with the same attributes, hiding the glyph.
    const wchar_t text[2] = {look.blank ? L' ' : glyphs[ch], L'\0'};
    cchar_t cell;
    // The pair goes in through the opts pointer so pair numbers beyond the short range still work.
    setcchar(&cell, text, a, 0, &pair);
    mvwadd_wch(stdscr, row, column, &cell);
}

void TerminalBackend::Impl::ShowTooSmall() {
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    // At least 1 so the text can still be cut into pieces when COLS is 0.
    const int width = std::max(COLS, 1);
    const std::string message = kTooSmallMessage;
    const std::string size =
        "This one has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows.";
    // Starts two rows above the middle, e.g. 20 rows gives row 8.
    int row = std::max(0, LINES / 2 - 2);
    for (const std::string& text : {message, size}) {
        // Each line is cut into pieces of the terminal's width, each centred, stopping at the last
        // row; the ++row below leaves a blank row between the two lines.
        for (size_t at = 0; at < text.size() && row < LINES;
             at += static_cast<size_t>(width), ++row) {
            const std::string piece = text.substr(at, static_cast<size_t>(width));
            const int column = std::max(0, (COLS - static_cast<int>(piece.size())) / 2);
            mvwaddnstr(stdscr, row, column, piece.c_str(), static_cast<int>(piece.size()));
        }
        ++row;
    }
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    // shownValid false makes the next full-size Present redraw every cell.
    tooSmall = true;
    shownValid = false;
}

void TerminalBackend::Impl::ShowCursor(const ConsoleState& console, int rows) {
    // cursorRow is 1-based; a cursor below the drawn rows, e.g. row 25 on a 24-row terminal, is
    // hidden.
    const bool visible = console.cursorVisible && console.cursorRow <= rows;
    if (!visible) {
        curs_set(0);
        return;
    }
    wmove(stdscr, console.cursorRow - 1, console.cursorColumn - 1);
    const CursorShape shape = ShapeForScanLines(console.cursorStart, console.cursorStop);
    // Without a cursor style capability, the "very visible" cursor is the block.
    curs_set(cursorStyle.empty() && shape == CursorShape::Block ? 2 : 1);
}

void TerminalBackend::Impl::Present(const Pc& pc) {
    Start(pc);
    if (restored) return;
    // Below 80 x 24 only the message is shown and the PC screen is left alone until the terminal
    // grows.
    if (LINES < kMinTerminalRows || COLS < kMinTerminalColumns) {
        if (!tooSmall) ShowTooSmall();
        return;
    }
    // Leaving the too-small state wipes the message and forces a full redraw.
    if (tooSmall) {
        werase(stdscr);
        tooSmall = false;
        shownValid = false;
    }
    const uint8_t mode = pc.VideoMode();
    // Attributes look different in another mode, so a mode change repaints every cell.
    if (mode != shownMode) shownValid = false;
    const bool mono = MonoMode(mode) || palette == Palette::None;
    const auto& video = pc.Video();
    // A 24-row terminal draws only the first 24 rows of the PC screen.
    const int rows = std::min(LINES, kScreenRows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            // Two bytes per cell, character then attribute; with 80 columns row 1, column 3 starts
            // at byte 166.
            const size_t i = static_cast<size_t>(r * kScreenColumns + c) * 2;
            // Unchanged cells are skipped, so curses only receives what changed.
            if (shownValid && shown[i] == video[i] && shown[i + 1] == video[i + 1]) continue;
            PutCell(r, c, video[i], video[i + 1], mono, mode == 7);
        }
    }
    // Copied whole, including rows a short terminal did not draw.
    shown = video;
    shownValid = true;
    shownMode = mode;

    const ConsoleState& console = pc.Console();
    ShowCursor(console, rows);
    // wnoutrefresh then doupdate sends one update with the cursor already placed.
    wnoutrefresh(stdscr);
    doupdate();
    // The shape goes out after doupdate, straight to stdout, and only when it differs from the
    // last one sent; SetShapeTouched tells the handlers there is a shape to reset.
    if (!cursorStyle.empty() && console.cursorVisible) {
        const int style =
            CursorStyleCode(ShapeForScanLines(console.cursorStart, console.cursorStop));
        if (style != shownStyle) {
            WriteOut(tiparm(cursorStyle.c_str(), style));
            shownStyle = style;
            signals.SetShapeTouched(true);
        }
    }
}

void TerminalBackend::Impl::Redraw(const Pc& pc) {
    werase(stdscr);
    // clearok on curscr makes the next update repaint the whole terminal, not just what curses
    // believes changed.
    clearok(curscr, TRUE);
    shownValid = false;
    // Forces the cursor shape to be sent again with the repaint.
    shownStyle = -1;
    tooSmall = false;
    Present(pc);
}

void TerminalBackend::Impl::Resize(const Pc& pc) {
    winsize size{};
    // Curses is resized only for a valid size that differs from LINES and COLS; the redraw happens
    // either way.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resizeterm(size.ws_row, size.ws_col);
    }
    Redraw(pc);
}

void TerminalBackend::Impl::Suspend(const Pc& pc) {
    // Hands the terminal back before stopping, so the shell gets it in its original state.
    LeaveScreen();
    TerminalSignals::StopSelf();
    // Continued: curses takes the terminal back at the next update.
    signals.SetActive(true);
    // The size may have changed while stopped, so curses is resized and everything repainted.
    Resize(pc);
}

void TerminalBackend::Impl::HandleWakes(const Pc& pc) {
    // Wake codes come as characters in one string; several kinds can arrive together.
    std::string wakes = signals.TakeWakes();
    if (wakes.find(TerminalSignals::kSuspend) != std::string::npos) {
        Suspend(pc);
        // The continue that woke us, and any resize while stopped, are handled already.
        wakes = signals.TakeWakes();
        wakes.erase(std::remove(wakes.begin(), wakes.end(), TerminalSignals::kContinue),
                    wakes.end());
    }
    // A resize, or a continue not preceded by our own suspend, still repaints.
    if (wakes.find(TerminalSignals::kResize) != std::string::npos ||
        wakes.find(TerminalSignals::kContinue) != std::string::npos) {
        Resize(pc);
    }
}

void TerminalBackend::Impl::Queue(Pc& pc, const std::vector<Key>& keys, bool& any) {
    // Passes each key to the PC's queue and tells Wait it has input to report.
    for (const Key& key : keys) {
        pc.QueueKey(key);
        any = true;
    }
}

Backend::WaitResult TerminalBackend::Impl::Wait(Pc& pc, int timeoutMs) {
    Start(pc);
    if (restored || endOfInput) return WaitResult::EndOfInput;
    // A negative timeout waits until input, zero checks once, a positive one waits until the
    // deadline.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool any = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // An escape still incomplete after escapeDelayMs becomes plain keys, e.g. a lone ESC
        // becomes Esc.
        if (decoder.Pending() && now - escapeSince >= std::chrono::milliseconds(escapeDelayMs)) {
            Queue(pc, decoder.Flush(), any);
        }
        // Returns as soon as any keys are queued rather than waiting out the timeout.
        if (any) return WaitResult::Input;
        if (timeoutMs > 0 && now >= deadline) return WaitResult::Timeout;

        // -1 makes poll block; 0 makes it return at once.
        int waitMs = -1;
        if (timeoutMs == 0) {
            waitMs = 0;
        } else if (timeoutMs > 0) {
            // Rounded up so poll does not wake just before the deadline and loop without sleeping.
            waitMs = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        }
        // With an escape pending, poll wakes in time to flush it; e.g. delay 25 ms, ESC seen 10 ms
        // ago and 100 ms left gives 15 ms.
        if (decoder.Pending() && timeoutMs != 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                                  escapeSince + std::chrono::milliseconds(escapeDelayMs) - now)
                                  .count();
            waitMs = waitMs < 0 ? static_cast<int>(left) : std::min(waitMs, static_cast<int>(left));
            waitMs = std::max(waitMs, 0);
        }

        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.WakeFd(), POLLIN, 0}};
        // The wake descriptor is polled only when the handlers provide a non-negative one.
        const int ready = poll(fds, signals.WakeFd() >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            endOfInput = true;
            // A poll failure other than EINTR is taken as the end of input.
            return any ? WaitResult::Input : WaitResult::EndOfInput;
        }
        // Signal wakes are handled before reading, so a resize repaints even when keys arrive in
        // the same round.
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) HandleWakes(pc);
        // Hangup and error states are read too, so read can report the end.
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                const bool wasPending = decoder.Pending();
                const std::vector<Key> keys =
                    decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
                Queue(pc, keys, any);
                // The escape clock restarts only when a new pending sequence begins: nothing was
                // pending before, or keys came out and what remains is a fresh start; bytes that
                // only extend the same sequence keep the old start.
                if (decoder.Pending() && (!wasPending || !keys.empty())) escapeSince = Clock::now();
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone: nothing more will ever be typed.
                Queue(pc, decoder.Flush(), any);
                endOfInput = true;
                return any ? WaitResult::Input : WaitResult::EndOfInput;
            }
        }
        // A zero timeout returns after one round, unless the pending escape has already run out
        // its delay, in which case the loop runs again to flush it.
        if (timeoutMs == 0 && !any) {
            if (decoder.Pending() &&
                Clock::now() - escapeSince >= std::chrono::milliseconds(escapeDelayMs))
                continue;
            return WaitResult::Timeout;
        }
    }
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {}
TerminalBackend::~TerminalBackend() = default;

bool TerminalBackend::TerminalHasColours() {
    int error = 0;
    // setupterm replaces cur_term, so the current one is kept to put back afterwards.
    TERMINAL* before = cur_term;
    // setupterm with an error result prints nothing and sends nothing to the terminal.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
    const int colours = tigetnum(const_cast<char*>("colors"));
    // set_curterm hands back the probe terminal, which is freed; curses state is left as it was
    // found.
    TERMINAL* probe = set_curterm(before);
    del_curterm(probe);
    // Fewer than 8 colours, or none listed (a negative answer), counts as no colour.
    return colours >= 8;
}

std::string TerminalBackend::TerminalProblem() {
    const char* term = std::getenv("TERM");
    // Checked first, so an unset TERM gets its own message rather than the unknown-type one.
    if (term == nullptr || *term == '\0')
        return "TERM is not set; set it to the type of your terminal";
    int error = 0;
    TERMINAL* before = cur_term;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        return std::string("unknown terminal type \"") + term +
               "\"; set TERM to the type of your terminal";
    }
    const bool addressable = !Capability("cup").empty();
    // A hardcopy terminal is rejected even when it lists cursor addressing.
    const bool hardcopy = tigetflag(const_cast<char*>("hc")) > 0;
    TERMINAL* probe = set_curterm(before);
    del_curterm(probe);
    if (!addressable || hardcopy) {
        return std::string("the terminal type \"") + term +
               "\" cannot place the cursor; Pelmar needs a full-screen terminal";
    }
    return {};
}

void TerminalBackend::Present(const Pc& pc) {
    impl_->Present(pc);
}
Backend::WaitResult TerminalBackend::Wait(Pc& pc, int timeoutMs) {
    return impl_->Wait(pc, timeoutMs);
}
void TerminalBackend::Restore() {
    impl_->Restore();
}

}  // namespace pelmar
