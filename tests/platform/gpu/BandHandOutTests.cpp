#include "platform/gpu/BandHandOut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::gpu::BandHandOut;

namespace {

// One thread alone takes its range in order, then the others' from the back of whichever has
// the most left.
TEST(BandHandOut, ALoneThreadTakesItsRangeInOrderThenTheFullestFromTheBack)
{
    BandHandOut handOut;
    const std::vector<uint32_t> starts{0, 3, 4, 9};
    handOut.reset(starts);
    ASSERT_EQ(handOut.rangeCount(), 3u);
    std::vector<uint32_t> taken;
    uint32_t k = 0;
    while (handOut.takeFront(0, k))
        taken.push_back(k);
    EXPECT_EQ(taken, (std::vector<uint32_t>{0, 1, 2}));
    taken.clear();
    while (handOut.steal(k))
        taken.push_back(k);
    // Range 2 (4..8) has the most: 8, 7, 6, 5 until it is level with range 1 (one left each).
    EXPECT_EQ(taken, (std::vector<uint32_t>{8, 7, 6, 5, 3, 4}));
    EXPECT_FALSE(handOut.takeFront(1, k));
    EXPECT_FALSE(handOut.takeFront(7, k)) << "no such range";
    handOut.reset(std::vector<uint32_t>{0});
    EXPECT_EQ(handOut.rangeCount(), 0u);
    EXPECT_FALSE(handOut.steal(k));
}

// Threads taking from their own ranges and stealing all at once get every index exactly once.
TEST(BandHandOut, EveryIndexGoesToExactlyOneThread)
{
    BandHandOut handOut;
    for (int round = 0; round < 50; ++round) {
        const uint32_t threads = 8, perRange = 1 + uint32_t(round % 7) * 13;
        std::vector<uint32_t> starts;
        for (uint32_t r = 0; r <= threads; ++r)
            starts.push_back(r * perRange + (r > 3 ? uint32_t(round) : 0)); // uneven ranges
        handOut.reset(starts);
        std::vector<std::atomic<int>> seen(starts.back());
        std::vector<std::thread> workers;
        for (uint32_t t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                uint32_t k = 0;
                // Half of them start stealing at once, as threads that come late to a pass do.
                while ((t % 2 == 0 && handOut.takeFront(t, k)) || handOut.steal(k))
                    seen[k].fetch_add(1);
            });
        for (auto& w : workers)
            w.join();
        for (uint32_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i].load(), 1) << "index " << i << " in round " << round;
    }
}

} // namespace
