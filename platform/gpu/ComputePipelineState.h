#pragma once

#include "platform/gpu/Function.h"

#include <memory>
#include <string>

namespace platform::gpu {

class ComputePipelineState {
public:
    // Null, with the reason in `error`, unless the function is a kernel.
    static std::shared_ptr<ComputePipelineState> create(std::shared_ptr<const Function> function, std::string* error);

    const Function& function() const { return *function_; }
    uint32_t maxTotalThreadsPerThreadgroup() const { return 1024; }
    uint32_t threadExecutionWidth() const { return 32; }

    explicit ComputePipelineState(std::shared_ptr<const Function> function) : function_(std::move(function)) {}

private:
    std::shared_ptr<const Function> function_;
};

} // namespace platform::gpu
