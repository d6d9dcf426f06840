/*
 * Keeps one path plane with the area to cut, refreshes it as far as the dirty flags ask, and has
 * the group combine take it out of the object's top level planes. The plane lives on in the
 * representation between passes and is found again by its identifier. The path itself comes from
 * the virtual hook, which is asked only when the content is dirty or the plane is new. The
 * returned list starts with the cut plane, followed by whatever planes the combine made.
 */
#include "core/filters/paths/MNBaseSubstractPathGeneratorFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

const platform::ClassInfo& MNBaseSubstractPathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSubstractPathGeneratorFilter>("MNBaseSubstractPathGeneratorFilter",
                                                                   MNBasePathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseSubstractPathGeneratorFilter)

MNBasePathModifyingFilter::PlaneList MNBaseSubstractPathGeneratorFilter::
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& bounds, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double)
{
    // Without a representation there is nowhere to find or keep the cut plane.
    if (!representation)
        return {};
    // Built from the filter, index 0 and the plane class, so that later passes look up the same
    // plane.
    const std::string identifier = Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo());
    auto cutPlane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
    // A plane made anew (its predecessor was dropped in a pass that did not ask for it) has no
    // pattern to keep.
    if (!cutPlane)
        contentIsDirty = true;

    PathPointer cut;
    if (contentIsDirty) {
        cut =
            pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
                outline, pathPlanes, topLevelPlanes, representation, bounds, geometryIsDirty, contentIsDirty,
                renderingMode);
        // Moves the path to coordinates relative to the bounds; the plane's rect carries the
        // position. With an origin of (40, 20) the point (50, 30) is stored as (10, 10).
        if (cut && (bounds.origin.x != 0 || bounds.origin.y != 0))
            cut->transformPathWithAffineTransform(
                platform::transformMakeTranslation(-bounds.origin.x, -bounds.origin.y));
    }
    if (!cutPlane) {
        cutPlane = BasePlane::create<PathPlane>(
            representation, identifier, std::const_pointer_cast<platform::Object>(shared_from_this()));
        // A plane made in the middle of an update has missed its start, so it is told here before
        // it joins the others.
        if (representation->isCurrentlyUpdating())
            cutPlane->objectRepresentationWillBeginUpdate();
        representation->addPlane(cutPlane);
    }
    if (geometryIsDirty || contentIsDirty) {
        cutPlane->setRect(bounds);
        cutPlane->setTypeFlags(cutPlane->typeFlags() | BasePlane::kTypeFlagInnerOverContent);
    }
    // In a pass with only dirty geometry cut is null, and storing it would wipe the path the plane
    // still holds.
    if (contentIsDirty)
        cutPlane->setPathDescriptor(cut);

    PlaneList result{cutPlane};
    const auto combined = MNCompositorGroupObjectRepresentation::
        combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
            topLevelPlanes, {cutPlane}, 1, representation->compositor(), representation,
            std::const_pointer_cast<platform::Object>(shared_from_this()));
    // With no combined planes the cut plane is returned alone and the sources keep standing for
    // themselves.
    if (!combined)
        return result;
    // Path planes lose the area by a difference, one new plane for each of the object's planes
    // in order; those stand for their sources from now on, as a distorter's planes do. (Other
    // planes are clipped out by one combine plane that already stands for them.)
    bool eachPathPlaneSubtracted = combined->size() == topLevelPlanes.size();
    for (const auto& plane : *combined)
        eachPathPlaneSubtracted = eachPathPlaneSubtracted && std::dynamic_pointer_cast<PathPlane>(plane) != nullptr;
    if (eachPathPlaneSubtracted)
        for (std::size_t i = 0; i < combined->size(); ++i)
            topLevelPlanes[i]->setAlreadyRepresentedByPlane((*combined)[i]);
    result.insert(result.end(), combined->begin(), combined->end());
    return result;
}
