/*
 * Shares one non-recursive mutex, created on first use, between callers.
 */
#include "core/render/PathFillLock.h"

std::mutex& pathFillLock()
{
    static std::mutex lock;
    return lock;
}

void lockForCGContextPathFill()
{
    pathFillLock().lock();
}

void unlockForCGContextPathFill()
{
    pathFillLock().unlock();
}
