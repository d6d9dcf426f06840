/*
 * Builds the two planes that show a rim inside an object's outline: a bitmap holding the rim and a
 * combine plane that clips it to the object's own planes. Each pass gathers the source planes,
 * works out the image rectangle and scale, and looks up the planes of earlier passes. Dirty
 * content then renders the image anew and creates missing planes, while dirty geometry only moves
 * existing ones. The filter supplies margin, offset, opacity and the colouring step through the
 * hooks. An early return leaves the old planes unmarked.
 */
#include "core/filters/shadows/MNInnerRimPipeline.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/model/MNBaseFilter.h"
#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

// Found again and marked used; an earlier pass may have let it count for outlines.
template <class Plane>
std::shared_ptr<Plane> foundPlane(Representation& representation, const std::string& identifier)
{
    // A plane of another type under this identifier gives null, so the caller treats it as
    // missing.
    auto plane = std::dynamic_pointer_cast<Plane>(representation.findPlaneAndMarkUsed(identifier));
    if (plane && plane->shouldBeUsedInOutlineForObjectIdentifiers())
        plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt);
    return plane;
}

} // namespace

MNInnerRimPipeline::PlaneList MNInnerRimPipeline::
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter, const std::shared_ptr<Representation>& representation,
        double contentsScale, MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry,
        std::int32_t renderingMode, const Hooks& hooks)
{
    // The negated comparison also stops a NaN opacity. Without an opacity in the hooks this test
    // is skipped and the planes stay.
    if (!filter || !representation)
        return {};
    // Nothing to see: earlier planes are not asked for again and go.
    if (hooks.effectiveOpacity && !(*hooks.effectiveOpacity > 0.f))
        return {};
    // Gathered before foundPlane marks this filter's own planes as used, so that marking cannot
    // bring an earlier rim in as a source.
    const PlaneList sources =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                MNBlurredPlanePipeline::kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};
    const platform::Rect unionRect = Representation::unionRectOfAllPlanes(sources);
    // A parameter without end leaves no planes rather than endless ones.
    if (!MNBlurredPlanePipeline::rectIsFinite(unionRect) || !std::isfinite(hooks.margin))
        return {};
    // The negative inset grows the rectangle to give the blur room: 100 by 60 with a margin of 10
    // becomes 120 by 80 before alignment.
    const platform::Rect imageRect = MNBlurredPlanePipeline::alignedRectForCompositor(
        platform::rectInset(unionRect, -hooks.margin, -hooks.margin), compositor);
    // Checked again because growing and aligning can overflow numbers that were finite before.
    if (!MNBlurredPlanePipeline::rectIsFinite(imageRect))
        return {};
    double c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(imageRect, contentsScale, 1);
    // A blurred rim loses little at a lower scale. Scale 4 with radius 2 gives 2, and scale 2 with
    // radius 10 stops at 1; a radius below 1 changes nothing.
    if (compositor.reduceQualityOfFiltersNotRequiringFullResolution() && c > 1)
        c = std::max(1.0, c / std::max(1.0, double(hooks.qualityReductionRadius)));

    // The indices 0 and 1 keep the filter's two planes apart, and the same identifiers must come
    // out in each pass for the planes to be found again.
    const std::string rimIdentifier = Representation::planeIdentifierForFilter(filter.get(), 0, BitmapPlane::classInfo());
    const std::string clipIdentifier = Representation::planeIdentifierForFilter(filter.get(), 1, CombinePlane::classInfo());
    auto rim = foundPlane<BitmapPlane>(*representation, rimIdentifier);
    auto clip = foundPlane<CombinePlane>(*representation, clipIdentifier);

    if (dirtyContent) {
        ImagePointer image;
        platform::Rect sourceRect = imageRect;
        // Moving the window moves the silhouette the other way: with x shifted by 4, content at 20
        // lands at 16 in the image. The planes keep imageRect.
        sourceRect.origin.x += hooks.sourceOffset.x;
        sourceRect.origin.y += hooks.sourceOffset.y;
        // An endless offset is caught here and not earlier, so it costs the image but not the
        // planes.
        if (renderingMode != BasePlane::kRenderingModeWireframe && MNBlurredPlanePipeline::rectIsFiniteWithArea(imageRect) &&
            MNBlurredPlanePipeline::rectIsFinite(sourceRect)) {
            const std::int32_t contextType = MNBlurredPlanePipeline::drawingContextTypeForCompositor(compositor);
            // Work queued for the source planes must land before they are composited.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // Limited again, now for the shifted rectangle and the context type really used. The
            // rim plane gets this same value below, so it matches the image's pixels.
            c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(sourceRect, c, contextType);
            ImagePointer silhouette;
            if (c > 0 && std::isfinite(c))
                silhouette = compositor
                                 .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                     sources, sourceRect, std::nullopt, c, contextType);
            if (silhouette && hooks.rimStep)
                image = hooks.rimStep(silhouette, c, compositor, imageRect);
            // The rim step may hand back the silhouette itself, which must then survive as the
            // image.
            if (silhouette && silhouette != image)
                silhouette->teardown();
        }
        if (!rim) {
            rim = BasePlane::create<BitmapPlane>(representation, rimIdentifier, filter);
            rim->setTypeFlags(BasePlane::kTypeFlagInnerOverContent);
            representation->addPlane(rim);
        }
        // Without an image (wireframe, or none could be made) the rim draws nothing.
        rim->setImageDescriptor(image);
        if (image)
            image->teardown();
        if (!clip) {
            clip = BasePlane::create<CombinePlane>(representation, clipIdentifier, filter);
            clip->setTypeFlags(BasePlane::kTypeFlagInnerOverContent);
            representation->addPlane(clip);
        }
        // The order matters: the source planes set the clip first, then the rim is drawn within
        // it.
        clip->setCommands({PlanesCommand::initWithPlanesAndCommandType(sources, PlanesCommand::kClipIn),
                           PlanesCommand::initWithPlanesAndCommandType({rim}, PlanesCommand::kDraw)});
        clip->setRepresentingPlanes({rim});
        rim->setRect(imageRect);
        rim->setContentsScale(c);
        clip->setRect(imageRect);
        clip->setBlendMode(hooks.blendMode);
    } else if (dirtyGeometry) {
        // The image and its scale stay as they are. Planes that no content pass has made yet are
        // not created here.
        if (rim)
            rim->setRect(imageRect);
        if (clip) {
            clip->setRect(imageRect);
            if (hooks.geometryPassSetsBlendMode)
                clip->setBlendMode(hooks.blendMode);
        }
    }
    // A pass with nothing dirty still returns the planes it found; before the first content pass
    // the list is empty.
    PlaneList result;
    if (rim)
        result.push_back(rim);
    if (clip)
        result.push_back(clip);
    return result;
}
