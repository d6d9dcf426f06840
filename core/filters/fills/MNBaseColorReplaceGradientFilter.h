#pragma once

// What the two colour-replace gradients share: everything the object shows so far is rendered
// into a picture, a gradient is laid over it with the colour blend mode (every pixel keeps its
// luminosity and takes hue and saturation from the gradient, so black and white stay), and the
// result takes the place of the object's planes, clipped to them (a hole stays empty). The
// concrete filter paints its gradient.
//
// Two planes, found again by identifier in every pass: the picture ("Index 0", a bitmap plane)
// and the combine plane ("Index 1") that clips to the object's planes and draws the picture.
// In X-ray rendering (mode 2) the picture plane has none.
//
// Threads: the render hook reads the concrete filter's snapshot once.

#include "core/model/MNBaseFilter.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class GraphicsContext;
}

class MNBaseColorReplaceGradientFilter : public MNBaseFilter {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override { return "_Color"; }
    std::int32_t defaultFilterPlacement() const override { return 0; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }

    // The picture plane and the combine plane, in this order; none for an object that shows
    // nothing.
    std::vector<PlanePointer>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

protected:
    // Lays the gradient over the picture in `context` (y up, pixels) with the colour blend mode.
    // `unionRect` is the union of the object's planes, `pictureRect` the picture's canvas rect
    // (the union snapped to pixels), `scale` its pixels per point.
    virtual void paintGradientInContextOfObjectRepresentation(platform::GraphicsContext& context,
                                                             const MNCompositorBaseObjectRepresentation& representation,
                                                             const platform::Rect& unionRect,
                                                             const platform::Rect& pictureRect, double scale) const = 0;
    void markUsersDirty() const;
};
