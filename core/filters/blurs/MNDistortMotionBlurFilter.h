#pragma once

// Replaces the object's look by its motion-blurred image: what the object has rendered so far,
// blurred along the direction (degrees) over the given length (points before effects scaling).
// The blurred image takes the place of the planes it was made from.
//
// Threads: parameters are edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/filters/blurs/MNBaseBlurFilter.h"

#include <array>

struct MNDistortMotionBlurFilterValues {
    float size = 0;
    float direction = 0;
};

class MNDistortMotionBlurFilter : public MNBaseBlurFilter<MNDistortMotionBlurFilter, MNDistortMotionBlurFilterValues> {
public:
    using Values = MNDistortMotionBlurFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // In archive order.
    static constexpr std::array<FloatParameter, 2> kFloatParameters{
        {{"size", &Values::size}, {"direction", &Values::direction}}};

    // The editors' ranges: decoding holds every number to them (a render holds the size as well).
    static constexpr float kLargestSize = 100;
    static void holdToEditorRanges(Values& v)
    {
        using MNFilterParameterSupport::numberWithinEditorRange;
        v.size = numberWithinEditorRange(v.size, 0, kLargestSize);
        v.direction = numberWithinEditorRange(v.direction, 0, 360);
    }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float size() const { return parameterValue(&Values::size); }
    void setSize(float size) { setParameter("size", &Values::size, size); }
    float direction() const { return parameterValue(&Values::direction); }
    void setDirection(float direction) { setParameter("direction", &Values::direction, direction); }

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::string displayNameKey() const override { return "_DistortMotionBlur"; }

    // --- Instance answers
    // Size 20 at 200 points of width (1 ... 100).
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three lengths.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The effect pass: a length not above 0 makes no plane; the first composite stays within a
    // quarter of the accelerated maximum per side.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
};
