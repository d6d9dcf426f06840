/*
 * Sets the level under a once flag and keeps it in atomics, so threads can read it without a lock.
 */
#include "core/ml/catalogue/MNMLMemoryEnvironment.h"

#include <atomic>
#include <mutex>

namespace {
std::once_flag g_checked;
std::atomic<std::int32_t> g_memoryEnvironment {0};
std::atomic<bool> g_didCheck {false};
} // namespace

void MNMLMemoryEnvironment::checkMemoryEnvironment()
{
    std::call_once(g_checked, [] {
        // Stored before the flag, so a thread that sees the flag set also reads 3.
        g_memoryEnvironment = 3;
        g_didCheck = true;
    });
}

bool MNMLMemoryEnvironment::didCheckMemoryEnvironment()
{
    return g_didCheck;
}

std::int32_t MNMLMemoryEnvironment::memoryEnvironment()
{
    checkMemoryEnvironment();
    return g_memoryEnvironment;
}
