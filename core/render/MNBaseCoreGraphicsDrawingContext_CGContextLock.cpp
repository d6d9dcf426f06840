#include "core/render/MNBaseCoreGraphicsDrawingContext.h"

#include "core/helpers/MNPathFillLock.h"

std::mutex& MNBaseCoreGraphicsDrawingContext::pathFillLock(const platform::GraphicsContext& context)
{
    return MNPathFillLock::forContext(context);
}

// Code outside the core library does not say which context it fills: it excludes every fill.
void lockForCGContextPathFill()
{
    MNPathFillLock::lockAll();
}

void unlockForCGContextPathFill()
{
    MNPathFillLock::unlockAll();
}
