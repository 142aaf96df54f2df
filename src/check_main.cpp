// pelmar-check: what this terminal does with Pelmar's keys, characters and colours.
#include <cstdio>
#include <string>

#include "platform/terminal_diagnostics.h"
#include "platform/terminal_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: pelmar-check keys|chart\n"
    "Checks this terminal for Pelmar.\n"
    "  keys   show the code of each key as Pelmar receives it (Esc twice ends)\n"
    "  chart  show every character and colour as this terminal draws them\n";

}  // namespace

int main(int argc, char** argv) {
    // Any argument count other than one leaves what empty, which fails both mode checks below and
    // ends with the usage text on stderr and status 2.
    const std::string what = argc == 2 ? argv[1] : "";
    if (what == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (what != "keys" && what != "chart") {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The exit status is whatever RunInTerminal returns. The mode is already known to be keys or
    // chart here, so the else branch always means chart.
    return pelmar::RunInTerminal([&](pelmar::Pc& pc) {
        if (what == "keys") {
            pelmar::RunKeyTest(pc);
        } else {
            pelmar::RunCharacterChart(pc);
        }
    });
}
