// Drives a program in a real terminal emulator: a detached tmux session on a private
// server, keys sent with send-keys, the screen read back with capture-pane.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelmar::testing {

// Runs a program (no shell) and returns its standard output; status gets the exit status.
std::string RunCommand(const std::vector<std::string>& argv, int* status = nullptr);

// Quotes a word for sh -c.
std::string ShellQuote(const std::string& word);

// One cell of a captured screen.
struct ScreenCell {
    std::string text = " ";  // UTF-8
    int fg = -1;             // -1: the terminal's default
    int bg = -1;
    bool bold = false, dim = false, underline = false, blink = false, reverse = false;
};

class TmuxSession {
  public:
    static bool Available();

    // Starts `shellCommand` (run by sh -c) in a detached session of the given size.
    TmuxSession(int width, int height, const std::string& shellCommand);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Named tmux keys (F1, Up, C-c, ...) or, with literal, text as typed.
    void SendKeys(const std::vector<std::string>& keys);
    void SendText(const std::string& text);
    void SendBytes(const std::string& bytes);
    void Resize(int width, int height);

    // The visible screen as text, rows joined with '\n'.
    std::string Text();
    // The scrolled-off lines and the screen.
    std::string History();
    // The screen with its colours and attributes as escape sequences.
    std::string StyledText();
    // The screen as cells, from capture-pane with attributes.
    std::vector<std::vector<ScreenCell>> Cells();
    // tmux format variables of the pane, e.g. "#{cursor_x}".
    std::string Display(const std::string& format);

    // Waits until the screen text satisfies done (or contains the text); false on timeout.
    bool WaitFor(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool WaitForText(const std::string& text,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the screen has not changed for `quiet`.
    void WaitQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));

    // Everything the program writes from now on goes to this file as well.
    void RecordOutput(const std::string& path);

  private:
    std::string Tmux(std::vector<std::string> args, int* status = nullptr);
    std::string socket_;
    std::filesystem::path config_;
    std::string target_;
};

}  // namespace pelmar::testing
