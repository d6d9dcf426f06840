#pragma once

// The process-wide lock every path fill into a platform graphics context runs under (the
// rasteriser's path fills are not safe to run side by side). It lives down here so that the
// path descriptor takes the same lock as the drawing contexts above it.

#include <mutex>

class MNPathFillLock {
public:
    static std::mutex& shared();
};
