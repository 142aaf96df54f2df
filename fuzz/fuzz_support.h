// Shared by the fuzz targets: writing the input files (each target runs in a scratch
// directory of its own, set up before the first input), and a whole program run on a
// headless machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace pelmar::fuzz {

void WriteFile(const std::string& name, const uint8_t* data, size_t size);

// Runs fn and lets it end the way the program may end: ProgramEnd or an arithmetic overflow
// caught by nobody. Anything else escapes and the fuzzer reports it.
void RunGuarded(const std::function<void()>& fn);

// Keys that take the program through menus, help screens and entry fields; `pick` chooses
// the order from the input so that different inputs walk different paths.
std::vector<Key> WanderingKeys(const uint8_t* pick, size_t size);

}  // namespace pelmar::fuzz
