// The per-pixel colour path packs whole spans and copies covered runs; it must draw exactly
// the bytes of the uniform-colour path when every pixel gets the same colour.

#include "GpuTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace gputest;

TEST(PerPixelColourPath, DrawsTheBytesOfTheUniformColourPath)
{
    registerTestFunctions();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-10.f, 110.f);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 40 * 3; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    struct Case {
        uint32_t samples;
        int32_t blendMode; // 0 source over, 17 replace
        std::array<float, 4> color;
    };
    for (const Case c : {Case{1, 17, {0.2f, 0.5f, 0.1f, 0.6f}}, Case{1, 0, {0.2f, 0.5f, 0.1f, 0.6f}},
                         Case{4, 17, {0.2f, 0.5f, 0.1f, 0.6f}}, Case{4, 0, {0.3f, 0.1f, 0.1f, 0.7f}},
                         Case{2, 0, {0.9f, 0.6f, 0.3f, 1.f}}}) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, mode " << c.blendMode);
        std::vector<uint8_t> bytes[2];
        int i = 0;
        for (const char* fragment : {"test_fragment_color", "test_fragment_color_per_pixel"}) {
            Canvas canvas = makeCanvas(100, 100, c.samples);
            canvas.target->fill({0.1, 0.2, 0.3, 1});
            DrawOptions options;
            options.blendMode = c.blendMode;
            options.fragment = fragment;
            drawTriangles(canvas, points, c.color, options);
            bytes[i++].assign(canvas.resolved->bytes(), canvas.resolved->bytes() + canvas.resolved->allocatedSize());
        }
        EXPECT_EQ(bytes[0], bytes[1]);
    }
}
