/*
 * Turns a list of width points into the outline of one stroke and passes changes of those points
 * on to the brush. The outline is computed afresh on request: the points are sorted by x, one edge
 * is walked forwards and the other backwards, and a static helper appends one path element per
 * point. The segment owns its points, while the links from point to segment and from segment to
 * brush are weak. Points and brush can therefore disappear independently, and a notification then
 * simply ends early.
 */
#include "core/paths_text/MNPathStrokesBrushSegment.h"

#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

const platform::ClassInfo& MNPathStrokesBrushSegment::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathStrokesBrushSegment>("MNPathStrokesBrushSegment", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathStrokesBrushSegment)

std::shared_ptr<MNPathStrokesBrushSegment>
MNPathStrokesBrushSegment::createWithPathBrush(const std::shared_ptr<MNPathStrokesBrush>& brush)
{
    auto segment = std::make_shared<MNPathStrokesBrushSegment>();
    // Runs after make_shared because addNewPoint takes shared_from_this to link the points.
    segment->initWithPathBrush(brush);
    return segment;
}

void MNPathStrokesBrushSegment::initWithPathBrush(const std::shared_ptr<MNPathStrokesBrush>& brush)
{
    m_pathBrush = brush;
    m_points.clear();
    // The first point keeps the defaults of a new point. The two after it are moved and resized
    // through their setters, so a brush given here is notified while the stroke is being built.
    addNewPoint();
    addNewPoint()->setPosition(platform::Point(100, 0));
    m_points.back()->setWidth(1);
    addNewPoint()->setPosition(platform::Point(200, 0));
    m_points.back()->setWidth(20);
}

void MNPathStrokesBrushSegment::notifyBrush() const
{
    // The weak link is locked for the length of the call. A segment without a living brush, such
    // as a fresh copy, notifies nobody.
    if (auto brush = pathBrush())
        brush->propertiesDidChange();
}

std::shared_ptr<MNPathStrokesBrushSegmentPoint> MNPathStrokesBrushSegment::addNewPoint()
{
    auto point = MNPathStrokesBrushSegmentPoint::createWithSegment(
        std::static_pointer_cast<MNPathStrokesBrushSegment>(shared_from_this()));
    {
        platform::ChangeAnnouncement announce(this, "points");
        // List order is insertion order. Position along the stroke is settled later by
        // sortedPointsByXPosition, so appending is enough for a point that belongs in the middle.
        m_points.push_back(point);
    }
    notifyBrush();
    return point;
}

void MNPathStrokesBrushSegment::removePoint(const std::shared_ptr<MNPathStrokesBrushSegmentPoint>& point)
{
    {
        platform::ChangeAnnouncement announce(this, "points");
        m_points.erase(std::remove(m_points.begin(), m_points.end(), point), m_points.end());
    }
    notifyBrush();
}

void MNPathStrokesBrushSegment::setPoints(const PointList& points)
{
    auto self = std::static_pointer_cast<MNPathStrokesBrushSegment>(shared_from_this());
    {
        platform::ChangeAnnouncement announce(this, "points");
        m_points.clear();
        // Null entries are left out because sorting, copying and outlining dereference the stored
        // points.
        for (const auto& point : points)
            if (point)
                m_points.push_back(point);
        // Points may come from another segment or from a copy that still links to its source, so
        // they are linked to this one, and their later edits reach the right brush.
        for (const auto& point : m_points)
            point->setSegment(self);
    }
    notifyBrush();
}

MNPathStrokesBrushSegment::PointList MNPathStrokesBrushSegment::sortedPointsByXPosition() const
{
    // Works on a copy of the list, so m_points keeps its own order, which isEqual of the brush and
    // the archive depend on.
    PointList sorted = m_points;
    // The keys are floats: two x values that round to the same float count as equal, and the
    // stable sort then leaves them in list order instead of swapping them between calls.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->xPositionForSorting() < b->xPositionForSorting(); });
    return sorted;
}

platform::Rect MNPathStrokesBrushSegment::segmentBounds() const
{
    // Taken from the outline, not from the bare points, so the widths count: the default stroke
    // spans y -20 to 20 although its points all lie at y 0.
    return createPathRefForSegment().pathBoundingBox();
}

std::string MNPathStrokesBrushSegment::title() const
{
    // Stays 0 without a brush, which gives the number 1. A segment missing from its brush's list
    // gets the list size, so beside three listed strokes it is numbered 4.
    std::size_t number = 0;
    if (auto brush = pathBrush()) {
        const auto& segments = brush->segments();
        auto it = std::find(segments.begin(), segments.end(), shared_from_this());
        number = static_cast<std::size_t>(it - segments.begin());
    }
    auto bundle = platform::Bundle::named("core");
    std::string format = bundle ? bundle->localizedStringForKey("_MNPathStrokesBrushSegment_Title", "")
                                : std::string("_MNPathStrokesBrushSegment_Title");
    // The text holds one number placeholder.
    const std::string value = std::to_string(number + 1);
    // The first placeholder in this order that occurs in the text is replaced, once. For the third
    // stroke the index is 2, so "Stroke %ld" becomes "Stroke 3". A text without a placeholder is
    // returned unchanged.
    for (const char* placeholder : {"%ld", "%lu", "%d", "%@"}) {
        const auto at = format.find(placeholder);
        if (at != std::string::npos)
            return format.replace(at, std::string(placeholder).size(), value);
    }
    return format;
}

void MNPathStrokesBrushSegment::insertPointWithNextPointAndPreviousPointAndPreviousPreviousPointAndIsReverseAndIsFirstPointToPathRef(
    const MNPathStrokesBrushSegmentPoint& point, const MNPathStrokesBrushSegmentPoint*,
    const MNPathStrokesBrushSegmentPoint* previous, const MNPathStrokesBrushSegmentPoint*, bool reverse, bool first,
    platform::MutablePath& path)
{
    const platform::Point p = point.position();
    // The forward pass subtracts the width from y and the reverse pass adds it, so the width is a
    // half-width: at y 0 with width 20 the band reaches from -20 to 20.
    const double side = reverse ? 1.0 : -1.0;
    const platform::Point edge(p.x, p.y + side * point.width());
    if (first) {
        path.moveTo(edge);
        return;
    }
    // The span between two neighbours follows the smooth flag of the one with the larger x. Going
    // forwards that is the point itself, going back it is the previous one, so both edges of a
    // span are curved or straight together. The flag of the leftmost point has no effect.
    const bool curved = previous && (reverse ? previous->smooth() : point.smooth());
    if (!curved) {
        path.lineTo(edge);
        return;
    }
    const platform::Point q = previous->position();
    const platform::Point previousEdge(q.x, q.y + side * previous->width());
    // The control points sit a quarter of the span in from its ends, at the heights of those ends,
    // so the edge leaves and arrives horizontally. From (0, 0) width 5 to (100, 0) width 1, t is
    // 25 and the lower edge runs from (0, -5) through controls (25, -5) and (75, -1) to (100, -1).
    // On the way back t is negative, which puts the controls inside the span again.
    const double t = (p.x - q.x) / 4;
    path.cubicTo(platform::Point(q.x + t, previousEdge.y), platform::Point(p.x - t, edge.y), edge);
}

platform::Path MNPathStrokesBrushSegment::createPathRefForSegment() const
{
    const PointList sorted = sortedPointsByXPosition();
    platform::MutablePath path;
    const std::size_t n = sorted.size();
    if (n == 0)
        return path.path();
    // Gives null for an index outside the list. The helper relies on that: without a previous
    // point it draws a line instead of a curve.
    auto at = [&sorted](std::ptrdiff_t i) -> const MNPathStrokesBrushSegmentPoint* {
        return i >= 0 && static_cast<std::size_t>(i) < sorted.size() ? sorted[static_cast<std::size_t>(i)].get() : nullptr;
    };
    // Forwards along the lower edge.
    for (std::size_t j = 0; j < n; ++j) {
        const auto i = static_cast<std::ptrdiff_t>(j);
        insertPointWithNextPointAndPreviousPointAndPreviousPreviousPointAndIsReverseAndIsFirstPointToPathRef(
            *sorted[j], at(i + 1), at(i - 1), at(i - 2), false, j == 0, path);
    }
    // Back along the upper edge; the far end is a straight cap.
    for (std::size_t k = n; k-- > 0;) {
        const auto i = static_cast<std::ptrdiff_t>(k);
        // Neighbours are swapped for the return trip: "previous" is now the point with the larger
        // x. At the far end there is none, so the first step is the straight line of the cap, for
        // the default stroke from (200, -20) to (200, 20).
        insertPointWithNextPointAndPreviousPointAndPreviousPreviousPointAndIsReverseAndIsFirstPointToPathRef(
            *sorted[k], at(i - 1), at(i + 1), at(i + 2), true, false, path);
    }
    return path.path();
}

std::shared_ptr<platform::Object> MNPathStrokesBrushSegment::copy() const
{
    auto made = std::dynamic_pointer_cast<MNPathStrokesBrushSegment>(objectClass().create());
    if (!made)
        return nullptr;
    // Without a brush the copy can be filled without notifying the source's brush through its own
    // link. The default points made here are replaced by setPoints, and the new owner links the
    // copy with setPathBrush.
    made->initWithPathBrush(nullptr);
    PointList copies;
    for (const auto& point : m_points)
        copies.push_back(platform::copyAs<MNPathStrokesBrushSegmentPoint>(point));
    made->setPoints(copies);
    return made;
}

void MNPathStrokesBrushSegment::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeObjects(m_points, "points");
    // Brush, segments and points refer to one another in the archive, so the object graph is
    // circular. With no living brush an empty pointer is passed.
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(pathBrush())), "pathBrush");
}

void MNPathStrokesBrushSegment::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    auto self = std::static_pointer_cast<MNPathStrokesBrushSegment>(shared_from_this());
    m_points = coder.decodeObjectsOfClass<MNPathStrokesBrushSegmentPoint>("points", {platform::ArchiveClass::Array});
    if (m_points.size() > kMaximumPointCount)
        m_points.resize(kMaximumPointCount);
    // Done after the list is cut to its maximum, so just the points that are kept are linked.
    for (const auto& point : m_points)
        point->setSegment(self);
    // Stored weakly, so this does not keep the decoded brush alive. When the brush itself is being
    // decoded, its initWithCoder sets the link again afterwards.
    m_pathBrush = coder.decodeObjectOfClass<MNPathStrokesBrush>("pathBrush");
}
