// The outline of the settled piles: per plank a smooth rippled top through the slot tops, curls
// where the pile runs off an open end, and a lower boundary reaching a little below the edge.

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include <cmath>
#include <unordered_map>
#include <vector>

using platform::Point;

namespace {

// The seed's sequence repeats every 1000 values; folding the index keeps a huge one (a tiny
// grain length over a long plank) exact.
double rippleAt(std::int64_t seed, double index)
{
    // A very small grain length can push the division at the call past the range of a double; such
    // a point simply gets no ripple.
    if (!std::isfinite(index))
        return 0;
    // For example, index 2000000123.5 folds to 123.5.
    if (std::fabs(index) > 1e9)
        index = std::fmod(index, 1000.0);
    return HVRandomHelper::interpolatedRandomFloatValueFromSeedAtIndex(seed, index);
}

// Direction between two points, worked out in float. Coincident points, or a length that is not a
// number, give a zero vector, which puts the curve's control points on its end points instead of
// dividing by zero.
Point unit(Point from, Point to)
{
    const float dx = float(to.x - from.x);
    const float dy = float(to.y - from.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0))
        return Point(0, 0);
    return Point(dx / length, dy / length);
}

} // namespace

MNBasePathModifyingFilter::PathPointer MNBaseSlotBasedPathGeneratorFilter::generatePathDescriptorFromSlotPlanksWithRectForPlane(
    const PlankList& planks, const Settings& settings, Point origin)
{
    const Values& v = settings.values;
    const double d = settings.slotWidth;
    const double m = settings.minimumTargetHeight;
    // The ripples scale with the slot's height against the height asked for (never below the
    // minimum target height, so a height of 0 divides by nothing).
    const double height = settings.targetHeight();
    // A grain length of 0 would be a divisor below, so it switches its ripple off, just as a
    // ripple height of 0 does.
    const bool topRipple = v.randomGrainLength != 0 && v.randomHeight != 0;
    const bool bottomRipple = v.bottomOverhangGrainLength != 0 && v.bottomOverhangRandomHeight != 0;
    const bool curls = v.overhangHeight != 0 && v.overhangWidth != 0;
    // All shapes are worked out in the outline's coordinates; the origin comes off only as a point
    // is emitted.
    const auto at = [&](Point p) { return Point(p.x - origin.x, p.y - origin.y); };

    platform::MutablePath path;
    std::int64_t emitted = 0;
    std::vector<Point> tops;
    std::vector<Point> tangents;
    // Points into the current plank's slot array, so it is emptied for each plank.
    std::unordered_map<std::int64_t, const MNPileSlot*> buckets;
    for (const auto& plank : planks) {
        const std::int64_t n = plank->slotCount();
        const MNPileSlot* s = plank->slotRecords();
        // A plank without any material adds nothing. This also drops a plank without slots, so
        // s[0], s[n - 1] and tops[0] exist from here on.
        bool any = false;
        for (std::int64_t i = 0; i < n; ++i)
            any = any || s[i].height > 0;
        if (!any)
            continue;

        tops.assign(std::size_t(n), Point());
        buckets.clear();
        for (std::int64_t i = 0; i < n; ++i) {
            // The ripple shrinks with the slot: at target height 10 and random height 2, a random
            // value of 1 lifts a slot of height 5 by 1, and a slot of height 0 stays on the edge.
            Point top = topPositionForSlot(s[i]);
            if (topRipple)
                top.y += rippleAt(v.pathRandomizeSeed, (s[i].x - s[0].x) / v.randomGrainLength) * s[i].height *
                         v.randomHeight / height;
            tops[std::size_t(i)] = top;
            // A bucket spans two slot widths and keeps the last slot written to it. With d = 2,
            // slots at x = 0 and x = 2 both get key 0 and the second stays; x = 4 opens key 1.
            buckets[std::int64_t(std::floor(float(s[i].x * 0.5 / d)))] = &s[i];
        }
        // A lone slot keeps a zero tangent, which also takes the sideways reach out of its curls.
        tangents.assign(std::size_t(n), Point());
        if (n > 1) {
            tangents[0] = unit(tops[0], tops[1]);
            tangents[std::size_t(n - 1)] = unit(tops[std::size_t(n - 2)], tops[std::size_t(n - 1)]);
            for (std::int64_t i = 1; i + 1 < n; ++i) {
                const Point next = unit(tops[std::size_t(i)], tops[std::size_t(i + 1)]);
                const Point previous = unit(tops[std::size_t(i - 1)], tops[std::size_t(i)]);
                // The mean is not brought back to length 1: directions (1, 0) and (0, 1) give
                // (0.5, 0.5), about 0.71 long, so the curve's handles shorten at a sharp bend.
                tangents[std::size_t(i)] = Point((next.x + previous.x) / 2, (next.y + previous.y) / 2);
            }
        }

        // The lower boundary: each bottom point lowered by a share of the height above it.
        const std::int64_t bottomCount = plank->bottomPointCount();
        const Point* bottom = plank->bottomPointsData();
        std::vector<Point> lowered(static_cast<std::size_t>(bottomCount));
        // Carried from point to point: a bottom point whose bucket holds no slot takes the height
        // found last, or 0 before the first hit. The key must be formed exactly as for the slots
        // above.
        const MNPileSlot* found = nullptr;
        for (std::int64_t i = 0; i < bottomCount; ++i) {
            const auto it = buckets.find(std::int64_t(std::floor(float(bottom[i].x * 0.5 / d))));
            if (it != buckets.end())
                found = it->second;
            const double above = found ? found->height : 0;
            // With a bottom overhang of 0.5, a slot of height 10 lowers the boundary by 5.
            Point b(bottom[i].x, bottom[i].y - v.bottomOverhangHeight * above);
            if (bottomRipple)
                b.y -= rippleAt(v.pathRandomizeSeed, (bottom[i].x - bottom[0].x) / v.bottomOverhangGrainLength) * above *
                       v.bottomOverhangRandomHeight / height;
            lowered[std::size_t(i)] = b;
        }

        // The top.
        path.moveTo(at(tops[0]));
        // Handles reach half a slot width along the tangents. With d = 2, level tops at (0, 10)
        // and (2, 10) put both control points at (1, 10), and neighbouring pieces share a tangent
        // direction where they meet.
        for (std::int64_t i = 1; i < n; ++i) {
            const Point p0 = tops[std::size_t(i - 1)];
            const Point p1 = tops[std::size_t(i)];
            const Point t0 = tangents[std::size_t(i - 1)];
            const Point t1 = tangents[std::size_t(i)];
            path.cubicTo(at(Point(p0.x + t0.x * d / 2, p0.y + t0.y * d / 2)),
                         at(Point(p1.x - t1.x * d / 2, p1.y - t1.y * d / 2)), at(p1));
        }
        emitted += n;

        const std::int64_t unalteredCount = plank->unalteredBottomPointCount();
        const Point* unaltered = plank->unalteredBottomPointsData();
        // The right curl over an open end.
        if (!(plank->rightSideBlockingHeight > 0) && curls && unalteredCount > 0 && m <= s[n - 1].height) {
            // The curl runs from the last top point to the outline's own last vertex, which may
            // lie beyond the last resampled point. A wall on this side or an end slot lower than
            // the minimum target height leaves it out.
            const Point t = tops[std::size_t(n - 1)];
            const Point u = unaltered[unalteredCount - 1];
            const Point tangent = tangents[std::size_t(n - 1)];
            // A level top (tangent 1, 0) with overhang height 0.3 and width 0.5 gives a = -0.075
            // and b = 3: the curl bulges 3 to the right and its tip hangs 0.75 below the edge. A
            // top rising by more than 0.25 turns a positive, and the tip then ends above the edge.
            const double a = v.overhangHeight * (tangent.y - 0.25);
            const double b = std::fabs(6 * v.overhangWidth * tangent.x);
            path.cubicTo(at(Point(t.x + b, t.y - std::fabs(3 * a))), at(Point(u.x + b, u.y + 10 * a)),
                         at(Point(u.x, u.y + 10 * a)));
            // The second piece tucks back from the tip to the edge's end, where the lower boundary
            // takes over.
            path.cubicTo(at(Point(u.x - std::fabs(2 * v.overhangWidth * tangent.x), u.y + 10 * a)),
                         at(Point(u.x, u.y + std::fabs(4 * a))), at(u));
        }
        // The lower boundary, right to left.
        for (std::int64_t i = bottomCount - 1; i >= 0; --i)
            path.lineTo(at(lowered[std::size_t(i)]));
        emitted += bottomCount;
        // The left curl, back to the first top point.
        if (!(plank->leftSideBlockingHeight > 0) && curls && unalteredCount > 0 && m <= s[0].height) {
            const Point t = tops[0];
            const Point u = unaltered[0];
            const Point tangent = tangents[0];
            // Mirrors the right side, where the slope counts the other way. The level example
            // gives a = 0.075, so the tip c lies 0.75 below the edge and w is 3; the absolute
            // value keeps c from rising above the edge.
            const double a = v.overhangHeight * (tangent.y + 0.25);
            const double c = u.y - std::fabs(10 * a);
            const double w = std::fabs(6 * v.overhangWidth * tangent.x);
            path.cubicTo(at(Point(u.x + 2 * v.overhangWidth * tangent.x, u.y)), at(Point(u.x, c + std::fabs(4 * a))),
                         at(Point(u.x, c)));
            // Swings out to the left and up to the first top point, which closes this plank's
            // contour.
            path.cubicTo(at(Point(u.x - w, c)), at(Point(t.x - w, t.y - std::fabs(6 * a))), at(t));
        }
    }
    // Counts top and bottom points over all planks, not curls. One slot with two bottom points
    // makes 3 and yields no path; the caller then shows a placeholder.
    if (emitted <= 3)
        return nullptr;
    return MNPathDescriptor::create(path.path());
}
