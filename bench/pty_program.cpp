/*
 * Runs a program on a pseudo-terminal for the benchmarks and collects what it writes. The
 * constructor forks the child with forkpty and keeps the master side. Send writes keys to it, and
 * ReadSome appends whatever arrives to output_, which ReadUntil and ReadUntilQuiet build on.
 * CpuNanoseconds and PeakKilobytes read the child's /proc entries by pid_. Stop ends and reaps the
 * child, then sets pid_ to -1.
 */
#include "pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelmar::bench {

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& dir,
                       const std::vector<std::string>& env, int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    std::vector<char*> args;
    // The pointers are built before the fork, so the child only has to call chdir, putenv and
    // execv; fork gives the child its own copy of the strings.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        // _exit leaves the parent's stream buffers and exit handlers alone; 126 marks a bad
        // directory and 127 a failed exec.
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execv(args[0], args.data());
        _exit(127);
    }
}

PtyProgram::~PtyProgram() {
    Stop();
    if (master_ >= 0) close(master_);
}

void PtyProgram::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

bool PtyProgram::ReadSome(std::chrono::milliseconds wait) {
    pollfd fd{master_, POLLIN, 0};
    // A timeout and a poll error both count as nothing having arrived.
    if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
}

std::string PtyProgram::ReadUntilQuiet(std::chrono::milliseconds quiet,
                                       std::chrono::milliseconds limit) {
    const size_t start = output_.size();
    const auto end = std::chrono::steady_clock::now() + limit;
    // The limit is checked only between waits, so a call can run over it by up to one quiet
    // period.
    while (std::chrono::steady_clock::now() < end && ReadSome(quiet)) {
    }
    return output_.substr(start);
}

bool PtyProgram::ReadUntil(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Searches all of output_, including bytes read before this call, so callers clear it first
    // when earlier output could match.
    while (output_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= end) return false;
        ReadSome(std::chrono::milliseconds(10));
    }
    return true;
}

long long PtyProgram::CpuNanoseconds() const {
    // schedstat counts nanoseconds on the CPU; stat only clock ticks.
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long ns = 0;
    if (schedstat >> ns) return ns;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Parsing starts after the last ')' because the command name may contain spaces or
    // parentheses; the stream then begins at field 3, and fields 14 and 15 are user and system
    // clock ticks. At 100 ticks per second, each tick is 10000000 ns.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return (utime + stime) * (1000000000LL / sysconf(_SC_CLK_TCK));
}

long PtyProgram::PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The prefix test finds the line; atol skips the spaces after the tag and stops at the
        // unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void PtyProgram::Stop() {
    // pid_ is -1 after the first Stop, so the destructor's call does nothing.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Keep reading so the program is never blocked writing its last bytes.
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        // After about 200 rounds of at most 10 ms each, roughly two seconds, SIGKILL follows the
        // SIGTERM.
        if (i == 200) kill(pid_, SIGKILL);
        ReadSome(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

}  // namespace pelmar::bench
