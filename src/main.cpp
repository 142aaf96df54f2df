// pelmar: the measurement calculator in a terminal.
#include <cstdio>
#include <string>

#include "platform/terminal_session.h"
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
        // With more than one argument the option stays empty, so it falls through to the usage
        // text on stderr and exit status 2, as does any unknown single option.
        const std::string option = argc == 2 ? argv[1] : "";
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--version") {
            std::puts("Pelmar 3.1");
            return 0;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The exit status is whatever RunInTerminal returns; the State and the whole program run are
    // built on the Pc it hands to the callback.
    return pelmar::RunInTerminal([](pelmar::Pc& pc) {
        pelmar::State state(pc);
        pelmar::RunProgram(state);
    });
}
