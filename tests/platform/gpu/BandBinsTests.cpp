#include "platform/gpu/BandBins.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <vector>

using platform::gpu::BandBins;

namespace {

using Bounds = std::array<int32_t, 4>;

// Random triangle bounds inside a target, with the shapes that meet band edges: one row, one
// band exactly, every band, empty ones.
std::vector<Bounds> randomBounds(uint32_t width, uint32_t height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> x(0, int32_t(width)), y(0, int32_t(height));
    std::vector<Bounds> out;
    for (const Bounds& b : {Bounds{0, 0, int32_t(width), int32_t(height)}, Bounds{3, 16, 9, 32}, Bounds{5, 7, 6, 8},
                            Bounds{4, 20, 4, 20}})
        if (b[3] <= int32_t(height))
            out.push_back(b);
    for (int i = 0; i < 300; ++i) {
        int32_t y0 = y(random), y1 = y(random), x0 = x(random), x1 = x(random);
        out.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    return out;
}

// Each band lists exactly the triangles whose rows it holds, in submission order, as a list per
// band built the plain way does.
TEST(BandBins, ListsEachBandsTrianglesInOrder)
{
    for (int32_t bandHeight : {16, 32, 64})
        for (uint32_t height : {1u, 15u, 16u, 17u, 300u}) {
            const uint32_t width = 211, bandCount = (height + uint32_t(bandHeight) - 1) / uint32_t(bandHeight);
            const auto bounds = randomBounds(width, height, unsigned(height) * 7 + unsigned(bandHeight));
            std::vector<std::vector<uint32_t>> plain(bandCount);
            for (uint32_t i = 0; i < bounds.size(); ++i)
                for (int32_t b = bounds[i][1] / bandHeight; b <= (bounds[i][3] - 1) / bandHeight; ++b)
                    plain[size_t(b)].push_back(i);
            BandBins bins;
            for (int round = 0; round < 2; ++round) { // the second reuses the first's memory
                bins.bin(uint32_t(bounds.size()), bandHeight, bandCount, width, [&](uint32_t i) { return bounds[i]; });
                ASSERT_EQ(bins.bandCount(), bandCount);
                for (uint32_t b = 0; b < bandCount; ++b) {
                    const auto listed = bins.trianglesOf(b);
                    EXPECT_EQ(std::vector<uint32_t>(listed.begin(), listed.end()), plain[b])
                        << "band " << b << " of height " << bandHeight << ", target height " << height;
                    EXPECT_EQ(bins.reached(b), !plain[b].empty());
                    EXPECT_GE(bins.costOf(b), uint64_t(bandHeight) * width);
                }
            }
        }
    BandBins none;
    none.bin(0, 16, 4, 100, [](uint32_t) { return Bounds{}; });
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_FALSE(none.reached(b));
}

// The runs take every band once, in order, no more runs than asked, and no run costs more than
// an equal share plus one band.
TEST(BandBins, SplitsBandsIntoRunsOfAboutEqualCost)
{
    const uint32_t width = 640, height = 2048;
    const int32_t bandHeight = 16;
    const uint32_t bandCount = height / bandHeight;
    // Crowded near the top, so equal numbers of bands would not be equal work.
    std::vector<Bounds> bounds;
    for (int32_t i = 0; i < 400; ++i)
        bounds.push_back({0, i % 200, int32_t(width), i % 200 + 40});
    BandBins bins;
    bins.bin(uint32_t(bounds.size()), bandHeight, bandCount, width, [&](uint32_t i) { return bounds[i]; });
    std::vector<uint32_t> all(bandCount), some;
    std::iota(all.begin(), all.end(), 0u);
    for (uint32_t b = 0; b < bandCount; b += 3)
        some.push_back(b);
    for (const auto* bands : {&all, &some})
        for (uint32_t runs : {1u, 2u, 3u, 8u, 24u, 1000u}) {
            std::vector<uint32_t> starts;
            bins.split(*bands, runs, starts);
            ASSERT_GE(starts.size(), 2u);
            EXPECT_LE(starts.size() - 1, runs);
            EXPECT_EQ(starts.front(), 0u);
            EXPECT_EQ(starts.back(), bands->size());
            uint64_t total = 0, largestBand = 0;
            for (uint32_t b : *bands) {
                total += bins.costOf(b);
                largestBand = std::max(largestBand, bins.costOf(b));
            }
            for (size_t r = 0; r + 1 < starts.size(); ++r) {
                ASSERT_LT(starts[r], starts[r + 1]) << "an empty run";
                uint64_t cost = 0;
                for (uint32_t k = starts[r]; k < starts[r + 1]; ++k)
                    cost += bins.costOf((*bands)[k]);
                EXPECT_LE(cost, total / std::min<uint64_t>(runs, bands->size()) + largestBand) << "run " << r << " of " << runs;
            }
        }
    std::vector<uint32_t> starts;
    bins.split({}, 8, starts);
    EXPECT_EQ(starts, std::vector<uint32_t>{0});
}

} // namespace
