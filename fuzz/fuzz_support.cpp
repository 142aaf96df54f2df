/*
 * Support code for the fuzz targets. WriteFile stores input bytes under a file name in the current
 * directory. RunGuarded swallows the two exceptions a program run may end with. WanderingKeys
 * turns input bytes into a key sequence.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "results/overflow.h"

// Every target runs in a fresh directory of its own under the system's temporary one, so
// the input files it writes never land beside anything else.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // mkdtemp fills in the trailing XXXXXX in place, which is why pattern must be a mutable
    // string. Aborting on failure means no target ever runs in an unknown directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmar-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return 0;
}

namespace pelmar::fuzz {

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Any exception other than these two propagates out to the fuzzer.
void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramEnd&) {
    } catch (const ArithmeticOverflow&) {
    }
}

std::vector<Key> WanderingKeys(const uint8_t* pick, size_t size) {
    static const Key kKeys[] = {
        ExtendedKey(scan::Down),
        ExtendedKey(scan::Up),
        "\r",
        ExtendedKey(scan::F1),
        "\x1b",
        ExtendedKey(scan::PgDn),
        ExtendedKey(scan::End),
        ExtendedKey(scan::Home),
        ExtendedKey(scan::PgUp),
        "1",
        "L",
        "A",
    };
    constexpr size_t kCount = sizeof kKeys / sizeof kKeys[0];
    std::vector<Key> keys;
    // Each byte picks kKeys[byte % 12]; for example, byte 13 picks index 1, Up. At most 40 keys
    // are produced, and fewer when size is smaller.
    for (size_t i = 0; i < size && keys.size() < 40; ++i) keys.push_back(kKeys[pick[i] % kCount]);
    return keys;
}

}  // namespace pelmar::fuzz
