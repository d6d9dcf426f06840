/*
 * Turns the planes a filter receives into planes that show a fill, leaving the actual colouring to
 * callbacks or to a draw modifier. One route replaces the received planes one by one, path planes
 * by path planes and the others by bitmap planes. Another paints one bitmap for a whole rect and
 * uses a combine plane to clip it to the received planes. Both look their planes up by identifier
 * on every pass, so planes persist between passes and bitmap painting waits for dirty content. A
 * third helper recolours a picture that a bitmap plane already holds.
 */
#include "core/filters/fills/MNBaseFillFilter.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using DrawModifier = MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol;

const platform::ClassInfo& MNBaseFillFilter::classInfo()
{
    // The static reference registers the class once, on the first call. Asking for the base's
    // class info as an argument means the base's info is obtained before this class is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseFillFilter>("MNBaseFillFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseFillFilter)

namespace {

// Clears the object mask flag and adds the fill flag, leaving other flags as they were. A later
// check for source-atop compositing therefore no longer takes the filled plane for a bare object
// mask.
constexpr std::uint32_t kFillFlags(std::uint32_t flags)
{
    return (flags & ~BasePlane::kTypeFlagObjectMask) | BasePlane::kTypeFlagContentReplacingFill;
}

} // namespace

MNBaseFillFilter::MNBaseFillFilter() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

// --- The source-atop decision ----------------------------------------------------------------------

bool MNBaseFillFilter::shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation(
    const PlaneList& planes, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation) const
{
    // One plane that is missing or is not an object mask is enough for source-atop: there is
    // already content whose coverage the fill has to keep. An empty list passes this loop and is
    // decided by the object below.
    for (const auto& plane : planes)
        if (!plane || !(plane->typeFlags() & BasePlane::kTypeFlagObjectMask))
            return true;
    if (!representation)
        return true;
    // With nothing but mask planes left, only the object's first mask-replacing filter may avoid
    // source-atop, and even then only if the object does not need its mask drawn.
    const auto& object = representation->object();
    if (!object || !object->isFirstMaskReplaceFilter(*this))
        return true;
    return object->needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent();
}

// --- Geometry --------------------------------------------------------------------------------------

std::shared_ptr<MNFillWithGradientFilterContextInfo> MNBaseFillFilter::gradientContextInfoForPlanesInObjectRepresentation(
    const PlaneList& planes, const MNCompositorBaseObjectRepresentation* representation)
{
    // The united rect is kept even when there is no object; the mask rects and the transform are
    // then all zero, so the transform is not an identity and cannot be inverted.
    const platform::Rect united = MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(planes);
    const MNBaseObject* object = representation ? representation->object().get() : nullptr;
    if (!object)
        return MNFillWithGradientFilterContextInfo::create(united, platform::Rect(0, 0, 0, 0), platform::Rect(0, 0, 0, 0),
                                                           platform::AffineTransform(0, 0, 0, 0, 0, 0));
    // The representation needs no test of its own here, since the object could only be found
    // through it. An identity transform is passed on as no transform at all.
    const platform::AffineTransform instances = representation->additionalTransformFromSuperInstances();
    const MNBaseObject::OptionalTransform extra =
        instances.isIdentity() ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(instances);
    return MNFillWithGradientFilterContextInfo::create(
        united, object->transformedMaskRectWithAdditionalTransformToApply(extra),
        object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt),
        platform::transformConcat(object->maskTransformToAlignFiltersToObject(), instances));
}

platform::Rect MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(const platform::Rect& rect,
                                                                      const MNCompositor* compositor)
{
    if (!compositor)
        return platform::Rect(0, 0, 0, 0);
    // In the pixel-aligned mode one canvas unit is one grid step, whatever the contents scale is.
    const double grid = compositor->renderingMode() == BasePlane::kRenderingModePixelAligned
                            ? 1.0
                            : compositor->contentsScaleToUseForCurrentRenderingPass();
    // Written as a negation so that a NaN scale is caught along with zero and negative ones; the
    // divisions by the grid below rely on it.
    if (!(grid > 0))
        return rect;
    // Flooring keeps the fraction from 0 up to 1 for negative origins too: at grid 1, -0.25 gives
    // 0.75 and the origin moves to -1, outwards and not towards zero.
    const auto fraction = [grid](double origin) { return origin * grid - std::floor(origin * grid); };
    const double fx = fraction(rect.origin.x);
    const double fy = fraction(rect.origin.y);
    // The far edge rounds up on the single-precision value, as the bitmap's size does.
    const auto grow = [grid](double size, double f) {
        const double edge = grid * size + f;
        return (double(std::ceil(float(edge))) - edge) / grid;
    };
    return platform::Rect(rect.origin.x - fx / grid, rect.origin.y - fy / grid,
                          rect.size.width + fx / grid + grow(rect.size.width, fx),
                          rect.size.height + fy / grid + grow(rect.size.height, fy));
}

platform::Size MNBaseFillFilter::bitmapPixelSizeForRectWithContentsScale(const platform::Rect& rect, double contentsScale)
{
    const auto side = [contentsScale](double length) {
        // Narrowing to float before rounding up drops tiny double errors: 11.0000000001 becomes 11
        // and not 12. Negative and NaN lengths end as 0.
        const double pixels = std::ceil(float(length * contentsScale));
        return pixels > 0 ? pixels : 0.0;
    };
    return platform::Size(side(rect.size.width), side(rect.size.height));
}

bool MNBaseFillFilter::isBackgroundObjectRepresentation(const MNCompositorBaseObjectRepresentation* representation)
{
    // A missing representation or object counts as not being a background.
    return representation && representation->object() && representation->object()->isKindOfClass("MNBackgroundObject");
}

// --- Per-plane replacement -------------------------------------------------------------------------

MNBaseFillFilter::PlaneList MNBaseFillFilter::replacePlanesOneByOneInObjectRepresentation(
    const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, bool dirtyContent,
    std::int32_t renderingMode, const std::shared_ptr<platform::Object>& contextInfo,
    bool representBitmapPlanesOnlyWhenContentIsDirty, const BitmapPlanePainter& paint)
{
    PlaneList result;
    if (!representation)
        return result;
    const auto creator = selfAsCreator();
    // Null when the concrete filter does not implement the draw modifier protocol; path planes are
    // then still replaced, but without a modifier.
    auto modifier = std::dynamic_pointer_cast<DrawModifier>(
        std::static_pointer_cast<MNBaseFilter>(std::const_pointer_cast<platform::Object>(creator)));
    const bool xray = renderingMode == BasePlane::kRenderingModeWireframe;
    const std::optional<platform::Color> xrayColor =
        xray && !isBackgroundObjectRepresentation(representation.get()) ? predominantFillColorForXRay() : std::nullopt;

    // The list is held by value, so planes added to the representation inside the loop do not
    // disturb the iteration.
    const PlaneList received =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    std::int32_t index = 0;
    for (const auto& plane : received) {
        // The index advances for null planes as well, so a plane's identifier depends on its
        // position in the received list and not on how many were replaced before it.
        const std::int32_t i = index++;
        if (!plane)
            continue;
        if (std::dynamic_pointer_cast<PathPlane>(plane)) {
            const std::string identifier =
                MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, i, PathPlane::classInfo());
            // Path planes are reset on every pass, dirty or not, and so the modifier and its
            // context info are attached again each time. No bitmap is painted for them.
            auto made = std::dynamic_pointer_cast<PathPlane>(
                representation
                    ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                        identifier, plane, creator, true, true));
            if (!made)
                continue;
            made->setTypeFlags(kFillFlags(made->typeFlags()));
            if (modifier)
                made->addPathDrawModifierWithPathDrawModifierContextInfo(modifier, contextInfo);
            if (xray)
                made->setPredominantFillColorForXRay(xrayColor);
            // Set on every pass, unlike for bitmap planes, where the caller can limit it to dirty
            // content.
            made->setRepresentingPlanes({plane});
            result.push_back(made);
            continue;
        }
        const std::string identifier =
            MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, i, BitmapPlane::classInfo());
        // The reset follows dirtyContent here, because a bitmap is painted again only when the
        // content is dirty; resetting it on a clean pass would lose a picture that nothing below
        // repaints.
        auto made = std::dynamic_pointer_cast<BitmapPlane>(
            representation
                ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                    identifier, plane, creator, dirtyContent, true));
        if (!made)
            continue;
        made->setTypeFlags(kFillFlags(made->typeFlags()));
        if (dirtyContent) {
            // X-ray shows a colour instead of a picture, so the painter is not called and the
            // picture is dropped. For backgrounds the colour is empty.
            if (xray) {
                made->setPredominantFillColorForXRay(xrayColor);
                made->setImageDescriptor(nullptr);
            } else if (paint) {
                paint(made, plane);
            }
        }
        if (dirtyContent || !representBitmapPlanesOnlyWhenContentIsDirty)
            made->setRepresentingPlanes({plane});
        result.push_back(made);
    }
    return result;
}

// --- Bitmap fill planes ----------------------------------------------------------------------------

MNBaseFillFilter::PlaneList MNBaseFillFilter::fillPlanesWithOneBitmapPlaneInObjectRepresentation(
    const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, const PlaneList& planes,
    const platform::Rect& rect, double contentsScale, bool dirtyContent, bool dirtyGeometry, const FillBitmapPainter& paint)
{
    if (!representation || planes.empty())
        return {};
    const auto creator = selfAsCreator();
    // Both identifiers use the bitmap plane class, so the index alone, 0 for the bitmap and 1 for
    // the combine plane, keeps them apart.
    const std::string bitmapIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    const std::string combineIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 1, BitmapPlane::classInfo());

    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(bitmapIdentifier));
    // The bitmap is created only when it will also be painted. On a clean pass without one the
    // method returns no planes, before a combine plane is made.
    if (!bitmap && dirtyContent) {
        bitmap = BasePlane::create<BitmapPlane>(representation, bitmapIdentifier, creator);
        bitmap->setTypeFlags(BasePlane::kTypeFlagContentReplacingFill);
        // A plane made in the middle of an update has missed its beginning, so it is told before
        // it joins the representation.
        if (representation->isCurrentlyUpdating())
            bitmap->objectRepresentationWillBeginUpdate();
        representation->addPlane(bitmap);
    }
    if (!bitmap)
        return {};
    auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(combineIdentifier));
    if (!combine) {
        combine = BasePlane::create<CombinePlane>(representation, combineIdentifier, creator);
        combine->setTypeFlags(BasePlane::kTypeFlagContentReplacingFill);
        if (representation->isCurrentlyUpdating())
            combine->objectRepresentationWillBeginUpdate();
        representation->addPlane(combine);
    }

    // Rounded up to whole pixels; either side can be 0, and the painter is called with that too.
    const platform::Size pixels = bitmapPixelSizeForRectWithContentsScale(rect, contentsScale);
    if (dirtyContent && paint)
        paint(bitmap, std::int64_t(pixels.width), std::int64_t(pixels.height));
    bitmap->setRepresentingPlanes(planes);
    if (dirtyContent) {
        // The commands run in order: clip to the received planes first, then draw the bitmap
        // inside that clip. Swapped, the bitmap would be drawn unclipped.
        combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(planes, PlanesCommand::kClipIn),
                              PlanesCommand::initWithPlanesAndCommandType({bitmap}, PlanesCommand::kDraw)});
        // This makes a chain: the combine plane stands for the bitmap, which in turn stands for
        // the received planes.
        combine->setRepresentingPlanes({bitmap});
    }
    if (dirtyContent || dirtyGeometry) {
        // A zero scale leaves the bitmap without area instead of dividing by zero.
        const platform::Rect placed(rect.origin, contentsScale > 0 ? platform::Size(pixels.width / contentsScale,
                                                                                      pixels.height / contentsScale)
                                                                   : platform::Size(0, 0));
        bitmap->setRect(placed);
        combine->setRect(placed);
        if (dirtyContent)
            bitmap->setContentsScale(contentsScale);
    }
    return {combine, bitmap};
}

// --- Repainting a picture --------------------------------------------------------------------------

void MNBaseFillFilter::repaintBitmapPlaneOverItsPicture(const BitmapPlanePointer& plane, bool replaceContent,
                                                        MNCompositor* compositor, const PicturePainter& paint)
{
    if (!plane)
        return;
    // Wherever the old picture cannot be read or no context can be had, the plane ends up with no
    // picture instead of keeping the old one.
    auto source = plane->createImageDescriptor();
    if (!source) {
        plane->setImageDescriptor(nullptr);
        return;
    }
    // The picture may still be being made on the device.
    if (compositor)
        compositor->commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    // The image has to be made before the descriptor is torn down; from here on only the image is
    // used.
    const platform::Image picture = source->createCGImageRef();
    source->teardown();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
        plane->setImageDescriptor(nullptr);
        return;
    }
    const int width = picture.width();
    const int height = picture.height();
    auto painted = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        width, height, nullptr, picture.colorSpace(), false);
    platform::GraphicsContext* context = painted ? painted->beginAccessingCGContext() : nullptr;
    if (!context) {
        plane->setImageDescriptor(nullptr);
        return;
    }
    const platform::Rect whole(0, 0, width, height);
    context->saveGState();
    platform::BlendMode blend = platform::BlendMode::Normal;
    // Replacing uses the old picture purely as a clip and paints normally, so its colours vanish.
    // Otherwise the picture is drawn first and the painter gets source-atop, which tints covered
    // pixels and leaves the picture's alpha unchanged. The painter must use the blend mode it is
    // handed, or it will paint outside the picture in the second case.
    if (replaceContent) {
        context->clipToMask(whole, picture);
    } else {
        context->drawImage(whole, picture);
        blend = platform::BlendMode::SourceAtop;
    }
    if (paint)
        paint(*context, width, height, blend);
    // Removes the clip and whatever state the painter left before access to the context ends; the
    // plane receives the descriptor only after that.
    context->restoreGState();
    painted->endAccessingCGContext();
    plane->setImageDescriptor(painted);
    painted->teardown();
}

// --- Parameters ------------------------------------------------------------------------------------

void MNBaseFillFilter::markUsersDirty() const
{
    MNFilterPaintSupport::markUsersDirty(*this);
}
