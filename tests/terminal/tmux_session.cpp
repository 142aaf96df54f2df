/*
 * Drives tmux through one child process per operation. RunCommand spawns a program with its
 * standard output on a pipe, and every TmuxSession method goes through Tmux, which points the
 * command at the session's private server and config file. The constructor has to come first,
 * since it picks the server name, writes the config and starts the session that later calls target
 * as "t". Text, StyledText and Display return capture output. Cells parses StyledText's escape
 * sequences into styled cells, and the Wait methods poll Text every 50 ms.
 */
#include "tmux_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

// Handed to posix_spawnp so the child gets this process's environment.
extern char** environ;

namespace pelmar::testing {

std::string RunCommand(const std::vector<std::string>& argv, int* status) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or read would never see end of file.
    close(pipeFds[1]);
    std::string out;
    if (error == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    }
    close(pipeFds[0]);
    int wstatus = 0;
    if (error == 0) waitpid(pid, &wstatus, 0);
    // Status in shell form: 127 when the spawn failed, else the exit code, or 128 plus the signal
    // number, so SIGTERM gives 143.
    if (status != nullptr) {
        *status = error != 0           ? 127
                  : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus)
                                       : 128 + WTERMSIG(wstatus);
    }
    return out;
}

// Each quote inside becomes '\'', which closes the quoting, adds an escaped quote and reopens it:
// it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool TmuxSession::Available() {
    int status = 0;
    RunCommand({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession(int width, int height, const std::string& shellCommand) {
    static std::atomic<int> counter{0};
    // The process id plus a per-process counter keeps server names apart across parallel test
    // processes and across sessions in one process.
    socket_ = "pelmar-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    target_ = "t";
    // No status line: the pane gets the whole window.
    config_ = std::filesystem::temp_directory_path() / (socket_ + ".conf");
    // config_ must be set before the first Tmux call, which passes it with -f.
    std::ofstream(config_) << "set-option -g status off\nset-option -g remain-on-exit on\n";
    int status = 0;
    Tmux({"new-session", "-d", "-s", target_, "-x", std::to_string(width), "-y",
          std::to_string(height), shellCommand},
         &status);
    if (status != 0) throw std::runtime_error("tmux new-session failed");
    // Keep the pane (and its last screen) when the program ends, so a test can read it.
    Tmux({"set-option", "-t", target_, "remain-on-exit", "on"});
}

TmuxSession::~TmuxSession() {
    Tmux({"kill-server"});
}

std::string TmuxSession::Tmux(std::vector<std::string> args, int* status) {
    // -u makes tmux assume UTF-8 and -L selects this session's own server.
    args.insert(args.begin(), {"tmux", "-u", "-L", socket_, "-f", config_.string()});
    return RunCommand(args, status);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", target_};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
}

void TmuxSession::SendText(const std::string& text) {
    Tmux({"send-keys", "-t", target_, "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) {
    // With -H each byte goes as two hex digits, so ESC [ A is sent as 1b 5b 41 and reaches the
    // pane byte for byte.
    std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        args.emplace_back(hex);
    }
    Tmux(args);
}

void TmuxSession::Resize(int width, int height) {
    Tmux({"resize-window", "-t", target_, "-x", std::to_string(width), "-y",
          std::to_string(height)});
}

std::string TmuxSession::Text() {
    std::string text = Tmux({"capture-pane", "-t", target_, "-p"});
    // capture-pane ends every row with a newline; dropping the last one leaves the rows joined by
    // '\n'.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string TmuxSession::History() {
    // -S - starts the capture at the oldest history line.
    return Tmux({"capture-pane", "-t", target_, "-p", "-S", "-"});
}

std::string TmuxSession::StyledText() {
    // -e adds colour and attribute sequences; -N keeps trailing spaces, so Cells gets every row at
    // full width.
    return Tmux({"capture-pane", "-t", target_, "-p", "-e", "-N"});
}

std::string TmuxSession::Display(const std::string& format) {
    std::string out = Tmux({"display-message", "-t", target_, "-p", format});
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void TmuxSession::RecordOutput(const std::string& path) {
    // pipe-pane runs its command through a shell, hence the quoting; -O pipes only the pane's
    // output, and >> appends.
    Tmux({"pipe-pane", "-t", target_, "-O", "cat >> " + ShellQuote(path)});
}

namespace {

// Applies one SGR parameter list, as capture-pane -e writes it, to the current look.
void ApplySgr(const std::vector<int>& p, ScreenCell& look) {
    // An empty list, as from ESC[m, resets like parameter 0; values not handled below leave the
    // look as it is.
    if (p.empty()) {
        look = ScreenCell{};
        return;
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) {
            look = ScreenCell{};
        } else if (v == 1) {
            look.bold = true;
        } else if (v == 2) {
            look.dim = true;
        } else if (v == 4) {
            look.underline = true;
        } else if (v == 5) {
            look.blink = true;
        } else if (v == 7) {
            look.reverse = true;
        } else if (v == 22) {
            look.bold = look.dim = false;
        } else if (v == 24) {
            look.underline = false;
        } else if (v == 25) {
            look.blink = false;
        } else if (v == 27) {
            look.reverse = false;
        } else if (v >= 30 && v <= 37) {
            look.fg = v - 30;
        } else if (v >= 90 && v <= 97) {
            // Bright colours 90 to 97 and 100 to 107 become indexes 8 to 15.
            look.fg = v - 90 + 8;
        } else if (v >= 40 && v <= 47) {
            look.bg = v - 40;
        } else if (v >= 100 && v <= 107) {
            look.bg = v - 100 + 8;
        } else if (v == 39) {
            look.fg = -1;
        } else if (v == 49) {
            look.bg = -1;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? look.fg : look.bg) = p[i + 2];
            // Skips the 5 and the index so they are not read as attributes.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (v == 38 ? look.fg : look.bg) = p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
            // The three parts pack into one integer: 38;2;255;0;128 gives 0xFF0080.
            i += 4;
        }
    }
}

}  // namespace

std::vector<std::vector<ScreenCell>> TmuxSession::Cells() {
    const std::string raw = StyledText();
    // One row to begin with; each newline opens the next, and the look carries across rows.
    std::vector<std::vector<ScreenCell>> rows(1);
    ScreenCell look;
    for (size_t i = 0; i < raw.size();) {
        const auto b = static_cast<unsigned char>(raw[i]);
        if (b == '\n') {
            rows.emplace_back();
            ++i;
        } else if (b == 0x1B && i + 1 < raw.size() && raw[i + 1] == '[') {
            // Parameters are split on ';' or ':', an empty one counting as 0, so ESC[;1m gives {0,
            // 1}.
            size_t j = i + 2;
            std::vector<int> params;
            int v = 0;
            bool any = false;
            while (j < raw.size() &&
                   ((raw[j] >= '0' && raw[j] <= '9') || raw[j] == ';' || raw[j] == ':')) {
                if (raw[j] == ';' || raw[j] == ':') {
                    params.push_back(any ? v : 0);
                    v = 0;
                    any = false;
                } else {
                    v = v * 10 + (raw[j] - '0');
                    any = true;
                }
                ++j;
            }
            // Keeps the last parameter if it had digits or followed a separator; ESC[m leaves the
            // list empty.
            if (any || (j > i + 2)) params.push_back(any ? v : 0);
            // Only a sequence ending in 'm' changes the look; others are skipped along with their
            // final byte.
            if (j < raw.size() && raw[j] == 'm') ApplySgr(params, look);
            i = j + 1;
        } else {
            // The lead byte gives the UTF-8 length, so a three-byte box character like E2 94 80 is
            // one cell.
            size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            ScreenCell cell = look;
            cell.text = raw.substr(i, n);
            rows.back().push_back(cell);
            i += n;
        }
    }
    // The capture's final newline opened an empty last row.
    if (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& done,
                          std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // done is tried before the clock is read, so it runs at least once even with a zero limit
        // and once more after the deadline.
        if (done(Text())) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds limit) {
    return WaitFor(
        [&](const std::string& screen) { return screen.find(text) != std::string::npos; }, limit);
}

void TmuxSession::WaitQuiet(std::chrono::milliseconds quiet) {
    std::string last = Text();
    auto since = std::chrono::steady_clock::now();
    const auto end = since + std::chrono::seconds(10);
    // Each change restarts the quiet period; after 10 seconds of steady change it returns without
    // telling the caller.
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = Text();
        if (now != last) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= quiet) {
            return;
        }
    }
}

}  // namespace pelmar::testing
