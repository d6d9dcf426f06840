/*
 * Puts a processed picture of the background into one plane and shows it through the object's
 * shape with another. The run method measures the object's visible planes, derives the work
 * rectangle and image scale from the small static helpers, composites the background, hands it to
 * the filter's picture step and cuts the result to size. What lasts from pass to pass is held by
 * the planes in the object's representation, and this class keeps no state. A pass without dirty
 * content stops early and reuses those planes.
 */
#include "core/filters/blurs/MNBackgroundBlurPass.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

bool isFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}


// The tolerance absorbs rounding left by the scaling: 29.9999999 counts as whole, 29.9999 does
// not. NaN fails the comparison and is not whole.
bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// The part of the picture under `cut` (pixels from the picture's lower left corner), moved to
// the origin: a new descriptor of the cut-out alone, so that it covers the plane and nothing
// beyond. A cut on whole pixels copies rows of the pixels; one between pixels goes through the
// named crop, which resamples.
std::shared_ptr<MNImageDescriptor> cutOutOfPicture(const std::shared_ptr<MNImageDescriptor>& picture, const platform::Rect& cut)
{
    if (isWhole(cut.origin.x) && isWhole(cut.origin.y) && isWhole(cut.size.width) && isWhole(cut.size.height)) {
        // The offsets below count four bytes a pixel, so the picture is brought to BGRA first.
        const platform::Image pixels = picture->createCGImageRef().convertedToBGRA();
        const std::int64_t x = std::llround(cut.origin.x), y = std::llround(cut.origin.y);
        const std::int64_t width = std::llround(cut.size.width), height = std::llround(cut.size.height);
        // These bounds keep the row copies inside the source pixels. A cut that is empty or
        // reaches outside gives null, and the picture plane is then left without an image.
        if (pixels.isNull() || !pixels.data() || x < 0 || y < 0 || width < 1 || height < 1 || x + width > pixels.width() ||
            y + height > pixels.height())
            return nullptr;
        // Rows are stored from the top: the cut's top row lies `y + height` rows above the bottom.
        const std::int64_t top = pixels.height() - (y + height);
        // In a picture 100 rows high, a cut with y 10 and height 30 has its top at row 60 and
        // takes rows 60 to 89. The new buffer is packed tightly while source rows advance by
        // bytesPerRow, so rows are copied one at a time.
        std::vector<std::uint8_t> bytes(std::size_t(width * height * 4));
        for (std::int64_t row = 0; row < height; ++row)
            std::memcpy(bytes.data() + std::size_t(row * width * 4),
                        pixels.data() + std::size_t(top + row) * pixels.bytesPerRow() + std::size_t(x * 4),
                        std::size_t(width * 4));
        platform::Image made = platform::Image::createBGRAFromBytes(bytes.data(), int(width), int(height));
        return made.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(made);
    }
    // This crops the descriptor passed in, which the caller tears down straight afterwards.
    picture->useCIFilterToCropToRect(cut);
    return MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(picture->createCIImage(), cut.size,
                                                                  picture->colorSpaceRef());
}

} // namespace

// The same string serves to find the plane and to create it, so a plane made in one pass is found
// in the next. Index and plane class differ from those of the window plane, which keeps the two
// apart.
std::string MNBackgroundBlurPass::picturePlaneIdentifierForFilter(const MNBaseFilter& filter)
{
    return MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(&filter, 0, BitmapPlane::classInfo());
}

std::string MNBackgroundBlurPass::windowPlaneIdentifierForFilter(const MNBaseFilter& filter)
{
    return MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(&filter, 1, CombinePlane::classInfo());
}

std::optional<platform::Rect> MNBackgroundBlurPass::workRectForUnionRectWithPadding(const platform::Rect& unionRect,
                                                                                   float padding)
{
    // A padding that is not a number reaches nowhere.
    const double grow = 3.0 * double(padding == padding ? padding : 0.f);
    // A union at (10.5, 20) of 100 by 50 with padding 4 grows by 12 on every side to (-1.5, 8),
    // 124 by 74. Rounded outward, that is (-2, 8), 125 by 74.
    const platform::Rect work = platform::rectIntegral(platform::rectInset(unionRect, -grow, -grow));
    if (!isFinite(work) || !(work.size.width > 0) || !(work.size.height > 0))
        return std::nullopt;
    return work;
}

platform::Rect MNBackgroundBlurPass::cropRectForUnionRectInWorkRectAtImageScale(const platform::Rect& unionRect,
                                                                                const platform::Rect& workRect,
                                                                                double imageScale)
{
    // For a union at (10.5, 20) of 100 by 50 in a work rectangle at (-2, 8), scale 2 gives (25,
    // 24), 200 by 100, which is whole and is copied directly. Scale 1 gives an x of 12.5, so that
    // cut is resampled.
    return platform::Rect((unionRect.origin.x - workRect.origin.x) * imageScale,
                          (unionRect.origin.y - workRect.origin.y) * imageScale, unionRect.size.width * imageScale,
                          unionRect.size.height * imageScale);
}

double MNBackgroundBlurPass::imageScaleForWorkRectWithVariationWithContentsScaleWithCompositor(
    const platform::Rect& workRect, const Variation& variation, double contentsScale, const MNCompositor& compositor)
{
    double k = contentsScale;
    // Scales of 1 or less skip the reduction, since the lower bound of 1 would otherwise raise
    // them: 0.5 would become 1.
    if (variation.qualityReductionRadius && compositor.reduceQualityOfFiltersNotRequiringFullResolution() && k > 1) {
        const float radius = *variation.qualityReductionRadius;
        // A scale of 3 with radius 2 becomes 1.5, and a scale of 2 with radius 4 stops at 1
        // instead of 0.5. A radius below 1 or NaN divides by 1 and changes nothing.
        k = std::max(1.0, k / std::max(1.0, double(radius == radius ? radius : 0.f)));
    }
    // The limit comes last and is checked against the work rectangle, because the composite has
    // that size and not the smaller one of the object.
    const std::int32_t contextType = MNFilterEffectPass::contextTypeForCompositor(compositor);
    return MNFilterEffectPass::scaleLimitedToMaximumSize(
        workRect, k, MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType));
}

MNBackgroundBlurPass::PlaneList MNBackgroundBlurPass::
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const Variation& variation, const PictureStep& pictureStep)
{
    if (!filter || !representation)
        return {};
    const std::string pictureIdentifier = picturePlaneIdentifierForFilter(*filter);
    const std::string windowIdentifier = windowPlaneIdentifierForFilter(*filter);
    // What the object shows, asked before the own planes are marked used, so that a window plane
    // from the last pass hides none of them.
    const PlaneList objectPlanes =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                0, true, true);
    // Nothing to see through: the planes of an earlier pass go after this filter's turn.
    if (objectPlanes.empty())
        return {};
    const platform::Rect unionRect = MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(objectPlanes);
    const std::optional<platform::Rect> workRect = workRectForUnionRectWithPadding(unionRect, variation.padding);
    // Returning before the lookups below leaves the planes of an earlier pass unmarked, as in the
    // empty case above.
    if (!workRect || !isFinite(unionRect))
        return {};

    // Null on the first pass, or when the plane found is of another class. Finding a plane also
    // marks it used for this pass.
    auto picture = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(pictureIdentifier));
    auto window = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(windowIdentifier));

    // Without new content the planes keep their image, scale and commands, and at most their
    // rectangles follow the object. The list holds fewer than two planes if an earlier pass has
    // not made both.
    if (!dirtyContent) {
        if (dirtyGeometry) {
            if (picture)
                picture->setRect(unionRect);
            if (window)
                window->setRect(unionRect);
        }
        PlaneList kept;
        if (picture)
            kept.push_back(picture);
        if (window)
            kept.push_back(window);
        return kept;
    }

    const double k =
        imageScaleForWorkRectWithVariationWithContentsScaleWithCompositor(*workRect, variation, contentsScale, compositor);

    // Made only when the lookup found none. Adding the plane to the representation is what lets
    // later passes find it.
    if (!picture) {
        picture = BasePlane::create<BitmapPlane>(representation, pictureIdentifier, filter);
        picture->setTypeFlags(BasePlane::kTypeFlagWholeImageEffect);
        representation->addPlane(picture);
    }
    if (!window) {
        window = BasePlane::create<CombinePlane>(representation, windowIdentifier, filter);
        window->setTypeFlags(BasePlane::kTypeFlagWholeImageEffect);
        representation->addPlane(window);
    }
    // The order matters: the clip to the object's planes has to be in place before the picture is
    // drawn. The commands are set anew on each content pass, as the object's planes may have
    // changed.
    window->setCommands({PlanesCommand::initWithPlanesAndCommandType(objectPlanes, PlanesCommand::kClipIn),
                         PlanesCommand::initWithPlanesAndCommandType({picture}, PlanesCommand::kDraw)});
    // The picture joins the represented planes because the window draws it itself. It is added to
    // a copy, so the clip list stays the object's planes alone.
    PlaneList represented = objectPlanes;
    represented.push_back(picture);
    window->setRepresentingPlanes(represented);

    // The picture: none in wireframe mode.
    std::shared_ptr<MNImageDescriptor> image;
    // A scale that is zero, negative or not finite gives no usable pixel size, so it is handled
    // like wireframe: both planes stay, without a picture.
    if (renderingMode != BasePlane::kRenderingModeWireframe && k > 0 && std::isfinite(k)) {
        const PlaneList background = representation->allOrderedPlanesForBackgroundCompositionFilters();
        std::optional<platform::Color> backgroundColor;
        if (const auto& container = compositor.objectsContainer())
            backgroundColor = container->backgroundColor();
        // Work queued for the planes below must land before they are drawn into the composite.
        compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        image =
            compositor
                .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    background, *workRect, backgroundColor, k, MNCompositor::kContextTypeAutomatic);
        if (image) {
            // The step runs on the whole work rectangle, before the cut, so that pixels near the
            // object's edge still have their surroundings. An empty step leaves the plain
            // background.
            if (pictureStep)
                pictureStep(image, k, compositor);
            auto cutOut = cutOutOfPicture(image, cropRectForUnionRectInWorkRectAtImageScale(unionRect, *workRect, k));
            // The large composite is released only after the cut has been taken from it. A failed
            // cut leaves image null.
            image->teardown();
            image = cutOut;
        }
    }
    // Set even when null, so that a pass without a picture does not go on showing the last one.
    picture->setImageDescriptor(image);
    if (image)
        image->teardown();
    picture->setRect(unionRect);
    // The image has k pixels per point of the union, so the plane needs the same scale: 100 points
    // at 1.5 are 150 pixels.
    picture->setContentsScale(k);
    window->setRect(unionRect);
    return {picture, window};
}
