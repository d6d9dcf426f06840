#pragma once

// Diagnostics of the CPU device: misuse that a GPU driver would assert on is refused and
// reported here. Silent unless MONDREL_GPU_DIAGNOSTICS is set in the environment.

namespace platform::gpu {

void logDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform::gpu
