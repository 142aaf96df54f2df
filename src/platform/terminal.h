// The real-terminal back end on ncursesw: terminfo key decoding into PC key codes, code
// page 437 glyphs, PC colours, cursor shapes, resize, suspend and restoring the terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/pc.h"

namespace pelmar {

// The smallest terminal the 80 x 25 screen is usable in (row 25 is never needed).
inline constexpr int kMinTerminalRows = 24;
inline constexpr int kMinTerminalColumns = 80;
inline constexpr const char* kTooSmallMessage =
    "Pelmar needs a terminal of at least 80 columns and 24 rows";

class TerminalBackend : public Backend {
  public:
    // Touches nothing yet: the terminal is taken over at the first Present or Wait, so a
    // run that ends before drawing leaves the terminal as it was.
    TerminalBackend();
    ~TerminalBackend() override;

    // Whether the terminal (TERM, terminfo) can show colours; asks without any output.
    static bool TerminalHasColours();
    // Why this terminal cannot be used (unknown TERM, no cursor addressing), or "".
    static std::string TerminalProblem();

    void Present(const Pc& pc) override;
    WaitResult Wait(Pc& pc, int timeoutMs) override;
    void Restore() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelmar
