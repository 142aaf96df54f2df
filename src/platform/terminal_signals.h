// Signals while the program owns the terminal. A signal that ends the process (Ctrl+C,
// SIGTERM, SIGHUP, SIGQUIT, a crash) first puts the terminal back, then takes its usual
// course. Resize, Ctrl+Z and continue only wake the input wait through a pipe, so the
// real work happens outside the handler.
#pragma once

#include <termios.h>

#include <array>
#include <atomic>
#include <csignal>
#include <string>

namespace pelmar {

class TerminalSignals {
  public:
    // What the wake pipe carries.
    static constexpr char kResize = 'W';
    static constexpr char kSuspend = 'Z';
    static constexpr char kContinue = 'C';

    TerminalSignals() = default;
    ~TerminalSignals() { Uninstall(); }
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Catches the signals; the terminal counts as ours only after SetRestore. Returns false
    // when another instance already holds the signals or no pipe could be made.
    bool Install(int ttyFd);
    // Puts back the handlers that were there before.
    void Uninstall();

    // The terminal modes and bytes that hand the terminal back (written as they are by a
    // dying process); shapeReset is added once SetShapeTouched(true) was called.
    void SetRestore(const termios& saved, const std::string& bytes, const std::string& shapeReset);
    void SetShapeTouched(bool touched) { shapeTouched_.store(touched); }
    // While inactive (suspended, ended) a fatal signal restores nothing.
    void SetActive(bool active) { active_.store(active); }

    int WakeFd() const { return wakeRead_; }
    // Reads what the handlers sent: a string of kResize, kSuspend and kContinue.
    std::string TakeWakes();
    // Stops the process as Ctrl+Z asks; returns once it is continued.
    static void StopSelf();

  private:
    static void OnFatal(int sig);
    static void OnWake(int sig);
    void RestoreNow();

    static constexpr std::array<int, 9> kFatal = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,
                                                  SIGBUS, SIGFPE,  SIGABRT, SIGILL};
    static constexpr std::array<int, 3> kWake = {SIGWINCH, SIGTSTP, SIGCONT};

    bool installed_ = false;
    int ttyFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    termios saved_{};
    std::array<char, 512> restore_{};
    size_t restoreLength_ = 0;
    std::array<char, 64> shapeReset_{};
    size_t shapeResetLength_ = 0;
    std::atomic<bool> active_{false};
    std::atomic<bool> shapeTouched_{false};
    std::array<struct sigaction, kFatal.size()> oldFatal_{};
    std::array<bool, kFatal.size()> caught_{};
    std::array<struct sigaction, kWake.size()> oldWake_{};
};

}  // namespace pelmar
