#pragma once

// A coloured zoom-blur glow over the object: the filter's colour is laid over what the object has
// rendered so far (keeping its coverage, blended by the colour's alpha), zoom-blurred towards a
// centre given relative to the blurred image (-1 the left or bottom edge, 0 the middle, 1 the
// right or top edge) with the given strength, and laid over the object with the opacity (values
// above 1 strengthen the glow).
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot of the numbers and a copy of the colour's components, both taken at its start. A filter
// whose colour could not be read draws nothing.

#include "core/filters/blurs/MNBaseColoredBlurFilter.h"

#include <array>

struct MNZoomBlurOverlayFilterValues {
    float amount = 0;
    float centerX = 0;
    float centerY = 0;
    float opacity = 0;
};

class MNZoomBlurOverlayFilter
    : public MNBaseColoredBlurFilter<MNZoomBlurOverlayFilter, MNZoomBlurOverlayFilterValues> {
public:
    using Values = MNZoomBlurOverlayFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default glow colour: light blue.
    static constexpr MNFilterColorSlot::Components kDefaultColor{0.3f, 0.8f, 1.f, 1.f};
    // In archive order.
    static constexpr std::array<FloatParameter, 4> kFloatParameters{{{"opacity", &Values::opacity},
                                                                     {"amount", &Values::amount},
                                                                     {"centerX", &Values::centerX},
                                                                     {"centerY", &Values::centerY}}};

    // The editors' largest strength. What a render spends grows with it, so a render holds the
    // strength to it, and decoding holds every number to its editor's range.
    static constexpr float kLargestAmount = 30;
    static constexpr float kLargestOpacity = 5;
    static void holdToEditorRanges(Values& v)
    {
        using MNFilterParameterSupport::numberWithinEditorRange;
        v.amount = numberWithinEditorRange(v.amount, 0, kLargestAmount);
        v.centerX = numberWithinEditorRange(v.centerX, -1, 1);
        v.centerY = numberWithinEditorRange(v.centerY, -1, 1);
        v.opacity = numberWithinEditorRange(v.opacity, 0, kLargestOpacity);
    }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float amount() const { return parameterValue(&Values::amount); }
    void setAmount(float amount) { setParameter("amount", &Values::amount, amount); }
    float centerX() const { return parameterValue(&Values::centerX); }
    void setCenterX(float centerX) { setParameter("centerX", &Values::centerX, centerX); }
    float centerY() const { return parameterValue(&Values::centerY); }
    void setCenterY(float centerY) { setParameter("centerY", &Values::centerY, centerY); }
    float opacity() const { return parameterValue(&Values::opacity); }
    void setOpacity(float opacity) { setParameter("opacity", &Values::opacity, opacity); }

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::string displayNameKey() const override { return "_ZoomBlurOverlay"; }

    // --- Instance answers
    // Strength 10, opacity 0.7, the default colour on a new colour of the canvas's palette.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The extent of the zoom blur of the current filter rectangle.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The effect pass: always a plane (also for strength 0: the colourised image), except without
    // a colour; the image covers the extent of the zoom blur of the planes.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
};
