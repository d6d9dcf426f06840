#pragma once

// Replaces the object's look by its zoom-blurred image: what the object has rendered so far,
// zoom-blurred with the given strength towards a centre given relative to the blurred image (-1
// the left or bottom edge, 0 the middle, 1 the right or top edge). The blurred image takes the
// place of the planes it was made from.
//
// Threads: parameters are edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/filters/blurs/MNBaseBlurFilter.h"

#include <array>

struct MNDistortZoomBlurFilterValues {
    float amount = 0;
    float centerX = 0;
    float centerY = 0;
};

class MNDistortZoomBlurFilter : public MNBaseBlurFilter<MNDistortZoomBlurFilter, MNDistortZoomBlurFilterValues> {
public:
    using Values = MNDistortZoomBlurFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // In archive order.
    static constexpr std::array<FloatParameter, 3> kFloatParameters{
        {{"amount", &Values::amount}, {"centerX", &Values::centerX}, {"centerY", &Values::centerY}}};

    // The editors' largest strength. What a render spends grows with it, so a render holds the
    // strength to it, and decoding holds every number to its editor's range.
    static constexpr float kLargestAmount = 30;
    static void holdToEditorRanges(Values& v)
    {
        using MNFilterParameterSupport::numberWithinEditorRange;
        v.amount = numberWithinEditorRange(v.amount, 0, kLargestAmount);
        v.centerX = numberWithinEditorRange(v.centerX, -1, 1);
        v.centerY = numberWithinEditorRange(v.centerY, -1, 1);
    }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float amount() const { return parameterValue(&Values::amount); }
    void setAmount(float amount) { setParameter("amount", &Values::amount, amount); }
    float centerX() const { return parameterValue(&Values::centerX); }
    void setCenterX(float centerX) { setParameter("centerX", &Values::centerX, centerX); }
    float centerY() const { return parameterValue(&Values::centerY); }
    void setCenterY(float centerY) { setParameter("centerY", &Values::centerY, centerY); }

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::string displayNameKey() const override { return "_ZoomBlur"; }

    // --- Instance answers
    // Strength 10.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The extent of the zoom blur of the current filter rectangle.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The effect pass: a strength not above 0 makes no plane; the image covers the extent of the
    // zoom blur of the planes.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
};
