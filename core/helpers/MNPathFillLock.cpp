#include "core/helpers/MNPathFillLock.h"

#include <array>
#include <cstdint>

namespace {

std::array<std::mutex, MNPathFillLock::kStripes>& stripes()
{
    // Never destroyed: fills on other threads may still take a stripe while the process exits.
    static auto* all = new std::array<std::mutex, MNPathFillLock::kStripes>();
    return *all;
}

} // namespace

std::mutex& MNPathFillLock::forContext(const platform::GraphicsContext& context)
{
    // Contexts are allocated at least 16 bytes apart: drop the low bits, then spread the rest.
    const auto bits = reinterpret_cast<std::uintptr_t>(&context) >> 4;
    return stripes()[(bits * 0x9E3779B97F4A7C15ull >> 32) % kStripes];
}

void MNPathFillLock::lockAll()
{
    for (std::mutex& m : stripes())
        m.lock();
}

void MNPathFillLock::unlockAll()
{
    for (auto it = stripes().rbegin(); it != stripes().rend(); ++it)
        it->unlock();
}
