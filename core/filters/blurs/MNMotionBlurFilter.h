#pragma once

// A coloured motion-blur trail behind the object: what the object has rendered so far takes the
// filter's colour at its own coverage, is blurred along the direction over the given length (in
// points before effects scaling) and is laid behind the object with the opacity (values above 1
// strengthen the trail).
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot of the numbers and a copy of the colour's components, both taken at its start. A
// filter whose colour could not be read draws nothing.

#include "core/filters/blurs/MNBaseColoredBlurFilter.h"

#include <array>

struct MNMotionBlurFilterValues {
    float size = 0;
    float direction = 0;
    float opacity = 0;
};

class MNMotionBlurFilter : public MNBaseColoredBlurFilter<MNMotionBlurFilter, MNMotionBlurFilterValues> {
public:
    using Values = MNMotionBlurFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default trail colour: dark blue.
    static constexpr MNFilterColorSlot::Components kDefaultColor{0.f, 0.f, 0.5f, 1.f};
    // In archive order.
    static constexpr std::array<FloatParameter, 3> kFloatParameters{
        {{"opacity", &Values::opacity}, {"size", &Values::size}, {"direction", &Values::direction}}};

    // The editors' ranges: decoding holds every number to them (a render holds the size as well).
    static constexpr float kLargestSize = 100;
    static constexpr float kLargestOpacity = 5;
    static void holdToEditorRanges(Values& v)
    {
        using MNFilterParameterSupport::numberWithinEditorRange;
        v.size = numberWithinEditorRange(v.size, 0, kLargestSize);
        v.direction = numberWithinEditorRange(v.direction, 0, 360);
        v.opacity = numberWithinEditorRange(v.opacity, 0, kLargestOpacity);
    }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float size() const { return parameterValue(&Values::size); }
    void setSize(float size) { setParameter("size", &Values::size, size); }
    // Degrees.
    float direction() const { return parameterValue(&Values::direction); }
    void setDirection(float direction) { setParameter("direction", &Values::direction, direction); }
    float opacity() const { return parameterValue(&Values::opacity); }
    void setOpacity(float opacity) { setParameter("opacity", &Values::opacity, opacity); }

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::string displayNameKey() const override { return "_MotionBlur"; }

    // --- Instance answers
    // Size 20 at 200 points of width (1 ... 100), opacity 1, the default colour on a new colour of
    // the canvas's palette.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three lengths.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The effect pass: a length not above 0 (or no colour) makes no plane; the first composite
    // stays within a quarter of the accelerated maximum per side.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
};
