/*
 * Smooths one run of traced corners at a time, replacing its pixel staircase with straight lines
 * and cubic curves. A working copy of the points collects repair counts and edge flags, from which
 * come ranges, then sharp edges, then the pieces between those edges. Only the last stage writes
 * to the shared tracing, where it clears or moves corners and attaches control points, so polygons
 * that refer to the same corners see the same border. The used corner count stored at the end
 * feeds decisions about runs smoothed later, so the order of runs can affect the result.
 */
#include "core/vectorize/MNVectorizationRunSmoothing.h"

#include "core/helpers/FitCurves.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Vertical directions are even and horizontal ones odd, so an odd sum means one of each. The sign
// tests matter because -1 marks a step without a direction, and -1 + 2 would otherwise pass as
// odd.
bool perpendicular(std::int32_t a, std::int32_t b)
{
    return a >= 0 && b >= 0 && (a + b) % 2 == 1;
}

// Numbers the steps 0 up, 1 right, 2 down, 3 left, with y running down. Only exact unit steps
// qualify; a diagonal or longer step gives -1, which no zig-zag pattern accepts.
std::int32_t directionOf(double dx, double dy)
{
    if (dx == 0 && dy == -1)
        return 0;
    if (dx == 1 && dy == 0)
        return 1;
    if (dx == 0 && dy == 1)
        return 2;
    if (dx == -1 && dy == 0)
        return 3;
    return -1;
}

// The down-before-up zig-zags of the forms (a, b, a, b', b', a) and (a, b, b, a, b', a), b
// perpendicular to a and b' its opposite. The two upward members of the second form,
// (0,1,1,0,3,0) and (0,3,3,0,1,0), are deliberately not among them: results stay as they were.
constexpr std::int32_t kDownBeforeUpPatterns[14][6] = {
    {1, 2, 1, 0, 0, 1}, {1, 0, 1, 2, 2, 1}, {3, 2, 3, 0, 0, 3}, {3, 0, 3, 2, 2, 3}, {1, 2, 2, 1, 0, 1},
    {1, 0, 0, 1, 2, 1}, {3, 2, 2, 3, 0, 3}, {3, 0, 0, 3, 2, 3}, {2, 1, 2, 3, 3, 2}, {2, 1, 1, 2, 3, 2},
    {0, 1, 0, 3, 3, 0}, {2, 3, 2, 1, 1, 2}, {2, 3, 3, 2, 1, 2}, {0, 3, 0, 1, 1, 0},
};

// Both ends are included. The callers check the size of the points before they pass a range.
void raise(std::vector<MNVectorizationPointRecord>& points, std::int64_t from, std::int64_t to)
{
    for (std::int64_t i = from; i <= to; ++i)
        points[std::size_t(i)].repairCount += 1;
}

} // namespace

std::vector<MNVectorizationPointRecord> MNVectorizationRunSmoothing::pointsOfRun(const cornerPointRunStruct& run) const
{
    std::vector<MNVectorizationPointRecord> points(run.corners.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& c = m_tracing.corner(run.corners[i]);
        points[i].x = c.x;
        points[i].y = c.y;
    }
    // A point holds the step that leaves it, so the last point gets none. A run of n points
    // therefore has n - 1 steps, which the bounds checks of the detectors rely on.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        points[i].stepX = points[i + 1].x - points[i].x;
        points[i].stepY = points[i + 1].y - points[i].y;
        points[i].direction = directionOf(points[i].stepX, points[i].stepY);
    }
    return points;
}

void MNVectorizationRunSmoothing::detectAndRepairSmallCornerAtStartAndEndInPointsWithPointsCount(
    std::vector<MNVectorizationPointRecord>& points)
{
    const std::size_t n = points.size();
    if (n < 5)
        return;
    // A turn right after the first step or right before the last one is marked so that its angle
    // alone cannot make it an edge. Runs of fewer than five points are left unmarked.
    if (points[0].direction != points[1].direction)
        points[1].noAngleEdge = 1;
    if (points[n - 3].direction != points[n - 2].direction)
        points[n - 2].noAngleEdge = 1;
}

bool MNVectorizationRunSmoothing::detectAndRepairDownBeforeUpZigZagInPoints(std::vector<MNVectorizationPointRecord>& points,
                                                                          std::int64_t i, std::int64_t& newIndex)
{
    // Six steps are read, i to i + 5, and the last of them ends at point i + 6, which must exist.
    if (!(i + 6 < std::int64_t(points.size())))
        return false;
    for (const auto& pattern : kDownBeforeUpPatterns) {
        bool match = true;
        for (int k = 0; k < 6 && match; ++k)
            match = points[std::size_t(i + k)].direction == pattern[k];
        if (match) {
            raise(points, i + 1, i + 5);
            // The sixth step is handed on as the possible first step of the next pattern.
            newIndex = i + 5;
            return true;
        }
    }
    return false;
}

bool MNVectorizationRunSmoothing::detectAndRepairSharpEdgeWithOneInsetInPoints(std::vector<MNVectorizationPointRecord>& points,
                                                                             std::int64_t i, std::int64_t& newIndex)
{
    if (!(i + 8 < std::int64_t(points.size())))
        return false;
    auto d = [&](int k) { return points[std::size_t(i + k)].direction; };
    const std::int32_t a = d(0), b = d(3);
    // Matches a a a b a b b b, a square corner with its tip cut off. For right and down from (0,
    // 0), the points i + 3 and i + 5 are (3, 0) and (4, 1), on either side of the absent tip (4,
    // 0), and both become forced edges.
    if (!perpendicular(a, b) || d(1) != a || d(2) != a || d(4) != a || d(5) != b || d(6) != b || d(7) != b)
        return false;
    points[std::size_t(i + 3)].forcedEdge = 1;
    points[std::size_t(i + 5)].forcedEdge = 1;
    raise(points, i + 3, i + 5);
    newIndex = i + 7;
    return true;
}

bool MNVectorizationRunSmoothing::detectAndRepairSmallZigZagInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t i,
                                                                   std::int64_t& newIndex)
{
    if (!(i + 3 < std::int64_t(points.size())))
        return false;
    auto d = [&](int k) { return points[std::size_t(i + k)].direction; };
    if (!perpendicular(d(0), d(1)) || d(2) != d(0))
        return false;
    raise(points, i + 1, i + 2);
    // The third step opens the next triple, so a staircase is handled as a chain: right, down,
    // right, down, right from point 0 raises points 1 and 2, then 3 and 4.
    newIndex = i + 2;
    return true;
}

bool MNVectorizationRunSmoothing::detectAndRepairLargeZigZagInPoints(std::vector<MNVectorizationPointRecord>& points, std::int64_t i,
                                                                   std::int64_t& newIndex)
{
    if (!(i + 6 < std::int64_t(points.size())))
        return false;
    auto d = [&](int k) { return points[std::size_t(i + k)].direction; };
    const std::int32_t a = d(0), b = d(2);
    // Matches a a b b a a, a staircase with treads and risers of two steps. The scan resumes at i
    // + 4, so the closing pair can open the next match.
    if (!perpendicular(a, b) || d(1) != a || d(3) != b || d(4) != a || d(5) != a)
        return false;
    raise(points, i + 1, i + 4);
    newIndex = i + 4;
    return true;
}

void MNVectorizationRunSmoothing::repairZigZags(std::vector<MNVectorizationPointRecord>& points)
{
    const auto n = std::int64_t(points.size());
    for (std::int64_t i = 0; i < n;) {
        std::int64_t next = i;
        // The first match wins. The six-step patterns have to precede the small zig-zag, since
        // right, down, right, up, up, right also starts with a small one, which would raise two
        // points instead of five. Each match moves next beyond i, so the loop ends.
        if (detectAndRepairDownBeforeUpZigZagInPoints(points, i, next) || detectAndRepairSharpEdgeWithOneInsetInPoints(points, i, next)
            || detectAndRepairSmallZigZagInPoints(points, i, next) || detectAndRepairLargeZigZagInPoints(points, i, next))
            i = next;
        else
            i += 1;
    }
}

// Splits the points where the step changes, where repaired stretches begin or end, and at forced
// edges. The length of a range counts steps, so location + length is the point at which the next
// range starts: three steps right followed by three down cut at point 3 and give {0, 3} first.
std::vector<MNVectorizationRange> MNVectorizationRunSmoothing::findRangesInPoints(const std::vector<MNVectorizationPointRecord>& points)
{
    std::vector<MNVectorizationRange> ranges;
    const auto n = std::int64_t(points.size());
    auto p = [&](std::int64_t i) -> const MNVectorizationPointRecord& { return points[std::size_t(i)]; };
    // An unrepaired point also counts when the next one is repaired, since a zig-zag starts there.
    auto edge = [&](std::int64_t i) { return p(i).forcedEdge || (p(i).repairCount == 0 && i + 1 < n && p(i + 1).repairCount != 0); };
    std::int64_t start = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        bool cut;
        // Inside a repaired stretch the step changes at nearly every point, so only a forced edge
        // may cut there.
        if (i == 0 || p(i).repairCount != 0)
            cut = edge(i);
        else
            cut = p(i).stepX != p(i - 1).stepX || p(i).stepY != p(i - 1).stepY || p(i - 1).repairCount != 0 || edge(i);
        if (!cut)
            continue;
        if (i > start)
            ranges.push_back({start, i - start});
        start = i;
    }
    return ranges;
}

bool MNVectorizationRunSmoothing::isEdgeInPointsBetweenRange1AndRange2(const std::vector<MNVectorizationPointRecord>& points,
                                                                      MNVectorizationRange first, MNVectorizationRange second)
{
    const auto last = std::int64_t(points.size()) - 1;
    const auto& a = points[std::size_t(std::min(first.location + first.length, last))];
    const auto& b = points[std::size_t(std::min(second.location, last))];
    // The flags are decided before the angle, and a forced edge outranks the mark that suppresses
    // angle edges.
    if (a.forcedEdge || b.forcedEdge)
        return true;
    if (a.noAngleEdge || b.noAngleEdge)
        return false;
    const auto& from = points[std::size_t(first.location)];
    const auto& to = points[std::size_t(std::min(second.location + second.length, last))];
    const double angle = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(
        platform::Point(from.x, from.y), platform::Point(a.x, a.y), platform::Point(to.x, to.y));
    // The size of the angle counts and not its sign, so left and right turns are treated alike.
    return std::fabs(angle) >= 75;
}

std::vector<std::int64_t> MNVectorizationRunSmoothing::findEdgeIndexesInPoints(const std::vector<MNVectorizationPointRecord>& points,
                                                                              const std::vector<MNVectorizationRange>& ranges)
{
    std::vector<std::int64_t> edges;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i)
        if (isEdgeInPointsBetweenRange1AndRange2(points, ranges[i], ranges[i + 1]))
            edges.push_back(ranges[i + 1].location);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Sums the squared distances from the line through the end corners and divides by its length. The
// range length counts points here, not steps as in findRangesInPoints. For (0, 0), (1, 0), (1, 1),
// (2, 1) both inner corners contribute 0.2, and 0.4 / 2.24 is about 0.18. Ends that coincide
// define no line and give the largest error.
double MNVectorizationRunSmoothing::errorToStraightLineInRun(const cornerPointRunStruct& run, MNVectorizationRange range) const
{
    if (range.length < 2)
        return DBL_MAX;
    const auto& first = m_tracing.corner(run.corners[std::size_t(range.location)]);
    const auto& last = m_tracing.corner(run.corners[std::size_t(range.location + range.length - 1)]);
    const double dx = double(last.x) - first.x, dy = double(last.y) - first.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return DBL_MAX;
    double sum = 0;
    for (std::int64_t i = range.location; i < range.location + range.length; ++i) {
        const auto& c = m_tracing.corner(run.corners[std::size_t(i)]);
        const double distance = ((double(c.x) - first.x) * dy - (double(c.y) - first.y) * dx) / length;
        sum += distance * distance;
    }
    return sum / length;
}

// Tells whether a run must keep an inner corner because its polygon could otherwise collapse to a
// line. With two runs of many corners, both still at a used count of 0, the first finds two
// unsmoothed and may shrink to its ends. If that leaves it 2 used corners, the second finds only
// itself unsmoothed and must keep a third point.
bool MNVectorizationRunSmoothing::requiresMoreThanTwoPointsInRunWithPolygonInformation(const cornerPointRunStruct& run,
                                                                                     const polygonInfoStruct& polygon) const
{
    if (polygon.runIndices.size() > 2)
        return false;
    if (!run.corners.empty()) {
        const auto& first = m_tracing.corner(run.corners.front()).runs;
        const auto& last = m_tracing.corner(run.corners.back()).runs;
        if (first && last) {
            std::size_t shared = 0;
            for (const std::int64_t index : *first)
                shared += std::count(last->begin(), last->end(), index);
            if (shared > 2)
                return true;
        }
    }
    if (polygon.runIndices.empty())
        return true;
    std::size_t unsmoothed = 0;
    for (const std::int64_t index : polygon.runIndices) {
        const auto& other = m_tracing.runs[std::size_t(index)];
        // One run with more than two used corners is enough to give the polygon its area.
        if (other.usedCornerCount > 2)
            return false;
        if (other.usedCornerCount == 0 && other.corners.size() > 2)
            ++unsmoothed;
    }
    return unsmoothed < 2;
}

void MNVectorizationRunSmoothing::convertToStraightLineInRun(cornerPointRunStruct& run, MNVectorizationRange range,
                                                            bool moreThanTwoPointsRequired)
{
    if (range.length < 2)
        return;
    // Only inner corners are switched off. The ends stay because the neighbouring piece or run
    // meets this one there.
    for (std::int64_t i = range.location + 1; i < range.location + range.length - 1; ++i)
        m_tracing.corner(run.corners[std::size_t(i)]).used = 0;
    if (moreThanTwoPointsRequired && range.length > 2) {
        const auto& first = m_tracing.corner(run.corners[std::size_t(range.location)]);
        const auto& last = m_tracing.corner(run.corners[std::size_t(range.location + range.length - 1)]);
        const float mx = (first.x + last.x) / 2, my = (first.y + last.y) / 2;
        // The index comes to location + length / 2, an inner corner for any length above 2. Moving
        // it to the midpoint keeps the line straight, and its flag is set after the loop above has
        // cleared it.
        auto& middle = m_tracing.corner(run.corners[std::size_t(range.location + (range.length / 2 * 2) / 2)]);
        middle.x = mx;
        middle.y = my;
        middle.used = 1;
    }
}

void MNVectorizationRunSmoothing::smoothPointsAsBezierCurvesInRun(cornerPointRunStruct& run, MNVectorizationRange range,
                                                                 bool moreThanTwoPointsRequired)
{
    const std::int64_t n = range.length;
    // A factor of zero or less leaves the corners as they were traced.
    if (m_factor <= 0 || n < 2)
        return;
    std::vector<platform::Point> input;
    input.reserve(std::size_t(n));
    for (std::int64_t i = range.location; i < range.location + n; ++i) {
        const auto& c = m_tracing.corner(run.corners[std::size_t(i)]);
        input.emplace_back(c.x, c.y);
    }
    std::vector<platform::Point> curves = FitCurveSmoothWindow(input, 5, false, nullptr, 3 * m_factor);
    if (curves.size() < 4)
        return;
    if (moreThanTwoPointsRequired && curves.size() == 4) {
        // de Casteljau at the middle.
        auto mid = [](platform::Point a, platform::Point b) { return platform::Point((a.x + b.x) / 2, (a.y + b.y) / 2); };
        // Splits a single curve into two halves of the same shape, which gives the piece the
        // middle anchor it needs. For (0, 0), (0, 4), (4, 4), (4, 0) the centre comes to (2, 3).
        const platform::Point p01 = mid(curves[0], curves[1]), p12 = mid(curves[1], curves[2]), p23 = mid(curves[2], curves[3]);
        const platform::Point p012 = mid(p01, p12), p123 = mid(p12, p23), centre = mid(p012, p123);
        curves = {curves[0], p01, p012, centre, centre, p123, p23, curves[3]};
    }
    const auto b = std::int64_t(curves.size() / 4);
    // b curves need b + 1 anchors. Unless that frees at least one corner, the piece keeps its
    // corners unchanged.
    if (b + 1 >= n)
        return;
    const std::int64_t dropped = n - (b + 1);
    // The dropped corners are taken from the middle, so both ends survive as anchors. With
    // location 0, n = 10 and b = 2, seven are dropped from index 2 to 8, leaving 0, 1 and 9.
    const std::int64_t dropStart = range.location + n / 2 - dropped / 2;
    std::vector<std::int64_t> anchors;
    for (std::int64_t i = range.location; i < range.location + n; ++i) {
        if (i >= dropStart && i < dropStart + dropped)
            m_tracing.corner(run.corners[std::size_t(i)]).used = 0;
        else
            anchors.push_back(run.corners[std::size_t(i)]);
    }
    for (std::int64_t k = 0; k < b && std::size_t(k + 1) < anchors.size(); ++k) {
        const platform::Point* segment = &curves[std::size_t(k) * 4];
        auto& a = m_tracing.corner(anchors[std::size_t(k)]);
        auto& next = m_tracing.corner(anchors[std::size_t(k + 1)]);
        a.used = 1;
        // The first anchor of the piece stays in place, as does the last one below, because other
        // pieces or runs may end at the same corner. Anchors in between move onto the fitted
        // curve.
        if (k != 0) {
            a.x = float(segment[0].x);
            a.y = float(segment[0].y);
        }
        if (!a.controlPoints)
            a.controlPoints = std::make_unique<std::map<std::int64_t, Vector2>>();
        (*a.controlPoints)[anchors[std::size_t(k + 1)]] = {segment[1].x, segment[1].y};
        next.used = 1;
        if (k != b - 1) {
            next.x = float(segment[3].x);
            next.y = float(segment[3].y);
        }
        if (!next.controlPoints)
            next.controlPoints = std::make_unique<std::map<std::int64_t, Vector2>>();
        (*next.controlPoints)[anchors[std::size_t(k)]] = {segment[2].x, segment[2].y};
    }
}

void MNVectorizationRunSmoothing::smoothRun(cornerPointRunStruct& run)
{
    auto points = pointsOfRun(run);
    const auto n = std::int64_t(points.size());
    if (n == 0)
        return;
    // Flags and repair counts must be complete before the ranges are found, because the cuts and
    // edge tests read them.
    detectAndRepairSmallCornerAtStartAndEndInPointsWithPointsCount(points);
    repairZigZags(points);
    const auto ranges = findRangesInPoints(points);
    const auto edges = findEdgeIndexesInPoints(points, ranges);
    std::vector<MNVectorizationRange> pieces;
    std::int64_t previous = 0;
    for (const std::int64_t edge : edges) {
        if (edge > previous)
            pieces.push_back({previous, edge - previous + 1});
        previous = edge;
    }
    if (n - 1 > previous || pieces.empty())
        pieces.push_back({previous, n - previous});
    bool required = false;
    // With several pieces the edge corners between them already remain as extra points, so the
    // polygons are asked only when the run is one piece.
    if (pieces.size() == 1) {
        const auto* first = m_tracing.polygon(run.firstPolygon);
        const auto* second = m_tracing.polygon(run.secondPolygon);
        required = (first && requiresMoreThanTwoPointsInRunWithPolygonInformation(run, *first))
                   || (second && requiresMoreThanTwoPointsInRunWithPolygonInformation(run, *second));
    }
    std::vector<bool> straight(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        straight[i] = errorToStraightLineInRun(run, pieces[i]) <= 1 - m_factor;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (straight[i])
            convertToStraightLineInRun(run, pieces[i], required);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!straight[i])
            smoothPointsAsBezierCurvesInRun(run, pieces[i], required);
    // A closed run holds its starting point as two corners, first and last, and the copy makes
    // them meet exactly.
    if (run.closed && run.corners.size() > 1) {
        const auto& first = m_tracing.corner(run.corners.front());
        const float fx = first.x, fy = first.y;
        auto& last = m_tracing.corner(run.corners.back());
        last.x = fx;
        last.y = fy;
    }
    // Counted after all changes, since requiresMoreThanTwoPointsInRunWithPolygonInformation reads
    // it when the polygon's other runs have their turn.
    run.usedCornerCount = 0;
    for (const std::int64_t s : run.corners)
        run.usedCornerCount += m_tracing.corner(s).used ? 1 : 0;
}
