/*
 * Tests three sources of normally distributed noise whose output must be reproducible from a seed.
 * The NumPy source is held to recorded values without tolerance, and the Torch source is checked
 * against it word by word and by how many words a draw uses. Both walk through a generator state
 * and may keep the second normal of a pair for the next call. The Nv source has no such history:
 * its values follow from seed, call offset and element index. The last tests put the three side by
 * side for refused shapes and for selection by configuration.
 */
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "core/ml/diffusion/NvRandomSource.h"
#include "core/ml/diffusion/SchedulerFactory.h"
#include "core/ml/diffusion/TorchRandomSource.h"

#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The records NumPy wrote (scripts/make-numpy-random-fixture.py), by kind and seed.
struct NumPyFixture {
    // A draw of count values of which only some are recorded, each with its index, so long draws
    // can be checked at chosen places.
    struct Draw {
        std::uint32_t seed;
        std::int64_t count;
        std::vector<std::pair<std::size_t, double>> values;
    };
    // Four state words per seed: those at positions 0, 1, 2 and 623.
    std::map<std::uint32_t, std::vector<std::uint32_t>> key;
    std::map<std::uint32_t, std::vector<std::uint32_t>> words;
    std::vector<Draw> randn;
    // Keyed by seed and count. An entry exists only where the draw left an unused normal behind,
    // so its absence is information too.
    std::map<std::pair<std::uint32_t, std::int64_t>, double> cached;
    std::map<std::uint32_t, std::vector<double>> normal;

    static NumPyFixture read()
    {
        NumPyFixture fixture;
        std::ifstream file(std::string(MONDREL_FIXTURES_DIR) + "/ml/numpy-random.txt");
        // An ASSERT cannot be used in a function that returns a value. If the file is missing the
        // fixture stays empty, and the size check in the test stops there.
        EXPECT_TRUE(file.good());
        std::string line;
        while (std::getline(file, line)) {
            // Each line starts with a kind and a seed and is parsed on its own; a line of another
            // kind is skipped.
            std::istringstream in(line);
            std::string kind;
            std::uint32_t seed = 0;
            in >> kind >> seed;
            if (kind == "key" || kind == "words") {
                auto& list = kind == "key" ? fixture.key[seed] : fixture.words[seed];
                std::uint32_t word;
                while (in >> word)
                    list.push_back(word);
            } else if (kind == "randn") {
                Draw draw {seed, 0, {}};
                in >> draw.count;
                std::string pair;
                while (in >> pair) {
                    // A pair is written as index, colon, value: "3:0.5" gives index 3 and value
                    // 0.5.
                    const auto colon = pair.find(':');
                    draw.values.emplace_back(std::stoul(pair.substr(0, colon)), std::strtod(pair.c_str() + colon + 1, nullptr));
                }
                fixture.randn.push_back(std::move(draw));
            } else if (kind == "cached") {
                std::int64_t count;
                std::string value;
                in >> count >> value;
                fixture.cached[{seed, count}] = std::strtod(value.c_str(), nullptr);
            } else if (kind == "normal") {
                std::string value;
                in >> value >> value; // the mean and deviation: 0.5 and 2.0
                // What is left on the line are the samples, in the order they were drawn.
                while (in >> value)
                    fixture.normal[seed].push_back(std::strtod(value.c_str(), nullptr));
            }
        }
        return fixture;
    }
};

TEST(NumPyRandomSource, DrawsWhatNumPyDrawsForEverySeedAndShape)
{
    const NumPyFixture fixture = NumPyFixture::read();
    // Guards against a missing or shortened fixture, with which the loops below would run over
    // nothing and pass.
    ASSERT_EQ(fixture.randn.size(), 35u);
    for (const auto& [seed, key] : fixture.key) {
        const NumPyRandomSource source(seed);
        EXPECT_EQ(source.state.key[0], key[0]);
        EXPECT_EQ(source.state.key[1], key[1]);
        EXPECT_EQ(source.state.key[2], key[2]);
        EXPECT_EQ(source.state.key[623], key[3]);
        // Position 624 means that the 624 state words are used up, so the first word drawn
        // triggers a regeneration.
        EXPECT_EQ(source.state.pos, 624);
    }
    for (const auto& [seed, words] : fixture.words) {
        NumPyRandomSource source(seed);
        for (std::uint32_t word : words)
            EXPECT_EQ(source.nextWord(), word) << "seed " << seed;
    }
    // Exact equality: the tolerance that holds against NumPy is zero.
    for (const auto& draw : fixture.randn) {
        SCOPED_TRACE(::testing::Message() << "seed " << draw.seed << ", " << draw.count << " values");
        NumPyRandomSource source(draw.seed);
        const std::int64_t shape[] = {draw.count};
        auto values = source.gaussianArray(shape, 0.0, 1.0);
        ASSERT_TRUE(values.ok());
        for (const auto& [index, expected] : draw.values)
            ASSERT_EQ((*values)[index], expected) << "at " << index;
        // Normals come in pairs, so an odd count from a fresh source leaves one over. The value
        // and its absence are both checked, because either would shift the draws that follow.
        const auto cached = fixture.cached.find({draw.seed, draw.count});
        if (cached != fixture.cached.end()) {
            ASSERT_TRUE(source.state.nextGauss.has_value());
            EXPECT_EQ(*source.state.nextGauss, cached->second);
        } else {
            EXPECT_FALSE(source.state.nextGauss.has_value());
        }
    }
    for (const auto& [seed, values] : fixture.normal) {
        // One source serves the whole list, so these calls also alternate between drawing a pair
        // and using up its second half.
        NumPyRandomSource source(seed);
        for (double expected : values)
            EXPECT_EQ(*source.gaussianSample(0.5, 2.0), expected);
    }
}

TEST(NumPyRandomSource, SeedZeroStartsWithNumPysFirstValues)
{
    NumPyRandomSource source(0);
    const std::int64_t shape[] = {3};
    auto values = source.gaussianArray(shape, 0.0, 1.0);
    ASSERT_TRUE(values.ok());
    EXPECT_EQ((*values)[0], 1.764052345967664);
    EXPECT_EQ((*values)[1], 0.4001572083672233);
    EXPECT_EQ((*values)[2], 0.9787379841057392);
    // The fourth value was cached by the third draw and comes back from the next call.
    EXPECT_EQ(*source.gaussianSample(0.0, 1.0), 2.240893199201458);
}

TEST(NumPyRandomSource, TheSecondSampleOfAPairDrawsNoWords)
{
    NumPyRandomSource source(42);
    const double first = *source.gaussianSample(1.0, 3.0);
    const std::int64_t used = source.state.pos;
    // A try takes two doubles of two words each, and rejected tries repeat that, so the position
    // is a multiple of four and at least four.
    EXPECT_GE(used, 4);
    EXPECT_EQ(used % 4, 0);
    const double cached = *source.state.nextGauss;
    const double second = *source.gaussianSample(-2.0, 0.5);
    EXPECT_EQ(source.state.pos, used);
    // The kept value is a standard normal without scaling. Mean and deviation are those of the
    // call that collects it, not of the call that drew it.
    EXPECT_EQ(second, cached * 0.5 + -2.0);
    EXPECT_NE(first, second);
}

TEST(MersenneTwisterSources, NumPyAndTorchHandOutTheSameWordsButOtherNormals)
{
    for (std::uint32_t seed : {0u, 7u, 4294967295u}) {
        NumPyRandomSource numpy(seed);
        TorchRandomSource torch(seed);
        // 1500 words reach past 624 and 1248, so the state is regenerated several times and not
        // only at the start.
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(numpy.nextWord(), torch.nextWord());
        // Fresh sources, so that both normals come from the start of the stream and not from
        // behind the 1500 words.
        NumPyRandomSource numpy2(seed);
        TorchRandomSource torch2(seed);
        EXPECT_NE(*numpy2.gaussianSample(0, 1), *torch2.gaussianSample(0, 1));
    }
    NumPyRandomSource numpy(3);
    TorchRandomSource torch(3);
    const std::uint64_t a = numpy.next();
    const std::uint64_t b = torch.next();
    EXPECT_EQ(a, (b << 32) | (b >> 32)); // the same two words, in the other halves
}

// The words one call draws from a fresh source.
template <class Source>
std::int64_t wordsUsed(Source& source, const std::function<void()>& call)
{
    (void)source.nextWord(); // regenerate first, so that the position counts words
    // The difference of positions counts words only while the state is not regenerated in between.
    // That holds here: the position starts at 1 and the largest case uses 65 of the 624 words.
    const std::int64_t before = source.state.pos;
    call();
    return source.state.pos - before;
}

TEST(TorchRandomSource, DrawsPerElementBelowSixteenAndInBlocksFromSixteen)
{
    struct Case {
        std::int64_t count;
        std::int64_t words;
        bool leavesCached;
    };
    // 15 values need 8 pairs at 4 words, which makes 32 and leaves one normal over. From 16 on a
    // value takes one word, and a count such as 20 adds 32 more for redrawing its last 16 values
    // at two words each.
    for (const Case c : {Case {1, 4, true}, Case {15, 32, true}, Case {16, 16, false}, Case {20, 20 + 32, false},
             Case {32, 32, false}, Case {33, 33 + 32, false}}) {
        SCOPED_TRACE(c.count);
        TorchRandomSource source(11);
        const std::int64_t shape[] = {c.count};
        const std::int64_t words = wordsUsed(source, [&] { ASSERT_TRUE(source.gaussianArray(shape, 0.0, 1.0).ok()); });
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(source.state.nextGauss.has_value(), c.leavesCached);
    }
}

TEST(TorchRandomSource, RedrawsTheTailBlockOfACountThatIsNoMultipleOfSixteen)
{
    TorchRandomSource twenty(5);
    TorchRandomSource sixteen(5);
    const std::int64_t shape20[] = {20};
    const std::int64_t shape16[] = {16};
    const auto a = *twenty.gaussianArray(shape20, 0.0, 1.0);
    const auto b = *sixteen.gaussianArray(shape16, 0.0, 1.0);
    // Elements 0 to 3 come from the first block, as do those of a 16-element draw.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]);
    // The redrawn block is the last 16 of 20 elements, from index 4 to 19, so it overwrites most
    // of the first block.
    for (std::size_t i = 4; i < 16; ++i)
        EXPECT_NE(a[i], b[i]);
}

TEST(TorchRandomSource, AValueCachedBySampleSurvivesABlockDraw)
{
    TorchRandomSource source(9);
    (void)*source.gaussianSample(0.0, 1.0);
    const double cached = *source.state.nextGauss;
    // 256 values, a multiple of 16, so the draw goes through the block path and must neither use
    // nor clear the kept normal.
    const std::int64_t shape[] = {1, 4, 8, 8};
    ASSERT_TRUE(source.gaussianArray(shape, 0.0, 1.0).ok());
    EXPECT_EQ(*source.gaussianSample(10.0, 2.0), cached * 2.0 + 10.0);
}

TEST(NvRandomSource, EachCallUsesOneOffsetWhateverItsSize)
{
    NvRandomSource source(1234);
    const std::int64_t empty[] = {2, 0, 3};
    const std::int64_t big[] = {1, 4, 64, 64};
    const std::int64_t small[] = {3};
    auto none = source.gaussianArray(empty, 0.0, 1.0);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->shape(), (platform::ml::Shape {2, 0, 3}));
    // Even a call that produces nothing moves the offset on, so the numbers of later calls depend
    // on how many calls came before and not on their sizes.
    EXPECT_EQ(source.offset, 1u);
    ASSERT_TRUE(source.gaussianArray(big, 0.0, 1.0).ok());
    EXPECT_EQ(source.offset, 2u);
    const auto third = *source.gaussianArray(small, 0.0, 1.0);
    EXPECT_EQ(source.offset, 3u);

    // The third call's elements at offset 2, independently of what came before.
    NvRandomSource fresh(1234);
    // Offsets count from 0, so 2 is the third call. Setting it directly replays that call without
    // the two before it.
    fresh.offset = 2;
    const auto again = *fresh.gaussianArray(small, 0.0, 1.0);
    EXPECT_EQ(again, third);
}

TEST(NvRandomSource, ElementsDependOnlyOnSeedOffsetAndIndex)
{
    const std::int64_t big[] = {1, 4, 64, 64};
    NvRandomSource a(77);
    const auto array = *a.gaussianArray(big, 0.25, 1.5);
    NvRandomSource b(77);
    // A single sample equals element 0 of an array drawn at the same offset.
    EXPECT_EQ(*b.gaussianSample(0.25, 1.5), array[0]);
    // Element i under the counter (offset, 0, i, 0) and the key of the seed's two halves.
    for (std::size_t i : {std::size_t(1), std::size_t(4096), std::size_t(16383)}) {
        // The source was fresh, so the offset in the counter is 0, and seed 77 fits in the lower
        // half of the key, leaving the upper half 0. The first two output words make one normal.
        const auto words = NvRandomSource::philox({0, 0, static_cast<std::uint32_t>(i), 0}, {77, 0});
        EXPECT_EQ(array[i], NvRandomSource::normalFromWords(words[0], words[1], 0.25, 1.5));
    }
    NvRandomSource other(78);
    EXPECT_NE(*other.gaussianSample(0.25, 1.5), array[0]);
}

TEST(NvRandomSource, TheLastOffsetFailsInsteadOfWrapping)
{
    NvRandomSource source(5);
    // This is the last offset that can be used. The call leaves 0xFFFFFFFF behind, which marks the
    // source as exhausted.
    source.offset = 0xFFFFFFFEu;
    EXPECT_TRUE(source.gaussianSample(0.0, 1.0).ok());
    EXPECT_EQ(source.offset, 0xFFFFFFFFu);
    auto refused = source.gaussianSample(0.0, 1.0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().domain, kRandomSourceErrorDomain);
    EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(RandomSourceErrorCode::offsetExhausted));
    const std::int64_t shape[] = {4};
    EXPECT_FALSE(source.gaussianArray(shape, 0.0, 1.0).ok());
    // Refused calls leave the offset where it is. Wrapping to 0 would repeat the numbers of the
    // first calls.
    EXPECT_EQ(source.offset, 0xFFFFFFFFu);
}

TEST(RandomSources, RefuseShapesWithoutACountAndStayAsTheyWere)
{
    constexpr std::int64_t big = std::int64_t(1) << 33;
    // 2^33 * 2^33 is 2^66 and overflows 64 bits, a negative dimension has no count, and 2^32
    // elements are refused although the number itself fits.
    const std::vector<std::vector<std::int64_t>> refused = {{big, big}, {-1, 4}, {std::int64_t(1) << 32}};
    for (StableDiffusionRNG type : {StableDiffusionRNG::numpyRNG, StableDiffusionRNG::torchRNG, StableDiffusionRNG::nvidiaRNG}) {
        auto source = makeRandomSource(type, 3);
        // Has the same seed but never sees the refused shapes. If a refusal used up a word or an
        // offset, the draws compared below would differ.
        auto reference = makeRandomSource(type, 3);
        for (const auto& shape : refused) {
            auto result = source->gaussianArray(shape, 0.0, 1.0);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().domain, platform::ml::kShapedArrayErrorDomain);
        }
        const std::int64_t ok[] = {2, 3};
        EXPECT_EQ(*source->gaussianArray(ok, 0.0, 1.0), *reference->gaussianArray(ok, 0.0, 1.0));
        // The empty shape is one element.
        EXPECT_EQ(source->gaussianArray(std::span<const std::int64_t>(), 0.0, 1.0)->count(), 1u);
    }
}

TEST(RandomSources, TheConfigurationPicksTheSource)
{
    // The source is a temporary that lives until the end of the statement, so the cast pointer is
    // only compared with null and not kept.
    EXPECT_NE(dynamic_cast<NumPyRandomSource*>(makeRandomSource(StableDiffusionRNG::numpyRNG, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<TorchRandomSource*>(makeRandomSource(StableDiffusionRNG::torchRNG, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<NvRandomSource*>(makeRandomSource(StableDiffusionRNG::nvidiaRNG, 1).get()), nullptr);
}

} // namespace
