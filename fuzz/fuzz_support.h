// Shared by the fuzz targets: a scratch directory to write the input files into, and a
// whole program run on a headless machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace pelmar::fuzz {

// Makes a fresh directory under the system's temporary one and goes there (once per
// process; the targets read and write their files in it).
void EnterScratchDir();

void WriteFile(const std::string& name, const uint8_t* data, size_t size);

// Runs fn and lets it end the way the program may end: ProgramEnd or an arithmetic overflow
// caught by nobody. Anything else escapes and the fuzzer reports it.
void RunGuarded(const std::function<void()>& fn);

// Keys that take the program through menus, help screens and entry fields; `pick` chooses
// the order from the input so that different inputs walk different paths.
std::vector<Key> WanderingKeys(const uint8_t* pick, size_t size);

}  // namespace pelmar::fuzz
