// A pass that neither clears nor resolves hands out only the bands of rows its triangles
// reach, and in each band loads and stores only the columns they reach. The bytes must be those
// of the same pass with every band and column reached: here slivers that run down the whole
// target between two sample positions reach every band (and, at both sides, every column) and
// cover no sample, so they change nothing but what is handed out and copied.

#include "GpuTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gputest;

namespace {

enum class Slivers { None, Left, BothSides };

std::vector<uint8_t> drawOverPattern(Slivers slivers, uint32_t width, uint32_t height, float shiftX,
                                     const char* fragment = "test_fragment_color");

std::vector<uint8_t> drawOverPattern(bool everyBand, uint32_t width, uint32_t height, float shiftX = 0)
{
    return drawOverPattern(everyBand ? Slivers::Left : Slivers::None, width, height, shiftX);
}

// The triangles moved right by `shiftX`, coloured by `fragment` (one colour is drawn a row at a
// time in the texture, a colour per pixel in a band of its own that is loaded and stored).
std::vector<uint8_t> drawOverPattern(Slivers slivers, uint32_t width, uint32_t height, float shiftX, const char* fragment)
{
    Canvas canvas = makeCanvas(width, height, 1);
    std::vector<uint8_t> pattern(size_t(width) * height * 4);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t((i * 37 + i / 4 * 11) & 0xff) | ((i % 4 == 3) ? 0x80 : 0);
    canvas.resolved->replaceRegion(Region{{0, 0, 0}, {width, height, 1}}, 0, pattern.data(), size_t(width) * 4);
    // A few small triangles in rows 101 to 140, one of them translucent over the pattern.
    std::vector<std::array<float, 2>> points = {{3.5f, 101.2f}, {40.25f, 104.5f}, {12.f, 139.7f},
                                                {50.f, 120.f},  {63.f, 121.f},   {55.5f, 133.3f}};
    for (auto& p : points)
        p[0] += shiftX;
    if (slivers != Slivers::None)
        points.insert(points.end(), {{0.6f, 0.f}, {0.7f, 0.f}, {0.65f, float(height)}});
    if (slivers == Slivers::BothSides)
        points.insert(points.end(), {{float(width) - 0.4f, 0.f}, {float(width) - 0.3f, 0.f}, {float(width) - 0.35f, float(height)}});
    DrawOptions options;
    options.fragment = fragment;
    drawTriangles(canvas, points, {0.3f, 0.15f, 0.05f, 0.5f}, options);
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

// Triangles in the middle of a wide target, alone and with slivers at both sides that make every
// column of their rows reached: the same bytes, and the columns beside them keep the pattern.
TEST(ReachedBands, ALoadingPassChangesOnlyTheColumnsItsTrianglesReach)
{
    const uint32_t width = 700, height = 300;
    for (const char* fragment : {"test_fragment_color", "test_fragment_color_per_pixel"})
    for (float shift : {0.f, 300.f, 636.f}) {
        const auto reached = drawOverPattern(Slivers::None, width, height, shift, fragment);
        const auto all = drawOverPattern(Slivers::BothSides, width, height, shift, fragment);
        ASSERT_EQ(reached.size(), all.size());
        EXPECT_TRUE(reached == all) << fragment << ", triangles moved right by " << shift;
        std::vector<uint8_t> pattern(size_t(width) * height * 4);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = uint8_t((i * 37 + i / 4 * 11) & 0xff) | ((i % 4 == 3) ? 0x80 : 0);
        // The triangles span columns 3 to 64 past the shift; beside them the rows they cross
        // are as they were, and between them they are not.
        const size_t left = size_t(shift) + 2, right = size_t(shift) + 65;
        bool drawn = false;
        for (size_t y = 100; y < 142; ++y) {
            const size_t row = y * width * 4;
            EXPECT_EQ(std::memcmp(reached.data() + row, pattern.data() + row, left * 4), 0) << fragment << ", row " << y << " shift " << shift;
            if (right < width) {
                EXPECT_EQ(std::memcmp(reached.data() + row + right * 4, pattern.data() + row + right * 4, (width - right) * 4), 0)
                    << fragment << ", row " << y << " shift " << shift;
            }
            drawn |= std::memcmp(reached.data() + row + left * 4, pattern.data() + row + left * 4, (std::min<size_t>(right, width) - left) * 4) != 0;
        }
        EXPECT_TRUE(drawn) << fragment << ", shift " << shift;
    }
}
