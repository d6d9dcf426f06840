#pragma once

// Replaces the object's look by its motion-blurred image: what the object has rendered so far,
// blurred along the direction (degrees) over the given length (points before effects scaling).
// The blurred image takes the place of the planes it was made from.
//
// Threads: parameters are edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

class MNDistortMotionBlurFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Undoable setters reported under their keys; users of the style are marked dirty.
    float size() const { return m_parameters.current()->size; }
    void setSize(float size);
    float direction() const { return m_parameters.current()->direction; }
    void setDirection(float direction);

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override;
    std::string displayNameKey() const override { return "_DistortMotionBlur"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }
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

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    struct Parameters {
        float size = 0;
        float direction = 0;
    };
    void setParameter(std::string_view key, float Parameters::*field, float value,
                      void (MNDistortMotionBlurFilter::*setter)(float));

    MNFilterParameterSnapshot<Parameters> m_parameters;
};
