#pragma once

// Blurs everything the object has rendered so far (its shape and the filters before this one)
// with a Gaussian of the given radius, in points before effects scaling. The blurred image takes
// the place of the planes it was made from.
//
// Threads: the radius is edited on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

class MNGaussianBlurFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    float radius() const { return m_parameters.current()->radius; }
    // Undoable, reported under "radius"; users of the style are marked dirty.
    void setRadius(float radius);

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override;
    std::string displayNameKey() const override { return "_GaussianBlur"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }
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

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    struct Parameters {
        float radius = 0;
    };
    MNFilterParameterSnapshot<Parameters> m_parameters;
};
