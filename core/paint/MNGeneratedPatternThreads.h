#pragma once

// The loop generated patterns hand their drawing contexts to spread work over every core.

#include "platform/foundation/ParallelRange.h"
#include "platform/graphics/GraphicsContext.h"

inline platform::GraphicsContext::ParallelLoop generatedPatternLoopOnEveryCore()
{
    return [](std::size_t count, const std::function<void(std::size_t)>& body) {
        platform::parallelForRange(0, std::int64_t(count), 1, [&](std::int64_t first, std::int64_t last) {
            for (std::int64_t i = first; i < last; ++i)
                body(std::size_t(i));
        });
    };
}
