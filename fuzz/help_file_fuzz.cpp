// An arbitrary help file shown by the help viewer: the first byte picks the screen and the
// way the file is named and shown, the next few the keys pressed, the rest is the file.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "help/help_viewer.h"
#include "platform/headless.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kKeyBytes = 8;
    if (size < 1 + kKeyBytes) return 0;
    const uint8_t choice = data[0];
    const int screen = choice & 0x1F;
    pelmar::HelpContext context;
    context.UseWindow = (choice & 0x20) != 0 ? 1 : 0;
    context.NumberedFiles = (choice & 0x40) != 0 ? 1 : 0;
    pelmar::AssignFixed(context.FileName, "PELMAR.HLP");
    pelmar::AssignFixed(context.FileExt, ".HLP");
    pelmar::AssignFixed(context.HelpPath, "");
    const std::string name = pelmar::HelpFileName(screen, context);
    pelmar::fuzz::WriteFile(name, data + 1 + kKeyBytes, size - 1 - kKeyBytes);

    pelmar::HeadlessBackend backend;
    pelmar::Pc pc(backend, (choice & 0x80) != 0 ? 7 : 3);
    pelmar::State s(pc);
    backend.Type(pelmar::fuzz::WanderingKeys(data + 1, kKeyBytes));
    pelmar::fuzz::RunGuarded([&] { pelmar::ShowHelp(s, screen, context); });
    return 0;
}
