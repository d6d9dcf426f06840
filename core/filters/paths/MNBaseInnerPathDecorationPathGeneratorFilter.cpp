/*
 * Turns a member's inner planes into the plane list for one render pass, confined to the outline
 * when the member asks for it. The entry method gets the planes from the member, then either
 * returns them as they are or puts a clip plane and a combine plane in front of them. Planes are
 * kept in the representation under identifiers built from this filter, an index and the plane
 * class, so a pass looks them up first and makes only the missing ones.
 */
#include "core/filters/paths/MNBaseInnerPathDecorationPathGeneratorFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;
using Representation = MNCompositorBaseObjectRepresentation;
using platform::Rect;

const platform::ClassInfo& MNBaseInnerPathDecorationPathGeneratorFilter::classInfo()
{
    // Passing the parent's classInfo() as an argument builds the parent's record before this one,
    // whatever order the load-time registrations run in.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseInnerPathDecorationPathGeneratorFilter>(
            "MNBaseInnerPathDecorationPathGeneratorFilter", MNBasePathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .factory({})
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseInnerPathDecorationPathGeneratorFilter)

namespace {

// A const filter yields a shared pointer to const, so the cast restores the mutable type that
// plane creation takes. The filter must already be owned by a shared_ptr.
std::shared_ptr<platform::Object> creatorOf(const MNBaseFilter& filter)
{
    return std::const_pointer_cast<platform::Object>(filter.shared_from_this());
}

template <class Plane>
std::shared_ptr<Plane> madePlane(const std::shared_ptr<Representation>& representation, const std::string& identifier,
                                 const std::shared_ptr<platform::Object>& creator, std::uint32_t typeFlags)
{
    auto plane = BasePlane::create<Plane>(representation, identifier, creator);
    plane->setTypeFlags(typeFlags);
    // A plane made in the middle of an update gets the begin call here, before the representation
    // holds it.
    if (representation->isCurrentlyUpdating())
        plane->objectRepresentationWillBeginUpdate();
    representation->addPlane(plane);
    return plane;
}

} // namespace

MNBaseInnerPathDecorationPathGeneratorFilter::PathPlanePointer
MNBaseInnerPathDecorationPathGeneratorFilter::foundOrMadeInnerPathPlane(const RepresentationPointer& representation,
                                                                       std::int32_t index, std::uint32_t typeFlags,
                                                                       bool create) const
{
    const std::string identifier = Representation::planeIdentifierForFilter(this, index, PathPlane::classInfo());
    // A plane of another class under this identifier fails the cast and counts as missing. A found
    // plane keeps its flags; typeFlags reaches only a new one.
    if (auto found = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier)))
        return found;
    if (!create)
        return nullptr;
    return madePlane<PathPlane>(representation, identifier, creatorOf(*this), typeFlags);
}

MNBasePathModifyingFilter::PlaneList MNBaseInnerPathDecorationPathGeneratorFilter::
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale)
{
    if (!representation)
        return {};
    const PlaneList inner =
        innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
            outline, pathPlanes, topLevelPlanes, representation, rectOfAllPlanes, geometryIsDirty, contentIsDirty,
            renderingMode, contentsScale);
    // Returning here also skips the clip and combine lookups, so neither plane is marked used in a
    // pass without inner planes.
    if (inner.empty())
        return {};
    if (!needsClipForInnerPlanes()) {
        // The decoration stands in for the object's own fill.
        inner.front()->setRepresentingPlanes(pathPlanes);
        return inner;
    }
    const bool invert = invertClipToInnerPlanesToOuterPath();

    const std::string clipIdentifier =
        Representation::planeIdentifierForFilter(this, kClipPlaneIndex, PathPlane::classInfo());
    const std::string combineIdentifier =
        Representation::planeIdentifierForFilter(this, kCombinePlaneIndex, CombinePlane::classInfo());
    // Both lookups run in every clipped pass, even when nothing is dirty, because they also mark
    // the planes used.
    auto clip = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(clipIdentifier));
    auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(combineIdentifier));
    const Rect united = Representation::unionRectOfAllPlanes(pathPlanes);
    const auto creator = creatorOf(*this);

    // A plane the compositor dropped since the last pass is made again whole, whatever changed.
    const bool refreshPath = geometryIsDirty || contentIsDirty || !clip;
    const bool refreshCommands = contentIsDirty || !combine;
    if (refreshPath) {
        if (!clip)
            clip = madePlane<PathPlane>(representation, clipIdentifier, creator, BasePlane::kTypeFlagContentReplacingFill);
        // The outline is shared with the caller and the translation below edits in place, so the
        // plane gets its own copy. Without an outline the clip plane's path is null.
        PathPointer path = outline ? platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(outline))
                                   : nullptr;
        // Moves the path into the plane's own space: with the united rect starting at (40, 25),
        // the outline point (50, 30) becomes (10, 5), and the plane's rect carries the offset.
        if (path && (united.origin.x != 0 || united.origin.y != 0))
            path->transformPathWithAffineTransform(platform::transformMakeTranslation(-united.origin.x, -united.origin.y));
        clip->setPathDescriptor(path);
    }
    if (refreshCommands) {
        if (!combine)
            combine = madePlane<CombinePlane>(representation, combineIdentifier, creator,
                                              BasePlane::kTypeFlagContentReplacingFill);
        // Order matters: the clip precedes the layer so that it bounds what is drawn, and begin
        // and end must stay paired around the draw.
        combine->setCommands(
            {PlanesCommand::initWithPlanesAndCommandType({clip}, invert ? PlanesCommand::kClipOut : PlanesCommand::kClipIn),
             TransparencyCommand::beginTransparencyGroupCommand(),
             PlanesCommand::initWithPlanesAndCommandType(inner, PlanesCommand::kDraw),
             TransparencyCommand::endTransparencyGroupCommand()});
        // Two inner planes and one path plane give four represented entries, the clip plane last.
        PlaneList represented = inner;
        represented.insert(represented.end(), pathPlanes.begin(), pathPlanes.end());
        represented.push_back(clip);
        combine->setRepresentingPlanes(represented);
    }
    // Both pointers are set by now, since a missing plane forces its own refresh. The clip rect
    // must match the origin used for the translation, while the combine rect follows the inner
    // planes, whose extent may differ.
    if (refreshPath || refreshCommands) {
        clip->setRect(united);
        combine->setRect(Representation::unionRectOfAllPlanes(inner));
    }
    PlaneList result{clip, combine};
    result.insert(result.end(), inner.begin(), inner.end());
    return result;
}
