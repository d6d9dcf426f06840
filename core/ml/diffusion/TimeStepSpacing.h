#pragma once

// How the multistep DPM-Solver scheduler spreads its time steps over the training schedule.

#include <cstdint>

enum class TimeStepSpacing : std::int32_t {
    linspace,
    leading,
    karras,
};
