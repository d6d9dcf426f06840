/*
 * Makes the single plane that a gradient shadow or glow puts behind its object, and keeps the
 * numbers it is made from. A render takes one clamped copy of the numbers, collects the source
 * planes and hands them either to the vector path or to the raster path. Both look up the plane of
 * the previous pass by its identifier and redo only what the dirty flags, or a newly made plane,
 * call for. Offsets always count positive y as downwards, so every move subtracts dy. The setters
 * and the archive go through the same parameter snapshot; out-of-range values may be stored and
 * are limited when rendering.
 */
#include "core/filters/fills/MNBaseGradientShadowFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNFillBitmapScale.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using Support = MNGradientEffectSupport;

namespace {

// Limits either offset in both directions, in points before effects scaling. The setters do not
// apply it: an offset set to 45 is stored as 45 and rendered as 30.
constexpr float kLargestOffset = 30.0f;

} // namespace

// --- Parameters ------------------------------------------------------------------------------------

void MNBaseGradientShadowFilter::setNumber(const char* key, float Numbers::*field, float value, bool report)
{
    const float old = numbers().get()->*field;
    // Written as two comparisons so that a value that is not a number, which compares false both
    // ways, is dropped here like an unchanged one.
    if (!(value < old || value > old))
        return;
    // Undoing runs setNumber again with the previous value, which hands over the opposite step in
    // turn. The closure keeps the bare key pointer, so key must outlive the undo stack; the
    // setters here pass string literals.
    auto undo = [key, field, old, report](MNBaseGradientShadowFilter& f) { f.setNumber(key, field, old, report); };
    // Edits one field and leaves the other numbers as they are. It captures this method's locals
    // by reference, so it must run before the method returns.
    const auto store = [&] { m_numbers.edit([&](Numbers& n) { n.*field = value; }); };
    if (report) {
        changeParameter<MNBaseGradientShadowFilter>(key, platform::Value(old), platform::Value(value), std::move(undo), store);
        return;
    }
    // Without an undo manager the value is still stored; only the undo step is missing.
    if (auto manager = undoManager())
        manager->registerUndo(*this, std::move(undo));
    {
        // Editors showing the value follow it, also on undo.
        platform::ChangeAnnouncement announce(this, key);
        store();
    }
    // Comes after the announcement's scope has closed, so the new value is already stored when the
    // users are told to render again.
    markUsersDirty();
}

void MNBaseGradientShadowFilter::setRadius(float radius)
{
    setNumber("radius", &Numbers::radius, radius, reportsRadiusChanges());
}

void MNBaseGradientShadowFilter::setXOffset(float offset)
{
    setNumber("xOffset", &Numbers::xOffset, offset, true);
}

void MNBaseGradientShadowFilter::setYOffset(float offset)
{
    setNumber("yOffset", &Numbers::yOffset, offset, true);
}

void MNBaseGradientShadowFilter::setOpacity(float opacity)
{
    setNumber("opacity", &Numbers::opacity, opacity, true);
}

void MNBaseGradientShadowFilter::setBlendMode(std::int32_t mode)
{
    // Any integer is accepted as a mode: neither this setter nor numbersInRange limits it.
    const std::int32_t old = blendMode();
    if (mode == old)
        return;
    changeParameter<MNBaseGradientShadowFilter>(
        "blendMode", platform::Value(old), platform::Value(mode),
        [old](MNBaseGradientShadowFilter& f) { f.setBlendMode(old); },
        [&] { m_numbers.edit([&](Numbers& n) { n.blendMode = mode; }); });
}

MNBaseGradientShadowFilter::Numbers MNBaseGradientShadowFilter::numbersInRange() const
{
    // Works on a copy, so limiting for a render never changes the stored values or what gets
    // archived.
    Numbers n = *numbers();
    n.radius = Support::clamped(n.radius, 0, largestRadius());
    n.opacity = Support::clamped(n.opacity, 0, largestOpacity());
    // A filter without an offset gets zeros whatever is stored, which lets the code below add the
    // offsets without asking hasOffset() each time.
    if (hasOffset()) {
        n.xOffset = Support::clamped(n.xOffset, -kLargestOffset, kLargestOffset);
        n.yOffset = Support::clamped(n.yOffset, -kLargestOffset, kLargestOffset);
    } else {
        n.xOffset = 0;
        n.yOffset = 0;
    }
    return n;
}

void MNBaseGradientShadowFilter::markUsersDirty() const
{
    // A filter that belongs to no collection has nobody to tell, and the call does nothing.
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

bool MNBaseGradientShadowFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    // This refusal leaves reason unwritten, so a caller cannot count on finding a text there.
    if (object.isKindOfClass("MNBackgroundObject"))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNBaseGradientShadowFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    // Uses the limited numbers, as the render does, so a stored radius beyond its range does not
    // inflate the estimate. The new mask rect is left as the caller passed it.
    const Numbers n = numbersInRange();
    const double es = Support::effectsScalingOf(&object);
    // Three scaled radii on each side, the same margin rasterShadow leaves for the blur. With
    // radius 4 and effects scaling 2 this is 24, so a rect of 100 by 50 becomes 148 by 98.
    const double grow = 3.0 * double(n.radius) * es;
    platform::Rect rect = platform::rectInset(currentFilterRect, -grow, -grow);
    rect.origin.x += double(n.xOffset) * es;
    rect.origin.y -= double(n.yOffset) * es;
    newFilterRect = rect;
}

void MNBaseGradientShadowFilter::gradientEndsForRepresentation(const Representation& representation, platform::Point start,
                                                               platform::Point end, double dx, double dy,
                                                               platform::Point& a, platform::Point& b) const
{
    const MNBaseObject* object = representation.object().get();
    if (!object) {
        a = b = platform::Point(0, 0);
        return;
    }
    const platform::AffineTransform instances = representation.additionalTransformFromSuperInstances();
    // An identity transform is passed on as no transform at all.
    const MNBaseObject::OptionalTransform extra =
        instances.isIdentity() ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(instances);
    // Only a glow gets here. The ends are placed in the untransformed mask rect and then
    // transformed, so they turn with the object; dx and dy play no part.
    if (!hasOffset() && alignWithObjectTransform()) {
        // Laid out along the object as the gradient border and the fills lay theirs out.
        const platform::Rect local = object->untransformedMaskRectWithAdditionalSuperTransform(extra);
        const platform::AffineTransform along = platform::transformConcat(object->maskTransformToAlignFiltersToObject(), instances);
        a = platform::pointApplyTransform(Support::placed(start, local), along);
        b = platform::pointApplyTransform(Support::placed(end, local), along);
        return;
    }
    // The negative inset grows the rect: a mask of 100 by 50 at (0, 0) becomes 102 by 52 at (-1,
    // -1). Even a mask of height 0, such as a level line, leaves a rect 2 points high to lay the
    // gradient out in.
    const platform::Rect mask = platform::rectInset(object->transformedMaskRectWithAdditionalTransformToApply(extra), -1, -1);
    a = Support::placed(start, mask);
    b = Support::placed(end, mask);
    a.x += dx;
    a.y -= dy;
    b.x += dx;
    b.y -= dy;
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<MNBaseGradientShadowFilter::PlanePointer> MNBaseGradientShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // Taken once and passed down, so a change on the main thread cannot mix old and new numbers
    // within one pass.
    const Numbers n = numbersInRange();
    // An invisible shadow has no plane (an earlier one goes); a glow still renders.
    if (hasOffset() && !(n.opacity > 0))
        return {};
    const auto planes =
        Support::sourcePlanesForFilter(*representation, kSourcePlaneTypeMask, this);
    if (planes.empty())
        return {};
    const platform::Rect unionRect = Representation::unionRectOfAllPlanes(planes);
    // A union that is not finite would spoil the plane rects and bitmap sizes computed from it, so
    // the filter shows nothing instead.
    if (!Support::isFinite(unionRect))
        return {};
    const double es = Support::effectsScalingOf(representation->object().get());
    // Rounded to single precision once, here, so that the vector plane's rect and its gradient
    // ends move by exactly the same amount.
    const double dx = double(float(double(n.xOffset) * es));
    const double dy = double(float(double(n.yOffset) * es));
    PlanePointer plane;
    // The exact comparison with 0 works because the radius has been limited: a negative one
    // arrives as 0. The two paths use identifiers with different plane classes, so going from
    // radius 0 to 2 asks for another plane rather than reusing the path plane.
    if (hasOffset() && n.radius == 0 &&
        Representation::canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
            planes, false))
        plane = vectorShadow(representation, planes, unionRect, n, dx, dy, compositor, dirtyContent, dirtyGeometry);
    else
        plane = rasterShadow(representation, planes, unionRect, n, dx, dy, contentsScale, compositor, dirtyContent,
                             dirtyGeometry, renderingMode);
    if (!plane)
        return {};
    return {plane};
}

MNBaseGradientShadowFilter::PlanePointer MNBaseGradientShadowFilter::vectorShadow(
    const std::shared_ptr<Representation>& representation, const std::vector<PlanePointer>& planes,
    const platform::Rect& unionRect, const Numbers& n, double dx, double dy, MNCompositor& compositor, bool dirtyContent,
    bool dirtyGeometry)
{
    bool made = false;
    auto plane = Support::foundOrMadePlane<PathPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo()), selfAsCreator(),
        BasePlane::kTypeFlagShadow, made);
    // A plane just made has no path yet and must be filled even if nothing is reported dirty.
    if (dirtyContent || made) {
        auto outline = Representation::
            outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
                planes, false, false, false, compositor.flatnessToUseWhenFlatteningPaths(), nullptr);
        // The path is kept relative to the union's origin: with the union at (20, 30), the point
        // (25, 40) becomes (5, 10). The plane's rect puts it back on the canvas, so moving the
        // shadow needs a new rect but no new outline.
        if (outline && (unionRect.origin.x != 0 || unionRect.origin.y != 0))
            outline->transformPathWithAffineTransform(
                platform::AffineTransform(1, 0, 0, 1, -unionRect.origin.x, -unionRect.origin.y));
        plane->setPathDescriptor(outline);
    }
    // Opacity, position and blend mode are properties of the plane here, so dirty geometry alone
    // can update them without building the outline again.
    if (dirtyContent || dirtyGeometry || made) {
        plane->setOpacity(n.opacity);
        plane->setRect(platform::Rect(unionRect.origin.x + dx, unionRect.origin.y - dy, unionRect.size.width,
                                      unionRect.size.height));
        plane->setBlendMode(n.blendMode);
    }
    // The paint is added again in every pass (modifiers nobody adds again are swept); the plane
    // keeps one private linear gradient fill, given the gradient's ends relative to its rect.
    const GradientPaint paint = gradientPaintForRender();
    std::shared_ptr<MNFillWithGradientFilter> fill;
    // The front modifier is the fill of an earlier pass. Anything of another class casts to null,
    // and a fresh fill is made below.
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    if (!fill) {
        fill = createNewFilter<MNFillWithGradientFilter>();
        fill->setEnabled(true);
        // The ends set below already include the object's placement on the canvas; aligning the
        // fill as well would apply the object's transform a second time.
        fill->setAlignWithObjectTransform(false);
    }
    // A gradient of its own: fills of planes drawn by other compositors at the same time must
    // not share one.
    if (!Support::drawAlike(fill->gradient().get(), paint.gradient.get()))
        fill->setGradient(paint.gradient ? platform::copyAs<MNGradient>(paint.gradient) : nullptr);
    platform::Point a;
    platform::Point b;
    gradientEndsForRepresentation(*representation, paint.start, paint.end, dx, dy, a, b);
    const platform::Rect rect = plane->rect();
    // Turns a canvas point into a fraction of the plane's rect: with the rect at x 20 and 100
    // wide, x 45 gives 0.25. A side of length 0 gives 0 instead of a division by zero. Results
    // below 0 or above 1 are kept.
    const auto relative = [&](platform::Point p) {
        return platform::Point(rect.size.width != 0 ? (p.x - rect.origin.x) / rect.size.width : 0,
                               rect.size.height != 0 ? (p.y - rect.origin.y) / rect.size.height : 0);
    };
    fill->setGradientRelativeStartPoint(relative(a));
    fill->setGradientRelativeEndPoint(relative(b));
    // The plane's own rect stands in for all three rects, with an identity transform, so the fill
    // resolves the relative ends against the same rect they were divided by.
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(
        fill, MNFillWithGradientFilterContextInfo::create(rect, rect, rect, platform::AffineTransform()));
    return plane;
}

MNBaseGradientShadowFilter::PlanePointer MNBaseGradientShadowFilter::rasterShadow(
    const std::shared_ptr<Representation>& representation, const std::vector<PlanePointer>& planes,
    const platform::Rect& unionRect, const Numbers& n, double dx, double dy, double contentsScale,
    MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const double es = Support::effectsScalingOf(representation->object().get());
    const double reach = double(n.radius) * es;
    // The margin gives the blur room to fade out. With a reach of 8, a silhouette 100 wide needs
    // 148 before it is grown to the pixel grid.
    const platform::Rect imageRect =
        MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(platform::rectInset(unionRect, -3 * reach, -3 * reach), &compositor);
    platform::Rect planeRect = imageRect;
    // Only the plane's rect moves; imageRect stays on the unmoved silhouette because the source
    // planes are composited where they are. The moved rect is aligned again, as a fractional
    // offset would take its edges off the grid.
    if (hasOffset()) {
        planeRect.origin.x += dx;
        planeRect.origin.y -= dy;
        planeRect = MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(planeRect, &compositor);
    }
    if (!Support::isFinite(imageRect) || !Support::isFinite(planeRect))
        return nullptr;
    // A huge silhouette lowers the scale, never the size; a wide blur needs no full resolution
    // when the compositor saves work.
    double scale = MNFillBitmapScale::contentsScaleFittingLargestContext(imageRect, contentsScale,
                                                                          MNBaseDrawingContext::kTypeAccelerated);
    // Scale 3 with a reach of 1.5 becomes 2; scale 2 with a reach of 8 would become 0.25 and is
    // held at 1. The inner maximum keeps a reach below 1 from raising the scale.
    if (compositor.reduceQualityOfFiltersNotRequiringFullResolution() && scale > 1)
        scale = std::max(1.0, scale / std::max(1.0, reach));

    bool made = false;
    auto plane = Support::foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo()), selfAsCreator(),
        planeTypeFlags(), made);
    // The existing picture is reused: since it shows the unmoved silhouette, a new offset only
    // needs a new rect. The contents scale stays too, because it belongs to the picture already
    // there. Opacity and blur are part of the pixels and change only with dirty content.
    if (!dirtyContent && !made) {
        if (dirtyGeometry) {
            plane->setRect(planeRect);
            if (hasOffset())
                plane->setBlendMode(n.blendMode);
        }
        return plane;
    }
    if (renderingMode == BasePlane::kRenderingModeWireframe) {
        // No picture: a shadow keeps the one it had, a glow shows none.
        if (!hasOffset())
            plane->setImageDescriptor(nullptr);
        plane->setRect(planeRect);
        plane->setContentsScale(scale);
        plane->setBlendMode(n.blendMode);
        return plane;
    }

    // Both conditions must hold for an accelerated context; pixel-aligned rendering gets the Core
    // Graphics type whatever the optimization mode.
    const std::int32_t contextType = compositor.optimizationMode() == 1 &&
                                             compositor.renderingMode() != BasePlane::kRenderingModePixelAligned
                                         ? MNBaseDrawingContext::kTypeAccelerated
                                         : MNBaseDrawingContext::kTypeCoreGraphics;
    // Work queued for the source planes must land before they are composited.
    compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    // The first fit assumed an accelerated context. Now that the type is chosen, the scale is
    // fitted again to the limit of that type.
    scale = MNFillBitmapScale::contentsScaleFittingLargestContext(imageRect, scale, contextType);
    std::shared_ptr<MNImageDescriptor> image;
    // A scale that is zero, negative or not finite, or a rect without area, makes no bitmap; image
    // then stays null and the steps below skip it.
    if (scale > 0 && std::isfinite(scale) && Support::hasArea(imageRect))
        image = compositor
                    .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                        planes, imageRect, std::nullopt, scale, contextType);
    if (image) {
        const GradientPaint paint = gradientPaintForRender();
        if (platform::GraphicsContext* context = image->beginAccessingCGContext()) {
            // Without a gradient the silhouette keeps the colours it was composited with, and is
            // still blurred and faded below.
            if (paint.gradient) {
                platform::Point a;
                platform::Point b;
                // The picture is of the unmoved silhouette: the ends without the offset.
                gradientEndsForRepresentation(*representation, paint.start, paint.end, 0, 0, a, b);
                // The gradient takes the silhouette's place as its colour; the alpha stays.
                const auto pixels = [&](platform::Point p) {
                    // Canvas points to bitmap pixels: with the image's origin at x -24 and scale
                    // 2, x 26 lands on pixel 100.
                    return platform::Point((p.x - imageRect.origin.x) * scale, (p.y - imageRect.origin.y) * scale);
                };
                context->saveGState();
                // The gradient is laid on at full strength; the opacity is applied once, after the
                // blur.
                context->setAlpha(1);
                paint.gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
                    platform::Rect(0, 0, context->width(), context->height()), pixels(a), pixels(b), *context, false,
                    platform::BlendMode::SourceAtop, {});
                context->restoreGState();
            }
            // Access to the bitmap's context ends before the blur and the multiplication are
            // queued, as both work on what was just painted.
            image->endAccessingCGContext();
        }
        // The radius is converted to pixels: reach 8 at scale 2 blurs by 16. Blurring after
        // painting softens the gradient's colours together with the silhouette's edge.
        image->useMetalToBlurWithRadiusWithCommandBuffer(reach * scale, compositor.commandBufferForRebuildRender());
        // The opacity goes into the pixels here, unlike in vectorShadow, which sets it on the
        // plane.
        image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
            n.opacity, compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
    }
    // The plane keeps a copy: handing it finished pixels as an image spares copying them.
    if (image && image->contextRef())
        image->convertToInternalCGImage();
    // Without a new picture a shadow keeps its last one; a glow shows none.
    if (image || !hasOffset())
        plane->setImageDescriptor(image);
    // Torn down only after the plane has been given its picture.
    if (image)
        image->teardown();
    plane->setRect(planeRect);
    // Must be the final scale the bitmap was made at, after both fits and any lowering for
    // quality, not the scale the caller asked for.
    plane->setContentsScale(scale);
    plane->setBlendMode(n.blendMode);
    return plane;
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseGradientShadowFilter::copy() const
{
    // The static cast relies on the base class's copy creating an object of this filter's own
    // class.
    auto made = std::static_pointer_cast<MNBaseGradientShadowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    const auto n = numbers();
    // Copies all numbers in one edit, unlimited and without registering undo.
    made->m_numbers.edit([&](Numbers& m) { m = *n; });
    return made;
}

void MNBaseGradientShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    // One snapshot serves the whole archive, so the values written belong together. They are
    // written as stored: an offset of 45 is archived as 45 and limited on reading.
    const auto n = numbers();
    coder.encodeFloat(n->radius, "radius");
    // The offset keys are written under the same condition that initWithCoder reads them; both
    // must change together.
    if (hasOffset()) {
        coder.encodeFloat(n->xOffset, "xOffset");
        coder.encodeFloat(n->yOffset, "yOffset");
    }
    coder.encodeFloat(n->opacity, "opacity");
    coder.encodeInt32(n->blendMode, "blendMode");
}

void MNBaseGradientShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Absent numbers read 0, numbers out of their editors' ranges are brought into them.
    Numbers read;
    read.radius = Support::decodedFloat(coder, "radius", 0, largestRadius());
    if (hasOffset()) {
        read.xOffset = Support::decodedFloat(coder, "xOffset", -kLargestOffset, kLargestOffset);
        read.yOffset = Support::decodedFloat(coder, "yOffset", -kLargestOffset, kLargestOffset);
    }
    read.opacity = Support::decodedFloat(coder, "opacity", 0, largestOpacity());
    // Taken as it is, with no range applied, just as the setter takes it.
    read.blendMode = coder.decodeInt32("blendMode");
    // All numbers are swapped in together, so a render sees either the old set or the complete new
    // one. No undo step is registered for loading.
    m_numbers.edit([&](Numbers& n) { n = read; });
}
