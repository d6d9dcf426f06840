#pragma once

// How a model is asked to run. The compute units are kept, compared and passed on as the model
// sets' settings name them, but every model runs on the CPU here.

#include <cstdint>

namespace platform::ml {

enum class ComputeUnits : std::int32_t {
    cpuOnly,
    cpuAndGPU,
    all,
    cpuAndNeuralEngine,
};

struct ModelConfiguration {
    ComputeUnits computeUnits = ComputeUnits::all;

    friend bool operator==(const ModelConfiguration&, const ModelConfiguration&) = default;
};

// The threads every model's operations may use (the runtime is shared by the whole process).
void setComputeThreadCount(int count);
int computeThreadCount();

} // namespace platform::ml
