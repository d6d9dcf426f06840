#pragma once

// Small helpers shared by the device tests: a pipeline that draws triangles given in pixel
// coordinates with a colour, and pixel access.

#include "platform/gpu/BlendModeTable.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace gputest {

using namespace platform::gpu;

// Registers the test functions once:
//  "test_vertex_pixels": vertex buffer 0 holds float2 positions in pixels (top-left origin),
//    vertex bytes 1 the target size (float2); varying 0 = x in pixels, 1 = y.
//  "test_fragment_color": uniform colour from fragment bytes 1 (premultiplied float4).
//  "test_fragment_color_per_pixel": the same colour, produced per pixel (the general path).
//  "test_fragment_varying_x": red = varying 0 / 100, alpha 1.
void registerTestFunctions();

struct Canvas {
    std::shared_ptr<Device> device;
    std::shared_ptr<CommandQueue> queue;
    std::shared_ptr<Texture> target;   // what is drawn into (may be multisample)
    std::shared_ptr<Texture> resolved; // single-sample result
};

Canvas makeCanvas(uint32_t width, uint32_t height, uint32_t samples, PixelFormat format = PixelFormat::BGRA8Unorm);

std::shared_ptr<RenderPipelineState> makePipeline(const Device& device, uint32_t samples, PixelFormat format,
                                                  int32_t blendMode, const char* fragmentName = "test_fragment_color");

struct DrawOptions {
    int32_t blendMode = 0;
    const char* fragment = "test_fragment_color";
    LoadAction load = LoadAction::Load;
    ClearColor clearColor{0, 0, 0, 0};
    bool useScissor = false;
    ScissorRect scissor;
};

inline DrawOptions clearFirst()
{
    DrawOptions o;
    o.load = LoadAction::Clear;
    return o;
}

// Draws triangles (pixel coordinates, three points each) with one colour and commits.
void drawTriangles(Canvas& canvas, const std::vector<std::array<float, 2>>& points, std::array<float, 4> color,
                   const DrawOptions& options = {});

// A closed polygon in pixel coordinates; an outline is a list of them.
using Polygon = std::vector<std::array<float, 2>>;

// The polygons' edges as vertex pairs (each polygon closed back to its first point).
std::vector<std::array<float, 2>> outlineEdges(const std::vector<Polygon>& polygons);

// Fills the outline by its coverage with one colour and commits.
void drawOutline(Canvas& canvas, const std::vector<Polygon>& polygons, std::array<float, 4> color,
                 FillRule rule = FillRule::NonZero, bool antialiased = true, const DrawOptions& options = {});

// BGRA bytes of a pixel of a single-sample BGRA8 texture.
std::array<uint8_t, 4> pixelAt(const Texture& texture, uint32_t x, uint32_t y);

} // namespace gputest
