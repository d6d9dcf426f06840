#pragma once

// Blurs everything the object has rendered so far (its shape and the filters before this one)
// with a Gaussian of the given radius, in points before effects scaling. The blurred image takes
// the place of the planes it was made from.
//
// Threads: the radius is edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/filters/blurs/MNBaseBlurFilter.h"

#include <array>

struct MNGaussianBlurFilterValues {
    float radius = 0;
};

class MNGaussianBlurFilter : public MNBaseBlurFilter<MNGaussianBlurFilter, MNGaussianBlurFilterValues> {
public:
    using Values = MNGaussianBlurFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"radius", &Values::radius}}};

    float radius() const { return parameterValue(&Values::radius); }
    // Undoable, reported under "radius"; users of the style are marked dirty.
    void setRadius(float radius) { setParameter("radius", &Values::radius, radius); }

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::string displayNameKey() const override { return "_GaussianBlur"; }

    // --- Instance answers
    // The radius suits the object's size: 10 at 200 points of its smaller side, 1 ... 30.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The union of the mask and the current filter rectangle grown by three radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The effect pass: a radius not above 0 makes no plane; the image is composited over the
    // planes grown by three radii, at reduced resolution where the compositor allows it, and
    // blurred on the compositor's command buffer with radius x effects scaling x image scale
    // pixels.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
};
