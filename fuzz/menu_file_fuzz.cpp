// An arbitrary menu file: loading it either fails cleanly or gives menus the whole program
// can then be walked through.
#include <cstdint>

#include "fuzz_support.h"
#include "menu/menu_file.h"
#include "platform/headless.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelmar::fuzz::WriteFile(pelmar::kMenuFileName, data, size);
    {
        pelmar::HeadlessBackend backend;
        pelmar::Pc pc(backend, 3);
        pelmar::State s(pc);
        pelmar::fuzz::RunGuarded([&] { pelmar::LoadMenuFile(s, pelmar::kMenuFileName); });
        if (s.StatusCode != 0) return 0;
    }
    // The file loads: start the program on it and wander through the menus. The last bytes
    // of the file choose the keys.
    pelmar::HeadlessBackend backend;
    pelmar::Pc pc(backend, 3);
    pelmar::State s(pc);
    backend.Type({"y", "\r"});
    const size_t tail = size < 16 ? size : 16;
    backend.Type(pelmar::fuzz::WanderingKeys(data + size - tail, tail));
    pelmar::fuzz::RunGuarded([&] { pelmar::RunProgram(s); });
    return 0;
}
