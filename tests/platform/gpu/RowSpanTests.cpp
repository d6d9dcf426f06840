// At one sample per pixel, a pass whose draws are all of one packed colour is drawn a band at a
// time but row by row: every triangle reaching the band walks down it beside the others
// (SpanWalk), and each row gets its spans in submission order. A single draw of any other kind
// sends the whole pass down the triangle-by-triangle path. Both must leave the same bytes.

#include "GpuTestSupport.h"

#include "platform/gpu/RasterKernels.h"
#include "tests/support/TestOutput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <oneapi/tbb/global_control.h>

#include <cstring>
#include <optional>
#include <random>

using namespace gputest;

namespace {

struct Draw
{
    std::vector<std::array<float, 2>> points;
    std::array<float, 4> color;
    int32_t blendMode; // 0 source over, 17 replace
    bool scissored;
};

// Overlapping triangles of every shape a row meets: large, slivers along a row and down a
// column, edges along the rows and columns (on pixel centres too), tiny ones, and ones far past
// the target.
std::vector<std::array<float, 2>> overlapping(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-15.f, 215.f), small(-2.f, 2.f);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 48; ++i) {
        const std::array<float, 2> a{coordinate(random), coordinate(random)};
        switch (i % 6) {
        case 0:
            points.insert(points.end(),
                          {a, {a[0] + 150.f, a[1] + small(random)}, {a[0] + 70.f, a[1] + 1.5f}});
            break;
        case 1:
            points.insert(points.end(),
                          {a, {a[0] + small(random), a[1] + 140.f}, {a[0] + 1.2f, a[1] + 60.f}});
            break;
        case 2:
            points.insert(points.end(), {a, {a[0] + 40.5f, a[1]}, {a[0], a[1] + 33.f}});
            break; // along a row and a column
        case 3:
            points.insert(points.end(), {{std::floor(a[0]) + 0.5f, std::floor(a[1]) + 0.5f},
                                         {std::floor(a[0]) + 30.5f, std::floor(a[1]) + 0.5f},
                                         {std::floor(a[0]) + 15.5f, std::floor(a[1]) + 90.5f}});
            break;
        case 4:
            points.insert(points.end(), {a, {a[0] + 0.6f, a[1] + 0.3f}, {a[0] + 0.2f, a[1] + 0.8f}});
            break;
        default:
            points.insert(
                points.end(),
                {a, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
        }
    }
    points.insert(points.end(), {{-6.0e5f, 30.f}, {7.0e5f, 95.5f}, {60.25f, 3.0e5f}});
    return points;
}

// Cells of two triangles sharing every edge, drawn left to right and top to bottom.
std::vector<std::array<float, 2>> mesh()
{
    std::vector<std::array<float, 2>> points;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 9; ++i) {
            const float x0 = i * 23.3f - 4.f, y0 = j * 27.7f - 3.f, x1 = x0 + 23.3f, y1 = y0 + 27.7f;
            points.insert(points.end(), {{x0, y0}, {x1, y0 + 0.4f}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
        }
    return points;
}

// One pass of the draws. With `alongside`, a draw through the per-pixel colour function that
// reaches no pixel comes first: nothing it draws shows, but the pass is no longer one of
// packed colours only.
std::vector<uint8_t> drawPass(const std::vector<Draw>& draws, bool clear, bool alongside)
{
    Canvas canvas = makeCanvas(203, 170, 1);
    const ClearColor background{0.25, 0.5, 0.125, 0.75};
    if (!clear)
        canvas.target->fill(background);
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.loadAction = clear ? LoadAction::Clear : LoadAction::Load;
    pass.colorAttachment.clearColor = background;
    auto buffer = canvas.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    const float size[2] = {float(canvas.target->width()), float(canvas.target->height())};
    auto encode = [&](const std::vector<std::array<float, 2>>& points, const std::array<float, 4>& color,
                      int32_t blendMode, const char* fragment, bool scissored) {
        encoder->setRenderPipelineState(
            makePipeline(*canvas.device, 1, PixelFormat::BGRA8Unorm, blendMode, fragment));
        encoder->setVertexBuffer(
            canvas.device->newBufferWithBytes(points.data(), points.size() * sizeof(points[0])), 0, 0);
        encoder->setVertexBytes(size, sizeof size, 1);
        encoder->setFragmentBytes(color.data(), sizeof(float) * 4, 1);
        encoder->setScissorRect(scissored ? ScissorRect{11, 7, 150, 131} : ScissorRect{0, 0, 203, 170});
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(points.size()));
    };
    if (alongside)
        encode({{-40, -40}, {-20, -40}, {-40, -20}}, {1, 1, 1, 1}, 0, "test_fragment_color_per_pixel", false);
    for (const Draw& d : draws)
        encode(d.points, d.color, d.blendMode, "test_fragment_color", d.scissored);
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
    return std::vector<uint8_t>(canvas.target->bytes(),
                                canvas.target->bytes() + canvas.target->allocatedSize());
}

void writePNG(const std::vector<uint8_t>& bytes, const char* path)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bytes.data()),
                                                                   CAIRO_FORMAT_ARGB32, 203, 170, 203 * 4);
    cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
}

struct LaneLimit
{
    explicit LaneLimit(int lanes) { limitRasterKernelLanes(lanes); }
    ~LaneLimit() { limitRasterKernelLanes(0); }
};

} // namespace

TEST(RowSpans, APassOfOneColourDrawsTheBytesOfTheTriangleByTrianglePath)
{
    registerTestFunctions();
    const std::array<float, 4> opaque = {0.9f, 0.5f, 0.1f, 1.f}, translucent = {0.3f, 0.1f, 0.45f, 0.6f},
                               faint = {0.02f, 0.2f, 0.1f, 0.25f}, nothing = {0, 0, 0, 0};
    struct Scene
    {
        const char* name;
        std::vector<Draw> draws;
    };
    const std::vector<Scene> scenes = {
        {"opaque mesh", {{mesh(), opaque, 0, false}}},
        {"translucent mesh", {{mesh(), translucent, 0, false}}},
        {"overlapping, translucent", {{overlapping(1), translucent, 0, false}}},
        {"overlapping, replacing", {{overlapping(2), translucent, 17, false}}},
        {"nothing to add, then opaque, scissored",
         {{overlapping(3), nothing, 0, false}, {overlapping(4), opaque, 0, true}}},
        {"four draws, some scissored",
         {{overlapping(6), opaque, 17, false},
          {mesh(), faint, 0, false},
          {overlapping(5), translucent, 0, true},
          {overlapping(7), faint, 0, true}}},
    };
    // One thread draws every band in turn, and its walks carry on from band to band; more
    // threads share the bands out.
    for (const size_t threads : {size_t(1), size_t(0)})
        for (const int lanes : {1, 4, 0})
            for (const Scene& scene : scenes)
                for (const bool clear : {true, false}) {
                    SCOPED_TRACE(testing::Message() << scene.name << (clear ? ", clearing" : ", loading")
                                                    << ", lanes " << lanes << ", threads " << threads);
                    LaneLimit limit(lanes);
                    std::optional<tbb::global_control> oneThread;
                    if (threads)
                        oneThread.emplace(tbb::global_control::max_allowed_parallelism, threads);
                    const std::vector<uint8_t> byRows = drawPass(scene.draws, clear, false);
                    const std::vector<uint8_t> byTriangles = drawPass(scene.draws, clear, true);
                    if (lanes == 0 && threads == 1 && &scene == &scenes.back() && clear)
                        writePNG(byRows, mondrel::test::picturePath("mondrel-row-spans.png").c_str());
                    EXPECT_EQ(byRows, byTriangles);
                }
}
