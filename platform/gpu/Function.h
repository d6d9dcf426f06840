#pragma once

// A vertex, fragment or kernel function of the device: a C++ body registered under a name.
//
// Vertex functions write a clip-space position (x, y, z, w; x and y in -1...1 cover the
// viewport, y up) and up to kMaxVaryings floats that are interpolated across the triangle
// (linearly in screen space: the drawing code only emits w = 1).
//
// Fragment functions colour a whole horizontal run of pixels per call, so that no per-pixel
// call is paid: they write premultiplied red, green, blue, alpha floats (0...1) for each
// pixel of the span. A fragment function whose result does not depend on the position (a
// plain colour) is registered as uniform: it is called once per draw with a span of one.
//
// Kernel functions run once per threadgroup and loop over the group's threads themselves
// (ThreadgroupContext::forEachThread); a group's threads run one after another on one CPU
// thread, so phases separated by a barrier are simply consecutive loops.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/ShaderBindings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::gpu {

constexpr int kMaxVaryings = 16;

struct VertexOutput {
    float position[4] = {0, 0, 0, 1};
    float varyings[kMaxVaryings] = {};
};

struct FragmentSpan {
    int32_t x = 0;          // first pixel, framebuffer coordinates (top-left origin)
    int32_t y = 0;
    int32_t count = 0;      // pixels in the span
    const float* varyings = nullptr;     // values at the centre of the first pixel
    const float* varyingStepX = nullptr; // change from one pixel to the next
    uint32_t varyingCount = 0;
    uint32_t sampleCount = 1;            // of the render target
};

struct Position3 {
    uint32_t x = 0, y = 0, z = 0;
};

struct ThreadgroupContext {
    Position3 threadgroupPositionInGrid;
    GridSize threadsPerThreadgroup;
    GridSize threadgroupsPerGrid;
    GridSize threadsPerGrid; // threads beyond this (a partial last group of dispatchThreads) do not run

    // Calls f(x, y, z) with the grid position of every thread of the group, row by row.
    template <class F>
    void forEachThread(F&& f) const
    {
        const uint32_t x0 = threadgroupPositionInGrid.x * threadsPerThreadgroup.width;
        const uint32_t y0 = threadgroupPositionInGrid.y * threadsPerThreadgroup.height;
        const uint32_t z0 = threadgroupPositionInGrid.z * threadsPerThreadgroup.depth;
        const uint32_t x1 = x0 + threadsPerThreadgroup.width < threadsPerGrid.width ? x0 + threadsPerThreadgroup.width : threadsPerGrid.width;
        const uint32_t y1 = y0 + threadsPerThreadgroup.height < threadsPerGrid.height ? y0 + threadsPerThreadgroup.height : threadsPerGrid.height;
        const uint32_t z1 = z0 + threadsPerThreadgroup.depth < threadsPerGrid.depth ? z0 + threadsPerThreadgroup.depth : threadsPerGrid.depth;
        for (uint32_t z = z0; z < z1; ++z)
            for (uint32_t y = y0; y < y1; ++y)
                for (uint32_t x = x0; x < x1; ++x)
                    f(x, y, z);
    }
};

using VertexFunctionBody = std::function<void(uint32_t vertexId, const ShaderBindings& bindings, VertexOutput& out)>;
using FragmentFunctionBody = std::function<void(const FragmentSpan& span, const ShaderBindings& bindings, float* rgbaOut)>;
using KernelFunctionBody = std::function<void(const ThreadgroupContext& group, const ShaderBindings& bindings)>;
// A fragment function's second form: the span's colours as premultiplied BGRA8 words (valid ones:
// no colour byte above its alpha), for a target of that format whose blend state the rasterizer's
// integer paths take; false when it cannot for this span (the float form then runs). Copies of
// texels need no floats at all.
using FragmentWordsBody = std::function<bool(const FragmentSpan& span, const ShaderBindings& bindings, uint32_t* words)>;

enum class FunctionType : uint32_t { Vertex = 1, Fragment = 2, Kernel = 3 };

class Function {
public:
    static std::shared_ptr<Function> makeVertex(std::string name, uint32_t varyingCount, VertexFunctionBody body);
    static std::shared_ptr<Function> makeFragment(std::string name, FragmentFunctionBody body, bool uniformOutput = false);
    // The same with the words form beside it (both must give the same colours, within rounding).
    static std::shared_ptr<Function> makeFragment(std::string name, FragmentFunctionBody body, FragmentWordsBody words);
    static std::shared_ptr<Function> makeKernel(std::string name, KernelFunctionBody body);

    const std::string& name() const { return name_; }
    FunctionType functionType() const { return type_; }
    uint32_t varyingCount() const { return varyingCount_; }
    bool hasUniformOutput() const { return uniformOutput_; }
    const VertexFunctionBody& vertexBody() const { return vertex_; }
    const FragmentFunctionBody& fragmentBody() const { return fragment_; }
    // Empty unless the function was made with a words form.
    const FragmentWordsBody& fragmentWordsBody() const { return fragmentWords_; }
    const KernelFunctionBody& kernelBody() const { return kernel_; }

    Function(std::string name, FunctionType type);

private:
    std::string name_;
    FunctionType type_;
    uint32_t varyingCount_ = 0;
    bool uniformOutput_ = false;
    VertexFunctionBody vertex_;
    FragmentFunctionBody fragment_;
    FragmentWordsBody fragmentWords_;
    KernelFunctionBody kernel_;
};

} // namespace platform::gpu
