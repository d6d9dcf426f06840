/*
 * Checks that a seed names a repeatable sequence of random values which can be read by index in
 * any order and from any thread. A test first registers a seed with a length, a range and a kind,
 * then reads values back through static functions, so the sequences are shared state. Tests use
 * different fixed seeds, because the first registration of a seed wins and a reused one would keep
 * its old parameters. The value tables behind the sequences have a memory budget, and dropping one
 * must not change what is read later.
 */
#include "ImageHelpersTestSupport.h"

#include "core/helpers/HVRandomHelper.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using imagetests::LogCapture;

class RandomHelper : public ::testing::Test {
protected:
    // Runs before every test in this fixture, ahead of any registration or read.
    void SetUp() override { HVRandomHelper::initRandomHelper(); }
};

TEST_F(RandomHelper, TheFirstRequestFixesLengthRangeAndKind)
{
    const std::int64_t seed = 4242;
    // The range is a start and a length, not two bounds: {100, 10} means 100 up to but not
    // including 110. The seed comes back unchanged because it is not 0.
    EXPECT_EQ(HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(seed, 5, {100, 10}, true),
              seed);
    // A second request with other parameters changes nothing.
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(seed, 50, {0, 2}, false);
    // Had the second request taken effect, the values would come from {0, 2} and fail the lower
    // bound of 100.
    std::set<std::int64_t> seen;
    for (int i = 0; i < 5; ++i) {
        const std::int64_t value = HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, i);
        EXPECT_GE(value, 100);
        EXPECT_LT(value, 110);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 1u);
    // Value 7 of a length-5 sequence is value 2.
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 7),
              HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 2));
}

TEST_F(RandomHelper, SequencesAreFrozenAcrossRunsAndMachines)
{
    // The generator is MINSTD from the seed's low 32 bits: these are its first values for seed 1
    // (48271, 182605794, 1291394886) in the range (0, 1000).
    const std::int64_t seed = 1;
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(seed, 3, {0, 1000}, true);
    // An integer value is the start plus the draw modulo the range length, so these are 271, 794
    // and 886. Changing the generator or the mapping would alter every sequence already identified
    // by a stored seed.
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 0), 48271 % 1000);
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 1), 182605794 % 1000);
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 2), 1291394886 % 1000);
    // The full 64 bits identify the sequence, but only the low 32 feed the generator. This seed is
    // therefore free to take its own float range while its first draw is still 48271.
    const std::int64_t floats = (std::int64_t(7) << 32) | 1; // same low 32 bits, another seed
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(floats, 3, {10, 5}, false);
    // A float value scales the draw by 1 / 2147483647 and then by the range length: 10 + 48271 * 5
    // / 2147483647, about 10.000112.
    EXPECT_DOUBLE_EQ(HVRandomHelper::randomFloatValueFromSeedAtIndex(floats, 0), 10 + 48271 * (5 * 4.656612875245797e-10));
}

TEST_F(RandomHelper, FloatSequencesStayInTheirRangeAndInterpolate)
{
    const std::int64_t seed = 99001;
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(seed, 1000, {10, 5}, false);
    for (int i = 0; i < 1000; ++i) {
        const double value = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, i);
        ASSERT_GE(value, 10.0);
        ASSERT_LE(value, 15.0);
    }
    const double v3 = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 3);
    const double v4 = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 4);
    // The fraction of the index blends two neighbours: 3.25 takes value 3 plus a quarter of the
    // step to value 4. A whole index must give the stored value itself.
    EXPECT_DOUBLE_EQ(HVRandomHelper::interpolatedRandomFloatValueFromSeedAtIndex(seed, 3.25), v3 + 0.25 * (v4 - v3));
    EXPECT_DOUBLE_EQ(HVRandomHelper::interpolatedRandomFloatValueFromSeedAtIndex(seed, 3.0), v3);
}

TEST_F(RandomHelper, SeedZeroAsksForANewSeed)
{
    // Zero is a request, not a usable seed. The caller has to keep the returned seed, since that
    // is the one the sequence is filed under.
    const std::int64_t seed =
        HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(0, 10, {0, 100}, true);
    EXPECT_NE(seed, 0);
    EXPECT_TRUE(HVRandomHelper::hasSequenceForSeed(seed));
    EXPECT_NE(HVRandomHelper::newRandomNumberSequenceSeed(), 0);
}

TEST_F(RandomHelper, MissingSeedsAndEmptyRangesAnswerSafely)
{
    // The capture has to exist before the reads, because the missing sequence is reported while
    // they run. All three readers answer 0 for an unknown seed instead of creating a sequence.
    LogCapture log;
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(-777, 3), 0);
    EXPECT_EQ(HVRandomHelper::randomFloatValueFromSeedAtIndex(-777, 3), 0.0);
    EXPECT_EQ(HVRandomHelper::interpolatedRandomFloatValueFromSeedAtIndex(-777, 1.5), 0.0);
    EXPECT_TRUE(log.contains("Random Sequence not found!"));
    // An empty integer range gives its start instead of dividing by zero.
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(31337, 4, {17, 0}, true);
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(31337, 1), 17);
    // A length of 0 is one value; negative indexes count from the end.
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(31338, 0, {0, 100}, true);
    // Indexes wrap around the length, so with one value index 5 lands on 0. With four values,
    // index -1 wraps to 3.
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(31338, 5),
              HVRandomHelper::randomIntegerValueFromSeedAtIndex(31338, 0));
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(31339, 4, {0, 100}, true);
    EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(31339, -1),
              HVRandomHelper::randomIntegerValueFromSeedAtIndex(31339, 3));
    // A huge length is bounded.
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(31340, std::int64_t(1) << 50,
                                                                                             {0, 100}, true);
    // The allowance is the budget plus one table of the largest length at 8 bytes per value, so
    // even a request for 2^50 values cannot go beyond it.
    EXPECT_LE(HVRandomHelper::valueBytesInUse(), HVRandomHelper::kValueBudgetBytes + 8 * HVRandomHelperSequence::kMaximumLength);
}

TEST_F(RandomHelper, ValueTablesAreBoundedAndRebuiltIdentically)
{
    // Sequences of the largest length, more than the budget holds at once.
    const int count = static_cast<int>(HVRandomHelper::kValueBudgetBytes / (8 * HVRandomHelperSequence::kMaximumLength)) + 3;
    std::vector<std::int64_t> firstValues;
    for (int i = 0; i < count; ++i) {
        const std::int64_t seed = 500000 + i;
        HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
            seed, HVRandomHelperSequence::kMaximumLength, {0, 1u << 30}, true);
        firstValues.push_back(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, 12345));
        // Checked after each read, since a read is what needs the table in memory.
        EXPECT_LE(HVRandomHelper::valueBytesInUse(), HVRandomHelper::kValueBudgetBytes);
    }
    // Not all tables can still be present, so some of these reads must rebuild theirs from the
    // seed and the registered parameters, and reach the same value.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(HVRandomHelper::randomIntegerValueFromSeedAtIndex(500000 + i, 12345), firstValues[std::size_t(i)]);
}

TEST_F(RandomHelper, ThreadsReadTheSameValues)
{
    const std::int64_t seed = 8080;
    HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(seed, 257, {0, 1000000}, true);
    // Filled on one thread before the others start, so it is a fixed reference they only read. A
    // thousand indexes over a length of 257 also wrap around: index 257 is value 0 again.
    std::vector<std::int64_t> expected;
    for (int i = 0; i < 1000; ++i)
        expected.push_back(HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, i));
    std::vector<std::thread> threads;
    // Threads only count differences here, and the total is checked once after all of them have
    // joined.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Other threads create their own sequences meanwhile.
            HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(0, 64, {0, 10}, true);
            for (int i = 0; i < 1000; ++i)
                if (HVRandomHelper::randomIntegerValueFromSeedAtIndex(seed, i) != expected[std::size_t(i)])
                    ++mismatches;
            (void)t;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}
