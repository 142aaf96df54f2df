// Placeholder; the ncurses back end replaces it.
#include "platform/terminal.h"

namespace pelmar {
struct TerminalBackend::Impl {};
TerminalBackend::TerminalBackend() = default;
TerminalBackend::~TerminalBackend() = default;
bool TerminalBackend::TerminalHasColours() { return true; }
void TerminalBackend::Present(const Pc&) {}
Backend::WaitResult TerminalBackend::Wait(Pc&, int) { return WaitResult::EndOfInput; }
void TerminalBackend::Restore() {}
}  // namespace pelmar
