// The program as a user's terminal sees it, through a pseudo-terminal: start-up time,
// bytes written per menu move and per result window, CPU while idle, peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "colour/colour_file.h"
#include "platform/headless.h"
#include "pty_program.h"
#include "shell/state.h"

namespace {

using namespace std::chrono_literals;
using pelmar::bench::PtyProgram;

// A copy of the run directory with a colour file, so the program goes straight to its title.
class RunDirCopy {
  public:
    RunDirCopy() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmar-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        for (const char* name : {"Main.MNU", "PELMAR.HLP"}) {
            std::filesystem::copy_file(std::filesystem::path(PELMAR_RUN_DIR) / name, path_ / name);
        }
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        pelmar::HeadlessBackend backend;
        pelmar::Pc pc(backend, 3);
        pelmar::State state(pc);
        pelmar::ColourPresetColour(state);
        pelmar::SaveColourFile(state);
        std::filesystem::current_path(previous);
    }
    ~RunDirCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
constexpr const char* kTitleText = "Press a key to continue";

void BM_StartUpToTitle(benchmark::State& state) {
    RunDirCopy dir;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PtyProgram program({PELMAR_BINARY}, dir.Path(), kEnvironment);
        if (!program.ReadUntil(kTitleText)) state.SkipWithError("no title screen");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        program.Stop();
    }
}
BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One session: the main menu, moves of its selection, ten idle seconds, one result window.
void BM_MainMenuSession(benchmark::State& state) {
    RunDirCopy dir;
    constexpr int kMoves = 8;
    for (auto _ : state) {
        PtyProgram program({PELMAR_BINARY}, dir.Path(), kEnvironment);
        if (!program.ReadUntil(kTitleText)) {
            state.SkipWithError("no title screen");
            break;
        }
        program.ReadUntilQuiet(200ms);
        program.Send("\r");
        if (!program.ReadUntil("Main Menu")) {
            state.SkipWithError("no main menu");
            break;
        }
        program.ReadUntilQuiet(300ms);

        size_t moveBytes = 0;
        for (int i = 0; i < kMoves; ++i) {
            program.Send("\x1b[B");  // Down
            moveBytes += program.ReadUntilQuiet(150ms).size();
        }
        state.counters["bytes_per_menu_move"] = static_cast<double>(moveBytes) / kMoves;

        const long long cpuBefore = program.CpuNanoseconds();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(10s);
        const double idleNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - idleStart)
                .count();
        state.counters["idle_cpu_percent"] =
            100.0 * static_cast<double>(program.CpuNanoseconds() - cpuBefore) / idleNs;

        // Lengths, from inches, 12: the result window.
        program.Send("L");
        program.ReadUntilQuiet(200ms);
        program.Send("\r");
        program.ReadUntilQuiet(200ms);
        program.Send("12");
        program.ReadUntilQuiet(200ms);
        program.ClearOutput();
        program.Send("\r");
        const size_t resultBytes = program.ReadUntilQuiet(300ms).size();
        if (program.Output().find("Press Enter") == std::string::npos) {
            state.SkipWithError("no result window");
            break;
        }
        state.counters["bytes_result_window"] = static_cast<double>(resultBytes);
        state.counters["peak_memory_kB"] = static_cast<double>(program.PeakKilobytes());
        program.Stop();
    }
}
BENCHMARK(BM_MainMenuSession)->Iterations(1)->Unit(benchmark::kSecond);

// From pressing Esc to the screen showing it: the wait that tells a lone Esc from the start
// of a key's escape sequence, plus the drawing.
void BM_EscLatency(benchmark::State& state) {
    RunDirCopy dir;
    PtyProgram program({PELMAR_CHECK_BINARY, "keys"}, dir.Path(), kEnvironment);
    if (!program.ReadUntil("Esc twice")) {
        state.SkipWithError("no key test screen");
        return;
    }
    program.ReadUntilQuiet(200ms);
    for (auto _ : state) {
        program.ClearOutput();
        const auto start = std::chrono::steady_clock::now();
        program.Send("\x1b");
        if (!program.ReadUntil("27")) state.SkipWithError("Esc did not arrive");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        program.Send("#");  // so that the next Esc is not the second in a row
        program.ReadUntilQuiet(100ms);
    }
}
BENCHMARK(BM_EscLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
