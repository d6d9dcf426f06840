#pragma once

// A colour gradient as the drawing contexts paint it: through a graphics context, or as the
// colour table their accelerated paths sample. The paint model's gradients implement it.

#include "core/render/MNColorModifier.h"
#include "core/render/MNGradientColorsStruct.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Geometry.h"

#include <memory>

namespace platform {
class GraphicsContext;
}

class MNDrawableGradient {
public:
    virtual ~MNDrawableGradient() = default;
    // Both extend past their ends.
    virtual void drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        const platform::Rect& rect, platform::Point start, platform::Point end, platform::GraphicsContext& context,
        bool isVector, platform::BlendMode blendMode, const MNColorModifierList& modifiers) = 0;
    virtual void drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius,
        platform::GraphicsContext& context, bool isVector, platform::BlendMode blendMode, const platform::Rect& rect,
        const MNColorModifierList& modifiers) = 0;
    // Shared until the gradient changes; holding it keeps it valid on any thread.
    virtual std::shared_ptr<const MNGradientColorsStruct>
    gradientColorsStructPremultipliedWithColorModifiers(bool premultiplied, const MNColorModifierList& modifiers) const = 0;
};
