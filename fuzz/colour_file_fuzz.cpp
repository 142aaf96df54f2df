// The colour file reader on arbitrary bytes: a file it takes holds colours the screen can
// show, and writing them back and reading again gives the same colours.
#include <cstdint>
#include <cstdlib>

#include "colour/colour_file.h"
#include "fuzz_support.h"
#include "platform/headless.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelmar::fuzz::WriteFile(pelmar::kColourFileName, data, size);
    pelmar::HeadlessBackend backend;
    pelmar::Pc pc(backend, 3);
    pelmar::State s(pc);
    if (!pelmar::LoadColourFile(s)) return 0;
    const pelmar::ColourScheme loaded = s.colours;
    for (int attr :
         {loaded.WindowAttr, loaded.SelectedAttr, loaded.HotKeyAttr, loaded.PointerAttr}) {
        if (attr < 0 || attr > 255) std::abort();
    }
    if (loaded.ScreenFore < 0 || loaded.ScreenFore > 31 || loaded.ScreenBack < 0 ||
        loaded.ScreenBack > 7) {
        std::abort();
    }
    pelmar::ApplyColourScheme(s);
    if (!pelmar::SaveColourFile(s)) std::abort();
    pelmar::State again(pc);
    if (!pelmar::LoadColourFile(again)) std::abort();
    const pelmar::ColourScheme& c = again.colours;
    if (c.WindowAttr != loaded.WindowAttr || c.SelectedAttr != loaded.SelectedAttr ||
        c.HotKeyAttr != loaded.HotKeyAttr || c.PointerAttr != loaded.PointerAttr ||
        c.ScreenFore != loaded.ScreenFore || c.ScreenBack != loaded.ScreenBack) {
        std::abort();
    }
    return 0;
}
