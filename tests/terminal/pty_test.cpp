// The program on a bare pseudo-terminal: a run that ends before drawing, and a terminal
// that goes away.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/testing.h"

namespace pelmar::testing {
namespace {

// Starts the program on a new 80 x 25 pseudo-terminal; returns its pid and the master side.
pid_t StartOnPty(int& master, bool ignoreHangup) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (ignoreHangup) signal(SIGHUP, SIG_IGN);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(PELMAR_BINARY, PELMAR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(TerminalUntouched, ARunThatEndsBeforeDrawingWritesOnlyItsMessage) {
    ScratchDir dir;  // no menu file
    int master = -1;
    const pid_t pid = StartOnPty(master, false);
    ASSERT_GE(pid, 0);
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the program has ended and closed the terminal
        output.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    // No screen switch, no clearing, no cursor or mode changes: just the line.
    EXPECT_EQ(output, "Menu loading error\r\n");
}

TEST(TerminalGoesAway, TheProgramEndsCleanly) {
    ScratchDir dir;
    dir.CopyFromRunDir("Main.MNU");
    dir.CopyFromRunDir("PELMAR.HLP");
    int master = -1;
    // Without the hangup signal, only the end of input tells the program.
    const pid_t pid = StartOnPty(master, true);
    ASSERT_GE(pid, 0);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.find("color monitor") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    ASSERT_NE(output.find("color monitor"), std::string::npos) << output;
    close(master);

    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the program kept running without its terminal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pelmar::testing
