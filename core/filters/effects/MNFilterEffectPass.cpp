#include "core/filters/effects/MNFilterEffectPass.h"

#include "core/model/MNBaseFilter.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;

namespace {

bool isFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

} // namespace

std::string MNFilterEffectPass::planeIdentifierForFilter(const MNBaseFilter& filter)
{
    return MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(&filter, 0, BitmapPlane::classInfo());
}

std::int32_t MNFilterEffectPass::contextTypeForCompositor(const MNCompositor& compositor)
{
    return compositor.optimizationMode() == 1 && compositor.renderingMode() != BasePlane::kRenderingModePixelAligned ? 1 : 0;
}

double MNFilterEffectPass::scaleLimitedToMaximumSize(const platform::Rect& rect, double scale, platform::Size maximum)
{
    const double width = rect.size.width * scale;
    const double height = rect.size.height * scale;
    if (width > maximum.width || height > maximum.height)
        scale *= std::min(maximum.width / width, maximum.height / height);
    return scale;
}

std::optional<platform::Rect> MNFilterEffectPass::effectRectForUnionRectWithVariationWithCompositor(
    const platform::Rect& unionRect, const Variation& variation, const MNCompositor& compositor)
{
    const platform::Rect grown = variation.margin ? variation.margin(unionRect) : unionRect;
    // As the render pass snaps its collapse plane.
    const double t = compositor.renderingMode() == BasePlane::kRenderingModePixelAligned
                         ? 1.0
                         : compositor.contentsScaleToUseForCurrentRenderingPass();
    const platform::Rect snapped = MNCompositorBaseObjectRepresentation::snapRectOutwardToPixelsAtScale(grown, t);
    // A parameter that grows the effect without end (a decoded infinity) leaves no plane rather
    // than an infinite one; so does a rectangle without area, which a composite would read as
    // the whole canvas.
    if (!isFinite(snapped) || !(snapped.size.width > 0) || !(snapped.size.height > 0))
        return std::nullopt;
    return snapped;
}

double MNFilterEffectPass::imageScaleForEffectRectWithVariationWithContentsScaleWithCompositor(
    const platform::Rect& effectRect, const Variation& variation, double contentsScale, const MNCompositor& compositor)
{
    double k = contentsScale;
    if (variation.firstSizeLimitFactor) {
        const platform::Size accelerated = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
        const double factor = *variation.firstSizeLimitFactor;
        k = scaleLimitedToMaximumSize(effectRect, k,
                                      platform::Size(accelerated.width * factor, accelerated.height * factor));
    }
    if (variation.qualityReductionRadius && compositor.reduceQualityOfFiltersNotRequiringFullResolution() && k > 1)
        k = std::max(1.0, k / std::max(1.0, double(*variation.qualityReductionRadius)));
    return k;
}

MNFilterEffectPass::PlaneList MNFilterEffectPass::
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const Variation& variation, const ImageStep& imageStep)
{
    if (!filter || !representation)
        return {};
    // The guard: no plane is touched, so one from an earlier pass goes after this filter's turn.
    if (variation.guard && !(*variation.guard > 0.f))
        return {};
    const std::string identifier = planeIdentifierForFilter(*filter);
    // What the object shows so far, asked before the own plane is marked used, so that an own
    // plane from the last pass hides none of them.
    const PlaneList sources =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                0, true, true);
    // The effect rectangle (worked out first, so that a rectangle without end keeps no plane).
    std::optional<platform::Rect> effectRect;
    if (!sources.empty()) {
        effectRect = effectRectForUnionRectWithVariationWithCompositor(
            MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(sources), variation, compositor);
        if (!effectRect)
            return {};
    }
    // The own plane, when one is kept from an earlier pass.
    std::shared_ptr<BitmapPlane> plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));
    // Nothing to show: the plane stays as it was.
    if (sources.empty())
        return plane ? PlaneList{plane} : PlaneList{};
    // The image scale.
    double k = imageScaleForEffectRectWithVariationWithContentsScaleWithCompositor(*effectRect, variation, contentsScale,
                                                                                  compositor);
    if (dirtyContent) {
        // The image: none in wireframe mode.
        std::shared_ptr<MNImageDescriptor> image;
        if (renderingMode != BasePlane::kRenderingModeWireframe) {
            const std::int32_t contextType = contextTypeForCompositor(compositor);
            // Work queued for the planes must land before they are drawn into the composite.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            k = scaleLimitedToMaximumSize(*effectRect, k,
                                          MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType));
            if (k > 0 && std::isfinite(k))
                image =
                    compositor
                        .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                            sources, *effectRect, std::nullopt, k, contextType);
            if (image && imageStep)
                imageStep(image, k, compositor);
        }
        // The plane, made the first time.
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier, filter);
            plane->setTypeFlags(variation.typeFlags);
            representation->addPlane(plane);
        }
        // Its content.
        plane->setImageDescriptor(image);
        if (image)
            image->teardown();
        if (variation.representsSourcePlanes)
            plane->setRepresentingPlanes(sources);
        plane->setRect(*effectRect);
        plane->setContentsScale(k);
    } else if (dirtyGeometry && plane) {
        // Only moved: the image and its scale stay.
        plane->setRect(*effectRect);
    }
    return plane ? PlaneList{plane} : PlaneList{};
}
