#pragma once

// The generators that cut a regular pattern out of an object (hole grids, scanlines). A member
// only describes the area to cut away as a path; the base keeps that path in one path plane of
// its own and lets the compositor's group combine subtract it from the object's planes: path
// planes lose the area by a polygon difference, other planes are clipped out.
//
// The pattern is computed only when the content is dirty and kept relative to the origin of the
// bounds of the object's planes, so a pass that only moves the object moves the cut plane without
// computing the pattern again.

#include "core/filters/paths/MNBasePathGeneratorFilter.h"

class MNBaseSubstractPathGeneratorFilter : public MNBasePathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator_Masking"; }
    std::int32_t filterType() const override { return 1; }

    // The area to cut away, in the coordinates of the combined outline; none cuts nothing.
    virtual PathPointer
    pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& bounds, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode) const
    {
        return nullptr;
    }

    // The cut plane ("Filter <filter> Index 0 <path plane>") followed by the planes the
    // subtraction makes.
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;
};
