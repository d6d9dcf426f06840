#pragma once

// The fixed-function blend state for a drawing blend mode (the platform's blend-mode numbers:
// 0 normal, 2 screen, 17 copy, 18 source in, 19 source out, 20 source atop, 24 destination
// atop, 27 plus lighter). Every other mode draws without blending, which equals copy.

#include "platform/gpu/RenderPipelineDescriptor.h"

#include <cstdint>

namespace platform::gpu {

// Sets the blending fields of `attachment` for the mode; its pixel format must already be set
// (source-in blends differently into one- and two-channel masks). Returns false for a mode
// the table does not hold (blending is then off).
bool applyBlendModeToColorAttachment(int32_t blendMode, RenderPipelineColorAttachment& attachment);

// Modes 1...15 that fixed-function blending cannot express (every one but screen): they need a
// custom blending layer.
bool blendModeNeedsCustomBlending(int32_t blendMode);

} // namespace platform::gpu
