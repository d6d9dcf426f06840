#pragma once

// Where the lines of the line patterns (the grid's columns and rows, the stripes) start along
// one axis.

#include "core/paint/MNGeneratedPatternRenderContext.h"

#include <vector>

// The offsets from `start`, `step` apart, while below `end`; each line takes one of the render's
// rect fills. The run ends early when those are used up, or once the step is too small to move
// a single-precision offset on (which would never end).
inline std::vector<float> patternLineOffsets(double start, double end, float step, MNGeneratedPatternRenderContext& render)
{
    std::vector<float> offsets;
    for (float offset = float(start); end > offset; offset += step) {
        if (!render.takeRectFill())
            break;
        offsets.push_back(offset);
        if (offset + step == offset)
            break;
    }
    return offsets;
}
