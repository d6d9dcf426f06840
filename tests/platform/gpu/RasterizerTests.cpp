#include "GpuTestSupport.h"

#include "platform/gpu/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace gputest;

namespace {

// A jittered grid of triangles that exactly tiles the rectangle (x0, y0)-(x1, y1): inner
// vertices move by up to a fifth of a cell (cells stay convex), border vertices stay put.
std::vector<std::array<float, 2>> jitteredMesh(float x0, float y0, float x1, float y1, int columns, int rows, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    const float cw = (x1 - x0) / columns, ch = (y1 - y0) / rows;
    std::vector<std::array<float, 2>> grid((columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            float x = x0 + i * cw, y = y0 + j * ch;
            if (i > 0 && i < columns)
                x += jitter(random) * cw;
            if (j > 0 && j < rows)
                y += jitter(random) * ch;
            grid[j * (columns + 1) + i] = {x, y};
        }
    std::vector<std::array<float, 2>> points;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const auto& a = grid[j * (columns + 1) + i];
            const auto& b = grid[j * (columns + 1) + i + 1];
            const auto& c = grid[(j + 1) * (columns + 1) + i];
            const auto& d = grid[(j + 1) * (columns + 1) + i + 1];
            // Alternate the diagonal and the winding: neither may matter.
            if ((i + j) % 2) {
                points.insert(points.end(), {a, b, d, a, d, c});
            } else {
                points.insert(points.end(), {a, b, c, d, c, b});
            }
        }
    return points;
}

// Alpha of every sample of a pixel of a BGRA8 texture.
std::vector<uint8_t> sampleAlphas(const Texture& t, uint32_t x, uint32_t y)
{
    std::vector<uint8_t> a;
    const uint8_t* p = t.row(y) + size_t(x) * t.bytesPerPixelWithSamples();
    for (uint32_t s = 0; s < t.sampleCount(); ++s)
        a.push_back(p[4 * s + 3]);
    return a;
}

struct CoverageCase {
    uint32_t samples;
    const char* fragment;
};

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

} // namespace

// A half-transparent colour shows a seam as a lighter sample (alpha 0) and a sample blended
// twice as a darker one (alpha 191 instead of 128); every sample inside must be exactly 128.
TEST_P(Coverage, TwoTrianglesSharingAnEdgeFillASquareOnce)
{
    const auto param = GetParam();
    Canvas c = makeCanvas(64, 64, param.samples);
    DrawOptions options;
    options.fragment = param.fragment;
    // The shared diagonal runs through sample positions and pixel corners alike.
    drawTriangles(c, {{8, 8}, {56, 8}, {56, 56}, {8, 8}, {56, 56}, {8, 56}}, {0.5f, 0, 0, 0.5f}, options);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
            for (uint8_t a : sampleAlphas(*c.target, x, y))
                ASSERT_EQ(a, inside ? 128 : 0) << "pixel " << x << "," << y;
            ASSERT_EQ(pixelAt(*c.resolved, x, y)[3], inside ? 128 : 0);
        }
}

TEST_P(Coverage, AJitteredMeshCoversEverySampleExactlyOnce)
{
    const auto param = GetParam();
    Canvas c = makeCanvas(96, 80, param.samples);
    DrawOptions options;
    options.fragment = param.fragment;
    drawTriangles(c, jitteredMesh(4, 6, 90, 74, 9, 7, 42), {0.5f, 0, 0, 0.5f}, options);
    for (uint32_t y = 0; y < 80; ++y)
        for (uint32_t x = 0; x < 96; ++x) {
            const bool inside = x >= 4 && x < 90 && y >= 6 && y < 74;
            for (uint8_t a : sampleAlphas(*c.target, x, y))
                ASSERT_EQ(a, inside ? 128 : 0) << "pixel " << x << "," << y;
        }
}

TEST_P(Coverage, AFractionalEdgeIsResolvedFromItsSamples)
{
    const auto param = GetParam();
    Canvas c = makeCanvas(16, 16, param.samples);
    DrawOptions options;
    options.fragment = param.fragment;
    // Left edge at x = 4.5: samples of column 4 at x offsets >= 0.5 are inside.
    drawTriangles(c, {{4.5f, 0}, {16, 0}, {16, 16}, {4.5f, 0}, {16, 16}, {4.5f, 16}}, {0, 0, 1, 1}, options);
    const uint8_t* positions = Rasterizer::samplePositions(param.samples);
    uint32_t covered = 0;
    for (uint32_t s = 0; s < param.samples; ++s)
        covered += positions[2 * s] >= 128;
    const int expected = int((255 * covered + param.samples / 2) / param.samples);
    EXPECT_EQ(pixelAt(*c.resolved, 4, 7)[0], expected);
    EXPECT_EQ(pixelAt(*c.resolved, 3, 7)[0], 0);
    EXPECT_EQ(pixelAt(*c.resolved, 5, 7)[0], 255);
}

INSTANTIATE_TEST_SUITE_P(SampleCounts, Coverage,
                         ::testing::Values(CoverageCase{1, "test_fragment_color"}, CoverageCase{2, "test_fragment_color"},
                                           CoverageCase{4, "test_fragment_color"},
                                           CoverageCase{1, "test_fragment_color_per_pixel"},
                                           CoverageCase{2, "test_fragment_color_per_pixel"},
                                           CoverageCase{4, "test_fragment_color_per_pixel"}));

TEST(Rasterizer, ScissorLimitsTheDrawToItsRect)
{
    struct Case {
        ScissorRect scissor;
        uint32_t x0, y0, x1, y1; // expected drawn pixels, end exclusive
    };
    const Case cases[] = {
        {{10, 20, 30, 5}, 10, 20, 40, 25},
        {{0, 0, 0, 5}, 0, 0, 0, 0},          // zero width draws nothing
        {{50, 60, 1000, 1000}, 50, 60, 64, 64}, // clamped to the attachment
        {{70, 70, 5, 5}, 0, 0, 0, 0},         // entirely outside
    };
    for (uint32_t samples : {1u, 4u})
        for (const Case& k : cases) {
            Canvas c = makeCanvas(64, 64, samples);
            DrawOptions options;
            options.useScissor = true;
            options.scissor = k.scissor;
            options.load = LoadAction::Clear;
            drawTriangles(c, {{-10, -10}, {200, -10}, {-10, 200}}, {1, 1, 1, 1}, options);
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x) {
                    const bool inside = x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1;
                    ASSERT_EQ(pixelAt(*c.resolved, x, y)[3], inside ? 255 : 0)
                        << "scissor " << k.scissor.x << "," << k.scissor.y << " pixel " << x << "," << y;
                }
        }
}

TEST(Rasterizer, LaterTrianglesBlendOverEarlierOnesInOrder)
{
    Canvas c = makeCanvas(32, 32, 4);
    // Opaque red, then half-transparent blue on top of the same square in a second draw.
    drawTriangles(c, {{0, 0}, {32, 0}, {0, 32}, {32, 0}, {32, 32}, {0, 32}}, {1, 0, 0, 1});
    drawTriangles(c, {{0, 0}, {32, 0}, {0, 32}, {32, 0}, {32, 32}, {0, 32}}, {0, 0, 0.5f, 0.5f});
    const auto p = pixelAt(*c.resolved, 17, 9);
    EXPECT_EQ(p[0], 128); // blue
    EXPECT_NEAR(p[2], 127.5, 1.0); // red 255 * (1 - alpha), alpha 0.5 held as 128/255
    EXPECT_EQ(p[3], 255);
}

TEST(Rasterizer, VaryingsAreInterpolatedAtPixelCentres)
{
    Canvas c = makeCanvas(100, 4, 1);
    DrawOptions options;
    options.fragment = "test_fragment_varying_x";
    drawTriangles(c, {{0, 0}, {100, 0}, {0, 4}, {100, 0}, {100, 4}, {0, 4}}, {0, 0, 0, 0}, options);
    for (uint32_t x : {0u, 10u, 49u, 99u}) {
        const int expected = int(std::lround((x + 0.5) / 100.0 * 255.0));
        EXPECT_NEAR(pixelAt(*c.resolved, x, 2)[2], expected, 1) << x;
    }
}

TEST(Rasterizer, HugeTrianglesAreClippedWithoutSeamsOrOverflow)
{
    Canvas c = makeCanvas(48, 48, 4);
    // Two triangles sharing an edge whose far ends lie millions of pixels away.
    const float far = 3.0e7f;
    drawTriangles(c, {{-far, -far}, {far, -far * 0.5f}, {24, 24}, {far, -far * 0.5f}, {-far * 0.25f, far}, {24, 24}},
                  {0.5f, 0, 0, 0.5f});
    drawTriangles(c, {{-far, -far}, {24, 24}, {-far * 0.25f, far}}, {0.5f, 0, 0, 0.5f});
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 48; ++x)
            for (uint8_t a : sampleAlphas(*c.target, x, y))
                ASSERT_EQ(a, 128) << x << "," << y;
}

TEST(Rasterizer, DegenerateAndNonFiniteTrianglesDrawNothing)
{
    Canvas c = makeCanvas(16, 16, 4);
    const float nan = std::nanf("");
    drawTriangles(c, {{1, 1}, {8, 8}, {15, 15}, {nan, 0}, {16, 0}, {0, 16}, {0, 0}, {INFINITY, 0}, {0, 16}},
                  {1, 1, 1, 1}, clearFirst());
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            ASSERT_EQ(pixelAt(*c.resolved, x, y)[3], 0);
}

TEST(Rasterizer, MismatchedPipelineDrawsNothing)
{
    Canvas c = makeCanvas(8, 8, 4);
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.resolveTexture = c.resolved;
    pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
    pass.colorAttachment.loadAction = LoadAction::Clear;
    pass.colorAttachment.clearColor = {0, 0, 0, 0};
    auto buffer = c.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(makePipeline(*c.device, 1, PixelFormat::BGRA8Unorm, 0)); // one sample
    const float points[] = {0, 0, 8, 0, 0, 8};
    const float size[] = {8, 8};
    const float color[] = {1, 1, 1, 1};
    encoder->setVertexBytes(points, sizeof points, 0);
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setFragmentBytes(color, sizeof color, 1);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    buffer->commit();
    EXPECT_EQ(pixelAt(*c.resolved, 1, 1)[3], 0);
}

TEST(RenderPass, LoadActionsAndResolve)
{
    Canvas c = makeCanvas(8, 8, 4);
    c.target->fill({0, 1, 0, 1});
    // Load keeps the samples, clear replaces them, don't care keeps them here.
    for (auto [load, green] : {std::pair{LoadAction::Load, 255}, std::pair{LoadAction::Clear, 0},
                               std::pair{LoadAction::DontCare, 0}}) {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = c.target;
        pass.colorAttachment.resolveTexture = c.resolved;
        pass.colorAttachment.loadAction = load;
        pass.colorAttachment.clearColor = {1, 0, 0, 1};
        pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
        auto buffer = c.queue->commandBuffer();
        buffer->renderCommandEncoder(pass)->endEncoding();
        buffer->commit();
        const auto p = pixelAt(*c.resolved, 3, 3);
        EXPECT_EQ(p[1], green);
        EXPECT_EQ(p[2], load == LoadAction::Load ? 0 : 255);
    }
}

TEST(RenderPass, ResolveNeedsAMatchingSingleSampleTexture)
{
    Canvas c = makeCanvas(8, 8, 4);
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
    EXPECT_EQ(c.queue->commandBuffer()->renderCommandEncoder(pass), nullptr);
    pass.colorAttachment.resolveTexture = c.device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 4, 8));
    EXPECT_EQ(c.queue->commandBuffer()->renderCommandEncoder(pass), nullptr);
    pass.colorAttachment.texture = nullptr;
    EXPECT_EQ(c.queue->commandBuffer()->renderCommandEncoder(pass), nullptr);
}

TEST(RenderPass, AResumedPassKeepsWhatWasDrawnBefore)
{
    Canvas c = makeCanvas(16, 16, 4);
    drawTriangles(c, {{0, 0}, {8, 0}, {0, 16}}, {1, 0, 0, 1}, clearFirst());
    drawTriangles(c, {{16, 0}, {16, 16}, {8, 16}}, {0, 1, 0, 1}); // load action load
    EXPECT_EQ(pixelAt(*c.resolved, 1, 1)[2], 255);
    EXPECT_EQ(pixelAt(*c.resolved, 15, 14)[1], 255);
}

// The thread running a pass keeps its lists of triangles, vertex outputs and varying planes from
// pass to pass: whatever ran before, a pass gives the same bytes.
TEST(Rasterizer, APassGivesTheSameBytesWhateverPassesRanBeforeItOnItsThread)
{
    registerTestFunctions();
    DrawOptions varying = clearFirst();
    varying.fragment = "test_fragment_varying_x";
    const std::vector<std::array<float, 2>> small = {{1, 2}, {30, 5}, {6, 28}, {31, 31}, {3, 30}, {29, 9}};
    auto drawSmall = [&] {
        Canvas c = makeCanvas(32, 32, 4);
        drawTriangles(c, small, {1, 1, 1, 1}, varying);
        return std::vector<uint8_t>(c.resolved->bytes(), c.resolved->bytes() + c.resolved->allocatedSize());
    };
    const auto first = drawSmall();
    {
        // Many more triangles and vertices, with varyings, on the same thread.
        Canvas big = makeCanvas(64, 64, 4);
        std::vector<std::array<float, 2>> many;
        for (int i = 0; i < 300; ++i)
            many.insert(many.end(), {{float(i % 60), float(i / 5)}, {float(i % 60) + 3.5f, float(i / 5) + 1}, {float(i % 60), float(i / 5) + 4}});
        drawTriangles(big, many, {1, 1, 1, 1}, varying);
    }
    EXPECT_EQ(drawSmall(), first);
}
