#include "core/helpers/ProcessRandom.h"
#include "core/helpers/RepeatableRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

// Stored seeds must give the same sequence in every release: pin the values.
TEST(RepeatableRandom, GoldenValues)
{
    std::uint32_t state = 1;
    EXPECT_EQ(RepeatableRandom::nextWithState(&state), 48271);
    EXPECT_EQ(RepeatableRandom::nextWithState(&state), 182605794);
    EXPECT_EQ(RepeatableRandom::nextWithState(&state), 1291394886);
    EXPECT_EQ(state, 1291394886u);

    std::uint32_t zero = 0;
    EXPECT_EQ(RepeatableRandom::nextWithState(&zero), 264553971);
    std::uint32_t modulus = RepeatableRandom::kModulus; // a multiple of the modulus is a zero state
    EXPECT_EQ(RepeatableRandom::nextWithState(&modulus), 264553971);

    RepeatableRandom a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.next(), b.next());
}

TEST(RepeatableRandom, StaysInRangeWhateverTheSeed)
{
    for (std::uint32_t seed : {0u, 1u, 2147483646u, 2147483647u, 2147483648u, 4294967295u}) {
        RepeatableRandom r(seed);
        for (int i = 0; i < 1000; ++i) {
            const std::int32_t v = r.next();
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 2147483646);
            const double unit = v / RepeatableRandom::kDivisor;
            ASSERT_GT(unit, 0.0);
            ASSERT_LT(unit, 1.0);
        }
    }
}

TEST(ProcessRandom, RangeMagicNumbersAndThreads)
{
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = ProcessRandom::next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, ProcessRandom::kMaximum);
    }
    std::int64_t magic = 0;
    for (int i = 0; i < 100; ++i) {
        const std::int64_t next = ProcessRandom::newMagicNumber(magic);
        EXPECT_NE(next, magic);
        EXPECT_GE(next, 0);
        magic = next;
    }

    // Draws from several threads at once are all distinct enough and never torn.
    std::vector<std::thread> threads;
    std::vector<std::vector<std::int32_t>> draws(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i)
                draws[t].push_back(ProcessRandom::next());
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::set<std::int32_t> all;
    for (const auto& d : draws)
        all.insert(d.begin(), d.end());
    EXPECT_GT(all.size(), 3990u);

    // Magic numbers drawn on many threads at once (each draws from its own generator) never
    // repeat one another: two threads sharing a sequence would report unchanged content.
    std::vector<std::thread> magicThreads;
    std::vector<std::vector<std::int64_t>> magics(8);
    for (int t = 0; t < 8; ++t) {
        magicThreads.emplace_back([&, t] {
            std::int64_t previous = 0;
            for (int i = 0; i < 10000; ++i) {
                previous = ProcessRandom::newMagicNumber(previous);
                magics[t].push_back(previous);
            }
        });
    }
    for (auto& thread : magicThreads)
        thread.join();
    std::set<std::int64_t> allMagics;
    for (const auto& m : magics) {
        for (const auto value : m) {
            ASSERT_GE(value, 0);
            ASSERT_LE(value, std::int64_t(1) << 62);
        }
        allMagics.insert(m.begin(), m.end());
    }
    EXPECT_EQ(allMagics.size(), 80000u);
}
