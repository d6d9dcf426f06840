// Reversal, automatic control points, handles and their drags, snapping geometry.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"

#include <cmath>
#include <fmt/format.h>

namespace {
using platform::Point;

// Lengths are compared in single precision, as the editing rules were tuned that way.
float length(Point v)
{
    return std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y));
}
Point sub(Point a, Point b)
{
    return Point(a.x - b.x, a.y - b.y);
}
Point add(Point a, Point b)
{
    return Point(a.x + b.x, a.y + b.y);
}
Point scaled(Point v, double f)
{
    return Point(v.x * f, v.y * f);
}
// Vectors no longer than this count as having no direction, which keeps the divisions by length in
// calculateControlPointsIfNecessary away from zero.
constexpr float kEpsilon = 0.01f;
const Point kFallbackOffset(50, 50);
} // namespace

// Element k of the result ends at run[m - k] and takes its segment from run[m - k + 1], because a
// segment is stored with its arrival end. With E0, E1, E2 the new anchors are E2, E1, E0; E2's
// segment is used at E1 and E1's at E0. The input elements are only read.
std::vector<std::shared_ptr<MNPathObjectPathElement>> MNPathObjectPathElement::reversePathElementsInArrayWithPathObject(
    const std::vector<std::shared_ptr<MNPathObjectPathElement>>& run, const std::shared_ptr<MNPathObject>& pathObject)
{
    std::vector<std::shared_ptr<MNPathObjectPathElement>> reversed;
    // Without this test, size() - 1 would wrap round to the largest size_t.
    if (run.empty())
        return reversed;
    const std::size_t m = run.size() - 1;
    for (std::size_t k = 0; k <= m; ++k) {
        auto made = create(pathObject);
        const auto& anchor = run[m - k];
        if (k == 0) {
            const auto& start = run[0];
            const std::int32_t type = start->type();
            // The new start stands on the last anchor but takes over E0's type, so the run stays
            // open or closed as before.
            if (isRunStartType(type)) {
                // The type goes first: setType may fill in automatic control points, and the
                // copied ones must have the last word.
                made->setType(type);
                made->setRelativePosition(anchor->relativePosition());
                if (type == TypeStartClosedByQuad) {
                    made->setControlPoint1(start->controlPoint1());
                } else if (type == TypeStartClosedByCubic) {
                    // Travelling a cubic backwards meets its control points in the opposite order,
                    // so they trade places, here and for the inner segments.
                    made->setControlPoint1(start->controlPoint2());
                    made->setControlPoint2(start->controlPoint1());
                }
            } else {
                made->setRelativePosition(anchor->relativePosition());
            }
        } else {
            const auto& source = run[m - k + 1];
            switch (source->type()) {
            case TypeLine:
                made->setType(TypeLine);
                made->setRelativePosition(anchor->relativePosition());
                break;
            case TypeQuad:
                made->setType(TypeQuad);
                made->setRelativePosition(anchor->relativePosition());
                made->setControlPoint1(source->controlPoint1());
                break;
            case TypeCubic:
                made->setType(TypeCubic);
                made->setRelativePosition(anchor->relativePosition());
                made->setControlPoint1(source->controlPoint2());
                made->setControlPoint2(source->controlPoint1());
                break;
            default:
                break; // stays an open start, without anchor
            }
        }
        reversed.push_back(std::move(made));
    }
    return reversed;
}

// Fills in control points after a type change, through the setters, so the edits can be undone.
// Cubic types replace only points that are not set; quadratic types do not test this and recompute
// their one point. Without a path object there are no neighbours to measure from, and nothing
// changes.
void MNPathObjectPathElement::calculateControlPointsIfNecessary()
{
    auto path = pathObject();
    if (!path)
        return;
    const Point p = m_relativePosition;
    auto anchorOf = [](const std::shared_ptr<MNPathObjectPathElement>& e) { return e ? e->relativePosition() : Point(); };

    if (m_type == TypeCubic || m_type == TypeStartClosedByCubic) {
        // A start's closing segment arrives from the element before it in wrapped order, while an
        // inner cubic must not take the far end of the list as its predecessor.
        auto prev = m_type == TypeCubic ? path->previousPathElementForPathElementWithoutWrappingAround(this)
                                        : path->previousPathElementForPathElement(this);
        const float chord = length(sub(p, anchorOf(prev)));
        if (!isSet(m_controlPoint1)) {
            std::optional<Point> direction;
            if (chord > kEpsilon) {
                // Continues the direction in which the path reaches the previous anchor: away from
                // that element's controlPoint2 if its type has one, otherwise along the line from
                // the anchor before it.
                if (prev && usesControlPoint2(prev->type())) {
                    const Point v = sub(prev->relativePosition(), prev->controlPoint2());
                    if (length(v) > kEpsilon)
                        direction = v;
                } else if (prev) {
                    if (auto pp = path->previousPathElementForPathElementWithoutWrappingAround(prev.get())) {
                        const Point v = sub(prev->relativePosition(), pp->relativePosition());
                        if (length(v) > kEpsilon)
                            direction = v;
                    }
                }
                if (!direction && prev) {
                    const Point v = sub(p, prev->relativePosition());
                    if (length(v) > kEpsilon)
                        direction = v;
                }
            }
            // The arm is a third of the chord long. With line anchors (0,0) and (30,0) before a
            // cubic to (30,30), chord is 30 and direction (30,0), so controlPoint1 becomes about
            // (40,0).
            if (direction)
                setControlPoint1(add(anchorOf(prev), scaled(*direction, (chord / 3.0f) / length(*direction))));
            else
                setControlPoint1(add(p, kFallbackOffset));
        }
        if (!isSet(m_controlPoint2)) {
            std::optional<Point> direction;
            auto next = path->nextPathElementForPathElementWithoutWrappingAround(this);
            // The arm points away from where the path goes next, so the curve runs smoothly
            // through this anchor. In the example above, a following line to (60,30) gives (-30,0)
            // and a controlPoint2 of about (20,30).
            if (next && chord > kEpsilon) {
                const Point v = usesControlPoint2(next->type()) ? sub(p, next->controlPoint1())
                                                                : sub(p, next->relativePosition());
                if (length(v) > kEpsilon)
                    direction = v;
            }
            // At the end of the path the arm points back to the previous anchor; the same example
            // without a next element gives about (30,20).
            if (!direction && prev && chord > kEpsilon) {
                const Point v = sub(prev->relativePosition(), p);
                if (length(v) > kEpsilon)
                    direction = v;
            }
            if (direction)
                setControlPoint2(add(p, scaled(*direction, (chord / 3.0f) / length(*direction))));
            else
                setControlPoint2(add(p, kFallbackOffset));
        }
        return;
    }
    if (m_type == TypeQuad || m_type == TypeStartClosedByQuad) {
        auto prev = m_type == TypeQuad ? path->previousPathElementForPathElementWithoutWrappingAround(this)
                                       : path->previousPathElementForPathElement(this);
        auto pp = prev ? path->previousPathElementForPathElementWithoutWrappingAround(prev.get()) : nullptr;
        const float chord = length(sub(p, anchorOf(prev)));
        // Testing pp also covers a missing prev, because pp is null then, so prev can be
        // dereferenced below. A quadratic right after the first anchor therefore gets the fixed
        // offset.
        if (!pp || chord <= kEpsilon) {
            setControlPoint1(add(p, kFallbackOffset));
            return;
        }
        const Point v = sub(prev->relativePosition(), pp->relativePosition());
        if (length(v) <= kEpsilon)
            return;
        setControlPoint1(add(prev->relativePosition(), scaled(v, (chord / 3.0f) / length(v))));
    }
}

// --- Handles ----------------------------------------------------------------------------------------

std::shared_ptr<MNDocumentCanvasViewHandle> MNPathObjectPathElement::handleForSelectionInCanvas(MNDocumentCanvasViewServices& canvas)
{
    auto path = pathObject();
    if (!path)
        return nullptr;
    // Element number 7 gives "7-relativepoint". handlesForCanvas builds the same form for the
    // previous element and the drag method tests the suffix, so the three must agree.
    return canvas.handleForIdentifierForObject(fmt::format("{}-relativepoint", m_elementNumber), path);
}

// The anchor handle comes with every call that has a path object. A control point handle appears
// only when this anchor or the previous one in the same run is selected. Positions pass from local
// to canvas space through the mask transform.
MNPathObjectPathElement::HandleList MNPathObjectPathElement::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    auto path = pathObject();
    if (!path)
        return handles;
    const platform::AffineTransform t = path->maskTransform();
    auto prev = path->previousPathElementForPathElement(this);
    auto next = path->nextPathElementForPathElement(this);
    // The previous element may belong to another run, and its selection must not reveal this
    // segment's arms.
    const bool prevInRun = prev && prev->pathRun() == m_pathRun;
    bool prevSelected = false;
    if (prevInRun) {
        auto prevHandle = canvas.findHandleForIdentifierForObject(fmt::format("{}-relativepoint", prev->elementNumber()), path);
        prevSelected = prevHandle && prevHandle->isSelected();
    }
    auto anchor = handleForSelectionInCanvas(canvas);
    anchor->setType(isRunStartType(m_type) ? MNDocumentCanvasViewHandle::TypeSubpathStart
                                           : MNDocumentCanvasViewHandle::TypePathPoint);
    anchor->setPosition(platform::pointApplyTransform(m_relativePosition, t));
    anchor->setCanBeSelected(true);
    anchor->setCanHideDuringDrag(false);
    anchor->setUserData(platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this())));
    handles.push_back(anchor);
    const bool selfSelected = anchor->isSelected();
    if (next.get() == this)
        return handles;
    auto controlHandle = [&](const char* suffix, Point position, Point related) {
        auto handle = canvas.handleForIdentifierForObject(fmt::format("{}-{}", m_elementNumber, suffix), path);
        handle->setPosition(platform::pointApplyTransform(position, t));
        handle->setRelatedPosition(platform::pointApplyTransform(related, t));
        handle->setShowRelatedPositionConnection(true);
        handle->setType(MNDocumentCanvasViewHandle::TypeControlPoint);
        handle->setUserData(platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this())));
        handle->setCanHideDuringDrag(false);
        handle->setSupportsAxisAlignedDrag(false);
        handles.push_back(handle);
    };
    // controlPoint1 belongs to the previous anchor, so its connecting line starts there; prevInRun
    // also guarantees that prev is not null. controlPoint2 connects to this anchor instead.
    if (prevInRun && usesControlPoint1(m_type) && isSet(m_controlPoint1) && (selfSelected || prevSelected))
        controlHandle("controlPoint1", m_controlPoint1, prev->relativePosition());
    if (usesControlPoint2(m_type) && isSet(m_controlPoint2) && (selfSelected || prevSelected))
        controlHandle("controlPoint2", m_controlPoint2, m_relativePosition);
    return handles;
}

void MNPathObjectPathElement::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point, bool proportionalModifier,
        bool secondaryProportionalModifier, bool)
{
    auto path = pathObject();
    if (!path || !handle)
        return;
    // The dash matters: with the prefix "1-", element 1 does not take the handle
    // "12-controlPoint1".
    const std::string prefix = fmt::format("{}-", m_elementNumber);
    const std::string& identifier = handle->identifier();
    if (identifier.compare(0, prefix.size(), prefix) != 0)
        return;
    auto endsWith = [&](std::string_view suffix) {
        return identifier.size() >= suffix.size() &&
               identifier.compare(identifier.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const platform::AffineTransform inverse = platform::transformInvert(path->maskTransform());
    // The target is the handle's current position, taken back to local space, so the handle must
    // have been moved before this call.
    const Point local = platform::pointApplyTransform(handle->position(), inverse);
    // The mirrored arm: a point reflection through the shared anchor, or along that direction
    // with the neighbour's old arm length.
    auto mirroredArm = [&](Point own, Point anchor, Point neighbourArm) {
        // With anchor (10,10) and own point (13,14) the mirrored point is (7,6). If the secondary
        // modifier is on and the neighbour's arm was 10 long, d = (-3,-4) of length 5 is doubled
        // and the result is (4,2). A point dragged onto the anchor gives dl 0, and the other arm
        // collapses there too.
        const Point mirrored(2 * anchor.x - own.x, 2 * anchor.y - own.y);
        const Point d = sub(mirrored, anchor);
        const float dl = length(d);
        if (secondaryProportionalModifier && dl > 0)
            return add(anchor, scaled(d, length(sub(anchor, neighbourArm)) / dl));
        return mirrored;
    };
    if (endsWith("relativepoint")) {
        moveAnchorToLocalPoint(local);
    } else if (endsWith("controlPoint1")) {
        setControlPoint1(local);
        if (!proportionalModifier && !secondaryProportionalModifier)
            return;
        auto prev = path->previousPathElementForPathElement(this);
        // This controlPoint1 and prev's controlPoint2 are the two arms at prev's anchor. Mirroring
        // stops at the border of the run, and a previous element without a second control point
        // has no arm to adjust.
        if (!prev || prev->pathRun() != m_pathRun || !usesControlPoint2(prev->type()))
            return;
        prev->setControlPoint2(mirroredArm(m_controlPoint1, prev->relativePosition(), prev->controlPoint2()));
    } else if (endsWith("controlPoint2")) {
        setControlPoint2(local);
        if (!proportionalModifier && !secondaryProportionalModifier)
            return;
        auto next = path->nextPathElementForPathElement(this);
        // Only cubic types pass, so a quadratic neighbour keeps its single control point, which
        // also shapes its far end.
        if (!next || next->pathRun() != m_pathRun || !usesControlPoint2(next->type()))
            return;
        next->setControlPoint1(mirroredArm(m_controlPoint2, m_relativePosition, next->controlPoint1()));
    }
}

// --- Snapping -----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNBaseSnappingGeometry>>
MNPathObjectPathElement::snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor(
    const ElementSet& ignore, bool, double priorityFactor) const
{
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry;
    auto path = pathObject();
    if (!path || ignore.count(this))
        return geometry;
    const platform::AffineTransform t = path->maskTransform();
    const Point p = platform::pointApplyTransform(m_relativePosition, t);
    auto prev = path->previousPathElementForPathElement(this);
    // Without a previous element q is only the transformed origin. It still sets the length of the
    // cross lines, but the method returns before any line to q is made.
    const Point q = platform::pointApplyTransform(prev ? prev->relativePosition() : Point(), t);
    const bool same = p.x == q.x && p.y == q.y;
    double d = length(sub(p, q));
    if (same || d == 0)
        d = 50;
    auto represented = std::static_pointer_cast<platform::Object>(std::const_pointer_cast<MNPathObject>(path));
    const platform::Color grey = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
    auto finish = [&](std::shared_ptr<MNBaseSnappingGeometry> g, double priority) {
        g->setPriority(static_cast<float>(priority));
        g->setSupportsDistanceBasedSnapping(true);
        g->setColor(grey);
        geometry.push_back(std::move(g));
    };
    auto line = [&](const char* suffix, Point a, Point b, double priority) {
        auto g = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(
            represented, fmt::format("{}-{}", m_elementNumber, suffix));
        g->setStartAndEndPoint(a, b);
        finish(g, priority);
    };
    auto point = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(
        represented, fmt::format("{}-midpoint", m_elementNumber));
    point->setPoint(p);
    finish(point, 0.5 * priorityFactor);
    // The two lines form a cross centred on the anchor, each as long as the distance to q. With p
    // (100,40) and q (100,100), d is 60: one runs from x 70 to 130, the other from y 10 to 70.
    line("xline", Point(p.x - d / 2, p.y), Point(p.x + d / 2, p.y), 0.25 * priorityFactor);
    line("yline", Point(p.x, p.y - d / 2), Point(p.x, p.y + d / 2), 0.25 * priorityFactor);
    if (!prev || prev.get() == this || same)
        return geometry;
    // An ignored neighbour suppresses the lines that start at it; the controlpoint2 line starts at
    // this anchor and stays.
    const bool prevIgnored = ignore.count(prev.get()) > 0;
    if (!prevIgnored)
        line("directline", q, p, priorityFactor);
    // Prolongs the curve's tangent beyond q, away from controlPoint1, by a third of d. With q
    // (0,0), the control point at (10,0) and d 60, the line runs to (-20,0).
    if (!prevIgnored && (m_type == TypeCubic || m_type == TypeQuad)) {
        const Point v = sub(q, platform::pointApplyTransform(m_controlPoint1, t));
        const float l = length(v);
        if (l != 0)
            line("controlpoint1", q, add(q, scaled(v, (d / 3) / l)), 0.1 * priorityFactor);
    }
    // The same prolongation at this anchor, away from controlPoint2. A control point lying on its
    // anchor gives no direction, and the test of l skips it before the division.
    if (m_type == TypeCubic) {
        const Point v = sub(p, platform::pointApplyTransform(m_controlPoint2, t));
        const float l = length(v);
        if (l != 0)
            line("controlpoint2", p, add(p, scaled(v, (d / 3) / l)), 0.1 * priorityFactor);
    }
    return geometry;
}
