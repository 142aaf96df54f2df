// pelmar: the measurement calculator in a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/terminal.h"
#include "platform/terminal_diagnostics.h"
#include "platform/video_mode.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "Usage: pelmar\n"
    "A measurement calculator for areas, lengths, temperatures, volumes and weights.\n"
    "Run it from the directory that holds Main.MNU and its help file; press F1 for help.\n"
    "  --keys     show the code of each key as Pelmar receives it (Esc twice ends)\n"
    "  --chart    show every character and colour as this terminal draws them\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
    std::string check;  // --keys or --chart
    if (argc > 1) {
        const std::string option = argc == 2 ? argv[1] : "";
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--version") {
            std::puts("Pelmar 3.1");
            return 0;
        }
        if (option != "--keys" && option != "--chart") {
            std::fputs(kUsage, stderr);
            return 2;
        }
        check = option;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("pelmar: needs a terminal (standard input and output must be a terminal)\n",
                   stderr);
        return 2;
    }

    if (const std::string problem = pelmar::TerminalBackend::TerminalProblem(); !problem.empty()) {
        std::fprintf(stderr, "pelmar: %s\n", problem.c_str());
        return 2;
    }

    pelmar::TerminalBackend terminal;
    const uint8_t mode =
        pelmar::ChooseVideoMode(std::getenv("PELMAR_VIDEO"), std::getenv("NO_COLOR"),
                                pelmar::TerminalBackend::TerminalHasColours());
    pelmar::Pc pc(terminal, mode);
    pelmar::State state(pc);
    int status = 0;
    std::string failure;
    try {
        if (check == "--keys") {
            pelmar::RunKeyTest(pc);
        } else if (check == "--chart") {
            pelmar::RunCharacterChart(pc);
        } else {
            pelmar::RunProgram(state);
        }
    } catch (const pelmar::ProgramEnd& end) {
        status = end.status;
    } catch (const std::exception& e) {
        // Not a way the program ends by design: still hand the terminal back first.
        failure = e.what();
        status = 70;
    } catch (...) {
        failure = "stopped by an unexpected error";
        status = 70;
    }
    terminal.Restore();
    for (const auto& line : pc.ConsoleLines()) std::printf("%s\n", line.c_str());
    if (!failure.empty()) std::fprintf(stderr, "pelmar: %s\n", failure.c_str());
    return status;
}
