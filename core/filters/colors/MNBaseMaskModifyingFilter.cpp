/*
 * Clips everything an object has rendered so far by one mask image, using two planes that are kept
 * from pass to pass. The sources are collected first, then the filter's own planes are looked up
 * by identifier, and dirty content creates whichever is missing. A subclass supplies the image
 * through the virtual hook and may lower the scale there; the combine plane then replays the
 * sources inside the clip. Both planes cover the same rectangle, the union of the sources, so mask
 * and drawing line up.
 */
#include "core/filters/colors/MNBaseMaskModifyingFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;

const platform::ClassInfo& MNBaseMaskModifyingFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseMaskModifyingFilter>("MNBaseMaskModifyingFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseMaskModifyingFilter)

std::shared_ptr<MNImageDescriptor> MNBaseMaskModifyingFilter::
    clipImageDescriptorToUseForModifiedMaskForObjectRepresentationWithContentsScaleWithCompositorWithRenderingModeWithPlanesAndRectForPlanes(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>&, double&, MNCompositor&, std::int32_t,
        const std::vector<std::shared_ptr<BasePlane>>&, const platform::Rect&)
{
    // The scale is left as passed in, so with the base alone the mask plane gets a null image at
    // the caller's contentsScale.
    return nullptr;
}

namespace {

// A plane of the filter made the first time, joined to the pass when one is running.
template <class Plane>
std::shared_ptr<Plane> newPlane(const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                                const std::string& identifier, const std::shared_ptr<platform::Object>& creator,
                                std::uint32_t typeFlags)
{
    auto plane = BasePlane::create<Plane>(representation, identifier, creator);
    plane->setTypeFlags(typeFlags);
    // A plane made in the middle of an update wasn't there when the update began, so it is told
    // now, before the representation takes it in.
    if (representation->isCurrentlyUpdating())
        plane->objectRepresentationWillBeginUpdate();
    representation->addPlane(plane);
    return plane;
}

} // namespace

std::vector<std::shared_ptr<BasePlane>> MNBaseMaskModifyingFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // Collected before the filter's own planes are marked used or added. The query asks for planes
    // used in this pass, so marking them first could bring the combine plane back as a source of
    // itself.
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kSourcePlaneTypeFlags, true, true);
    // Nothing to cut: the planes of an earlier pass go.
    if (sources.empty())
        return {};
    const auto creator = std::static_pointer_cast<platform::Object>(shared_from_this());
    const std::string maskIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    const std::string combineIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 1, CombinePlane::classInfo());
    auto mask = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(maskIdentifier));
    auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(combineIdentifier));
    const platform::Rect rect = MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(sources);

    if (dirtyContent) {
        // A copy, because the hook takes the scale by reference. If it lowers 2 to 1.5 to fit the
        // largest bitmap, the mask plane is given 1.5 below, matching its pixels. In wireframe
        // mode the hook isn't called and the scale stays as it came.
        double scale = contentsScale;
        std::shared_ptr<MNImageDescriptor> image;
        if (renderingMode != BasePlane::kRenderingModeWireframe)
            image =
                clipImageDescriptorToUseForModifiedMaskForObjectRepresentationWithContentsScaleWithCompositorWithRenderingModeWithPlanesAndRectForPlanes(
                    representation, scale, compositor, renderingMode, sources, rect);
        if (!mask)
            mask = newPlane<BitmapPlane>(representation, maskIdentifier, creator, BasePlane::kTypeFlagInnerOverContent);
        mask->setImageDescriptor(image);
        if (!combine)
            combine = newPlane<CombinePlane>(representation, combineIdentifier, creator, BasePlane::kTypeFlagContentReplacingFill);
        const BasePlane::PlaneList maskOnly{mask};
        // The order matters: the clip is set before the group opens, so the sources are first
        // drawn together in one layer and the mask cuts the finished layer once, not each plane
        // separately.
        combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(maskOnly, PlanesCommand::kClipIn),
                              TransparencyCommand::beginTransparencyGroupCommand(),
                              PlanesCommand::initWithPlanesAndCommandType(sources, PlanesCommand::kDraw),
                              TransparencyCommand::endTransparencyGroupCommand()});
        // The mask counts as represented too: three sources make a list of four.
        BasePlane::PlaneList represented = sources;
        represented.push_back(mask);
        combine->setRepresentingPlanes(represented);
        mask->setRect(rect);
        combine->setRect(rect);
        mask->setContentsScale(scale);
    } else if (dirtyGeometry) {
        // Geometry alone moves the planes to the new union and keeps image and commands. The
        // content branch sets the rectangles itself, so nothing is missed when both flags are set.
        if (mask)
            mask->setRect(rect);
        if (combine)
            combine->setRect(rect);
    }
    std::vector<std::shared_ptr<BasePlane>> result;
    // Either plane can still be null here, when content is clean and no earlier pass made it. With
    // nothing dirty, the planes found go back unchanged.
    if (mask)
        result.push_back(mask);
    if (combine)
        result.push_back(combine);
    return result;
}
