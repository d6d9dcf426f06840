#include "core/compositor/MNCompositorPlaneBands.h"

#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneImageClipCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNColorFillDrawModifier.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/GraphicsContext.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

using PlaneList = MNCompositorPlaneBands::PlaneList;

// Every image descriptor the planes draw from, each once, in the order first met.
void collectImages(const PlaneList& planes, std::unordered_set<const void*>& seenPlanes,
                   std::unordered_set<MNImageDescriptor*>& seenImages,
                   std::vector<std::shared_ptr<MNImageDescriptor>>& images)
{
    const auto take = [&](const std::shared_ptr<MNImageDescriptor>& image) {
        if (image && seenImages.insert(image.get()).second)
            images.push_back(image);
    };
    for (const auto& plane : planes) {
        if (!plane || !seenPlanes.insert(plane.get()).second)
            continue;
        if (const auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(plane)) {
            take(bitmap->imageDescriptor());
            continue;
        }
        const auto combine = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlane>(plane);
        if (!combine)
            continue;
        for (const auto& command : combine->combinePlaneCommands()) {
            if (const auto planes = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlanePlanesCommand>(command))
                collectImages(planes->planes(), seenPlanes, seenImages, images);
            else if (const auto clip = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>(command))
                take(clip->clipImageDescriptor());
        }
    }
}

// Whether an image drawn with this linear part lands pixel for pixel (a translation, possibly
// by a fraction of a pixel): only then are its samples placed without regard to the area drawn.
bool drawsPixelForPixel(double a, double b, double c, double d)
{
    constexpr double kTolerance = 1e-9;
    return std::fabs(b) < kTolerance && std::fabs(c) < kTolerance && std::fabs(std::fabs(a) - 1) < kTolerance &&
           std::fabs(std::fabs(d) - 1) < kTolerance;
}

bool sameScale(double a, double b)
{
    return b > 0 && drawsPixelForPixel(a / b, 0, 0, a / b);
}

platform::Rect unionOf(const platform::Rect& a, const platform::Rect& b)
{
    if (platform::rectIsEmpty(a) || platform::rectIsNull(a))
        return b;
    if (platform::rectIsEmpty(b) || platform::rectIsNull(b))
        return a;
    return platform::rectUnion(a, b);
}

// `drawingScale` is the contents scale the plane is drawn with (its own, or that of the combine
// plane drawing it): intermediates are made at it and drawn into the target at `imageScale`.
MNCompositorPlaneBands::Reach reachOf(const MNCompositorPlaneBands::PlanePointer& plane, double imageScale,
                                      double drawingScale)
{
    MNCompositorPlaneBands::Reach reach;
    reach.bounds = plane->rect();
    const platform::Point origin = plane->rect().origin;
    if (const auto path = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane)) {
        if (const auto& descriptor = path->pathDescriptor()) {
            const platform::Rect drawn = descriptor->boundsOfPath();
            reach.bounds = unionOf(reach.bounds, platform::Rect(drawn.origin.x + origin.x, drawn.origin.y + origin.y,
                                                                drawn.size.width, drawn.size.height));
        }
        const auto& modifiers = path->pathDrawModifiers();
        for (const auto& modifier : modifiers)
            if (!dynamic_cast<const MNColorFillDrawModifier*>(modifier.get()))
                reach.sameUnderAnyClip = false;
        // Two paints, or a paint over the plain fill, meet in an intermediate drawn at the
        // drawing scale.
        const bool layered = modifiers.size() >= 2 || (!modifiers.empty() && path->drawPathDescriptorIfNoPathCanCompletelyReplace());
        if (layered && !sameScale(imageScale, drawingScale))
            reach.sameUnderAnyClip = false;
        return reach;
    }
    if (const auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(plane)) {
        const auto& image = bitmap->imageDescriptor();
        const double scale = bitmap->contentsScale();
        if (!image || !(scale > 0))
            return reach;
        const platform::AffineTransform& t = bitmap->imageTransform();
        const platform::Rect imageRect(0, 0, image->size().width / scale, image->size().height / scale);
        const platform::Rect drawn = platform::rectApplyTransform(imageRect, t);
        reach.bounds = unionOf(reach.bounds, platform::Rect(drawn.origin.x + origin.x, drawn.origin.y + origin.y,
                                                            drawn.size.width, drawn.size.height));
        const double k = imageScale / scale;
        reach.sameUnderAnyClip = drawsPixelForPixel(t.a * k, t.b * k, t.c * k, t.d * k);
        return reach;
    }
    if (const auto combine = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlane>(plane)) {
        for (const auto& command : combine->combinePlaneCommands()) {
            const auto planes = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlanePlanesCommand>(command);
            if (!planes) {
                // An image clip, or a command of a kind not known here.
                if (!std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand>(command))
                    reach.sameUnderAnyClip = false;
                continue;
            }
            if (planes->commandType() != MNCompositorObjectRepresentationCombinePlanePlanesCommand::kDraw) {
                // Clips stay within the combine plane; a clip that is a mask image resamples.
                if (!planes->clipIsPathForVectorContext(false))
                    reach.sameUnderAnyClip = false;
                continue;
            }
            for (const auto& drawn : planes->planes()) {
                if (!drawn)
                    continue;
                // Drawn at its own rect's offset from the combine plane's, as the command places it.
                const auto inner = reachOf(drawn, imageScale, drawingScale);
                reach.bounds = unionOf(reach.bounds, inner.bounds);
                reach.sameUnderAnyClip = reach.sameUnderAnyClip && inner.sameUnderAnyClip;
            }
        }
        return reach;
    }
    return reach;
}

} // namespace

MNCompositorPlaneBands::Reach MNCompositorPlaneBands::reachOfPlane(const PlanePointer& plane, double imageScale)
{
    if (!plane)
        return {};
    return reachOf(plane, imageScale, plane->effectiveDrawingScale());
}

std::vector<int> MNCompositorPlaneBands::bandEdges(int rows, int bands, std::vector<std::pair<double, double>> wholeRows)
{
    std::vector<int> edges{0};
    if (rows < 1)
        return {};
    // Rows an edge may not fall on: an edge at row r splits rows r - 1 and r. A margin of two
    // rows keeps anti-aliased edges and filter footprints inside.
    std::vector<std::pair<int, int>> closed;
    for (const auto& [top, bottom] : wholeRows) {
        if (!(bottom > top) || !std::isfinite(top) || !std::isfinite(bottom))
            continue;
        const int from = int(std::max(std::floor(top) - 2, -1.0));
        const int to = int(std::min(std::ceil(bottom) + 2, double(rows) + 1));
        if (to > 0 && from < rows)
            closed.emplace_back(from, to);
    }
    std::sort(closed.begin(), closed.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& range : closed) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    // Edges inside (from, to) are not allowed.
    const auto allowed = [&merged](int r) {
        const auto after = std::upper_bound(merged.begin(), merged.end(), std::make_pair(r, INT32_MAX));
        return after == merged.begin() || !(r > std::prev(after)->first && r < std::prev(after)->second);
    };
    for (int k = 1; k < bands; ++k) {
        const int ideal = int(std::int64_t(rows) * k / bands);
        const int low = edges.back() + 1;
        const int high = int(std::int64_t(rows) * (k + 1) / bands) - 1;
        int chosen = -1;
        for (int step = 0; ideal - step >= low || ideal + step <= high; ++step) {
            if (ideal - step >= low && ideal - step <= high && allowed(ideal - step)) {
                chosen = ideal - step;
                break;
            }
            if (ideal + step <= high && ideal + step >= low && allowed(ideal + step)) {
                chosen = ideal + step;
                break;
            }
        }
        if (chosen > 0 && chosen < rows)
            edges.push_back(chosen);
    }
    edges.push_back(rows);
    return edges;
}

bool MNCompositorPlaneBands::reachMeetsBitmap(const Reach& reach, const platform::Rect& rect, double imageScale, int width,
                                              int height)
{
    const platform::Rect& b = reach.bounds;
    if (platform::rectIsNull(b) || !std::isfinite(b.origin.x) || !std::isfinite(b.origin.y) || !std::isfinite(b.size.width) ||
        !std::isfinite(b.size.height))
        return true;
    const double left = (b.origin.x - rect.origin.x) * imageScale;
    const double right = (b.origin.x + b.size.width - rect.origin.x) * imageScale;
    const double bottom = (b.origin.y - rect.origin.y) * imageScale;
    const double top = (b.origin.y + b.size.height - rect.origin.y) * imageScale;
    return right > -2 && left < double(width) + 2 && top > -2 && bottom < double(height) + 2;
}

int MNCompositorPlaneBands::threadsToUse()
{
    return int(std::min<std::size_t>(std::size_t(tbb::this_task_arena::max_concurrency()),
                                     tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
}

int MNCompositorPlaneBands::bandCountForRowsAndThreads(int rows, int threads)
{
    if (threads < 2 || rows < 2 * kMinimumRowsPerBand)
        return 1;
    return std::min(threads, rows / kMinimumRowsPerBand);
}

void MNCompositorPlaneBands::prepareToDrawFromSeveralThreads(const PlaneList& planes)
{
    std::unordered_set<const void*> seenPlanes;
    std::unordered_set<MNImageDescriptor*> seenImages;
    std::vector<std::shared_ptr<MNImageDescriptor>> images;
    collectImages(planes, seenPlanes, seenImages, images);
    platform::Dispatch::apply(images.size(), [&images](std::size_t i) { images[i]->createCGImageRef(); });
}

bool MNCompositorPlaneBands::canShareBitmapOf(MNBaseDrawingContext& target)
{
    auto* cairo = dynamic_cast<MNBaseCoreGraphicsDrawingContext*>(&target);
    platform::GraphicsContext* bitmap = cairo ? cairo->coreGraphicsContext() : nullptr;
    if (!bitmap || !target.contextProvider() || cairo->isVectorContext() ||
        bitmap->kind() != platform::ContextKind::Bitmap || bitmap->bitsPerPixel() != 32 ||
        bitmap->colorSpace() == platform::ColorSpace::Gray)
        return false;
    const int width = bitmap->width();
    // The bands start over from a fresh state: the target must be in one as well.
    return bitmap->data() && bitmap->bytesPerRow() == std::size_t(width) * 4 &&
           platform::transformIsIdentity(bitmap->ctm()) &&
           bitmap->clipBoundingBox() == platform::Rect(0, 0, width, bitmap->height());
}

std::vector<MNCompositorPlaneBands::Tile> MNCompositorPlaneBands::tilesOfBands(
    const std::vector<int>& edges, int width, double idealRows,
    const std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>& planes)
{
    std::vector<Tile> tiles;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int top = edges[b];
        const int bottom = edges[b + 1];
        const int across = idealRows > 0 ? std::max(1, int(std::ceil(double(bottom - top) / idealRows - 0.05))) : 1;
        std::vector<int> columns{0, width};
        if (across > 1) {
            std::vector<std::pair<double, double>> reached;
            for (const auto& [rowsOfPlane, columnsOfPlane] : planes)
                if (rowsMeetBand(rowsOfPlane, top, bottom))
                    reached.push_back(columnsOfPlane);
            columns = bandEdges(width, across, std::move(reached));
        }
        for (std::size_t c = 0; c + 1 < columns.size(); ++c)
            tiles.push_back(Tile{top, bottom, columns[c], columns[c + 1]});
    }
    return tiles;
}

bool MNCompositorPlaneBands::drawInBands(MNBaseDrawingContext& target, const std::vector<int>& edges,
                                         const std::function<void(MNBaseDrawingContext&, int, int)>& drawBand)
{
    if (!canShareBitmapOf(target))
        return false;
    auto* cairo = static_cast<MNBaseCoreGraphicsDrawingContext*>(&target);
    const int width = cairo->coreGraphicsContext()->width();
    const int rows = cairo->coreGraphicsContext()->height();
    const int bands = int(edges.size()) - 1;
    if (bands < 2 || edges.front() != 0 || edges.back() != rows ||
        std::adjacent_find(edges.begin(), edges.end(), [](int a, int b) { return b <= a; }) != edges.end())
        return false;
    std::vector<Tile> tiles;
    for (int i = 0; i < bands; ++i)
        tiles.push_back(Tile{edges[std::size_t(i)], edges[std::size_t(i) + 1], 0, width});
    return drawInTiles(target, tiles,
                       [&drawBand](MNBaseDrawingContext& band, const Tile& tile) { drawBand(band, tile.top, tile.bottom); });
}

bool MNCompositorPlaneBands::drawInTiles(MNBaseDrawingContext& target, const std::vector<Tile>& tiles,
                                         const std::function<void(MNBaseDrawingContext&, const Tile&)>& drawTile)
{
    if (!canShareBitmapOf(target))
        return false;
    auto* cairo = static_cast<MNBaseCoreGraphicsDrawingContext*>(&target);
    platform::GraphicsContext* bitmap = cairo->coreGraphicsContext();
    const auto& provider = target.contextProvider();
    const int width = bitmap->width();
    const int rows = bitmap->height();
    std::uint8_t* bytes = bitmap->data();
    if (tiles.size() < 2)
        return false;
    // Each pixel in exactly one tile: every tile inside the bitmap and not empty, no two
    // overlapping, and together as large as the bitmap.
    std::int64_t area = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        if (t.top < 0 || t.left < 0 || t.bottom > rows || t.right > width || t.bottom <= t.top || t.right <= t.left)
            return false;
        area += std::int64_t(t.bottom - t.top) * (t.right - t.left);
        for (std::size_t j = 0; j < i; ++j) {
            const Tile& u = tiles[j];
            if (t.top < u.bottom && u.top < t.bottom && t.left < u.right && u.left < t.right)
                return false;
        }
    }
    if (area != std::int64_t(width) * rows)
        return false;
    // Every band's context is made before any draws: a band that could not be had would leave
    // its rows empty, so then the bitmap is drawn as one instead.
    std::vector<std::unique_ptr<platform::GraphicsContext>> bandBitmaps;
    std::vector<std::shared_ptr<MNBaseDrawingContext>> contexts;
    for (const Tile& tile : tiles) {
        auto band = platform::GraphicsContext::createBitmapWithBytes(bytes, platform::Size(width, rows), false,
                                                                     bitmap->colorSpace(), true);
        if (!band)
            return false;
        // Base space is y-up: the band's rows counted from the top of memory lie at the top.
        band->clipToRect(platform::Rect(tile.left, rows - tile.bottom, tile.right - tile.left, tile.bottom - tile.top));
        auto context = provider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
            band.get(), target.width(), target.height(), target.contentsScale());
        auto* bandCairo = dynamic_cast<MNBaseCoreGraphicsDrawingContext*>(context.get());
        if (!bandCairo)
            return false;
        bandCairo->setShouldAntiAlias(cairo->shouldAntiAlias());
        bandCairo->setBlendModeToReplacementBlendModeMap(cairo->blendModeToReplacementBlendModeMap());
        context->setTransform(target.transform());
        bandBitmaps.push_back(std::move(band));
        contexts.push_back(std::move(context));
    }
    platform::Dispatch::apply(contexts.size(), [&](std::size_t i) {
        // Isolated: a worker waiting inside one tile's drawing takes no other tile meanwhile.
        tbb::this_task_arena::isolate([&] { drawTile(*contexts[i], tiles[i]); });
    });
    for (const auto& context : contexts)
        context->teardown();
    return true;
}
