// The program in a pseudo-terminal, seen as a user's terminal sees it: the bytes it
// writes, the keys sent to it, and what it costs the machine.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace pelmar::bench {

class PtyProgram {
  public:
    // Starts argv in dir on an 80 x 25 pseudo-terminal with the given extra environment.
    PtyProgram(const std::vector<std::string>& argv, const std::string& dir,
               const std::vector<std::string>& env, int rows = 25, int columns = 80);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    void Send(const std::string& bytes);
    // Reads until nothing has come for `quiet`; returns what came (limit: give up).
    std::string ReadUntilQuiet(std::chrono::milliseconds quiet,
                               std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Reads until the output so far contains text; false on timeout.
    bool ReadUntil(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    const std::string& Output() const { return output_; }
    void ClearOutput() { output_.clear(); }

    // CPU time the program has used so far, in nanoseconds.
    long long CpuNanoseconds() const;
    // Peak resident memory so far, in kilobytes.
    long PeakKilobytes() const;
    pid_t Pid() const { return pid_; }
    // Ends the program with SIGTERM (if still running) and collects it.
    void Stop();

  private:
    bool ReadSome(std::chrono::milliseconds wait);
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

}  // namespace pelmar::bench
