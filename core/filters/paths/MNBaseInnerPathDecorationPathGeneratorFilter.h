#pragma once

// The base of the generators that draw a decoration inside an object's outline (or, inverted,
// just outside it) in place of its plain fill: edge smears, border dots, the colour mesh and the
// circle packing. A member builds its own path planes, the inner planes, from the combined
// outline; the base then optionally confines them to the outline, or to everything outside it,
// through one clip plane (index 0) and one combine plane (index 1) that clips, opens a
// transparency layer, draws the inner planes and closes the layer. Members number their own
// planes from index 10 on, so they never meet these two.
//
// Threads: the render entry runs on the compositor's thread; members read their parameters
// through immutable snapshots, so the two clip answers below are each one snapshot read.

#include "core/filters/paths/MNBasePathGeneratorFilter.h"

#include <cstdint>
#include <memory>

class MNCompositorObjectRepresentationPathPlane;

class MNBaseInnerPathDecorationPathGeneratorFilter : public MNBasePathGeneratorFilter
{
public:
    static constexpr std::int32_t kClipPlaneIndex = 0;
    static constexpr std::int32_t kCombinePlaneIndex = 1;
    static constexpr std::int32_t kFirstInnerPlaneIndex = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- What members answer
    // Their planes for this pass, in drawing order (none adds nothing at all).
    virtual PlaneList
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale)
    {
        return {};
    }
    virtual bool needsClipForInnerPlanes() const { return true; }
    virtual bool invertClipToInnerPlanesToOuterPath() const { return false; }

    // The clip plane, the combine plane (both only when clipping), then the inner planes.
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;

protected:
    using PathPlanePointer = std::shared_ptr<MNCompositorObjectRepresentationPathPlane>;
    // A member's path plane of an earlier pass under `index`, marked used; else, when `create`, a
    // new one with the type flags, made by this filter and added to the representation.
    PathPlanePointer foundOrMadeInnerPathPlane(const RepresentationPointer& representation, std::int32_t index,
                                               std::uint32_t typeFlags, bool create) const;
};
