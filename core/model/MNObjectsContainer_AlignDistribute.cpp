// Aligning the selected objects to a common edge or centre, and distributing their centres at
// equal steps between the two objects farthest apart.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isBackground(const std::shared_ptr<MNBaseObject>& object)
{
    return object && object->isKindOfClass("MNBackgroundObject");
}

platform::Point centreOf(const platform::Rect& r)
{
    return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

enum class Edge { Left, Center, Right, Top, Middle, Bottom };

// The value of `edge` of a rectangle.
double edgeValue(const platform::Rect& r, Edge edge)
{
    switch (edge) {
    case Edge::Left:
        return r.origin.x;
    case Edge::Center:
        return r.origin.x + r.size.width / 2;
    case Edge::Right:
        return r.origin.x + r.size.width;
    // The y axis points up, so the top is the larger y: a rectangle with origin.y 20 and height 30
    // has its top at 50 and its bottom at 20.
    case Edge::Top:
        return r.origin.y + r.size.height;
    case Edge::Middle:
        return r.origin.y + r.size.height / 2;
    case Edge::Bottom:
        return r.origin.y;
    }
    return 0;
}

// Tells which axis an alignment moves along: true means x changes, false means y changes.
bool isHorizontal(Edge edge)
{
    return edge == Edge::Left || edge == Edge::Center || edge == Edge::Right;
}

} // namespace

platform::Rect MNObjectsContainer::outerRectOfObjectForAlign(const std::shared_ptr<MNBaseObject>& object)
{
    // Alignment and distribution both measure this rectangle, taken with no additional transform;
    // a null object yields a default rectangle.
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect();
}

platform::Rect MNObjectsContainer::outerRectOfObjectForDistribute(const std::shared_ptr<MNBaseObject>& object)
{
    return outerRectOfObjectForAlign(object);
}

bool MNObjectsContainer::canAlignObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return !isBackground(object);
}

bool MNObjectsContainer::canAlignObjects(const MNBaseObjectList& objects) const
{
    // Counts the objects that may be aligned, not the list's length: two shapes and a background
    // pass, one shape and a background do not.
    return std::count_if(objects.begin(), objects.end(), [this](const auto& o) { return canAlignObject(o); }) >= 2;
}

bool MNObjectsContainer::canDistributeObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return !isBackground(object);
}

bool MNObjectsContainer::canDistributeObjects(const MNBaseObjectList& objects) const
{
    // The two end objects stay where they are, so a third is needed for there to be something to
    // move.
    return std::count_if(objects.begin(), objects.end(), [this](const auto& o) { return canDistributeObject(o); }) >= 3;
}

namespace {

// The six alignments share one walk: find the reference value, then move each object along
// one axis so that its edge meets it.
void alignObjects(const MNObjectsContainer& container, const MNBaseObjectList& objects, Edge edge)
{
    // Marks "no reference yet". The explicit test against it matters for Right and Top, where no
    // value could exceed the largest double and the maximum would never be picked up.
    const double unset = std::numeric_limits<double>::max();
    double reference = unset;
    double sum = 0;
    std::size_t count = 0;
    for (const auto& object : objects) {
        if (!container.canAlignObject(object))
            continue;
        const double value = edgeValue(MNObjectsContainer::outerRectOfObjectForAlign(object), edge);
        ++count;
        // Left and Bottom take the smallest value, Right and Top the largest, and the centre cases
        // the mean. Left edges at 10, 40 and 25 give reference 10 and moves of 0, -30 and -15;
        // centres at 10, 20 and 60 give 30 and moves of 20, 10 and -30.
        switch (edge) {
        case Edge::Left:
        case Edge::Bottom:
            if (reference == unset || value < reference)
                reference = value;
            break;
        case Edge::Right:
        case Edge::Top:
            if (reference == unset || value > reference)
                reference = value;
            break;
        case Edge::Center:
        case Edge::Middle:
            sum += value;
            break;
        }
    }
    // Nothing in the list can be aligned; leaving here also keeps the mean below from dividing by
    // zero.
    if (count == 0)
        return;
    if (edge == Edge::Center || edge == Edge::Middle)
        reference = sum / static_cast<double>(count);

    // Moving waits for a second pass because the reference is known only once all edges have been
    // read.
    for (const auto& object : objects) {
        if (!container.canAlignObject(object))
            continue;
        // The object that supplied a minimum or maximum gets a delta of 0 and so keeps its place.
        const double delta = reference - edgeValue(MNObjectsContainer::outerRectOfObjectForAlign(object), edge);
        if (isHorizontal(edge))
            object->moveByDelta(delta, 0);
        else
            object->moveByDelta(0, delta);
    }
}

} // namespace

void MNObjectsContainer::alignObjectsToLeft(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Left);
}

void MNObjectsContainer::alignObjectsToCenter(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Center);
}

void MNObjectsContainer::alignObjectsToRight(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Right);
}

void MNObjectsContainer::alignObjectsToTop(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Top);
}

void MNObjectsContainer::alignObjectsToMiddle(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Middle);
}

void MNObjectsContainer::alignObjectsToBottom(const MNBaseObjectList& objects)
{
    alignObjects(*this, objects, Edge::Bottom);
}

void MNObjectsContainer::distributeObjectsRespectingXValueAndRespectingYValue(const MNBaseObjectList& objects,
                                                                              bool respectingX, bool respectingY)
{
    if (!respectingX && !respectingY)
        return;
    const bool both = respectingX && respectingY;

    // 1. The end pair: the two objects whose centres lie farthest apart along the axes that count.
    std::shared_ptr<MNBaseObject> first;
    std::shared_ptr<MNBaseObject> last;
    platform::Point endDifference;
    // Squared distance of the best pair so far. Squaring drops the sign and preserves the ranking,
    // so no root is needed.
    float farthest = 0;
    for (const auto& p : objects) {
        if (!canDistributeObject(p))
            continue;
        const platform::Point cp = centreOf(outerRectOfObjectForDistribute(p));
        for (const auto& q : objects) {
            // Skips the object itself, including a second entry of the same pointer, so the end
            // pair is two different objects.
            if (q == p || !canDistributeObject(q))
                continue;
            const platform::Point cq = centreOf(outerRectOfObjectForDistribute(q));
            const platform::Point d(cp.x - cq.x, cp.y - cq.y);
            const double measured = both ? d.x * d.x + d.y * d.y : (respectingX ? d.x * d.x : d.y * d.y);
            const float value = static_cast<float>(measured);
            // Testing for a missing first accepts a pair even when all centres coincide and the
            // distance is 0. The strict comparison keeps the earliest pair on a tie, and since (p,
            // q) and (q, p) measure the same, first is the one that comes earlier in the list.
            if (!first || value > farthest) {
                farthest = value;
                first = p;
                last = q;
                endDifference = d;
            }
        }
    }
    // Fewer than two different objects qualify, so there is no end pair to work between.
    if (!first)
        return;

    // 2. The order: as given for an even distribution; along the axis from the first end's side
    // to the other's for a one-axis one.
    MNBaseObjectList ordered = objects;
    if (!both) {
        // endDifference is first minus last, so a negative value means first has the smaller
        // coordinate. With first at x 100 and last at x 20 it is 80, and the order runs from high
        // x to low.
        const bool ascending = respectingX ? endDifference.x < 0 : endDifference.y < 0;
        std::stable_sort(ordered.begin(), ordered.end(), [respectingX, ascending](const auto& a, const auto& b) {
            const platform::Point ca = centreOf(outerRectOfObjectForDistribute(a));
            const platform::Point cb = centreOf(outerRectOfObjectForDistribute(b));
            const double majorA = respectingX ? ca.x : ca.y, majorB = respectingX ? cb.x : cb.y;
            const double minorA = respectingX ? ca.y : ca.x, minorB = respectingX ? cb.y : cb.x;
            // Equal positions on the main axis are decided by the other axis in the same
            // direction; if that ties too, the stable sort keeps the list order.
            if (majorA != majorB)
                return ascending ? majorA < majorB : majorA > majorB;
            return ascending ? minorA < minorB : minorA > minorB;
        });
    }

    // 3. and 4. Equal steps from the first end's centre towards the other's.
    const platform::Point start = centreOf(outerRectOfObjectForDistribute(first));
    const platform::Point end = centreOf(outerRectOfObjectForDistribute(last));
    // An end pair exists here, so the list holds at least two entries and the divisor is at least
    // 1. Four objects make three steps: end centres at x 0 and 90 give a step of 30, and the inner
    // two go to 30 and 60.
    const double divisions = static_cast<double>(objects.size()) - 1;
    const platform::Point step((end.x - start.x) / divisions, (end.y - start.y) / divisions);
    // Position 0 is the first end's own centre, so the inner objects start at 1. The counter
    // advances only when an object is moved, so skipped entries leave no gap.
    double k = 1;
    for (const auto& object : ordered) {
        if (object == first || object == last || !object)
            continue;
        const platform::Point centre = centreOf(outerRectOfObjectForDistribute(object));
        // An axis that does not count gets a delta of 0, so a horizontal distribution leaves y as
        // it was.
        const double dx = respectingX ? start.x + k * step.x - centre.x : 0;
        const double dy = respectingY ? start.y + k * step.y - centre.y : 0;
        object->moveByDelta(dx, dy);
        k += 1;
    }
}

void MNObjectsContainer::distributeObjectsHorizontal(const MNBaseObjectList& objects)
{
    distributeObjectsRespectingXValueAndRespectingYValue(objects, true, false);
}

void MNObjectsContainer::distributeObjectsVertical(const MNBaseObjectList& objects)
{
    distributeObjectsRespectingXValueAndRespectingYValue(objects, false, true);
}

void MNObjectsContainer::distributeObjectsEvenly(const MNBaseObjectList& objects)
{
    // With both axes the centres land on the straight line between the end pair, in list order.
    // Ends at (0, 0) and (30, 60) among four objects put the inner two at (10, 20) and (20, 40).
    distributeObjectsRespectingXValueAndRespectingYValue(objects, true, true);
}
