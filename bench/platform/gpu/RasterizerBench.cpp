// Filling a mesh of 2,000 triangles that covers a 2,048 x 2,048 target: the device at 4
// samples per pixel (clear, draw, resolve) against cairo filling the same triangles as one
// path (clear, fill), with an opaque and a translucent colour.

#include "platform/gpu/BlendModeTable.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <random>
#include <vector>

using namespace platform::gpu;

namespace {

constexpr int kSize = 2048;

// 40 x 25 cells, two triangles each, inner vertices jittered; the mesh tiles the target.
std::vector<std::array<float, 2>> mesh()
{
    const int columns = 40, rows = 25;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    const float cw = float(kSize) / columns, ch = float(kSize) / rows;
    std::vector<std::array<float, 2>> grid((columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            grid[j * (columns + 1) + i] = {i * cw + (i > 0 && i < columns ? jitter(random) * cw : 0.f),
                                           j * ch + (j > 0 && j < rows ? jitter(random) * ch : 0.f)};
    std::vector<std::array<float, 2>> points;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const auto& a = grid[j * (columns + 1) + i];
            const auto& b = grid[j * (columns + 1) + i + 1];
            const auto& c = grid[(j + 1) * (columns + 1) + i];
            const auto& d = grid[(j + 1) * (columns + 1) + i + 1];
            points.insert(points.end(), {a, b, d, a, d, c});
        }
    return points;
}

void registerFunctions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Library::defaultLibrary().addFunction(
        Function::makeVertex("bench_vertex_pixels", 0, [](uint32_t id, const ShaderBindings& b, VertexOutput& out) {
            const float* p = b.bytes<float>(0, 2 * (id + 1));
            out.position[0] = p[2 * id] / kSize * 2.f - 1.f;
            out.position[1] = 1.f - p[2 * id + 1] / kSize * 2.f;
        }));
    Library::defaultLibrary().addFunction(Function::makeFragment(
        "bench_fragment_color",
        [](const FragmentSpan&, const ShaderBindings& b, float* out) {
            const float* c = b.bytes<float>(1, 4);
            for (int i = 0; i < 4; ++i)
                out[i] = c[i];
        },
        true));
}

void DeviceFill(benchmark::State& state)
{
    registerFunctions();
    const uint32_t samples = uint32_t(state.range(0));
    const float alpha = state.range(1) ? 1.f : 0.8f;
    auto device = Device::systemDefault();
    auto queue = device->newCommandQueue();
    auto resolved = device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, kSize, kSize));
    auto target = samples > 1
                      ? device->newTexture(TextureDescriptor::texture2DMultisample(PixelFormat::BGRA8Unorm, kSize, kSize, samples))
                      : resolved;
    RenderPipelineDescriptor pd;
    pd.vertexFunction = Library::defaultLibrary().newFunctionWithName("bench_vertex_pixels");
    pd.fragmentFunction = Library::defaultLibrary().newFunctionWithName("bench_fragment_color");
    pd.rasterSampleCount = samples;
    pd.colorAttachment.pixelFormat = PixelFormat::BGRA8Unorm;
    applyBlendModeToColorAttachment(0, pd.colorAttachment);
    auto pipeline = device->newRenderPipelineState(pd);
    const auto points = mesh();
    auto vertices = device->newBufferWithBytes(points.data(), points.size() * sizeof(points[0]));
    const float color[4] = {0.2f * alpha, 0.4f * alpha, 0.6f * alpha, alpha};

    for (auto _ : state) {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = LoadAction::Clear;
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        if (samples > 1) {
            pass.colorAttachment.resolveTexture = resolved;
            pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
        }
        auto buffer = queue->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(pipeline);
        encoder->setVertexBuffer(vertices, 0, 0);
        encoder->setFragmentBytes(color, sizeof color, 1);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(points.size()));
        encoder->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        benchmark::DoNotOptimize(resolved->bytes()[12345]);
    }
    state.counters["triangles"] = double(points.size() / 3);
}

void CairoFill(benchmark::State& state)
{
    const double alpha = state.range(0) ? 1.0 : 0.8;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    const auto points = mesh();
    for (auto _ : state) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            cairo_move_to(cr, points[i][0], points[i][1]);
            cairo_line_to(cr, points[i + 1][0], points[i + 1][1]);
            cairo_line_to(cr, points[i + 2][0], points[i + 2][1]);
            cairo_close_path(cr);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, alpha);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[12345]);
    }
    state.counters["triangles"] = double(points.size() / 3);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

// Arguments: samples per pixel, opaque (1) or translucent (0).
BENCHMARK(DeviceFill)->Args({4, 1})->Args({4, 0})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument: opaque (1) or translucent (0).
BENCHMARK(CairoFill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
