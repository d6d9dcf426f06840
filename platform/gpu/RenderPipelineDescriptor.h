#pragma once

#include "platform/gpu/Function.h"
#include "platform/gpu/GpuTypes.h"

#include <memory>
#include <string>

namespace platform::gpu {

// Fixed-function blending of colour attachment 0. The defaults are the GPU's: blending off;
// when on, add with source factor one and destination factor zero.
struct RenderPipelineColorAttachment {
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
    uint32_t writeMask = ColorWriteMaskAll;
};

struct RenderPipelineDescriptor {
    std::shared_ptr<const Function> vertexFunction;
    std::shared_ptr<const Function> fragmentFunction;
    uint32_t rasterSampleCount = 1;
    RenderPipelineColorAttachment colorAttachment; // attachment 0; no depth or stencil
    std::string label;
};

} // namespace platform::gpu
