#pragma once

// One element of a freeform gradient (a coloured point, polyline or Bezier line) as the
// drawing code sees it: whether it takes part, and its shader block. Kinds override
// generateDataToUseForShader; the base element contributes nothing.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

class MNFreeformGradientBaseElement
{
public:
    virtual ~MNFreeformGradientBaseElement() = default;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The element's block for the gradient kernel (positions mapped through the rect for
    // points, the points transform, and mirrored about the gradient rect's centre line); empty
    // when the element has nothing to contribute.
    virtual std::vector<std::uint8_t> generateDataToUseForShader(const platform::Rect& gradientRect,
                                                                 const platform::Rect& rectForPoints,
                                                                 const platform::AffineTransform& pointsTransform) const
    {
        (void)gradientRect;
        (void)rectForPoints;
        (void)pointsTransform;
        return {};
    }

private:
    bool m_enabled = true;
};
