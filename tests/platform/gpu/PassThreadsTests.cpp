#include "platform/gpu/PassThreads.h"

#include <gtest/gtest.h>

using platform::gpu::threadsForPass;

namespace {

// Costs are about a nanosecond a unit on one core: a 2,048 x 2,048 frame covered once costs
// about eight million.
TEST(PassThreads, SmallPassesTakeFewThreadsAndLargeOnesAll)
{
    const struct {
        const char* pass;
        uint64_t cost;
        unsigned participants;
        unsigned atLeast, atMost;
    } cases[] = {
        {"a partial frame's few small rectangles", 20'000, 15, 1, 1},
        {"any pass where the process allows one thread", 100'000'000, 1, 1, 1},
        {"a pass of a millisecond or two", 1'500'000, 15, 1, 2},
        {"a frame of seven milliseconds", 7'000'000, 15, 2, 8},
        {"a frame of forty milliseconds", 40'000'000, 15, 15, 15},
        {"a frame of forty milliseconds, four threads allowed", 40'000'000, 4, 4, 4},
    };
    for (const auto& c : cases) {
        const unsigned threads = threadsForPass(c.cost, c.participants);
        EXPECT_GE(threads, c.atLeast) << c.pass;
        EXPECT_LE(threads, c.atMost) << c.pass;
    }
}

// More work never takes fewer threads, and never more than may take part.
TEST(PassThreads, ThreadsGrowWithTheCostUpToTheParticipants)
{
    for (unsigned participants : {1u, 2u, 7u, 15u, 64u}) {
        unsigned before = 1;
        for (uint64_t cost = 0; cost < 200'000'000; cost = cost * 3 / 2 + 4'096) {
            const unsigned threads = threadsForPass(cost, participants);
            EXPECT_GE(threads, before) << "cost " << cost << ", " << participants << " participants";
            EXPECT_LE(threads, participants) << "cost " << cost;
            before = threads;
        }
        EXPECT_EQ(before, participants) << "the largest pass takes every thread";
    }
}

} // namespace
