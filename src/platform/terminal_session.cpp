/*
 * Runs a body on a PC in the user's terminal and turns how the run ended into an exit status. A
 * missing terminal or a problem the backend reports gives 2 before anything is set up; otherwise
 * the video mode comes from the environment, the body runs, and the terminal is restored before
 * console lines and any error are printed, so they land on the normal screen.
 */
#include "platform/terminal_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/terminal.h"
#include "platform/video_mode.h"

namespace pelmar {

int RunInTerminal(const std::function<void(Pc&)>& body) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("pelmar: needs a terminal (standard input and output must be a terminal)\n",
                   stderr);
        return 2;
    }
    if (const std::string problem = TerminalBackend::TerminalProblem(); !problem.empty()) {
        std::fprintf(stderr, "pelmar: %s\n", problem.c_str());
        return 2;
    }

    TerminalBackend terminal;
    const uint8_t mode = ChooseVideoMode(std::getenv("PELMAR_VIDEO"), std::getenv("NO_COLOR"),
                                         TerminalBackend::TerminalHasColours());
    Pc pc(terminal, mode);
    int status = 0;
    std::string failure;
    try {
        body(pc);
    } catch (const ProgramEnd& end) {
        // ProgramEnd is how a run ends by design, carrying its own exit status.
        status = end.status;
    } catch (const std::exception& e) {
        // Not a way the program ends by design: still hand the terminal back first.
        failure = e.what();
        status = 70;
    } catch (...) {
        failure = "stopped by an unexpected error";
        status = 70;
    }
    // Must come before the printing below, or the console lines would be drawn into the program's
    // own screen.
    terminal.Restore();
    for (const auto& line : pc.ConsoleLines()) std::printf("%s\n", line.c_str());
    if (!failure.empty()) std::fprintf(stderr, "pelmar: %s\n", failure.c_str());
    return status;
}

}  // namespace pelmar
