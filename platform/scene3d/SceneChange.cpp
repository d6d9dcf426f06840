/*
 * Holds the process-wide change counter and the replaceable clock behind the scene graph.
 */
#include "platform/scene3d/SceneChange.h"

#include <atomic>
#include <chrono>

namespace platform::scene3d {

namespace {
std::atomic<std::uint64_t> generation{1};
double (*testClock)() = nullptr;
} // namespace

std::uint64_t sceneGraphGeneration()
{
    // Relaxed order suffices for the number itself but does not publish other data between
    // threads.
    return generation.load(std::memory_order_relaxed);
}

std::uint64_t nextSceneGraphGeneration()
{
    // fetch_add returns the old value, so one is added: the first call yields 2.
    return generation.fetch_add(1, std::memory_order_relaxed) + 1;
}

double sceneClockNow()
{
    if (testClock)
        return testClock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setSceneClockForTesting(double (*clock)())
{
    testClock = clock;
}

} // namespace platform::scene3d
