/*
 * Supplies the shader functions, targets, draws and pixel reads that the device tests are built
 * on. makeCanvas registers the functions in the default library and creates the textures;
 * makePipeline then looks the functions up by name. Both draw helpers record one pass with a
 * single draw: positions at vertex index 0, target size at vertex index 1, colour at fragment
 * index 1, which are the indices the registered functions read. They return only after the command
 * buffer has completed, so pixelAt can follow directly.
 */
#include "GpuTestSupport.h"

#include <mutex>

namespace gputest {

void registerTestFunctions()
{
    // Every makeCanvas call comes through here, but the default library is shared by the whole
    // process, so the flag lets the functions be added a single time; concurrent callers wait
    // until that is done.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& library = Library::defaultLibrary();
        library.addFunction(Function::makeVertex(
            "test_vertex_pixels", 2, [](uint32_t id, const ShaderBindings& b, VertexOutput& out) {
                // The count asked for ends just after this vertex's y: id 2 asks for 6 floats and
                // reads p[4] and p[5].
                const float* p = b.bytes<float>(0, 2 * (id + 1));
                const float* size = b.bytes<float>(1, 2);
                // With either binding absent, the output is left exactly as it was passed in.
                if (!p || !size)
                    return;
                const float x = p[2 * id], y = p[2 * id + 1];
                // Pixels become clip coordinates, with y flipped because pixel rows grow
                // downwards. On a 64 by 16 target, the point (16, 4) becomes (-0.5, 0.5).
                out.position[0] = x / size[0] * 2.f - 1.f;
                out.position[1] = 1.f - y / size[1] * 2.f;
                out.varyings[0] = x;
                out.varyings[1] = y;
            }));
        library.addFunction(Function::makeFragment(
            "test_fragment_color",
            [](const FragmentSpan&, const ShaderBindings& b, float* out) {
                // Writes four floats whatever the span's length, unlike the per-pixel function
                // below, which writes four for each pixel. Without a bound colour both give
                // transparent black.
                const float* c = b.bytes<float>(1, 4);
                for (int i = 0; i < 4; ++i)
                    out[i] = c ? c[i] : 0.f;
            },
            true));
        library.addFunction(Function::makeFragment(
            "test_fragment_color_per_pixel", [](const FragmentSpan& span, const ShaderBindings& b, float* out) {
                const float* c = b.bytes<float>(1, 4);
                for (int32_t i = 0; i < span.count; ++i)
                    for (int k = 0; k < 4; ++k)
                        out[4 * i + k] = c ? c[k] : 0.f;
            }));
        library.addFunction(Function::makeFragment(
            "test_fragment_varying_x", [](const FragmentSpan& span, const ShaderBindings&, float* out) {
                for (int32_t i = 0; i < span.count; ++i) {
                    // The varying is stepped from the span's first pixel: a start of 40.5 with a
                    // step of 1 gives 0.425 at i = 2. Red passes 1 once x exceeds 100.
                    out[4 * i] = (span.varyings[0] + span.varyingStepX[0] * float(i)) / 100.f;
                    out[4 * i + 1] = out[4 * i + 2] = 0.f;
                    out[4 * i + 3] = 1.f;
                }
            }));
    });
}

Canvas makeCanvas(uint32_t width, uint32_t height, uint32_t samples, PixelFormat format)
{
    registerTestFunctions();
    Canvas c;
    c.device = Device::create();
    c.queue = c.device->newCommandQueue();
    auto single = TextureDescriptor::texture2D(format, width, height);
    single.usage = TextureUsageShaderRead | TextureUsageShaderWrite | TextureUsageRenderTarget;
    c.resolved = c.device->newTexture(single);
    // For one sample both members hold the same texture, and the draw helpers compare the two
    // pointers to decide whether a resolve is needed.
    c.target = samples > 1 ? c.device->newTexture(TextureDescriptor::texture2DMultisample(format, width, height, samples))
                           : c.resolved;
    return c;
}

// The test functions must already be registered, which makeCanvas sees to. The draw helpers take
// samples and format from the canvas's target so that the pipeline matches it.
std::shared_ptr<RenderPipelineState> makePipeline(const Device& device, uint32_t samples, PixelFormat format,
                                                  int32_t blendMode, const char* fragmentName)
{
    RenderPipelineDescriptor d;
    d.vertexFunction = Library::defaultLibrary().newFunctionWithName("test_vertex_pixels");
    d.fragmentFunction = Library::defaultLibrary().newFunctionWithName(fragmentName);
    d.rasterSampleCount = samples;
    d.colorAttachment.pixelFormat = format;
    applyBlendModeToColorAttachment(blendMode, d.colorAttachment);
    return const_cast<Device&>(device).newRenderPipelineState(d);
}

void drawTriangles(Canvas& canvas, const std::vector<std::array<float, 2>>& points, std::array<float, 4> color,
                   const DrawOptions& options)
{
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.loadAction = options.load;
    pass.colorAttachment.clearColor = options.clearColor;
    if (canvas.target != canvas.resolved) {
        // A multisample target is resolved at the end of the pass, since pixel reads go to the
        // single-sample texture; its samples are stored too, so a later pass can load them.
        pass.colorAttachment.resolveTexture = canvas.resolved;
        pass.colorAttachment.storeAction = StoreAction::StoreAndMultisampleResolve;
    }
    auto buffer = canvas.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(makePipeline(*canvas.device, canvas.target->sampleCount(),
                                                 canvas.target->pixelFormat(), options.blendMode, options.fragment));
    auto vertices = canvas.device->newBufferWithBytes(points.data(), points.size() * sizeof(points[0]));
    encoder->setVertexBuffer(vertices, 0, 0);
    const float size[2] = {float(canvas.target->width()), float(canvas.target->height())};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setFragmentBytes(color.data(), sizeof(float) * 4, 1);
    if (options.useScissor)
        encoder->setScissorRect(options.scissor);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(points.size()));
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
}

// A polygon of n points yields 2n vertices in its own direction of travel, which the non-zero rule
// depends on. Points A, B, C become A B, B C, C A; the modulo makes the last pair. An empty
// polygon adds nothing.
std::vector<std::array<float, 2>> outlineEdges(const std::vector<Polygon>& polygons)
{
    std::vector<std::array<float, 2>> edges;
    for (const Polygon& polygon : polygons)
        for (size_t i = 0; i < polygon.size(); ++i) {
            edges.push_back(polygon[i]);
            edges.push_back(polygon[(i + 1) % polygon.size()]);
        }
    return edges;
}

void drawOutline(Canvas& canvas, const std::vector<Polygon>& polygons, std::array<float, 4> color, FillRule rule,
                 bool antialiased, const DrawOptions& options)
{
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = canvas.target;
    pass.colorAttachment.loadAction = options.load;
    pass.colorAttachment.clearColor = options.clearColor;
    if (canvas.target != canvas.resolved) {
        pass.colorAttachment.resolveTexture = canvas.resolved;
        pass.colorAttachment.storeAction = StoreAction::StoreAndMultisampleResolve;
    }
    auto buffer = canvas.queue->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(makePipeline(*canvas.device, canvas.target->sampleCount(),
                                                 canvas.target->pixelFormat(), options.blendMode, options.fragment));
    const auto edges = outlineEdges(polygons);
    auto vertices = canvas.device->newBufferWithBytes(edges.data(), edges.size() * sizeof(edges[0]));
    encoder->setVertexBuffer(vertices, 0, 0);
    const float size[2] = {float(canvas.target->width()), float(canvas.target->height())};
    encoder->setVertexBytes(size, sizeof size, 1);
    encoder->setFragmentBytes(color.data(), sizeof(float) * 4, 1);
    if (options.useScissor)
        encoder->setScissorRect(options.scissor);
    // The count is of vertices, two for each edge: a rectangle passes 8.
    encoder->drawOutlineCoverage(rule, antialiased, 0, uint32_t(edges.size()));
    encoder->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
}

std::array<uint8_t, 4> pixelAt(const Texture& texture, uint32_t x, uint32_t y)
{
    std::array<uint8_t, 4> p{};
    // Reads a 1 by 1 region into four bytes, so the row stride is 4 as well.
    texture.getBytes(p.data(), 4, Region::make2D(x, y, 1, 1));
    return p;
}

} // namespace gputest
