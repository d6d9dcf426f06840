#include "platform/gpu/RenderPipelineState.h"

namespace platform::gpu {

std::shared_ptr<RenderPipelineState> RenderPipelineState::create(const RenderPipelineDescriptor& descriptor,
                                                                 std::string* error)
{
    auto fail = [error](const char* text) -> std::shared_ptr<RenderPipelineState> {
        if (error)
            *error = text;
        return nullptr;
    };
    if (!descriptor.vertexFunction || descriptor.vertexFunction->functionType() != FunctionType::Vertex)
        return fail("missing vertex function");
    if (!descriptor.fragmentFunction || descriptor.fragmentFunction->functionType() != FunctionType::Fragment)
        return fail("missing fragment function");
    const uint32_t samples = descriptor.rasterSampleCount;
    if (samples != 1 && samples != 2 && samples != 4)
        return fail("unsupported sample count");
    if (bytesPerPixel(descriptor.colorAttachment.pixelFormat) == 0)
        return fail("unsupported colour attachment pixel format");
    return std::make_shared<RenderPipelineState>(descriptor);
}

} // namespace platform::gpu
