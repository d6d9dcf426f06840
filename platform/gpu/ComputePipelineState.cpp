#include "platform/gpu/ComputePipelineState.h"

namespace platform::gpu {

std::shared_ptr<ComputePipelineState> ComputePipelineState::create(std::shared_ptr<const Function> function,
                                                                   std::string* error)
{
    if (!function || function->functionType() != FunctionType::Kernel) {
        if (error)
            *error = "missing kernel function";
        return nullptr;
    }
    return std::make_shared<ComputePipelineState>(std::move(function));
}

} // namespace platform::gpu
