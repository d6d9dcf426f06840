#include "core/helpers/MNPathFillLock.h"

std::mutex& MNPathFillLock::shared()
{
    // Never destroyed: fills on other threads may still take it while the process exits.
    static std::mutex* lock = new std::mutex();
    return *lock;
}
