/*
 * Renders what an object shows so far into one bitmap, lets a subclass paint its gradient over it,
 * and returns that bitmap with a combine plane that clips it to the source planes. The render hook
 * gathers the source planes, finds or makes its two planes, then refreshes pixels and commands on
 * dirty content and rects on dirty content or geometry. Between passes the results live in the
 * planes, not in the filter.
 */
#include "core/filters/fills/MNBaseColorReplaceGradientFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNFillBitmapScale.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNFilterCollection.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"

#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using Representation = MNCompositorBaseObjectRepresentation;
using Support = MNGradientEffectSupport;

// Goes through the owning collection; a filter that is in no collection has nobody to tell, and
// the call does nothing.
void MNBaseColorReplaceGradientFilter::markUsersDirty() const
{
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

std::vector<MNBaseColorReplaceGradientFilter::PlanePointer> MNBaseColorReplaceGradientFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto planes =
        Support::sourcePlanesForFilter(*representation, 0, this);
    if (planes.empty())
        return {};
    const platform::Rect unionRect = Representation::unionRectOfAllPlanes(planes);
    // The snapped rect sizes the bitmap, while the unsnapped union is still passed to the painter,
    // so a gradient can be laid out on the object's real bounds.
    const platform::Rect pictureRect = MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(unionRect, &compositor);
    // A NaN or infinite rect must stop here, before a scale and a pixel size are computed from it.
    if (!Support::isFinite(pictureRect))
        return {};

    bool madePicture = false;
    bool madeCombine = false;
    auto picture = Support::foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo()),
        std::const_pointer_cast<platform::Object>(shared_from_this()), BasePlane::kTypeFlagContentReplacingFill, madePicture);
    auto combine = Support::foundOrMadePlane<CombinePlane>(
        representation, Representation::planeIdentifierForFilter(this, 1, CombinePlane::classInfo()),
        std::const_pointer_cast<platform::Object>(shared_from_this()), BasePlane::kTypeFlagContentReplacingFill, madeCombine);
    // Planes made in a pass without dirty content still need everything.
    const bool content = dirtyContent || madePicture || madeCombine;

    // The same context type goes into the scale limit and into the compositing call below, so the
    // scale is fitted to the kind of context that is really used.
    const std::int32_t contextType = compositor.optimizationMode() == 1 &&
                                             compositor.renderingMode() != BasePlane::kRenderingModePixelAligned
                                         ? MNBaseDrawingContext::kTypeAccelerated
                                         : MNBaseDrawingContext::kTypeCoreGraphics;
    // A picture too large for the context lowers the scale, never the size.
    const double scale = MNFillBitmapScale::contentsScaleFittingLargestContext(pictureRect, contentsScale, contextType);
    if (content) {
        std::shared_ptr<MNImageDescriptor> image;
        // In wireframe the image stays null and the picture plane is emptied, but the combine
        // commands are still set.
        if (renderingMode != BasePlane::kRenderingModeWireframe) {
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            if (scale > 0 && std::isfinite(scale) && Support::hasArea(pictureRect))
                image = compositor
                            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                planes, pictureRect, std::nullopt, scale, contextType);
            if (image) {
                // Without a context the gradient is skipped and the plain composite is kept as the
                // picture.
                if (platform::GraphicsContext* context = image->beginAccessingCGContext()) {
                    // Saved and restored so that a blend mode, clip or transform set by the
                    // painter doesn't outlive it.
                    context->saveGState();
                    paintGradientInContextOfObjectRepresentation(*context, *representation, unionRect, pictureRect, scale);
                    context->restoreGState();
                    image->endAccessingCGContext();
                }
            }
        }
        // The plane keeps a copy: handing it the finished pixels as an image spares copying them.
        if (image && image->contextRef())
            image->convertToInternalCGImage();
        picture->setImageDescriptor(image);
        // Only after the plane has taken its copy; the local descriptor is finished with here.
        if (image)
            image->teardown();
        // The clip comes first, so that it limits the draw that follows.
        combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(planes, PlanesCommand::kClipIn),
                              PlanesCommand::initWithPlanesAndCommandType({picture}, PlanesCommand::kDraw)});
        auto represented = planes;
        represented.push_back(picture);
        combine->setRepresentingPlanes(represented);
    }
    if (content || dirtyGeometry) {
        // The picture's rect is its pixels at the scale (a lowered scale rounds them up).
        platform::Rect placed = pictureRect;
        // With an unusable scale no picture was made, and dividing by it would spoil the rect, so
        // the snapped rect stays. Otherwise, 101 points at a scale of 0.3 need 30.3 pixels,
        // rounded up to 31, which gives a width of about 103.3 points.
        if (scale > 0 && std::isfinite(scale)) {
            const platform::Size pixels = MNBaseFillFilter::bitmapPixelSizeForRectWithContentsScale(pictureRect, scale);
            placed.size = platform::Size(pixels.width / scale, pixels.height / scale);
        }
        picture->setRect(placed);
        combine->setRect(placed);
        // On a pass with dirty geometry alone the old pixels stay, and so does the scale they were
        // made at.
        if (content)
            picture->setContentsScale(scale);
    }
    return {picture, combine};
}
