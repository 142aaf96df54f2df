// pelmar: the measurement calculator in a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/terminal.h"
#include "platform/video_mode.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "Usage: pelmar\n"
    "A measurement calculator for areas, lengths, temperatures, volumes and weights.\n"
    "Run it from the directory that holds Main.MNU and its help file; press F1 for help.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::puts("Pelmar 3.1");
            return 0;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("pelmar: needs a terminal (standard input and output must be a terminal)\n",
                   stderr);
        return 2;
    }

    pelmar::TerminalBackend terminal;
    const uint8_t mode = pelmar::ChooseVideoMode(std::getenv("PELMAR_VIDEO"),
                                                 std::getenv("NO_COLOR"),
                                                 pelmar::TerminalBackend::TerminalHasColours());
    pelmar::Pc pc(terminal, mode);
    pelmar::State state(pc);
    int status = 0;
    try {
        pelmar::RunProgram(state);
    } catch (const pelmar::ProgramEnd& end) {
        status = end.status;
    }
    terminal.Restore();
    for (const auto& line : pc.ConsoleLines()) std::printf("%s\n", line.c_str());
    return status;
}
