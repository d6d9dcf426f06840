// Equal-spacing snapping. After a line snap the dragged things can still slide along that
// line; here the other objects whose edges cross the sliding line are measured along it, the
// gaps between neighbours collected, and the dragged geometry moved so that its gap to the
// nearest neighbour repeats one of them.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNSnappingMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

using namespace MNSnappingMath;

namespace {
// Where one object's crossing edges lie along the sliding line (signed distance ahead of the
// dragged start).
struct Extent {
    const platform::Object* object;
    double min;
    double max;
};

// Gaps in hundredths, kept as the spacing the user sees.
float roundedGap(double from, double to)
{
    // Both the collected gaps and the later search for matching pairs go through this rounding, so
    // gaps can be compared with ==. From 10 to 22.504 is 1250.4 hundredths, kept as 12.5.
    return roundedInSinglePrecision(static_cast<float>((to - from) * 100)) * 0.01f;
}

// Zero is the dragged start. An extent that merely touches it does not count: 0 to 40 passes, -5
// to 40 straddles.
bool straddlesZero(const Extent& e)
{
    return (e.min < 0 && 0 < e.max) || (e.min > 0 && 0 > e.max);
}

// (y / x) x 100 rounded, or none for an upright direction (the quotient has no value then).
std::optional<float> slopeInHundredths(double x, double y)
{
    // A direction and its opposite share one quotient, so (3, 4) and (-3, -4) both give 133. A
    // quotient too large for float counts as none, like an upright one.
    if (x == 0)
        return std::nullopt;
    const float slope = roundedInSinglePrecision(static_cast<float>(y / x * 100));
    if (!std::isfinite(slope))
        return std::nullopt;
    return slope;
}

// The best candidate over the dragged lines and their gaps. The extents are copied in because the
// loop's own vector ends with its round, while the line is borrowed from the caller's geometry
// list.
struct Choice {
    float mismatch = FLT_MAX;
    bool exists = false;
    float gap = 0;
    bool front = false;
    const MNLineSnappingGeometry* dragging = nullptr;
    std::vector<Extent> extents;
    platform::Point correction;
    platform::Point anchor;
};
} // namespace

MNObjectsContainer::DistanceSnappingAnswer
MNObjectsContainer::distanceSnappingAlongDirection(platform::Point direction, platform::Point offset,
                                                   const MNSnappingGeometryList& draggingGeometry,
                                                   const MNSnappingGeometryList& prioritizedStatic)
{
    std::vector<const MNLineSnappingGeometry*> draggingLines;
    {
        MNSnappingGeometryList sorted;
        for (const auto& geometry : draggingGeometry)
            if (geometry)
                sorted.push_back(geometry);
        // Nulls are dropped first because the comparison dereferences. The stable sort puts high
        // priority first and keeps the given order among equals, which decides ties later: an
        // equal mismatch does not replace an earlier line's choice.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
        for (const auto& geometry : sorted)
            if (geometry->kind() == MNBaseSnappingGeometry::Kind::Line)
                draggingLines.push_back(static_cast<const MNLineSnappingGeometry*>(geometry.get()));
    }
    const bool noDirection = direction.x == 0 && direction.y == 0;
    const float directionX1000 = roundedInSinglePrecision(static_cast<float>(direction.x * 1000));
    const std::optional<float> directionSlope = slopeInHundredths(direction.x, direction.y);

    std::vector<const MNLineSnappingGeometry*> staticLines;
    for (const auto& geometry : prioritizedStatic)
        if (geometry && geometry->kind() == MNBaseSnappingGeometry::Kind::Line && geometry->supportsDistanceBasedSnapping())
            staticLines.push_back(static_cast<const MNLineSnappingGeometry*>(geometry.get()));

    Choice best;
    for (const MNLineSnappingGeometry* dragging : draggingLines) {
        // The unit vector u points from the end to the start, so positive distances lie beyond the
        // start. The negated test drops zero lengths and NaN before the division.
        const platform::Point along = subtract(dragging->startPoint(), dragging->endPoint());
        const double alongLength = std::sqrt(dot(along, along));
        if (!(alongLength > 0))
            continue;
        const platform::Point u = scaled(along, 1.0 / alongLength);
        const std::optional<float> ownSlope = slopeInHundredths(u.x, u.y);
        // With no direction given, any line will do. Upright directions have no slope, so they are
        // recognised by an x that rounds to zero thousandths; otherwise the rounded slopes must be
        // equal.
        const bool qualifies = noDirection ||
                               (directionX1000 == 0 && roundedInSinglePrecision(static_cast<float>(u.x * 1000)) == 0) ||
                               (ownSlope && directionSlope && *ownSlope == *directionSlope);
        if (!qualifies)
            continue;
        // The offset is added before measuring, so distances are taken from the shifted line.
        // FLT_MAX stands for "no edge found on this side" until the finiteness checks below.
        const platform::Point start = add(dragging->startPoint(), offset);
        const platform::Point end = add(dragging->endPoint(), offset);
        double front = FLT_MAX, back = FLT_MAX;

        std::vector<Extent> extents;
        std::unordered_map<const platform::Object*, std::size_t> extentIndex;
        bool blocked = false;
        for (const MNLineSnappingGeometry* line : staticLines) {
            const platform::Point a = line->startPoint();
            const platform::Point b = line->endPoint();
            const platform::Point ab = subtract(b, a);
            const double abLength2 = dot(ab, ab);
            if (abLength2 == 0)
                continue;
            const platform::Point w = scaled(subtract(a, b), 1.0 / std::sqrt(abLength2));
            // Two unit vectors at right angles are sqrt(2), about 1.4142, apart. The window
            // accepts edges within roughly 0.15 degrees of square to the sliding line.
            const float perpendicularity = length(subtract(u, w));
            if (!(perpendicularity > 1.412f && perpendicularity < 1.416f))
                continue;
            // start + s * u = a + t * ab
            const double denominator = u.x * ab.y - u.y * ab.x;
            if (denominator == 0)
                continue;
            // Taking the cross product of both sides with ab removes t and leaves s, the signed
            // distance from the start to the crossing. A zero denominator means parallel lines
            // without a single crossing.
            const platform::Point as = subtract(a, start);
            const double s = (as.x * ab.y - as.y * ab.x) / denominator;
            const platform::Point crossing = add(start, scaled(u, s));
            // Position of the crossing on the edge, 0 at a and 1 at b. One percent of overshoot is
            // tolerated, so an edge 200 long still counts when crossed 2 before a.
            const double lambda = dot(subtract(crossing, a), ab) / abLength2;
            if (!(lambda >= -0.01 && lambda < 1.01))
                continue;
            const double ahead = dot(subtract(crossing, start), u);
            const double behind = -dot(subtract(crossing, end), u);
            if (ahead >= 0)
                front = std::min(front, ahead);
            if (behind >= 0)
                back = std::min(back, behind);
            if ((ahead < 0 && behind < 0) || (ahead > 0 && behind > 0)) {
                blocked = true;
                break;
            }
            const platform::Object* object = line->representedObject().get();
            // The size is read before the push, so it is the index of the slot about to be filled.
            // Further edges of the same object widen its extent instead of adding another; edges
            // with a null object share one entry.
            auto [it, inserted] = extentIndex.try_emplace(object, extents.size());
            if (inserted) {
                extents.push_back(Extent{object, ahead, ahead});
            } else {
                Extent& extent = extents[it->second];
                extent.min = std::min(extent.min, ahead);
                extent.max = std::max(extent.max, ahead);
            }
        }
        if (blocked)
            continue;

        // On equal near sides the wider extent comes first, so an object nested in it yields a gap
        // of zero or less, which is dropped below.
        std::stable_sort(extents.begin(), extents.end(), [](const Extent& x, const Extent& y) {
            if (x.min != y.min)
                return x.min < y.min;
            return x.max > y.max;
        });
        std::vector<float> gaps;
        for (std::size_t i = 1; i < extents.size(); ++i) {
            const Extent& previous = extents[i - 1];
            const Extent& current = extents[i];
            // An object reaching across the dragged start leaves no free spacing to repeat, so the
            // line is dropped.
            if (straddlesZero(previous) || straddlesZero(current)) {
                blocked = true;
                break;
            }
            // Extents 30 to 80 and 100 to 140 give the gap 20. Overlapping or touching neighbours
            // add nothing, and equal spacings are kept once.
            const float gap = roundedGap(previous.max, current.min);
            if (gap > 0 && std::find(gaps.begin(), gaps.end(), gap) == gaps.end())
                gaps.push_back(gap);
            if (gaps.size() > 5)
                break;
        }
        const bool frontFinite = front < FLT_MAX;
        const bool backFinite = back < FLT_MAX;
        // Five or more different gaps disqualify the line; the break above merely ends the
        // counting early. With fewer than two extents there are no gaps, so the loop below offers
        // no candidate.
        if (blocked || gaps.size() > 4 || (!frontFinite && !backFinite))
            continue;

        for (const float gap : gaps) {
            // The nearer side is used, and the back one when both are equally far.
            bool useFront;
            if (!frontFinite)
                useFront = false;
            else
                useFront = !backFinite || front < back;
            platform::Point anchor, correction;
            // The anchor is the neighbour's edge. With gap 20 and a distance of 30 the correction
            // is -10 along u in front and +10 at the back, as the two neighbours lie in opposite
            // directions.
            if (useFront) {
                anchor = add(start, scaled(u, front));
                correction = scaled(u, gap - front);
            } else {
                anchor = subtract(end, scaled(u, back));
                correction = scaled(u, back - gap);
            }
            const float mismatch = length(correction);
            // The smallest shift wins over all lines and gaps; the strict comparison keeps the
            // first of equals.
            if (!best.exists || mismatch < best.mismatch) {
                best.exists = true;
                best.mismatch = mismatch;
                best.gap = gap;
                best.front = useFront;
                best.dragging = dragging;
                best.extents = extents;
                best.correction = correction;
                best.anchor = anchor;
            }
        }
    }

    DistanceSnappingAnswer answer;
    if (!best.exists)
        return answer;
    // The same u and shifted start as in the loop, because the stored extents are distances from
    // that start. The length is not zero: such lines never become a choice.
    const platform::Point along = subtract(best.dragging->startPoint(), best.dragging->endPoint());
    const platform::Point u = scaled(along, 1.0 / std::sqrt(dot(along, along)));
    const platform::Point base = add(best.dragging->startPoint(), offset);

    auto nearFar = MNDistanceSnappingDisplayGeometry::create("DistanceNearFarPoint");
    nearFar->setStartPoint(best.anchor);
    // Drawn from the neighbour's edge towards the dragged line, one gap long.
    nearFar->setEndPoint(best.front ? subtract(best.anchor, scaled(u, best.gap)) : add(best.anchor, scaled(u, best.gap)));
    nearFar->setZOrder(100);
    answer.markers.push_back(nearFar);
    // Marks the neighbouring pairs on the chosen line that already have this spacing, so the user
    // sees what is being repeated.
    for (std::size_t i = 1; i < best.extents.size(); ++i) {
        const Extent& previous = best.extents[i - 1];
        const Extent& current = best.extents[i];
        if (roundedGap(previous.max, current.min) != best.gap)
            continue;
        auto marker = MNDistanceSnappingDisplayGeometry::create("DistanceSnapping " +
                                                                std::to_string(current.object ? current.object->serialNumber() : 0));
        marker->setStartPoint(add(base, scaled(u, previous.max)));
        marker->setEndPoint(add(base, scaled(u, current.min)));
        marker->setZOrder(100);
        answer.markers.push_back(marker);
    }
    answer.correction = best.correction;
    return answer;
}
