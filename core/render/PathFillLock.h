#pragma once

// Minimal form until the rendering work lands.
// The process-wide lock under which every path fill into a bitmap drawing context runs.

#include <mutex>

std::mutex& pathFillLock();
void lockForCGContextPathFill();
void unlockForCGContextPathFill();
