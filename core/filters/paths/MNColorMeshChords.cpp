/*
 * Finds which pairs of outline vertices can be joined by a straight chord. Runs are first turned
 * into vertices with their corner angles and into edges that chords must not cross; several runs
 * can be appended to the same lists. Each pair then passes a length and angle test, and what
 * remains is tested against the edges. That second test either scans the whole list or asks a grid
 * for nearby edges, but one shared function decides whether a line and an edge cross.
 */
#include "core/filters/paths/MNColorMeshChords.h"

#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>

using platform::Point;

namespace MNColorMeshChords {

namespace {

// Tenths of a degree (in single precision, half away from zero), then into (-180, 180].
double roundedAngle(double degrees)
{
    // Rounding comes before wrapping, so -179.96 becomes -180 and then 180, while 190.04 becomes
    // 190 and then -170. One turn at most is corrected.
    double rounded = double(std::round(float(degrees) * 10.f)) / 10.0;
    if (rounded > 180)
        rounded -= 360;
    else if (rounded <= -180)
        rounded += 360;
    return rounded;
}

bool samePoint(Point a, Point b)
{
    // Exact equality is enough for shared corners, because vertices and edges hold copies of the
    // same points.
    return a.x == b.x && a.y == b.y;
}

} // namespace

void fillEdgeListAndDoNotCrossLinesListForRun(std::vector<MNColorMeshVertex>& vertices,
                                              std::vector<MNColorMeshSegment>& segments, const Point* points,
                                              std::int64_t count)
{
    // A run needs at least three distinct points plus the closing one.
    if (!points || count < 4)
        return;
    // The run must be closed, its last point repeating the first. Five entries describing a square
    // give four vertices and four edges, the last edge leading back to point 0.
    const std::int64_t distinct = count - 1;
    for (std::int64_t i = 0; i < distinct; ++i) {
        MNColorMeshVertex vertex;
        vertex.previous = points[i == 0 ? distinct - 1 : i - 1];
        vertex.point = points[i];
        vertex.next = points[i + 1 == distinct ? 0 : i + 1];
        vertex.angle = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(vertex.previous, vertex.point,
                                                                                      vertex.next);
        vertices.push_back(vertex);
        segments.push_back({vertex.point, vertex.next});
    }
}

bool shouldEdge1AndEdge2ToBeConnected(const MNColorMeshVertex& a, const MNColorMeshVertex& b, bool limitLength,
                                      double lengthLimitation)
{
    if (limitLength && std::hypot(b.point.x - a.point.x, b.point.y - a.point.y) > lengthLimitation)
        return false;
    const double alpha =
        roundedAngle(HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(a.previous, a.point, b.point));
    const double beta =
        roundedAngle(HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(b.previous, b.point, a.point));
    // At both ends the chord must open a wider angle than the corner's own. The comparison is
    // strict, so a chord to the next vertex, which lies on the edge itself, gives an equal angle
    // and is refused. Rounding to tenths keeps numeric noise from tipping such ties.
    return alpha > roundedAngle(a.angle) && beta > roundedAngle(b.angle);
}

bool doesLineCrossSegment(Point a, Point b, const MNColorMeshSegment& segment)
{
    const Point p = segment.from;
    const Point q = segment.to;
    // An edge that shares an end with the chord does not count; otherwise the edges at the chord's
    // own corners would block it.
    if (samePoint(p, q) || samePoint(p, a) || samePoint(p, b) || samePoint(q, a) || samePoint(q, b))
        return false;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0))
        return false;
    const double dx = (b.x - a.x) / length;
    const double dy = (b.y - a.y) / length;
    // Signed distances of the edge's ends from the line through a and b; the sign tells the side.
    const double sP = dx * (p.y - a.y) - dy * (p.x - a.x);
    const double sQ = dx * (q.y - a.y) - dy * (q.x - a.x);
    // Zero counts as the positive side. An edge lying on the line is therefore no crossing, and
    // where the outline passes through the line at a corner, one of its two edges counts, not
    // both. Opposite signs also guarantee that `sQ - sP` below is not zero.
    if (!((sP >= 0 && sQ < 0) || (sQ >= 0 && sP < 0)))
        return false;
    const double tP = dx * (p.x - a.x) + dy * (p.y - a.y);
    const double tQ = dx * (q.x - a.x) + dy * (q.y - a.y);
    // Position of the crossing along the chord. With a (0, 0), b (10, 0), p (4, 2) and q (6, -2),
    // the distances are 2 and -2, and t = 6 + (4 - 6) * -2 / -4 = 5, which is inside the length of
    // 10.
    const double t = tQ + (tP - tQ) * sQ / (sQ - sP);
    return t >= 0 && t <= length;
}

bool doesLineFromPointToPointIntersectWithDoNotCrossLines(Point a, Point b, const std::vector<MNColorMeshSegment>& segments)
{
    if (samePoint(a, b))
        return false;
    for (const auto& segment : segments)
        if (doesLineCrossSegment(a, b, segment))
            return true;
    return false;
}

// --- The grid --------------------------------------------------------------------------------------

SegmentGrid::SegmentGrid(const std::vector<MNColorMeshSegment>& segments) : m_segments(segments)
{
    if (segments.empty())
        return;
    double minX = segments.front().from.x, maxX = minX, minY = segments.front().from.y, maxY = minY;
    for (const auto& s : segments)
        for (Point p : {s.from, s.to}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const double extent = std::max(maxX - minX, maxY - minY);
    if (!std::isfinite(extent)) {
        // One cell holds everything: the plain test, in other words.
        m_columns = m_rows = 0;
        return;
    }
    // About the square root of the edge count, so 100 edges give 10 cells along the longer side.
    // The cap bounds the table's memory.
    const double side = std::clamp(std::ceil(std::sqrt(double(segments.size()))), 1.0, 256.0);
    m_cell = extent > 0 ? extent / side : 1.0;
    // Both filling and lookup widen their ranges by this margin, so rounding at a cell border does
    // not hide an edge.
    m_margin = m_cell * 1e-3;
    m_originX = minX;
    m_originY = minY;
    // The extra cell takes the maximum coordinate itself: an extent of 100 with cells of 10 puts
    // 100 in column 10, the eleventh.
    m_columns = std::int32_t(std::floor((maxX - minX) / m_cell)) + 1;
    m_rows = std::int32_t(std::floor((maxY - minY) / m_cell)) + 1;

    const auto cellRange = [&](double low, double high, double origin, std::int32_t cells) {
        const auto first = std::int32_t(std::clamp(std::floor((low - m_margin - origin) / m_cell), 0.0, double(cells - 1)));
        const auto last = std::int32_t(std::clamp(std::floor((high + m_margin - origin) / m_cell), 0.0, double(cells - 1)));
        return std::pair{first, last};
    };
    // One slot more than there are cells, so that each cell's end can be read as the next cell's
    // start.
    std::vector<std::int32_t> counts(std::size_t(m_columns) * std::size_t(m_rows) + 1, 0);
    const auto forEachCell = [&](const MNColorMeshSegment& s, auto&& visit) {
        const auto [cx0, cx1] = cellRange(std::min(s.from.x, s.to.x), std::max(s.from.x, s.to.x), m_originX, m_columns);
        const auto [cy0, cy1] = cellRange(std::min(s.from.y, s.to.y), std::max(s.from.y, s.to.y), m_originY, m_rows);
        for (std::int32_t cy = cy0; cy <= cy1; ++cy)
            for (std::int32_t cx = cx0; cx <= cx1; ++cx)
                visit(std::size_t(cy) * std::size_t(m_columns) + std::size_t(cx));
    };
    // Counts go one slot ahead, so the running sum yields start offsets: cells with 2, 0 and 3
    // entries become 0, 2, 2, 5.
    for (const auto& s : segments)
        forEachCell(s, [&](std::size_t cell) { ++counts[cell + 1]; });
    for (std::size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    // Copied before the fill, which advances `counts` as write positions. An edge is entered in
    // each cell its bounding box touches.
    m_cellStart = counts;
    m_entries.resize(std::size_t(counts.back()));
    for (std::size_t index = 0; index < segments.size(); ++index)
        forEachCell(segments[index], [&](std::size_t cell) { m_entries[std::size_t(counts[cell]++)] = std::int32_t(index); });
    m_visited.assign(segments.size(), 0);
}

bool SegmentGrid::doesLineFromPointToPointIntersect(Point a, Point b) const
{
    if (samePoint(a, b))
        return false;
    if (m_columns == 0 || m_rows == 0)
        return doesLineFromPointToPointIntersectWithDoNotCrossLines(a, b, m_segments);
    // A new stamp makes all earlier marks stale without clearing them; the marks are wiped just
    // when the counter comes round to 0. As this const method writes them, calls on one grid must
    // not overlap.
    if (++m_stamp == 0) {
        std::fill(m_visited.begin(), m_visited.end(), 0);
        m_stamp = 1;
    }
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const auto clampCell = [](double v, std::int32_t cells) {
        // Clamping happens in double, before the conversion, as a chord far outside the grid could
        // exceed the integer range.
        return std::int32_t(std::clamp(std::floor(v), 0.0, double(cells - 1)));
    };
    const std::int32_t cx0 = clampCell((minX - m_margin - m_originX) / m_cell, m_columns);
    const std::int32_t cx1 = clampCell((maxX + m_margin - m_originX) / m_cell, m_columns);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
        // The chord's part within this column (widened by the margin) and the rows it spans.
        const double x0 = std::max(minX, m_originX + cx * m_cell - m_margin);
        const double x1 = std::min(maxX, m_originX + (cx + 1) * m_cell + m_margin);
        double y0 = minY, y1 = maxY;
        // A vertical chord has no slope to divide by and keeps its full height. Otherwise, with
        // cells of 10 from the origin, a chord from (0, 0) to (20, 10) reaches y 5.005 in column
        // 0, so just row 0 is searched there.
        if (dx != 0 && x0 <= x1) {
            const double ya = a.y + (x0 - a.x) * dy / dx;
            const double yb = a.y + (x1 - a.x) * dy / dx;
            y0 = std::max(minY, std::min(ya, yb));
            y1 = std::min(maxY, std::max(ya, yb));
        }
        const std::int32_t cy0 = clampCell((y0 - m_margin - m_originY) / m_cell, m_rows);
        const std::int32_t cy1 = clampCell((y1 + m_margin - m_originY) / m_cell, m_rows);
        for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
            const std::size_t cell = std::size_t(cy) * std::size_t(m_columns) + std::size_t(cx);
            for (std::int32_t e = m_cellStart[cell]; e < m_cellStart[cell + 1]; ++e) {
                const auto index = std::size_t(m_entries[std::size_t(e)]);
                // An edge can sit in several cells; the mark spares it a second test for the same
                // chord.
                if (m_visited[index] == m_stamp)
                    continue;
                m_visited[index] = m_stamp;
                if (doesLineCrossSegment(a, b, m_segments[index]))
                    return true;
            }
        }
    }
    return false;
}

void connectVertices(const std::vector<MNColorMeshVertex>& vertices, const std::vector<MNColorMeshSegment>& segments,
                     bool limitLength, double lengthLimitation, bool useGrid,
                     const std::function<void(std::size_t, std::size_t)>& chord)
{
    std::optional<SegmentGrid> grid;
    // The grid is built once from the edges as they stand, and accepted chords are not added to it
    // here.
    if (useGrid)
        grid.emplace(segments);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = i + 1; j < vertices.size(); ++j) {
            // The cheap local test goes first, so the search through the edges runs just for
            // plausible pairs.
            if (!shouldEdge1AndEdge2ToBeConnected(vertices[i], vertices[j], limitLength, lengthLimitation))
                continue;
            const Point a = vertices[i].point;
            const Point b = vertices[j].point;
            const bool crosses = grid ? grid->doesLineFromPointToPointIntersect(a, b)
                                      : doesLineFromPointToPointIntersectWithDoNotCrossLines(a, b, segments);
            // The callback receives indices into `vertices`, the smaller first, and a pair is
            // reported once at most.
            if (!crosses)
                chord(i, j);
        }
}

} // namespace MNColorMeshChords
