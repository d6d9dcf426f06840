#include "GpuTestSupport.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <random>
#include <string>

using namespace gputest;

namespace {

struct Scene {
    const char* name;
    uint32_t samples;
    bool translucent;
    const char* fragment;
};

// Triangles across a target of many bands: large and small, slivers, and some reaching past
// its edges, so that bands differ in cost and triangles span the places where runs of bands
// meet.
std::vector<std::array<float, 2>> scenePoints(unsigned seed, float width, float height)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-30.f, width + 30.f), y(-30.f, height + 30.f), small(-4.f, 4.f);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 150; ++i) {
        const std::array<float, 2> a{x(random), y(random)};
        if (i % 3 == 0)
            points.insert(points.end(), {a, {a[0] + small(random), a[1] + 300.f}, {a[0] + 2.5f, a[1] + small(random)}});
        else
            points.insert(points.end(), {a, {x(random), y(random)}, {x(random), y(random)}});
    }
    return points;
}

struct Picture {
    std::vector<uint8_t> target, resolved;
};

// A cleared pass, a loaded one with a scissor, and a second loaded one (only the bands it
// reaches are drawn), on `threads` threads (0: as many as the process allows).
Picture draw(const Scene& scene, size_t threads)
{
    std::unique_ptr<tbb::global_control> limit;
    if (threads)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, threads);
    const uint32_t width = 301, height = 517;
    Canvas c = makeCanvas(width, height, scene.samples);
    const std::array<float, 4> color = scene.translucent ? std::array<float, 4>{0.3f, 0.1f, 0.45f, 0.6f}
                                                         : std::array<float, 4>{0.9f, 0.5f, 0.1f, 1.f};
    DrawOptions first = clearFirst();
    first.fragment = scene.fragment;
    first.clearColor = {0.1, 0.2, 0.1, 0.5};
    drawTriangles(c, scenePoints(1, float(width), float(height)), color, first);
    DrawOptions second;
    second.fragment = scene.fragment;
    second.useScissor = true;
    second.scissor = {20, 41, 250, 400};
    drawTriangles(c, scenePoints(2, float(width), float(height)), {0.1f, 0.4f, 0.2f, 0.5f}, second);
    DrawOptions third;
    third.fragment = scene.fragment;
    drawTriangles(c, {{10.f, 200.f}, {290.f, 230.5f}, {40.f, 260.f}}, {0.f, 0.f, 0.5f, 0.5f}, third);
    Picture p;
    p.target.assign(c.target->bytes(), c.target->bytes() + c.target->allocatedSize());
    p.resolved.assign(c.resolved->bytes(), c.resolved->bytes() + c.resolved->allocatedSize());
    return p;
}

// However many threads draw a pass and however its bands are handed out, every band is drawn
// once with the same triangles in the same order: the bytes equal a one-thread frame's.
TEST(ThreadCount, EveryThreadCountDrawsTheSameBytes)
{
    const Scene scenes[] = {
        {"4 samples, translucent", 4, true, "test_fragment_color"},
        {"4 samples, opaque", 4, false, "test_fragment_color"},
        {"2 samples, translucent", 2, true, "test_fragment_color"},
        {"1 sample, translucent", 1, true, "test_fragment_color"},
        {"1 sample, opaque", 1, false, "test_fragment_color"},
        {"4 samples, per-pixel colour", 4, true, "test_fragment_color_per_pixel"},
    };
    for (const Scene& scene : scenes) {
        const Picture one = draw(scene, 1);
        for (size_t threads : {size_t(2), size_t(3), size_t(0)}) {
            const Picture many = draw(scene, threads);
            EXPECT_EQ(many.target, one.target) << scene.name << ", " << threads << " threads";
            EXPECT_EQ(many.resolved, one.resolved) << scene.name << ", " << threads << " threads";
        }
    }
}

} // namespace
