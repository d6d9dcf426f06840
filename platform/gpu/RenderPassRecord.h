#pragma once

// A render pass as its encoder recorded it, run by the Rasterizer at commit.

#include "platform/gpu/ByteArena.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/StageBindings.h"

#include <memory>
#include <vector>

namespace platform::gpu {

class RenderPipelineState;

struct DrawRecord {
    std::shared_ptr<RenderPipelineState> pipeline;
    std::shared_ptr<const StageBindings> vertexBindings;
    std::shared_ptr<const StageBindings> fragmentBindings;
    // Line for an outline filled by its coverage (RenderCommandEncoder::drawOutlineCoverage).
    PrimitiveType primitiveType = PrimitiveType::Triangle;
    FillRule fillRule = FillRule::NonZero;
    bool antialiased = true;
    // Set: an outline's positions map straight into framebuffer pixels by it (no viewport).
    bool mapsPositions = false;
    PositionMap positionMap;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    ScissorRect scissor;   // already clamped to the attachment
    Viewport viewport;
};

struct RenderPassRecord {
    RenderPassDescriptor descriptor;
    std::vector<DrawRecord> draws;
    ByteArena arena;
};

} // namespace platform::gpu
