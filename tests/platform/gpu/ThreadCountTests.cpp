#include "GpuTestSupport.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <mutex>
#include <random>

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
    // Large enough that a pass earns every thread the test asks for (threadsForPass).
    const uint32_t width = 903, height = 1033;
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
    second.scissor = {60, 123, 750, 800};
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

using Point = std::array<float, 3>; // x, y in pixels and a shade carried as a varying

// A vertex function with the shade as its varying, and a translucent colour made from it:
// triangles of one draw differ in colour, so the order they are drawn in shows.
void registerShadeFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& library = Library::defaultLibrary();
        library.addFunction(Function::makeVertex(
            "thread_count_vertex_shade", 1, [](uint32_t id, const ShaderBindings& b, VertexOutput& out) {
                const float* p = b.bytes<float>(0, 3 * (id + 1));
                const float* size = b.bytes<float>(1, 2);
                if (!p || !size)
                    return;
                out.position[0] = p[3 * id] / size[0] * 2.f - 1.f;
                out.position[1] = 1.f - p[3 * id + 1] / size[1] * 2.f;
                out.varyings[0] = p[3 * id + 2];
            }));
        library.addFunction(Function::makeFragment(
            "thread_count_fragment_shade", [](const FragmentSpan& span, const ShaderBindings&, float* out) {
                for (int32_t i = 0; i < span.count; ++i) {
                    const float shade = std::clamp(span.varyings[0] + span.varyingStepX[0] * float(i), 0.f, 1.f);
                    out[4 * i] = 0.6f * shade;
                    out[4 * i + 1] = 0.2f;
                    out[4 * i + 2] = 0.6f * (1.f - shade);
                    out[4 * i + 3] = 0.6f;
                }
            }));
    });
}

void drawShaded(Canvas& c, const std::vector<Point>& points, PrimitiveType primitive, LoadAction load)
{
    registerShadeFunctions();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = c.target;
    pass.colorAttachment.loadAction = load;
    if (c.target != c.resolved) {
        pass.colorAttachment.resolveTexture = c.resolved;
        pass.colorAttachment.storeAction = StoreAction::StoreAndMultisampleResolve;
    }
    RenderPipelineDescriptor d;
    d.vertexFunction = Library::defaultLibrary().newFunctionWithName("thread_count_vertex_shade");
    d.fragmentFunction = Library::defaultLibrary().newFunctionWithName("thread_count_fragment_shade");
    d.rasterSampleCount = c.target->sampleCount();
    d.colorAttachment.pixelFormat = c.target->pixelFormat();
    applyBlendModeToColorAttachment(0, d.colorAttachment);
    auto buffer = c.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(c.device->newRenderPipelineState(d));
    encoder->setVertexBuffer(c.device->newBufferWithBytes(points.data(), points.size() * sizeof(Point)), 0, 0);
    const float size[2] = {float(c.target->width()), float(c.target->height())};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->drawPrimitives(primitive, 0, uint32_t(points.size()));
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
}

// A strip of `count` points wandering over the target, some far past its edges (clipped).
std::vector<Point> stripPoints(unsigned seed, size_t count, float width, float height)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-10.f, width + 10.f), y(-10.f, height + 10.f), far(-2.0e6f, 2.0e6f),
        shade(0.f, 1.f);
    std::vector<Point> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(i % 97 == 5 ? Point{far(random), far(random), shade(random)}
                                     : Point{x(random), y(random), shade(random)});
    return points;
}

// The strip's triangles as a list, in the strip's order and winding.
std::vector<Point> listOfStrip(const std::vector<Point>& strip)
{
    std::vector<Point> list;
    for (size_t i = 0; i + 2 < strip.size(); ++i) {
        if (i & 1)
            list.insert(list.end(), {strip[i + 1], strip[i], strip[i + 2]});
        else
            list.insert(list.end(), {strip[i], strip[i + 1], strip[i + 2]});
    }
    return list;
}

// A draw of thousands of vertices is shaded and set up in stretches on every thread and joined
// in order; the same triangles drawn a few hundred at a time are set up whole on the calling
// thread. With varyings (one plane table per draw, each stretch's offset into it), clipping and
// an order that shows, the bytes must not differ.
TEST(ThreadCount, LargeDrawsSetUpInStretchesDrawLikeSmallOnes)
{
    const uint32_t width = 173, height = 149;
    const auto strip = stripPoints(3, 4400, float(width), float(height));
    const auto list = listOfStrip(strip);
    for (uint32_t samples : {1u, 4u}) {
        auto draw = [&](bool whole, PrimitiveType primitive) {
            Canvas c = makeCanvas(width, height, samples);
            if (whole) {
                drawShaded(c, primitive == PrimitiveType::TriangleStrip ? strip : list, primitive, LoadAction::Clear);
            } else {
                constexpr size_t kPart = 3 * 400;
                for (size_t at = 0; at < list.size(); at += kPart)
                    drawShaded(c, {list.begin() + std::ptrdiff_t(at), list.begin() + std::ptrdiff_t(std::min(list.size(), at + kPart))},
                               PrimitiveType::Triangle, at == 0 ? LoadAction::Clear : LoadAction::Load);
            }
            return std::vector<uint8_t>(c.resolved->bytes(), c.resolved->bytes() + c.resolved->allocatedSize());
        };
        const auto parts = draw(false, PrimitiveType::Triangle);
        EXPECT_EQ(draw(true, PrimitiveType::Triangle), parts) << samples << " samples, one list";
        EXPECT_EQ(draw(true, PrimitiveType::TriangleStrip), parts) << samples << " samples, one strip";
    }
}

} // namespace
