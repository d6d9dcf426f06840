// The rasterizer finds where each row of a triangle starts and ends by walking its edges down
// the rows in whole numbers (QuotientWalk). These check the walk against plain division, and
// the samples a drawn triangle covers against each sample's own edge functions.

#include "GpuTestSupport.h"

#include "platform/gpu/QuotientWalk.h"
#include "platform/gpu/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace gputest;

namespace {

int64_t floorDivision(int64_t n, int64_t d)
{
    int64_t q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0))
        --q;
    return q;
}

// Whether each sample of the target lies inside the triangle, from the edge functions alone
// (the same 1/256-pixel vertices, top-left rule and sample positions the device uses).
std::vector<uint8_t> expectedCoverage(const std::array<std::array<float, 2>, 3>& p, uint32_t width, uint32_t height,
                                      uint32_t samples)
{
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        // The vertex function's way to clip space and the viewport's way back, rounding alike.
        const float cx = p[i][0] / float(width) * 2.f - 1.f, cy = 1.f - p[i][1] / float(height) * 2.f;
        X[i] = std::llround((double(cx) + 1.0) * 0.5 * width * 256.0);
        Y[i] = std::llround((1.0 - double(cy)) * 0.5 * height * 256.0);
    }
    std::vector<uint8_t> inside(size_t(width) * height * samples, 0);
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0)
        return inside;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    const uint8_t* positions = platform::gpu::Rasterizer::samplePositions(samples);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t s = 0; s < samples; ++s) {
                const int64_t sx = int64_t(x) * 256 + positions[2 * s], sy = int64_t(y) * 256 + positions[2 * s + 1];
                bool in = true;
                for (int e = 0; e < 3; ++e) {
                    const int a = (e + 1) % 3, b = (e + 2) % 3;
                    const int64_t A = Y[a] - Y[b], B = X[b] - X[a];
                    const int64_t value = A * (sx - X[a]) + B * (sy - Y[a]);
                    const bool topLeft = A > 0 || (A == 0 && B > 0);
                    in = in && (value > 0 || (value == 0 && topLeft));
                }
                inside[(size_t(y) * width + x) * samples + s] = in;
            }
    return inside;
}

} // namespace

TEST(QuotientWalk, EveryStepEqualsTheFlooredQuotient)
{
    struct Case {
        int64_t n, step, d;
    };
    const int64_t big = int64_t(1) << 57, wide = int64_t(1) << 36;
    std::vector<Case> cases = {
        {0, 0, 1},          {-1, 0, 256},        {7, 3, 4},      {-7, 3, 4},       {7, -3, 4},       {-7, -3, 4},
        {0, 256, 256},      {-256, -256, 256},   {255, 1, 256},  {-257, 1, 256},   {big, -wide, wide}, {-big, wide, wide},
        {big, big / 64, 1}, {-big, wide - 1, wide}, {1, -(wide - 1), wide},
    };
    std::mt19937_64 random(26);
    for (int i = 0; i < 300; ++i) {
        const int64_t d = int64_t(random() % uint64_t(wide)) + 1;
        const int64_t n = int64_t(random() % uint64_t(2 * big)) - big;
        const int64_t step = int64_t(random() % uint64_t(2 * wide)) - wide;
        cases.push_back({n, step, d});
    }
    for (const Case& c : cases) {
        platform::gpu::QuotientWalk walk(c.n, c.step, c.d);
        // The same step from another start, as the second sample of an edge is walked.
        const int64_t other = c.n / 3 - 5;
        platform::gpu::QuotientWalk alike(other, walk);
        int64_t n = c.n, m = other;
        for (int row = 0; row < 40; ++row) {
            ASSERT_EQ(walk.quotient(), floorDivision(n, c.d)) << c.n << " + " << row << " * " << c.step << " over " << c.d;
            ASSERT_EQ(alike.quotient(), floorDivision(m, c.d)) << other << " + " << row << " * " << c.step << " over " << c.d;
            walk.advance();
            alike.advance();
            n += c.step;
            m += c.step;
        }
    }
}

// Each triangle drawn alone, opaque, on both colour paths: every sample must be covered exactly
// when its edge functions say so. Edges that are vertical or horizontal, vertices on pixel and
// sample positions (the top-left rule decides those samples), triangles smaller than a sample
// spacing, long slivers, and vertices far outside the target (large edge values).
TEST(SpanEnds, EverySampleIsCoveredExactlyWhenItsEdgeFunctionsSaySo)
{
    constexpr uint32_t W = 48, H = 40;
    std::mt19937 random(2626);
    std::vector<std::array<std::array<float, 2>, 3>> triangles = {
        {{{4, 4}, {20, 4}, {4, 30}}},          // vertical and horizontal edges on pixel corners
        {{{20, 4}, {20, 30}, {4, 30}}},
        {{{10.5f, 3.5f}, {30.5f, 3.5f}, {10.5f, 25.5f}}}, // edges through pixel centres
        {{{0.375f, 0.125f}, {40.875f, 0.125f}, {0.375f, 38.875f}}}, // through 4-sample positions
        {{{12.25f, 12.25f}, {12.75f, 12.25f}, {12.25f, 12.75f}}}, // smaller than a pixel
        {{{5.1f, 5.1f}, {5.2f, 5.15f}, {5.12f, 5.3f}}},
        {{{0, 20}, {48, 20.01f}, {0, 20.02f}}}, // a long sliver, nearly horizontal
        {{{24, 0}, {24.02f, 40}, {24.01f, 0}}}, // nearly vertical
        {{{-400000, -300000}, {400000, 20}, {30, 450000}}}, // far outside, still unclipped
        {{{-500000, 17.3f}, {500000, 17.7f}, {23.5f, 500000}}},
        {{{-3, -7}, {60, 13.5f}, {13, 55}}},
    };
    std::uniform_real_distribution<float> coordinate(-8.f, 56.f);
    std::uniform_int_distribution<int> grid(-8 * 8, 56 * 8);
    for (int i = 0; i < 120; ++i) {
        std::array<std::array<float, 2>, 3> t;
        for (auto& p : t)
            // Every other triangle on an eighth-pixel grid, where vertices and edges meet samples.
            p = i % 2 ? std::array<float, 2>{coordinate(random), coordinate(random)}
                      : std::array<float, 2>{float(grid(random)) / 8.f, float(grid(random)) / 8.f};
        triangles.push_back(t);
    }
    for (uint32_t samples : {1u, 2u, 4u})
        for (const char* fragment : {"test_fragment_color", "test_fragment_color_per_pixel"}) {
            Canvas canvas = makeCanvas(W, H, samples);
            DrawOptions options = clearFirst();
            options.fragment = fragment;
            for (size_t i = 0; i < triangles.size(); ++i) {
                const auto& t = triangles[i];
                drawTriangles(canvas, {t[0], t[1], t[2]}, {1, 1, 1, 1}, options);
                const std::vector<uint8_t> expected = expectedCoverage(t, W, H, samples);
                const Texture& target = *canvas.target;
                size_t wrong = 0;
                for (uint32_t y = 0; y < H; ++y)
                    for (uint32_t x = 0; x < W; ++x)
                        for (uint32_t s = 0; s < samples; ++s) {
                            const uint8_t alpha = target.row(y)[(size_t(x) * samples + s) * 4 + 3];
                            wrong += (alpha == 255) != bool(expected[(size_t(y) * W + x) * samples + s]);
                        }
                EXPECT_EQ(wrong, 0u) << "triangle " << i << ", " << samples << " samples, " << fragment;
            }
        }
}

namespace {

// One pass (clearing, or loading what is there) of draws, each a list of triangles in one colour
// through its own fragment function.
struct Draw {
    std::vector<std::array<float, 2>> points;
    std::array<float, 4> color;
    const char* fragment;
};

void drawPass(Canvas& canvas, bool clear, const std::vector<Draw>& draws)
{
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.loadAction = clear ? LoadAction::Clear : LoadAction::Load;
    pass.colorAttachment.clearColor = {0.1, 0.2, 0.3, 0.5};
    if (canvas.target != canvas.resolved) {
        pass.colorAttachment.resolveTexture = canvas.resolved;
        pass.colorAttachment.storeAction = StoreAction::StoreAndMultisampleResolve;
    }
    auto buffer = canvas.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    const float size[2] = {float(canvas.target->width()), float(canvas.target->height())};
    for (const Draw& d : draws) {
        encoder->setRenderPipelineState(
            makePipeline(*canvas.device, canvas.target->sampleCount(), canvas.target->pixelFormat(), 0, d.fragment));
        encoder->setVertexBuffer(canvas.device->newBufferWithBytes(d.points.data(), d.points.size() * sizeof(d.points[0])), 0, 0);
        encoder->setVertexBytes(size, sizeof size, 1);
        encoder->setFragmentBytes(d.color.data(), sizeof(float) * 4, 1);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(d.points.size()));
    }
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
}

} // namespace

// A clearing pass blends a translucent colour onto pixels no triangle has reached yet by filling
// them with the clear colour blended once; a pass that loads the same clear colour blends every
// pixel it reads. Both must leave the same samples, wherever triangles overlap, whichever colour
// path drew before.
TEST(SpanEnds, BlendingOntoUntouchedClearPixelsEqualsBlendingOntoLoadedOnes)
{
    constexpr uint32_t W = 72, H = 70;
    std::mt19937 random(31);
    std::uniform_real_distribution<float> coordinate(-6.f, 78.f);
    std::vector<std::array<float, 2>> overlapping;
    for (int i = 0; i < 40 * 3; ++i)
        overlapping.push_back({coordinate(random), coordinate(random)});
    // A mesh drawn left to right, the way most pixels are first reached beside earlier ones.
    std::vector<std::array<float, 2>> mesh;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i) {
            const float x0 = i * 12.f + 0.3f, y0 = j * 14.f + 0.6f, x1 = x0 + 12.f, y1 = y0 + 14.f;
            mesh.insert(mesh.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
        }
    const std::array<float, 4> translucent = {0.3f, 0.1f, 0.2f, 0.6f}, second = {0.05f, 0.4f, 0.1f, 0.45f};
    const std::vector<std::vector<Draw>> scenes = {
        {{mesh, translucent, "test_fragment_color"}},
        {{overlapping, translucent, "test_fragment_color"}},
        {{mesh, translucent, "test_fragment_color_per_pixel"}, {overlapping, second, "test_fragment_color"}},
        {{overlapping, second, "test_fragment_color_per_pixel"}, {mesh, translucent, "test_fragment_color"}},
    };
    const std::vector<Draw> nothing = {{{{-20, -20}, {-10, -20}, {-20, -10}}, translucent, "test_fragment_color"}};
    for (uint32_t samples : {1u, 2u, 4u})
        for (size_t i = 0; i < scenes.size(); ++i) {
            Canvas cleared = makeCanvas(W, H, samples), loaded = makeCanvas(W, H, samples);
            drawPass(cleared, true, scenes[i]);
            drawPass(loaded, true, nothing);
            drawPass(loaded, false, scenes[i]);
            for (uint32_t y = 0; y < H; ++y) {
                const size_t bytes = size_t(W) * samples * 4;
                ASSERT_EQ(std::vector<uint8_t>(cleared.target->row(y), cleared.target->row(y) + bytes),
                          std::vector<uint8_t>(loaded.target->row(y), loaded.target->row(y) + bytes))
                    << "row " << y << ", scene " << i << ", " << samples << " samples";
            }
        }
}
