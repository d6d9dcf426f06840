#include "core/render/MNBaseCoreGraphicsDrawingContext.h"

#include "core/helpers/MNPathFillLock.h"

std::mutex& MNBaseCoreGraphicsDrawingContext::pathFillLock()
{
    return MNPathFillLock::shared();
}

void lockForCGContextPathFill()
{
    MNBaseCoreGraphicsDrawingContext::pathFillLock().lock();
}

void unlockForCGContextPathFill()
{
    MNBaseCoreGraphicsDrawingContext::pathFillLock().unlock();
}
