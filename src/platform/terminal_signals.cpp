#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelmar {

namespace {

// The one process-wide variable of the program: a signal handler gets nothing but the
// signal number, so it finds the terminal to restore and the pipe to wake through here.
// Set by Install, cleared by Uninstall; only one TerminalSignals can hold it.
std::atomic<TerminalSignals*> g_handlerTarget{nullptr};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

}  // namespace

bool TerminalSignals::Install(int ttyFd) {
    if (installed_) return true;
    TerminalSignals* expected = nullptr;
    if (!g_handlerTarget.compare_exchange_strong(expected, this)) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_handlerTarget.store(nullptr);
        return false;
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    ttyFd_ = ttyFd;
    installed_ = true;

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = &TerminalSignals::OnFatal;
    for (size_t i = 0; i < kFatal.size(); ++i) {
        caught_[i] = false;
        if (sigaction(kFatal[i], nullptr, &oldFatal_[i]) != 0) continue;
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        if (oldFatal_[i].sa_handler == SIG_IGN && (oldFatal_[i].sa_flags & SA_SIGINFO) == 0)
            continue;
        caught_[i] = sigaction(kFatal[i], &action, nullptr) == 0;
    }
    action.sa_handler = &TerminalSignals::OnWake;
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kWake.size(); ++i) {
        if (sigaction(kWake[i], &action, &oldWake_[i]) != 0) continue;
        // A job that must not be stopped keeps Ctrl+Z ignored.
        if (kWake[i] == SIGTSTP && oldWake_[i].sa_handler == SIG_IGN)
            sigaction(SIGTSTP, &oldWake_[i], nullptr);
    }
    return true;
}

void TerminalSignals::Uninstall() {
    if (!installed_) return;
    active_.store(false);
    for (size_t i = 0; i < kWake.size(); ++i) sigaction(kWake[i], &oldWake_[i], nullptr);
    for (size_t i = 0; i < kFatal.size(); ++i) {
        if (caught_[i]) sigaction(kFatal[i], &oldFatal_[i], nullptr);
        caught_[i] = false;
    }
    g_handlerTarget.store(nullptr);
    close(wakeRead_);
    close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    installed_ = false;
}

void TerminalSignals::SetRestore(const termios& saved, const std::string& bytes,
                                 const std::string& shapeReset) {
    const bool was = active_.exchange(false);  // no handler reads half-copied bytes
    saved_ = saved;
    restoreLength_ = std::min(bytes.size(), restore_.size());
    std::memcpy(restore_.data(), bytes.data(), restoreLength_);
    shapeResetLength_ = std::min(shapeReset.size(), shapeReset_.size());
    std::memcpy(shapeReset_.data(), shapeReset.data(), shapeResetLength_);
    active_.store(was);
}

std::string TerminalSignals::TakeWakes() {
    std::string wakes;
    char buffer[64];
    for (;;) {
        const ssize_t n = read(wakeRead_, buffer, sizeof buffer);
        if (n > 0) {
            wakes.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return wakes;
    }
}

void TerminalSignals::StopSelf() {
    struct sigaction stop {
    }, ours{};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, &old);
    raise(SIGTSTP);  // stops here until continued
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

void TerminalSignals::RestoreNow() {
    if (!active_.exchange(false)) return;
    // CAN first: it cuts off an escape sequence the program was in the middle of writing.
    WriteAll(ttyFd_, "\x18", 1);
    if (shapeTouched_.load()) WriteAll(ttyFd_, shapeReset_.data(), shapeResetLength_);
    WriteAll(ttyFd_, restore_.data(), restoreLength_);
    tcsetattr(ttyFd_, TCSANOW, &saved_);
}

void TerminalSignals::OnFatal(int sig) {
    const int savedErrno = errno;
    TerminalSignals* self = g_handlerTarget.load();
    bool reinstalled = false;
    if (self != nullptr) {
        self->RestoreNow();
        for (size_t i = 0; i < kFatal.size(); ++i) {
            if (kFatal[i] == sig && self->caught_[i]) {
                sigaction(sig, &self->oldFatal_[i], nullptr);
                reinstalled = true;
            }
        }
    }
    if (!reinstalled) signal(sig, SIG_DFL);
    // Blocked while this handler runs; the earlier disposition takes it when we return.
    raise(sig);
    errno = savedErrno;
}

void TerminalSignals::OnWake(int sig) {
    const int savedErrno = errno;
    if (TerminalSignals* self = g_handlerTarget.load(); self != nullptr) {
        const char c = sig == SIGWINCH ? kResize : sig == SIGTSTP ? kSuspend : kContinue;
        [[maybe_unused]] const ssize_t n = write(self->wakeWrite_, &c, 1);
    }
    errno = savedErrno;
}

}  // namespace pelmar
