#include "core/render/MNBaseCoreGraphicsDrawingContext.h"

std::mutex& MNBaseCoreGraphicsDrawingContext::pathFillLock()
{
    // Never destroyed: fills on other threads may still take it while the process exits.
    static std::mutex* lock = new std::mutex();
    return *lock;
}

void lockForCGContextPathFill()
{
    MNBaseCoreGraphicsDrawingContext::pathFillLock().lock();
}

void unlockForCGContextPathFill()
{
    MNBaseCoreGraphicsDrawingContext::pathFillLock().unlock();
}
