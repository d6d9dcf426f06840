// Where canvases stand on the document's board: free space for new canvases and the
// separation of overlapping ones.

#include "core/model/MNDocument.h"

#include "core/model/MNObjectsContainer.h"

#include <cmath>

namespace {

bool isZeroRect(const platform::Rect& r)
{
    return r == platform::Rect(0, 0, 0, 0);
}

// The map holds extents relative to each canvas's own origin, so the current origin is added at
// every call. That is why one map stays usable while canvases are being moved. A canvas absent
// from the map falls back to its bare size, without spacing or overhanging objects.
platform::Rect placedExtent(const MNDocument::ObjectsContainerRectMap& map, const std::shared_ptr<MNObjectsContainer>& container)
{
    auto it = map.find(container);
    const platform::Rect extent = it != map.end() ? it->second : platform::Rect(platform::Point(0, 0), container->size());
    const platform::Point origin = container->originOnCanvas();
    return platform::rectOffset(extent, origin.x, origin.y);
}

} // namespace

MNDocument::ObjectsContainerRectMap MNDocument::objectsContainerToRectWithoutOriginOffsetMapWithSpacing(double spacing) const
{
    ObjectsContainerRectMap map;
    for (const auto& container : m_objectsContainers) {
        // A negative inset grows the rectangle on all sides: a 100 by 50 canvas with spacing 10
        // gives (-10, -10, 120, 70). Both canvases of a pair carry this margin, so the spacing
        // counts twice between them.
        platform::Rect rect = platform::rectInset(platform::Rect(platform::Point(0, 0), container->size()), -spacing, -spacing);
        // Objects sticking out of a canvas that doesn't clip take up board space too. Their
        // rectangle is joined without added spacing.
        if (!container->clipsToBounds()) {
            const platform::Rect objects = container->rectOfAllObjects();
            if (!isZeroRect(objects) && !objects.isNull())
                rect = platform::rectUnion(rect, objects);
        }
        map[container] = rect;
    }
    return map;
}

// Pushes `moving` along one axis, the one on which the centres lie further apart; a tie goes to
// the vertical. Overlap is not tested here, so callers check it first: a canvas standing well
// clear would be pulled in beside the anchor.
void MNDocument::moveObjectsContainerToNotOverlapObjectsContainerWithMap(const std::shared_ptr<MNObjectsContainer>& moving,
                                                                        const std::shared_ptr<MNObjectsContainer>& anchor,
                                                                        const ObjectsContainerRectMap& map)
{
    if (!moving || !anchor || moving == anchor)
        return;
    const platform::Rect rA = placedExtent(map, moving);
    const platform::Rect rB = placedExtent(map, anchor);
    const double dx = platform::rectMidX(rA) - platform::rectMidX(rB);
    const double dy = platform::rectMidY(rA) - platform::rectMidY(rB);
    double moveX = 0;
    double moveY = 0;
    // With the anchor spanning x 0 to 100 and the moving extent 80 to 180, dx is 80 and moveX is
    // 100 + 1 - 80 = 21, so the extent then starts at 101, one unit clear.
    if (std::fabs(dx) > std::fabs(dy))
        moveX = dx >= 0 ? platform::rectMaxX(rB) + 1 - platform::rectMinX(rA) : platform::rectMinX(rB) - 1 - platform::rectMaxX(rA);
    else
        moveY = dy >= 0 ? platform::rectMaxY(rB) + 1 - platform::rectMinY(rA) : platform::rectMinY(rB) - 1 - platform::rectMaxY(rA);

    const platform::Point origin = moving->originOnCanvas();
    moving->setOriginOnCanvas(platform::Point(origin.x + moveX, origin.y + moveY));

    constexpr double kSweep = 100000;
    // The strip starts at the anchor's edge and runs in the direction of the push, as wide or high
    // as the anchor. Canvases it meets shift by the same amount, which keeps their distances to
    // the moved one. It stays null when there was no move.
    platform::Rect sweep = platform::Rect::null();
    if (moveX > 0)
        sweep = platform::Rect(platform::rectMinX(rB), platform::rectMinY(rB), kSweep, platform::rectHeight(rB));
    else if (moveX < 0)
        sweep = platform::Rect(platform::rectMinX(rB) - kSweep, platform::rectMinY(rB), kSweep, platform::rectHeight(rB));
    else if (moveY > 0)
        sweep = platform::Rect(platform::rectMinX(rB), platform::rectMinY(rB), platform::rectWidth(rB), kSweep);
    else if (moveY < 0)
        sweep = platform::Rect(platform::rectMinX(rB), platform::rectMinY(rB) - kSweep, platform::rectWidth(rB), kSweep);
    if (sweep.isNull())
        return;
    for (const auto& other : ObjectsContainerList(m_objectsContainers)) {
        if (other == moving || other == anchor)
            continue;
        if (platform::rectIntersectsRect(placedExtent(map, other), sweep)) {
            const platform::Point o = other->originOnCanvas();
            other->setOriginOnCanvas(platform::Point(o.x + moveX, o.y + moveY));
        }
    }
}

void MNDocument::makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(
    const std::shared_ptr<MNObjectsContainer>& keep, double spacing)
{
    const ObjectsContainerRectMap map = objectsContainerToRectWithoutOriginOffsetMapWithSpacing(spacing);
    ObjectsContainerList working = m_objectsContainers;
    // At the front of the list, `keep` is tried as the anchor before the others, so canvases
    // overlapping it are the ones pushed away.
    if (keep) {
        auto it = std::find(working.begin(), working.end(), keep);
        if (it != working.end()) {
            working.erase(it);
            working.insert(working.begin(), keep);
        }
    }
    // Extents that are not numbers never stop intersecting, and pushes can chase each other
    // round a crowded board: the number of pushes is capped.
    for (int step = 0; step < kMaximumSeparationSteps; ++step) {
        bool pushed = false;
        for (const auto& anchor : working) {
            for (const auto& other : working) {
                if (other == anchor)
                    continue;
                if (platform::rectIntersectsRect(placedExtent(map, anchor), placedExtent(map, other))) {
                    moveObjectsContainerToNotOverlapObjectsContainerWithMap(other, anchor, map);
                    pushed = true;
                    // A push can create overlaps among pairs already checked, so the scan restarts
                    // from the first pair. Only a full pass without a push ends the work before
                    // the cap.
                    break;
                }
            }
            if (pushed)
                break;
        }
        if (!pushed)
            return;
    }
}

void MNDocument::findFreeSpaceInObjectsContainersForObjectContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container)
        return;
    const ObjectsContainerRectMap map = objectsContainerToRectWithoutOriginOffsetMapWithSpacing(0);
    platform::Rect all(0, 0, 0, 0);
    for (const auto& other : m_objectsContainers) {
        if (other == container)
            continue;
        const platform::Rect extent = placedExtent(map, other);
        // The zero rectangle means nothing has been gathered yet; joining it would stretch the
        // area to the board's origin.
        all = isZeroRect(all) ? extent : platform::rectUnion(all, extent);
    }
    // With no other canvas to avoid, the container keeps its origin.
    if (isZeroRect(all))
        return;
    // Places the canvas 64 units right of everything else with its far vertical edge level with
    // theirs: for an occupied area (0, 0, 800, 600) and a height of 200, the origin is (864, 400).
    container->setOriginOnCanvas(platform::Point(all.origin.x + all.size.width + 64,
                                                 all.origin.y + all.size.height - container->height()));
}
