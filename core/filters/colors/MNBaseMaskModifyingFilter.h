#pragma once

// A filter that cuts an image mask out of everything the object has rendered before it (its
// shadows aside): a mask plane holds the image a subclass computes, and a combine plane draws the
// object's planes in one layer clipped by that image's alpha. The base holds the plane mechanics;
// the base's mask is none.
//
// Rendering modes: 0 full, 1 pixel aligned, 2 wireframe (the mask plane has no image). Only dirty
// content makes a new mask; dirty geometry moves the planes. Threads: the compositor's thread.

#include "core/model/MNBaseFilter.h"

class MNImageDescriptor;

class MNBaseMaskModifyingFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int32_t filterType() const override { return 1; }
    std::int32_t defaultFilterPlacement() const override { return 3; }
    std::string categoryNameKey() const override { return "_Generator"; }
    std::int32_t principalCategory() const override { return 5; }
    bool isCompletelyOpaqueMaskReplaceFilter() const override { return true; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }

    // The mask plane (index 0) and the combine plane (index 1) over the union of the source planes;
    // no planes without visible source planes.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The mask image for the source planes over `rect` (canvas points) at `contentsScale` pixels
    // per point; none in the base. The scale is lowered in place where the image would exceed the
    // largest bitmap (the mask plane takes the scale the image was made at).
    virtual std::shared_ptr<MNImageDescriptor>
    clipImageDescriptorToUseForModifiedMaskForObjectRepresentationWithContentsScaleWithCompositorWithRenderingModeWithPlanesAndRectForPlanes(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double& contentsScale,
        MNCompositor& compositor, std::int32_t renderingMode,
        const std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>& planes, const platform::Rect& rect);

    // Every plane type but shadows (0x8000) and unused effects (0x80000).
    static constexpr std::uint32_t kSourcePlaneTypeFlags = 0xfff77fffu;
};
