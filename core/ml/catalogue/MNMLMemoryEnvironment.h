#pragma once

// The memory level of the machine: set once per process (to 3) and read by the catalogue, which
// offers only model sets made for that level, and by the generation controller.

#include <cstdint>

namespace MNMLMemoryEnvironment {

// Sets the level the first time it runs; later calls change nothing.
void checkMemoryEnvironment();
bool didCheckMemoryEnvironment();
// Runs the check, then answers the level.
std::int32_t memoryEnvironment();

} // namespace MNMLMemoryEnvironment
