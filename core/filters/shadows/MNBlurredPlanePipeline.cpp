/*
 * Turns the source planes of an object representation into one derived plane, either a filled
 * outline or a bitmap. A run gathers the sources and their union rectangle, takes the outline
 * route when the hooks allow it and the planes permit it, and otherwise composites the sources
 * into an image that the hooks' image step may change. The plane is found again in later passes by
 * an identifier made from the filter. A content pass rebuilds it, a geometry pass places the
 * existing one, and an empty list means that the filter contributes no plane.
 */
#include "core/filters/shadows/MNBlurredPlanePipeline.h"

#include "core/model/MNBaseFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

bool isFinite(const platform::Rect& rect)
{
    return MNBlurredPlanePipeline::rectIsFinite(rect);
}

bool hasArea(const platform::Rect& rect)
{
    return MNBlurredPlanePipeline::rectIsFiniteWithArea(rect);
}

// The path plane of radius 0: the exact outline of the source planes, relative to their union,
// filled with the shadow colour and moved by the offset.
MNBlurredPlanePipeline::PlaneList pathPlanePass(const std::shared_ptr<MNBaseFilter>& filter,
                                                const std::shared_ptr<Representation>& representation,
                                                MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry,
                                                const MNBlurredPlanePipeline::PlaneList& sources,
                                                const platform::Rect& unionRect, const MNBlurredPlanePipeline::Hooks& hooks)
{
    const std::string identifier = Representation::planeIdentifierForFilter(filter.get(), 0, PathPlane::classInfo());
    auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
    // Only a content pass creates the plane. A geometry pass that comes before one finds nothing
    // to move and returns an empty list.
    if (dirtyContent && !plane) {
        plane = BasePlane::create<PathPlane>(representation, identifier, filter);
        plane->setTypeFlags(BasePlane::kTypeFlagShadow);
        representation->addPlane(plane);
    }
    if (!plane)
        return {};
    if (dirtyContent) {
        auto outline = Representation::
            outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
                sources, false, false, false, compositor.flatnessToUseWhenFlatteningPaths(), nullptr);
        // The outline arrives in the sources' coordinates. With a union at (10, 20), a point at
        // (15, 20) becomes (5, 0), and the plane's rectangle adds the origin back; without this
        // step the origin would count twice.
        if (outline && (unionRect.origin.x != 0 || unionRect.origin.y != 0))
            outline->transformPathWithAffineTransform(
                platform::AffineTransform(1, 0, 0, 1, -unionRect.origin.x, -unionRect.origin.y));
        plane->setPathDescriptor(outline);
    }
    // The paint is re-added in every pass (modifiers nobody re-adds are swept); the plane keeps
    // one colour fill of its own.
    std::shared_ptr<MNFillWithColorFilter> fill;
    // Only the first modifier is looked at. If it is of another class the cast gives null and a
    // new fill is made.
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane->pathDrawModifiers().front());
    const bool newFill = !fill;
    if (newFill)
        fill = MNFillWithColorFilter::initForCopyOrDecoder();
    // A new fill has no shadow colour yet, so it gets one even in a geometry pass. A kept fill
    // changes colour only in a content pass, and only when the colour differs.
    if (dirtyContent || newFill) {
        const auto& rgba = hooks.pathFillColor;
        const platform::Color color = platform::Color::rgb(rgba[0], rgba[1], rgba[2], rgba[3]);
        if (fill->colorAfterModifiers({}) != color)
            fill->setColor(color);
    }
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    if (dirtyContent || dirtyGeometry) {
        plane->setOpacity(hooks.pathOpacity);
        // The offset lives in the plane's rectangle and not in the outline, so a changed offset
        // needs no new path.
        platform::Rect moved = unionRect;
        moved.origin.x += hooks.planeOffset.x;
        moved.origin.y += hooks.planeOffset.y;
        plane->setRect(moved);
        plane->setBlendMode(hooks.blendMode);
    }
    return {plane};
}

} // namespace

bool MNBlurredPlanePipeline::rectIsFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

bool MNBlurredPlanePipeline::rectIsFiniteWithArea(const platform::Rect& rect)
{
    // NaN and infinite values fail the first test, zero and negative sizes the other two.
    return rectIsFinite(rect) && rect.size.width > 0 && rect.size.height > 0;
}

platform::Rect MNBlurredPlanePipeline::alignedRectForCompositor(const platform::Rect& rect, const MNCompositor& compositor)
{
    // Pixels per point for the snapping. Pixel-aligned mode uses 1 whatever the pass's scale, so
    // edges land on whole points; otherwise a scale of 2 lets them land on half points.
    const double p = compositor.renderingMode() == BasePlane::kRenderingModePixelAligned
                         ? 1.0
                         : compositor.contentsScaleToUseForCurrentRenderingPass();
    return Representation::snapRectOutwardToPixelsAtScale(rect, p);
}

double MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(const platform::Rect& rect, double scale,
                                                                                std::int32_t contextType)
{
    const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType);
    const double width = rect.size.width * scale;
    const double height = rect.size.height * scale;
    // The smaller ratio wins, so both sides fit and the proportions stay. For example, 3000 by
    // 1000 points at scale 2 needs 6000 by 2000 pixels; with a maximum of 4000 by 4000 the factor
    // is 2/3 and the scale becomes 1.33. A scale that already fits is returned unchanged.
    if (width > maximum.width || height > maximum.height)
        scale *= std::min(maximum.width / width, maximum.height / height);
    return scale;
}

std::int32_t MNBlurredPlanePipeline::drawingContextTypeForCompositor(const MNCompositor& compositor)
{
    // Type 1 needs both conditions. The run uses this answer for the size limit and for the
    // compositing call, so the two agree on the context.
    return compositor.optimizationMode() == 1 && compositor.renderingMode() != BasePlane::kRenderingModePixelAligned ? 1
                                                                                                                    : 0;
}

void MNBlurredPlanePipeline::setBlurredImageHooks(Hooks& hooks, float reach, std::optional<platform::Point> offset,
                                                  const MNCompositor& compositor,
                                                  std::function<ImagePointer(const ImagePointer&, MNCompositor&)> colourise)
{
    // Three radii on each side leave room for the blurred edge: a reach of 4 gives 12, so a union
    // of 100 by 50 grows to 124 by 74 before snapping.
    const double grow = 3.0 * double(reach);
    hooks.imageMargin = [grow](const platform::Rect& u) { return platform::rectInset(u, -grow, -grow); };
    // The compositor is captured by reference, so the hooks must not outlive it. Without an offset
    // the plane covers the image rectangle exactly; with one, the moved rectangle is snapped again
    // because a fractional offset leaves the pixel grid.
    hooks.planeRect = [offset, &compositor](const platform::Rect&, const platform::Rect& r, double) {
        if (!offset)
            return r;
        platform::Rect moved = r;
        moved.origin.x += offset->x;
        moved.origin.y += offset->y;
        return alignedRectForCompositor(moved, compositor);
    };
    hooks.qualityReductionRadius = reach;
    hooks.imageStep = [reach, colourise = std::move(colourise)](const ImagePointer& image, double c,
                                                                MNCompositor& compositor) -> ImagePointer {
        // The reach is in points and the image in pixels, so a reach of 4 at scale 2 blurs by 8.
        // The blur comes first, and the colour step receives the blurred image.
        image->useMetalToBlurWithRadiusWithCommandBuffer(double(reach) * c, compositor.commandBufferForRebuildRender());
        return colourise ? colourise(image, compositor) : image;
    };
}

MNBlurredPlanePipeline::PlaneList MNBlurredPlanePipeline::
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter, const std::shared_ptr<Representation>& representation,
        double contentsScale, MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry,
        std::int32_t renderingMode, const Hooks& hooks)
{
    if (!filter || !representation)
        return {};
    // Nothing to see: an earlier plane is not asked for again and goes.
    if (hooks.effectiveOpacity && !(*hooks.effectiveOpacity > 0.f))
        return {};
    const PlaneList sources =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};
    const platform::Rect unionRect = Representation::unionRectOfAllPlanes(sources);
    if (!isFinite(unionRect))
        return {};

    // This route ends before any image rectangle exists, so the margin, plane rectangle and image
    // step hooks play no part in it.
    if (hooks.pathPlaneAllowed &&
        Representation::canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
            sources, false))
        return pathPlanePass(filter, representation, compositor, dirtyContent, dirtyGeometry, sources, unionRect, hooks);

    // The image rectangle; a parameter without end leaves no plane (an earlier one goes) rather
    // than an endless one.
    const platform::Rect imageRect =
        alignedRectForCompositor(hooks.imageMargin ? hooks.imageMargin(unionRect) : unionRect, compositor);
    if (!isFinite(imageRect))
        return {};
    // The contents scale, within the largest accelerated context, lowered for a wide blur when
    // the compositor saves work on filters that need no full resolution.
    double c = contentsScaleLimitedForRectWithDrawingContextType(imageRect, contentsScale, 1);
    // Divides the scale by the reach but never takes it below 1: from scale 2, a reach of 1.5
    // gives 1.33, a reach of 10 gives 1, and a reach of 0.5 changes nothing. Scales of 1 or less
    // are left alone.
    if (hooks.qualityReductionRadius && compositor.reduceQualityOfFiltersNotRequiringFullResolution() && c > 1)
        c = std::max(1.0, c / std::max(1.0, double(*hooks.qualityReductionRadius)));
    const platform::Rect planeRect = hooks.planeRect ? hooks.planeRect(unionRect, imageRect, c) : imageRect;
    if (!isFinite(planeRect))
        return {};
    // Looked up only after the checks above, because the lookup marks the plane as used and an
    // early return must leave it unmarked. The plane class is part of the identifier, which keeps
    // this plane apart from the outline plane.
    const std::string identifier = Representation::planeIdentifierForFilter(filter.get(), 0, BitmapPlane::classInfo());
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));

    if (dirtyContent) {
        ImagePointer image;
        if (renderingMode != BasePlane::kRenderingModeWireframe && hasArea(imageRect)) {
            const std::int32_t contextType = drawingContextTypeForCompositor(compositor);
            // Work queued for the source planes must land before they are composited.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // The first limit assumed context type 1. The type really used may have another
            // maximum, so the scale is limited again before drawing.
            c = contentsScaleLimitedForRectWithDrawingContextType(imageRect, c, contextType);
            if (c > 0 && std::isfinite(c))
                image = compositor
                            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                sources, imageRect, std::nullopt, c, contextType);
            // The step may hand back another image or null; after null the plane keeps its former
            // picture.
            if (image && hooks.imageStep)
                image = hooks.imageStep(image, c, compositor);
        }
        // The plane is added even when no image was made, as in wireframe mode, so it still has a
        // place and later passes can find it.
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier, filter);
            plane->setTypeFlags(hooks.typeFlags);
            representation->addPlane(plane);
        }
        // In wireframe mode, or when no image could be made, the plane keeps the one it had.
        if (image) {
            plane->setImageDescriptor(image);
            // Comes after the plane has received the image; the order of these two calls matters.
            image->teardown();
        }
        plane->setRect(planeRect);
        // Includes every reduction made above, so the pixels of a new image match the plane's size
        // in points.
        plane->setContentsScale(c);
        plane->setBlendMode(hooks.blendMode);
    } else if (dirtyGeometry && plane) {
        // The image and its scale stay as they are; only the placement changes, and the blend mode
        // if the hooks ask for it. When neither flag is set, an existing plane is returned
        // untouched.
        plane->setRect(planeRect);
        if (hooks.geometryPassSetsBlendMode)
            plane->setBlendMode(hooks.blendMode);
    }
    return plane ? PlaneList{plane} : PlaneList{};
}
