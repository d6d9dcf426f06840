#pragma once

// The scenes the device is timed on, and both sides that draw them: the device (clear, draw,
// resolve) and cairo's image surface (clear, fill the same triangles as one non-zero path).

#include "bench/support/PictureAgreement.h"
#include "platform/gpu/BlendModeTable.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <cairo.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench::raster {

using namespace platform::gpu;

inline constexpr int kSize = 2048;

// 40 x 25 cells, two triangles each, inner vertices jittered; the mesh tiles the target.
inline const std::vector<std::array<float, 2>>& mesh()
{
    static const std::vector<std::array<float, 2>> points = [] {
        const int columns = 40, rows = 25;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
        const float cw = float(kSize) / columns, ch = float(kSize) / rows;
        std::vector<std::array<float, 2>> grid((columns + 1) * (rows + 1));
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i)
                grid[j * (columns + 1) + i] = {i * cw + (i > 0 && i < columns ? jitter(random) * cw : 0.f),
                                               j * ch + (j > 0 && j < rows ? jitter(random) * ch : 0.f)};
        std::vector<std::array<float, 2>> out;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const auto& a = grid[j * (columns + 1) + i];
                const auto& b = grid[j * (columns + 1) + i + 1];
                const auto& c = grid[(j + 1) * (columns + 1) + i];
                const auto& d = grid[(j + 1) * (columns + 1) + i + 1];
                out.insert(out.end(), {a, b, d, a, d, c});
            }
        return out;
    }();
    return points;
}

// 2,000 slivers fanned from the centre to the border, 4 px wide there, 0 at the centre and up to
// 1,448 px long: nearly every pixel a triangle touches is on one of its edges.
inline const std::vector<std::array<float, 2>>& fan()
{
    static const std::vector<std::array<float, 2>> points = [] {
        constexpr int perSide = 500;
        const float size = float(kSize), centre = size / 2;
        std::vector<std::array<float, 2>> border;
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < perSide; ++i) {
                const float t = size * float(i) / perSide;
                border.push_back(side == 0 ? std::array<float, 2>{t, 0.f}
                                 : side == 1 ? std::array<float, 2>{size, t}
                                 : side == 2 ? std::array<float, 2>{size - t, size}
                                             : std::array<float, 2>{0.f, size - t});
            }
        std::vector<std::array<float, 2>> out;
        for (size_t i = 0; i < border.size(); ++i)
            out.insert(out.end(), {{centre, centre}, border[i], border[(i + 1) % border.size()]});
        return out;
    }();
    return points;
}

// The mesh, then every other triangle of it again: drawn in a second colour over the first, every
// shared edge lies between two colours, so its pixels hold samples of both. This is the picture
// where runs of one colour (which the device holds without storing their samples) are fewest.
inline const std::vector<std::array<float, 2>>& twoColourMesh()
{
    static const std::vector<std::array<float, 2>> points = [] {
        std::vector<std::array<float, 2>> out = mesh();
        const size_t first = out.size();
        for (size_t i = 3; i + 2 < first; i += 6)
            out.insert(out.end(), {out[i], out[i + 1], out[i + 2]});
        return out;
    }();
    return points;
}

// Scene 0: the jittered mesh; 1: the fan of slivers; 2: the mesh in two colours.
inline const std::vector<std::array<float, 2>>& triangles(int64_t scene)
{
    return scene == 1 ? fan() : scene == 2 ? twoColourMesh() : mesh();
}

// The second colour of scene 2 (premultiplied by alpha where used): channels that are whole
// bytes in both cairo's sixteen-bit colours and the device's, so that the insides of the shapes
// agree exactly and differences come from the edges.
inline constexpr double kSecondColour[3] = {0.6, 0.2, 0.4};

inline int threadsFor(int64_t argument)
{
    return argument > 0 ? int(argument) : tbb::info::default_concurrency();
}

inline double alphaFor(int64_t opaque) { return opaque ? 1.0 : 0.8; }

inline void registerFunctions()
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

class DeviceScene {
public:
    DeviceScene(uint32_t samples, double alpha, int64_t scene = 0) : samples_(samples), twoColours_(scene == 2)
    {
        registerFunctions();
        device_ = Device::systemDefault();
        queue_ = device_->newCommandQueue();
        resolved_ = device_->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, kSize, kSize));
        target_ = samples > 1 ? device_->newTexture(
                                    TextureDescriptor::texture2DMultisample(PixelFormat::BGRA8Unorm, kSize, kSize, samples))
                              : resolved_;
        RenderPipelineDescriptor pd;
        pd.vertexFunction = Library::defaultLibrary().newFunctionWithName("bench_vertex_pixels");
        pd.fragmentFunction = Library::defaultLibrary().newFunctionWithName("bench_fragment_color");
        pd.rasterSampleCount = samples;
        pd.colorAttachment.pixelFormat = PixelFormat::BGRA8Unorm;
        applyBlendModeToColorAttachment(0, pd.colorAttachment);
        pipeline_ = device_->newRenderPipelineState(pd);
        const auto& points = triangles(scene);
        count_ = uint32_t(points.size());
        vertices_ = device_->newBufferWithBytes(points.data(), points.size() * sizeof(points[0]));
        const float a = float(alpha);
        color_ = {0.2f * a, 0.4f * a, 0.6f * a, a};
        second_ = {float(kSecondColour[0]) * a, float(kSecondColour[1]) * a, float(kSecondColour[2]) * a, a};
    }

    void draw()
    {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = target_;
        pass.colorAttachment.loadAction = LoadAction::Clear;
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        if (samples_ > 1) {
            pass.colorAttachment.resolveTexture = resolved_;
            pass.colorAttachment.storeAction = StoreAction::MultisampleResolve;
        }
        auto buffer = queue_->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(pipeline_);
        encoder->setVertexBuffer(vertices_, 0, 0);
        encoder->setFragmentBytes(color_.data(), sizeof(float) * 4, 1);
        if (twoColours_) {
            const uint32_t first = uint32_t(mesh().size());
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, first);
            encoder->setFragmentBytes(second_.data(), sizeof(float) * 4, 1);
            encoder->drawPrimitives(PrimitiveType::Triangle, first, count_ - first);
        } else {
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, count_);
        }
        encoder->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
    }

    bench::PictureSummary summary() const { return bench::summarize(resolved_->bytes(), kSize, kSize, resolved_->bytesPerRow()); }
    const uint8_t* pixels() const { return resolved_->bytes(); }

private:
    uint32_t samples_;
    bool twoColours_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<CommandQueue> queue_;
    std::shared_ptr<Texture> resolved_, target_;
    std::shared_ptr<RenderPipelineState> pipeline_;
    std::shared_ptr<Buffer> vertices_;
    uint32_t count_ = 0;
    std::array<float, 4> color_{}, second_{};
};

// The same scene through the device's coverage fill: one single-sample target, each colour's
// triangles one outline (every triangle a closed contour of three edges), as cairo fills them as
// one path; clear, draw, no resolve.
class DeviceCoverageScene {
public:
    DeviceCoverageScene(double alpha, int64_t scene = 0) : twoColours_(scene == 2)
    {
        registerFunctions();
        device_ = Device::systemDefault();
        queue_ = device_->newCommandQueue();
        target_ = device_->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, kSize, kSize));
        RenderPipelineDescriptor pd;
        pd.vertexFunction = Library::defaultLibrary().newFunctionWithName("bench_vertex_pixels");
        pd.fragmentFunction = Library::defaultLibrary().newFunctionWithName("bench_fragment_color");
        pd.rasterSampleCount = 1;
        pd.colorAttachment.pixelFormat = PixelFormat::BGRA8Unorm;
        applyBlendModeToColorAttachment(0, pd.colorAttachment);
        pipeline_ = device_->newRenderPipelineState(pd);
        const auto& points = triangles(scene);
        std::vector<std::array<float, 2>> edges;
        for (size_t i = 0; i + 2 < points.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                edges.push_back(points[i + size_t(e)]);
                edges.push_back(points[i + size_t((e + 1) % 3)]);
            }
        firstEdges_ = uint32_t(2 * mesh().size());
        count_ = uint32_t(edges.size());
        vertices_ = device_->newBufferWithBytes(edges.data(), edges.size() * sizeof(edges[0]));
        const float a = float(alpha);
        color_ = {0.2f * a, 0.4f * a, 0.6f * a, a};
        second_ = {float(kSecondColour[0]) * a, float(kSecondColour[1]) * a, float(kSecondColour[2]) * a, a};
    }

    void draw()
    {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = target_;
        pass.colorAttachment.loadAction = LoadAction::Clear;
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        auto buffer = queue_->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(pipeline_);
        encoder->setVertexBuffer(vertices_, 0, 0);
        encoder->setFragmentBytes(color_.data(), sizeof(float) * 4, 1);
        if (twoColours_) {
            encoder->drawOutlineCoverage(FillRule::NonZero, true, 0, firstEdges_);
            encoder->setFragmentBytes(second_.data(), sizeof(float) * 4, 1);
            encoder->drawOutlineCoverage(FillRule::NonZero, true, firstEdges_, count_ - firstEdges_);
        } else {
            encoder->drawOutlineCoverage(FillRule::NonZero, true, 0, count_);
        }
        encoder->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
    }

    bench::PictureSummary summary() const { return bench::summarize(target_->bytes(), kSize, kSize, target_->bytesPerRow()); }
    const uint8_t* pixels() const { return target_->bytes(); }

private:
    bool twoColours_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<CommandQueue> queue_;
    std::shared_ptr<Texture> target_;
    std::shared_ptr<RenderPipelineState> pipeline_;
    std::shared_ptr<Buffer> vertices_;
    uint32_t firstEdges_ = 0, count_ = 0;
    std::array<float, 4> color_{}, second_{};
};

class CairoScene {
public:
    CairoScene(cairo_antialias_t antialias, double alpha, int64_t scene = 0)
        : antialias_(antialias), alpha_(alpha), twoColours_(scene == 2), points_(triangles(scene))
    {
        stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kSize);
        pixels_.resize(size_t(stride_) * kSize);
    }

    // Strips of equal height, drawn in parallel when there are more than one.
    void draw(int strips)
    {
        const int height = (kSize + strips - 1) / strips;
        tbb::parallel_for(0, strips, [&](int s) {
            const int y0 = s * height, y1 = std::min(kSize, y0 + height);
            if (y0 < y1)
                drawStrip(y0, y1);
        });
    }

    bench::PictureSummary summary() const { return bench::summarize(pixels_.data(), kSize, kSize, size_t(stride_)); }
    const uint8_t* pixels() const { return pixels_.data(); }
    size_t stride() const { return size_t(stride_); }

private:
    void drawStrip(int y0, int y1)
    {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels_.data() + size_t(y0) * size_t(stride_),
                                                                       CAIRO_FORMAT_ARGB32, kSize, y1 - y0, stride_);
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_translate(cr, 0, -y0);
        const auto& points = points_;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr, antialias_);
        // One fill, or one per colour (the mesh, then the triangles drawn over it).
        const size_t triangleCount = points.size() / 3;
        const size_t firstEnd = twoColours_ ? mesh().size() / 3 : triangleCount;
        for (int part = 0; part < (twoColours_ ? 2 : 1); ++part) {
            const size_t begin = part == 0 ? 0 : firstEnd, end = part == 0 ? firstEnd : triangleCount;
            for (size_t t = begin; t < end; ++t) {
                const size_t i = 3 * t;
                cairo_move_to(cr, points[i][0], points[i][1]);
                cairo_line_to(cr, points[i + 1][0], points[i + 1][1]);
                cairo_line_to(cr, points[i + 2][0], points[i + 2][1]);
                cairo_close_path(cr);
            }
            if (part == 0)
                cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, alpha_);
            else
                cairo_set_source_rgba(cr, kSecondColour[0], kSecondColour[1], kSecondColour[2], alpha_);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }

    cairo_antialias_t antialias_;
    double alpha_;
    bool twoColours_;
    const std::vector<std::array<float, 2>>& points_;
    int stride_ = 0;
    std::vector<uint8_t> pixels_;
};

inline cairo_antialias_t cairoBudgetFor(uint32_t samples) { return samples == 1 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT; }

// Premultiplied BGRA rows are cairo's ARGB32 on this byte order.
inline void writePNG(const uint8_t* pixels, size_t stride, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(pixels), CAIRO_FORMAT_ARGB32, kSize,
                                                                   kSize, int(stride));
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

// The mean absolute difference of the bytes of the pixels near an edge (partly covered in either
// picture, next to another colour in the second, or different at all), in 1/255: what a
// whole-picture mean hides behind the inside of the shapes. Also the whole picture's.
struct EdgeDifference {
    double edges = 0, whole = 0;
    size_t edgePixels = 0;
};

inline EdgeDifference edgeDifference(const uint8_t* a, size_t strideA, const uint8_t* b, size_t strideB)
{
    EdgeDifference d;
    uint64_t edgeSum = 0, wholeSum = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = a + size_t(y) * strideA + 4 * size_t(x);
            const uint8_t* q = b + size_t(y) * strideB + 4 * size_t(x);
            uint32_t sum = 0;
            for (int c = 0; c < 4; ++c)
                sum += uint32_t(std::abs(int(p[c]) - int(q[c])));
            wholeSum += sum;
            // Near an edge: partly covered, or a neighbour of another colour in the second picture.
            bool edge = (p[3] != 0 && p[3] != 255) || (q[3] != 0 && q[3] != 255);
            for (int n = 0; n < 4 && !edge; ++n) {
                const int nx = x + (n == 0) - (n == 1), ny = y + (n == 2) - (n == 3);
                if (nx >= 0 && nx < kSize && ny >= 0 && ny < kSize)
                    edge = std::memcmp(q, b + size_t(ny) * strideB + 4 * size_t(nx), 4) != 0;
            }
            if (edge || sum) {
                edgeSum += sum;
                ++d.edgePixels;
            }
        }
    d.whole = double(wholeSum) / (4.0 * kSize * kSize);
    d.edges = d.edgePixels ? double(edgeSum) / (4.0 * double(d.edgePixels)) : 0;
    return d;
}

// Side by side for looking at: the first picture, the second, and their difference (each byte's
// difference times 16, opaque), whole; and the square of `zoomSide` pixels from (zoomX, zoomY)
// of each, magnified `zoom` times, into `zoomPath`.
inline void writeComparisonPNG(const uint8_t* a, size_t strideA, const uint8_t* b, size_t strideB, const std::string& path,
                               const std::string& zoomPath, int zoomX = 980, int zoomY = 1000, int zoomSide = 200, int zoom = 4)
{
    const auto differenceOf = [](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        for (int c = 0; c < 3; ++c)
            o[c] = uint8_t(std::min(255, 16 * std::abs(int(p[c]) - int(q[c])) + 16 * std::abs(int(p[3]) - int(q[3]))));
        o[3] = 255;
    };
    const auto write = [](std::vector<uint8_t>& pixels, int width, int height, int stride, const std::string& file) {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
    };
    const int width = 3 * kSize;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<uint8_t> pixels(size_t(stride) * kSize);
    for (int y = 0; y < kSize; ++y) {
        uint8_t* row = pixels.data() + size_t(y) * size_t(stride);
        std::memcpy(row, a + size_t(y) * strideA, 4 * size_t(kSize));
        std::memcpy(row + 4 * size_t(kSize), b + size_t(y) * strideB, 4 * size_t(kSize));
        for (int x = 0; x < kSize; ++x)
            differenceOf(a + size_t(y) * strideA + 4 * size_t(x), b + size_t(y) * strideB + 4 * size_t(x),
                         row + 4 * size_t(2 * kSize + x));
    }
    write(pixels, width, kSize, stride, path);
    const int side = zoomSide * zoom, zoomWidth = 3 * side + 2 * zoom;
    const int zoomStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, zoomWidth);
    std::vector<uint8_t> zoomed(size_t(zoomStride) * size_t(side), 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const size_t sx = size_t(zoomX + x / zoom), sy = size_t(zoomY + y / zoom);
            const uint8_t* p = a + sy * strideA + 4 * sx;
            const uint8_t* q = b + sy * strideB + 4 * sx;
            uint8_t* row = zoomed.data() + size_t(y) * size_t(zoomStride);
            std::memcpy(row + 4 * size_t(x), p, 4);
            std::memcpy(row + 4 * size_t(side + zoom + x), q, 4);
            differenceOf(p, q, row + 4 * size_t(2 * (side + zoom) + x));
        }
    write(zoomed, zoomWidth, side, zoomStride, zoomPath);
}

} // namespace bench::raster
