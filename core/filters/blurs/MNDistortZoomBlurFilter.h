#pragma once

// Replaces the object's look by its zoom-blurred image: what the object has rendered so far,
// zoom-blurred with the given strength towards a centre given relative to the blurred image (-1
// the left or bottom edge, 0 the middle, 1 the right or top edge). The blurred image takes the
// place of the planes it was made from.
//
// Threads: parameters are edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

class MNDistortZoomBlurFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float amount() const { return m_parameters.current()->amount; }
    void setAmount(float amount);
    float centerX() const { return m_parameters.current()->centerX; }
    void setCenterX(float centerX);
    float centerY() const { return m_parameters.current()->centerY; }
    void setCenterY(float centerY);

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override;
    std::string displayNameKey() const override { return "_ZoomBlur"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }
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

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    struct Parameters {
        float amount = 0;
        float centerX = 0;
        float centerY = 0;
    };
    void setParameter(std::string_view key, float Parameters::*field, float value,
                      void (MNDistortZoomBlurFilter::*setter)(float));

    MNFilterParameterSnapshot<Parameters> m_parameters;
};
