// The real-terminal back end on ncursesw: terminfo key decoding into PC key codes, code
// page 437 glyphs, PC colours, cursor shapes, resize, suspend and restoring the terminal.
#pragma once

#include <memory>

#include "platform/pc.h"

namespace pelmar {

class TerminalBackend : public Backend {
public:
    // Touches nothing yet: the terminal is taken over at the first Present or Wait, so a
    // run that ends before drawing leaves the terminal as it was.
    TerminalBackend();
    ~TerminalBackend() override;

    // Whether the terminal (TERM, terminfo) can show colours; asks without any output.
    static bool TerminalHasColours();

    void Present(const Pc& pc) override;
    WaitResult Wait(Pc& pc, int timeoutMs) override;
    void Restore() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelmar
