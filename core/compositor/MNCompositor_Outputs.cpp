// Planes turned into outputs: drawn into a context, composited into images, previews through a
// temporary compositor, and outlines merged into one path.

#include "core/compositor/MNCompositor.h"

#include "core/model/MNBaseFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/filters/MNStylePreset.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/compositor/MNCompositorPlaneBands.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ThreadKept.h"
#include "platform/graphics/Path.h"
#include "platform/imaging/LanczosScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;

namespace {

// Leaves the group of running drawing calls when the scope ends.
struct DrawingCallScope
{
    DrawingCallScope() { MNDrawingContextProvider::willBeginExecutingDrawingCalls(); }
    ~DrawingCallScope() { MNDrawingContextProvider::didEndExecutingDrawingCalls(); }
};

std::vector<std::size_t>& lastUnionMergeRoundsOfThisThread()
{
    return platform::ThreadKept<std::vector<std::size_t>, struct LastUnionMergeRoundsKept>::mine();
}

// Set while this thread composites into a bitmap the compositor made for it: only such a
// bitmap is known to be whole, unclipped and untransformed, so only it is drawn in bands. A
// context handed in by a caller (a view, a page, a printer) is drawn in one pass.
thread_local bool compositingIntoOwnBitmap = false;

struct OwnBitmapScope
{
    bool outer = compositingIntoOwnBitmap;
    OwnBitmapScope() { compositingIntoOwnBitmap = true; }
    ~OwnBitmapScope() { compositingIntoOwnBitmap = outer; }
};

} // namespace

// --- Drawing ----------------------------------------------------------------------------------

void MNCompositor::
    drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
        const PlaneList& planes, bool ignoreVisibility, const platform::Rect& givenRect,
        const std::optional<platform::Color>& backgroundColor, MNBaseDrawingContext& context, bool isVectorContext,
        double imageScale, bool renderUnderlay)
{
    if (!MNDrawingContextProvider::drawingCallsAreAvailable())
        return;
    DrawingCallScope scope;
    // The zero rect stands for the whole page: the container at the origin, so that the
    // background of PDF, EPS and printed output covers it.
    platform::Rect rect = givenRect;
    if (rect == platform::Rect(0, 0, 0, 0) && m_objectsContainer)
        rect = platform::Rect(platform::Point(0, 0), m_objectsContainer->size());

    PlaneList sorted = planes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    if (backgroundColor)
        context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(0, 0, rect.size.width * imageScale, rect.size.height * imageScale), *backgroundColor, 1.0, 0);

    const platform::AffineTransform saved = context.transform();
    const auto drawn = [&](const PlanePointer& plane) {
        if (ignoreVisibility)
            return true;
        if (plane->isCopyForPresentation())
            return plane->hackIsVisibleOnCanvasForCopies();
        return !plane->alreadyRepresentedByPlane() || m_renderingMode == BasePlane::kRenderingModeWireframe;
    };
    const auto drawPlane = [&](MNBaseDrawingContext& target, const PlanePointer& plane) {
        target.setTransform(platform::transformConcat(
            platform::transformMakeTranslation(plane->rect().origin.x - rect.origin.x, plane->rect().origin.y - rect.origin.y),
            platform::transformMakeScale(imageScale, imageScale)));
        plane->drawInDrawingContextIsVectorContextWithAlpha(target, m_optimizationMode == 2, plane->opacity());
    };
    // Anti-aliasing underlays draw a picture of a whole group into the target at the first of
    // its planes: those are drawn in one pass.
    const bool underlays = renderUnderlay && std::any_of(sorted.begin(), sorted.end(), [](const auto& plane) {
                               return plane->antiAliasingGroupIdentifier().has_value();
                           });
    // Read once and cleared: what the planes' own drawing composites on this thread is drawn
    // into contexts of its own choosing (the composite's scope puts the flag back).
    const bool ownBitmap = std::exchange(compositingIntoOwnBitmap, false);
    const int bands =
        ownBitmap && !isVectorContext && !underlays && MNCompositorPlaneBands::canShareBitmapOf(context)
            ? MNCompositorPlaneBands::bandCountForRowsAndThreads(int(context.height()), MNCompositorPlaneBands::threadsToUse())
            : 1;
    if (bands > 1) {
        // Each plane with the rows of the target (from the top of memory) and the columns it
        // may draw into. Planes whose pixels depend on the clip's extent must lie within one
        // band: no band edge may cut through their rows. Bands made tall by such planes are cut
        // across where no plane reaches, so that no worker is left with a third of the picture.
        PlaneList toDraw;
        std::vector<std::pair<double, double>> rowsOfPlanes;
        std::vector<std::pair<double, double>> columnsOfPlanes;
        std::vector<std::pair<double, double>> wholeRows;
        std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> extents;
        const double rows = double(context.height());
        for (const auto& plane : sorted) {
            if (!drawn(plane))
                continue;
            const auto reach = MNCompositorPlaneBands::reachOfPlane(plane, imageScale);
            const std::pair<double, double> planeRows(
                rows - (reach.bounds.origin.y + reach.bounds.size.height - rect.origin.y) * imageScale,
                rows - (reach.bounds.origin.y - rect.origin.y) * imageScale);
            const std::pair<double, double> planeColumns((reach.bounds.origin.x - rect.origin.x) * imageScale,
                                                         (reach.bounds.origin.x + reach.bounds.size.width - rect.origin.x) * imageScale);
            toDraw.push_back(plane);
            rowsOfPlanes.push_back(planeRows);
            columnsOfPlanes.push_back(planeColumns);
            if (!reach.sameUnderAnyClip)
                wholeRows.push_back(planeRows);
            extents.emplace_back(planeRows, planeColumns);
        }
        const auto edges = MNCompositorPlaneBands::bandEdges(int(context.height()), bands, std::move(wholeRows));
        const auto tiles = MNCompositorPlaneBands::tilesOfBands(edges, int(context.width()), rows / bands, extents);
        MNCompositorPlaneBands::prepareToDrawFromSeveralThreads(toDraw);
        const bool banded = MNCompositorPlaneBands::drawInTiles(
            context, tiles, [&](MNBaseDrawingContext& tileContext, const MNCompositorPlaneBands::Tile& tile) {
                for (std::size_t i = 0; i < toDraw.size(); ++i)
                    if (MNCompositorPlaneBands::rowsMeetBand(rowsOfPlanes[i], tile.top, tile.bottom) &&
                        MNCompositorPlaneBands::rowsMeetBand(columnsOfPlanes[i], tile.left, tile.right))
                        drawPlane(tileContext, toDraw[i]);
            });
        if (banded) {
            context.setTransform(saved);
            return;
        }
    }
    // Into a whole bitmap of its own of a part of the canvas, a plane that cannot reach the
    // bitmap is left out: a see-through's backdrop is a few tiles of a canvas that may hold
    // thousands of planes, and drawing one outside would only make its images and clip the rest
    // away. A picture of the whole canvas draws nearly all of them, and does not ask.
    const bool partOfCanvas =
        m_objectsContainer && !platform::rectContainsRect(rect, platform::Rect(platform::Point(0, 0), m_objectsContainer->size()));
    const bool leaveOutUnreached =
        partOfCanvas && ownBitmap && !isVectorContext && !underlays && MNCompositorPlaneBands::canShareBitmapOf(context);
    const int width = int(context.width());
    const int height = int(context.height());
    std::vector<std::string> groupsSeen;
    for (const auto& plane : sorted) {
        if (!drawn(plane))
            continue;
        if (leaveOutUnreached &&
            !MNCompositorPlaneBands::reachMeetsBitmap(MNCompositorPlaneBands::reachOfPlane(plane, imageScale), rect, imageScale,
                                                      width, height))
            continue;
        if (renderUnderlay && plane->antiAliasingGroupIdentifier() &&
            std::find(groupsSeen.begin(), groupsSeen.end(), *plane->antiAliasingGroupIdentifier()) == groupsSeen.end()) {
            groupsSeen.push_back(*plane->antiAliasingGroupIdentifier());
            context.setTransform(saved);
            renderBitmapAntiAliasingUnderlayForPlanesInContextWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
                sorted, context, rect, isVectorContext, imageScale, plane->antiAliasingGroupIdentifier());
        }
        drawPlane(context, plane);
    }
    context.setTransform(saved);
}

MNCompositor::PlaneList MNCompositor::visiblePlanesOfObjects(const std::optional<ObjectSet>& objects) const
{
    PlaneList planes;
    for (const auto& representation : objectRepresentationsSortedByToZRange()) {
        if (objects) {
            if (!objects->count(representation->object()))
                continue;
            bool chainIncluded = true;
            for (const auto& instance : representation->instantiatedFromInstanceObjectRepresentations())
                chainIncluded = chainIncluded && objects->count(instance->object());
            if (!chainIncluded)
                continue;
        }
        if (!representation->isContentCurrent() || !representation->isGeometryCurrent())
            continue;
        const auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
        planes.insert(planes.end(), own.begin(), own.end());
    }
    return planes;
}

void MNCompositor::
    drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& rect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, MNBaseDrawingContext& context, bool isVectorContext,
        double imageScale)
{
    if (rebuild)
        rebuildAndRenderObjectRepresentationsSynchronously();
    drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
        visiblePlanesOfObjects(objects), false, rect, backgroundColor, context, isVectorContext, imageScale,
        m_renderAntiAliasingBitmapUnderlays);
}

// --- Images -----------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNCompositor::compositeImageFromObjectRepresentationsWithImageScale(double imageScale)
{
    return compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
        std::nullopt, platform::Rect(0, 0, 0, 0), true, std::nullopt, imageScale);
}

std::shared_ptr<MNImageDescriptor> MNCompositor::
    compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& rect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, double imageScale)
{
    return compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
        objects, rect, rebuild, backgroundColor, imageScale, 1.0);
}

std::shared_ptr<MNImageDescriptor> MNCompositor::
    compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& givenRect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, double s, double backScale)
{
    if (!(s > 0))
        return nullptr;
    platform::Rect rect = givenRect;
    if (rect == platform::Rect(0, 0, 0, 0)) {
        const platform::Size size = m_objectsContainer ? m_objectsContainer->size() : platform::Size(0, 0);
        rect = platform::Rect(0, 0, std::floor(float(size.width)), std::floor(float(size.height)));
    }
    if (rect.size.width * s < 1)
        rect.size.width = 1 / s;
    if (rect.size.height * s < 1)
        rect.size.height = 1 / s;
    const auto width = std::int64_t(std::floor(float(rect.size.width * s)));
    const auto height = std::int64_t(std::floor(float(rect.size.height * s)));
    if (rebuild)
        rebuildAndRenderObjectRepresentationsSynchronously();
    auto context = newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        width, height, 1.0, m_provider, false, kContextTypeAutomatic);
    if (!context)
        return nullptr;
    beginDrawingToDrawingContext(context);
    {
        const OwnBitmapScope own;
        drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            objects, rect, false, backgroundColor, *context, false, s);
    }
    auto image = endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    if (image && backScale != 1.0 && backScale > 0) {
        // Lanczos over the whole bitmap at once (the filter's weights, done in bands of rows):
        // exports reduce pictures of many millions of pixels here.
        const platform::Size size = image->size();
        const platform::Image shrunk = platform::imaging::lanczosScaleImage(
            image->createCGImageRef(), 1 / backScale, int(std::round(size.width / backScale)),
            int(std::round(size.height / backScale)));
        image->teardown();
        image = shrunk.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(shrunk);
    }
    return image;
}

std::shared_ptr<MNImageDescriptor> MNCompositor::
    compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
        const PlaneList& planes, const platform::Rect& givenRect, const std::optional<platform::Color>& backgroundColor,
        double s, std::int32_t contextType)
{
    if (!MNDrawingContextProvider::drawingCallsAreAvailable())
        return nullptr;
    platform::Rect rect = givenRect;
    if (rect == platform::Rect(0, 0, 0, 0)) {
        const platform::Size size = m_objectsContainer ? m_objectsContainer->size() : platform::Size(0, 0);
        rect = platform::Rect(0, 0, std::floor(float(size.width)), std::floor(float(size.height)));
    }
    rect.size.width = std::max(rect.size.width, 1.0);
    rect.size.height = std::max(rect.size.height, 1.0);
    auto context = newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        std::int64_t(std::ceil(float(rect.size.width * s))), std::int64_t(std::ceil(float(rect.size.height * s))), 1.0,
        m_provider, false, contextType);
    if (!context)
        return nullptr;
    beginDrawingToDrawingContext(context);
    {
        const OwnBitmapScope own;
        drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
            planes, true, rect, backgroundColor, *context, false, s, m_renderAntiAliasingBitmapUnderlays);
    }
    return endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
}

// --- Anti-aliasing underlay -------------------------------------------------------------------

void MNCompositor::
    calculateUnderlayImageDescriptorAndClippingPathDescriptorForPlanesWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        std::shared_ptr<MNImageDescriptor>& image, std::shared_ptr<MNPathDescriptor>& clip, const PlaneList& planes,
        const platform::Rect& rect, bool, double s, const std::optional<std::string>& group)
{
    image.reset();
    clip.reset();
    PlaneList toDraw;
    PlaneList outlinePlanes;
    for (const auto& plane : planes) {
        if (group && plane->antiAliasingGroupIdentifier() != group)
            continue;
        toDraw.push_back(plane);
        if (MNCompositorBaseObjectRepresentation::
                canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
                    {plane}, false))
            outlinePlanes.push_back(plane);
    }
    if (outlinePlanes.empty())
        return;
    auto path = MNCompositorBaseObjectRepresentation::
        outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
            outlinePlanes, false, true, false, m_flatness, nullptr);
    if (!path || path->isEmpty() || toDraw.empty() || !m_provider)
        return;
    path->transformPathWithAffineTransform(platform::transformMakeScale(s, s));
    auto context = m_provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t(rect.size.width * s), std::int64_t(rect.size.height * s), 1.0);
    if (!context)
        return;
    beginDrawingToDrawingContext(context);
    if (auto cairo = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(context))
        cairo->setShouldAntiAlias(false);
    for (const auto& plane : toDraw) {
        const bool draw = plane->isCopyForPresentation() ? plane->hackIsVisibleOnCanvasForCopies()
                                                         : (!plane->alreadyRepresentedByPlane() ||
                                                            m_renderingMode == BasePlane::kRenderingModeWireframe);
        if (!draw)
            continue;
        context->setTransform(platform::transformConcat(
            platform::transformMakeTranslation(plane->rect().origin.x - rect.origin.x, plane->rect().origin.y - rect.origin.y),
            platform::transformMakeScale(s, s)));
        plane->drawInDrawingContextIsVectorContextWithAlpha(*context, m_optimizationMode == 2, plane->opacity());
    }
    image = endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    clip = path;
}

void MNCompositor::
    renderBitmapAntiAliasingUnderlayForPlanesInContextWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        const PlaneList& planes, MNBaseDrawingContext& context, const platform::Rect& rect, bool isVectorContext,
        double s, const std::optional<std::string>& group)
{
    std::shared_ptr<MNImageDescriptor> image;
    std::shared_ptr<MNPathDescriptor> clip;
    calculateUnderlayImageDescriptorAndClippingPathDescriptorForPlanesWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        image, clip, planes, rect, isVectorContext, s, group);
    if (!image || !clip)
        return;
    const platform::AffineTransform saved = context.transform();
    context.setTransform(platform::transformMakeTranslation(-rect.origin.x, -rect.origin.y));
    context.addClipToPath(clip);
    context.drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        image, platform::Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s), 0, 1.0f,
        true);
    context.removeLastClip();
    context.setTransform(saved);
    image->teardown();
}

// --- Previews ---------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNCompositor::
    imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNObjectsContainer>& container, double s, double c, bool includeBackground,
        bool appearanceColoring, const std::optional<std::string>& colorSpace)
{
    if (!container || !(s > 0))
        return nullptr;
    auto compositor = create(container, nullptr, 0);
    compositor->setContentsScale(c * s);
    compositor->setFlatnessToUseWhenFlatteningPaths(0.5 / (c * s));
    compositor->setCoarseFlatnessToUseWhenFlatteningPaths(5 / (c * s));
    compositor->setColorSpaceName(colorSpace);
    compositor->setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(appearanceColoring);
    auto image = compositor->
        compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
            std::nullopt, platform::Rect(0, 0, 0, 0), true,
            includeBackground ? std::optional<platform::Color>(container->backgroundColor()) : std::nullopt, s);
    compositor->teardown();
    return image;
}

std::shared_ptr<MNImageDescriptor> MNCompositor::
    imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNObjectsContainer>& container, platform::Size maximum, double c, bool includeBackground,
        bool appearanceColoring, const std::optional<std::string>& colorSpace)
{
    if (!container || !(maximum.width > 0) || !(maximum.height > 0))
        return nullptr;
    const platform::Size size = container->size();
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    const double fit = std::min(maximum.width / size.width, maximum.height / size.height);
    return imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        container, c > 0 ? fit * c : fit, c, includeBackground, appearanceColoring, colorSpace);
}

std::shared_ptr<MNImageDescriptor> MNCompositor::
    imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNBaseObject>& object, platform::Size maximum, double c, bool includeBackground,
        bool appearanceColoring, const std::optional<std::string>& colorSpace)
{
    if (!object || !(maximum.width > 0) || !(maximum.height > 0))
        return nullptr;
    auto copy = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object));
    if (!copy)
        return nullptr;
    const platform::Rect rect = copy->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    if (!(rect.size.width > 0) || !(rect.size.height > 0))
        return nullptr;
    const double fit = std::min(maximum.width / rect.size.width, maximum.height / rect.size.height);
    auto container = MNObjectsContainer::create();
    copy->setObjectsContainer(container);
    container->addObject(copy);
    container->sizeToFitWithBorderSpacingUseIntegralRectOfObjects(std::ceil(float(1 / fit)), true);
    auto image =
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            container, maximum, c, includeBackground, appearanceColoring, colorSpace);
    container->teardown();
    return image;
}

// --- Vector conversions -----------------------------------------------------------------------

std::vector<std::shared_ptr<MNPathDescriptor>> MNCompositor::convertPlanesToPathDescriptors(const PlaneList& planes)
{
    std::vector<std::shared_ptr<MNPathDescriptor>> result;
    const PlaneSet all(planes.begin(), planes.end());
    for (const auto& plane : planes) {
        auto path = std::dynamic_pointer_cast<PathPlane>(plane);
        if (!path || all.count(path->alreadyRepresentedByPlane()) || !path->pathDescriptor())
            continue;
        auto copy = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(path->pathDescriptor()));
        copy->transformPathWithAffineTransform(platform::transformMakeTranslation(plane->rect().origin.x, plane->rect().origin.y));
        result.push_back(copy);
    }
    return result;
}

std::optional<std::vector<std::shared_ptr<MNPathDescriptor>>>
MNCompositor::convertObjectToPathDescriptors(const std::shared_ptr<MNBaseObject>& object) const
{
    auto representation = findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    if (!representation)
        return std::nullopt;
    return convertPlanesToPathDescriptors(
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            BasePlane::kTypeFlagObjectMask, false, false));
}

bool MNCompositor::canConvertObjectToPathObject(const std::shared_ptr<MNBaseObject>& object) const
{
    auto representation = findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    if (!representation)
        return false;
    const auto masks =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            BasePlane::kTypeFlagObjectMask, false, false);
    return representation->areAllPlanesPathPlanes(masks);
}

std::shared_ptr<MNPathObject> MNCompositor::convertPlanesToPathObject(const PlaneList& planes)
{
    const auto descriptors = convertPlanesToPathDescriptors(planes);
    if (descriptors.empty())
        return nullptr;
    std::optional<platform::Path> result;
    if (descriptors.size() == 1) {
        result = descriptors.front()->createPathRefWithStrockedElementsAsPath();
    } else {
        auto running = descriptors.front();
        for (std::size_t i = 1; i < descriptors.size(); ++i) {
            auto next = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(descriptors[i]));
            running->flattenWithFlatness(0.1);
            next->flattenWithFlatness(0.1);
            const auto a = running->createPathRefWithStrockedElementsAsPath();
            const auto b = next->createPathRefWithStrockedElementsAsPath();
            running = MNPathDescriptor::create(HVPathsHelper::pathRefByAddingPathToPath(a ? *a : platform::Path(),
                                                                                         b ? *b : platform::Path()));
        }
        result = running->createPathRefWithStrockedElementsAsPath();
    }
    auto object = MNPathObject::create(nullptr);
    object->setPathMode(0);
    object->convertFromPath(result ? *result : platform::Path());
    return object;
}

std::shared_ptr<MNPathObject> MNCompositor::convertObjectToPathObject(const std::shared_ptr<MNBaseObject>& object) const
{
    auto representation = findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    if (!representation)
        return nullptr;
    auto pathObject = convertPlanesToPathObject(
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            BasePlane::kTypeFlagObjectMask, false, false));
    if (!pathObject)
        return nullptr;
    pathObject->setOpacity(object->opacity());
    pathObject->setUserName(object->userName());
    auto preset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*object, true, true);
    std::erase_if(preset->filters(), [](const std::shared_ptr<MNBaseFilter>& filter) {
        // Distorters (principal category 6) bend the planes the path object is made of: it must
        // not bend them again.
        return filter && filter->principalCategory() == 6;
    });
    preset->applyToObject(pathObject);
    return pathObject;
}

std::shared_ptr<MNPathObject> MNCompositor::convertFilterToPathObjectOfObject(const std::shared_ptr<MNBaseFilter>& filter,
                                                                             const std::shared_ptr<MNBaseObject>& object) const
{
    auto representation = findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    if (!representation || !filter)
        return nullptr;
    PlaneList planes = representation->planes();
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    std::erase_if(planes, [&](const PlanePointer& plane) {
        return !std::dynamic_pointer_cast<PathPlane>(plane) || plane->responsibleCreator() != filter;
    });
    if (planes.empty())
        return nullptr;
    auto pathObject = convertPlanesToPathObject(planes);
    if (pathObject)
        pathObject->setUserName(filter->displayNameInTimeline());
    return pathObject;
}

std::shared_ptr<MNPathObject> MNCompositor::addPathObjectConvertedFromFilterOfObjectInDocumentCanvasView(
    const std::shared_ptr<MNBaseFilter>& filter, const std::shared_ptr<MNBaseObject>& object,
    const MNDocumentCanvasViewServices* view)
{
    auto pathObject = convertFilterToPathObjectOfObject(filter, object);
    if (!pathObject)
        return nullptr;
    filter->postProcessFromFilterConvertedPathObject(pathObject);
    if (const auto& container = objectsContainer())
        container
            ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
                pathObject, view, true, false, false, false);
    return pathObject;
}

// --- Union of outlines ------------------------------------------------------------------------

std::vector<std::size_t> MNCompositor::lastUnionMergeRounds()
{
    return lastUnionMergeRoundsOfThisThread();
}

std::shared_ptr<MNPathDescriptor> MNCompositor::
    combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
        const PlaneList& planes, platform::Rect* rectOfAllPlanes, bool substituteCombine, bool substituteOthers,
        bool onlyOpaque, double flatness)
{
    if (rectOfAllPlanes)
        *rectOfAllPlanes = platform::Rect(0, 0, 0, 0);
    std::vector<ClipperLib::Paths> sets;
    bool haveRect = false;
    for (const auto& plane : planes) {
        std::shared_ptr<MNPathDescriptor> outline;
        if (auto path = std::dynamic_pointer_cast<PathPlane>(plane)) {
            if (onlyOpaque) {
                if (path->opacity() != 1.0)
                    continue;
                bool replacing = true;
                for (const auto& modifier : path->pathDrawModifiers())
                    replacing = replacing && modifier->willCompletelyReplaceContentIfDrawnAsPathDrawModifier();
                if (!replacing)
                    continue;
            }
            outline = path->transformedPathDescriptorFlattenedWithFlatness(flatness);
        } else {
            const bool isCombine = std::dynamic_pointer_cast<CombinePlane>(plane) != nullptr;
            bool take = substituteOthers;
            if (!substituteOthers && isCombine)
                take = substituteCombine ||
                       plane->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(false).has_value();
            if (!take)
                continue;
            outline = plane->
                approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                    true, false, flatness, onlyOpaque, false);
        }
        if (!outline)
            continue;
        const auto stroked = outline->createPathRefWithStrockedElementsAsPath();
        if (!stroked || stroked->isEmpty())
            continue;
        ClipperLib::Paths polygons;
        if (!HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(
                polygons, HVPathsHelper::flattenedPathWithFlatness(*stroked, float(flatness > 0 ? flatness : 0.1))) ||
            polygons.empty())
            continue;
        sets.push_back(std::move(polygons));
        if (rectOfAllPlanes) {
            *rectOfAllPlanes = haveRect ? platform::rectUnion(*rectOfAllPlanes, plane->rect()) : plane->rect();
            haveRect = true;
        }
    }

    lastUnionMergeRoundsOfThisThread().clear();
    lastUnionMergeRoundsOfThisThread().push_back(sets.size());
    while (sets.size() > 1) {
        const std::size_t batches = (sets.size() + 9) / 10;
        std::vector<ClipperLib::Paths> merged;
        std::mutex mergedLock;
        platform::Dispatch::apply(batches, [&](std::size_t batch) {
            const std::size_t first = batch * 10;
            const std::size_t last = std::min(first + 10, sets.size());
            ClipperLib::Paths result = sets[first];
            for (std::size_t i = first + 1; i < last; ++i) {
                ClipperLib::Clipper clipper;
                clipper.AddPaths(result, ClipperLib::ptSubject, true);
                clipper.AddPaths(sets[i], ClipperLib::ptClip, true);
                ClipperLib::Paths united;
                clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
                result = std::move(united);
            }
            std::lock_guard lock(mergedLock);
            merged.push_back(std::move(result));
        });
        sets = std::move(merged);
        lastUnionMergeRoundsOfThisThread().push_back(sets.size());
    }
    if (sets.size() != 1 || sets.front().empty())
        return nullptr;
    return MNPathDescriptor::create(HVPathsHelper::cgPathRefFromClipper2OldPath(sets.front()));
}
