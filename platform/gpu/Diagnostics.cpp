/*
 * Prints printf-style messages to stderr, one locked line per call.
 */
#include "platform/gpu/Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::gpu {

void logDiagnostic(const char* format, ...)
{
    // Read once, on the first call; even an empty value enables it.
    static const bool enabled = std::getenv("MONDREL_GPU_DIAGNOSTICS") != nullptr;
    if (!enabled)
        return;
    // Keeps a line's three writes together when threads log at once.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs("[gpu] ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace platform::gpu
