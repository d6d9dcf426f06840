// A pass that neither clears nor resolves hands out only the bands of rows its triangles
// reach. The bytes must be those of the same pass with every band reached: here a sliver
// that runs down the whole target between two sample positions reaches every band and covers
// no sample, so it changes nothing but which bands are handed out.

#include "GpuTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gputest;

namespace {

std::vector<uint8_t> drawOverPattern(bool everyBand, uint32_t width, uint32_t height)
{
    Canvas canvas = makeCanvas(width, height, 1);
    std::vector<uint8_t> pattern(size_t(width) * height * 4);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t((i * 37 + i / 4 * 11) & 0xff) | ((i % 4 == 3) ? 0x80 : 0);
    canvas.resolved->replaceRegion(Region{{0, 0, 0}, {width, height, 1}}, 0, pattern.data(), size_t(width) * 4);
    // A few small triangles in rows 101 to 140, one of them translucent over the pattern.
    std::vector<std::array<float, 2>> points = {{3.5f, 101.2f}, {40.25f, 104.5f}, {12.f, 139.7f},
                                                {50.f, 120.f},  {63.f, 121.f},   {55.5f, 133.3f}};
    if (everyBand)
        points.insert(points.end(), {{0.6f, 0.f}, {0.7f, 0.f}, {0.65f, float(height)}});
    drawTriangles(canvas, points, {0.3f, 0.15f, 0.05f, 0.5f});
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    canvas.resolved->getBytes(bytes.data(), size_t(width) * 4, Region{{0, 0, 0}, {width, height, 1}});
    // Rows far from the triangles keep the pattern.
    EXPECT_EQ(std::memcmp(bytes.data(), pattern.data(), size_t(width) * 4 * 90), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + size_t(width) * 4 * 150, pattern.data() + size_t(width) * 4 * 150,
                          size_t(width) * 4 * (height - 150)),
              0);
    return bytes;
}

} // namespace

TEST(ReachedBands, ALoadingPassDrawsOnlyTheReachedBandsWithTheBytesOfAPassReachingAll)
{
    const auto reached = drawOverPattern(false, 64, 300);
    const auto all = drawOverPattern(true, 64, 300);
    ASSERT_EQ(reached.size(), all.size());
    EXPECT_TRUE(reached == all);
    // The triangles were drawn.
    const auto untouched = [] {
        std::vector<uint8_t> p(size_t(64) * 300 * 4);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = uint8_t((i * 37 + i / 4 * 11) & 0xff) | ((i % 4 == 3) ? 0x80 : 0);
        return p;
    }();
    EXPECT_FALSE(reached == untouched);
}
