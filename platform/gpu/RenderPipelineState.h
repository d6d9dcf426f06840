#pragma once

// A validated, immutable render pipeline: made by Device::newRenderPipelineState.

#include "platform/gpu/RenderPipelineDescriptor.h"

#include <memory>
#include <string>

namespace platform::gpu {

class RenderPipelineState {
public:
    // Null, with the reason in `error`, when a function is missing or of the wrong kind, the
    // sample count is not 1, 2 or 4, or the pixel format is unknown.
    static std::shared_ptr<RenderPipelineState> create(const RenderPipelineDescriptor& descriptor, std::string* error);

    const RenderPipelineDescriptor& descriptor() const { return descriptor_; }
    uint32_t sampleCount() const { return descriptor_.rasterSampleCount; }
    PixelFormat pixelFormat() const { return descriptor_.colorAttachment.pixelFormat; }
    const std::string& label() const { return descriptor_.label; }

    explicit RenderPipelineState(const RenderPipelineDescriptor& descriptor) : descriptor_(descriptor) {}

private:
    RenderPipelineDescriptor descriptor_;
};

} // namespace platform::gpu
