#pragma once

// The lock a path fill into a platform graphics context runs under. Two fills into the same
// context must not run side by side (its state and pixels are shared), while fills into
// different contexts share nothing on our rasteriser and run in parallel: the lock is chosen by
// the context, from a fixed set of stripes. It lives down here so that the path descriptor takes
// the same lock as the drawing contexts above it.

#include <cstddef>
#include <mutex>

namespace platform {
class GraphicsContext;
}

class MNPathFillLock {
public:
    // The lock of fills into `context`.
    static std::mutex& forContext(const platform::GraphicsContext& context);
    // Every stripe, in one fixed order: whoever holds them all excludes every fill in the process.
    static void lockAll();
    static void unlockAll();

    static constexpr std::size_t kStripes = 64;
};
