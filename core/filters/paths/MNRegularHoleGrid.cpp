/*
 * Lays a regular grid of square cells over a rectangle and decides, from nine sample points per
 * cell, which cells become holes in an outline. Both cell functions share the layout and the
 * decision and differ in the test: one cuts the outline with three horizontal lines per row, the
 * other asks the path about each sample. holePathForCells then draws the chosen cells and needs
 * the same layout they were made with. The flags are stored column by column, at column * rowCount
 * + row.
 */
#include "core/filters/paths/MNRegularHoleGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::Point;

namespace {

struct Edge
{
    Point a;
    Point b;
};

// The flattened outline's edges, every subpath closed.
std::vector<Edge> edgesOf(const platform::Path& outline)
{
    std::vector<Edge> edges;
    Point start, last;
    bool open = false;
    const auto add = [&](Point a, Point b) {
        // A horizontal edge never counts as a crossing under the half-open rule used below, so
        // leaving it out changes no result.
        if (a.y != b.y)
            edges.push_back({a, b});
    };
    for (const platform::PathElement& e : outline.elements()) {
        switch (e.type) {
        case platform::PathElementType::Move:
            // A subpath left open is closed here with a straight edge. Without it a scanline could
            // cross the outline an odd number of times, and everything on one side would read as
            // inside.
            if (open)
                add(last, start);
            start = last = e.points[0];
            open = true;
            break;
        case platform::PathElementType::Close:
            if (open)
                add(last, start);
            // The current point returns to the start, so a segment that follows without a Move
            // begins there.
            last = start;
            open = false;
            break;
        default: {
            // Only the end point is used, so a curve would count as its chord; the outline has to
            // be flattened beforehand.
            const Point end = e.endPoint();
            add(last, end);
            last = end;
            open = true;
            break;
        }
        }
    }
    if (open)
        add(last, start);
    return edges;
}

// Whether the edge crosses the horizontal ray from p towards +x, by the rule of the path's own
// containment (an edge holds its lower end, not its upper one; a point on the edge is not
// crossed).
bool edgeCrossesRayFrom(const Edge& e, Point p)
{
    // The sign tells on which side of the edge p lies. For an edge from (4, 0) to (4, 10), p = (1,
    // 5) gives 30, an upward edge to its right, which is crossed; p = (6, 5) gives -20, which is
    // not.
    const double side = (e.b.x - e.a.x) * (p.y - e.a.y) - (p.x - e.a.x) * (e.b.y - e.a.y);
    if (e.a.y <= p.y)
        return e.b.y > p.y && side > 0;
    return e.b.y <= p.y && side < 0;
}

// The outline cut by one horizontal line: where its edges cross it, sorted.
class Scanline
{
public:
    void prepare(const std::vector<Edge>& edges, double y)
    {
        m_y = y;
        // Clearing keeps the vector's capacity, so one Scanline can be reused row after row with
        // little allocation.
        m_crossings.clear();
        for (const Edge& e : edges) {
            // Keeps edges with one end at or below y and the other above. At y = 5, edges running
            // 0 to 5 and 5 to 10 count once, not twice, where they meet. It also ensures the
            // division below is never by zero.
            if ((e.a.y <= y) == (e.b.y <= y))
                continue;
            const double x = e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
            m_crossings.push_back({x, e});
        }
        std::sort(m_crossings.begin(), m_crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    }
    // Even-odd: an odd number of crossings right of x.
    bool contains(double x) const
    {
        // Grows with x because rounding error does; at x = 1000 it is about 0.000001.
        const double tolerance = 1e-9 * (std::fabs(x) + 1.0);
        const auto firstNear = std::lower_bound(m_crossings.begin(), m_crossings.end(), x - tolerance,
                                                [](const Crossing& c, double v) { return c.x < v; });
        auto it = firstNear;
        std::size_t count = 0;
        // Crossings this close are decided exactly, as the path's containment decides them.
        for (; it != m_crossings.end() && it->x <= x + tolerance; ++it)
            if (edgeCrossesRayFrom(it->edge, Point(x, m_y)))
                ++count;
        // Crossings beyond the tolerance need no test, as they all lie to the right. With
        // crossings at 2 and 8, x = 5 counts one and is inside, while x = 1 counts two and is
        // outside.
        count += std::size_t(m_crossings.end() - it);
        return (count & 1) != 0;
    }

private:
    // Holds a copy of the edge for the exact test, so the list does not depend on the caller's
    // vector.
    struct Crossing
    {
        double x;
        Edge edge;
    };
    double m_y = 0;
    std::vector<Crossing> m_crossings;
};

bool holeIsMade(int outside, bool onlyFullyInside)
{
    // Outside runs from 0 to 9. A cell with 3 samples outside is made in the loose mode, where one
    // sample inside is enough, but not in the strict one.
    return onlyFullyInside ? outside == 0 : outside < 9;
}

template <class Inside>
std::optional<MNRegularHoleGrid::Cells> layOut(const MNRegularHoleGrid::Layout& layout, Inside&& rowTester)
{
    const platform::Rect& b = layout.bounds;
    // Written as a negated comparison so that a NaN side is refused too.
    if (!(layout.side > 0) || !std::isfinite(layout.side))
        return std::nullopt;
    auto columns = MNRegularHoleGrid::gridPositions(b.origin.x, b.size.width, layout.columnStep,
                                                    MNRegularHoleGrid::kMaximumCells);
    if (!columns || columns->empty())
        return std::nullopt;
    // The rows get what the columns leave of the cell limit, so the product stays within it: with
    // a limit of 1000 and 30 columns, at most 33 rows. The check for empty columns above also
    // prevents a division by zero.
    auto rows = MNRegularHoleGrid::gridPositions(b.origin.y, b.size.height, layout.rowStep,
                                                 MNRegularHoleGrid::kMaximumCells / std::int64_t(columns->size()));
    if (!rows || rows->empty())
        return std::nullopt;
    MNRegularHoleGrid::Cells cells;
    cells.columns = std::move(*columns);
    cells.rows = std::move(*rows);
    cells.made.assign(cells.columns.size() * cells.rows.size(), 0);
    rowTester(cells);
    return cells;
}

} // namespace

std::optional<std::vector<double>> MNRegularHoleGrid::gridPositions(double start, double extent, float step,
                                                                    std::int64_t cap)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(extent))
        return std::nullopt;
    const double end = start + extent;
    // Counted before anything is stored: a tiny step must not run up a huge loop.
    if (std::ceil(extent / double(step)) > double(cap))
        return std::nullopt;
    std::vector<double> positions;
    // The end is exclusive: start 0, extent 10 and step 4 give 0, 4 and 8. The last cell may reach
    // past the bounds, since its side is not considered here. An extent of zero or less gives an
    // empty list, which layOut refuses.
    for (double g = start; g < end; g += step) {
        // Still needed after the count above: at a very large start, adding a small step can leave
        // g unchanged, and only this ends the loop.
        if (std::int64_t(positions.size()) >= cap)
            return std::nullopt;
        positions.push_back(g);
    }
    return positions;
}

std::optional<MNRegularHoleGrid::Cells> MNRegularHoleGrid::cellsForOutline(const platform::Path& outline,
                                                                          const Layout& layout)
{
    // Collected once, since every row uses the same edges.
    const std::vector<Edge> edges = edgesOf(outline);
    return layOut(layout, [&](Cells& cells) {
        const double o = layout.side;
        const std::size_t rowCount = cells.rows.size();
        std::array<Scanline, 3> lines;
        for (std::size_t j = 0; j < rowCount; ++j) {
            const double y = cells.rows[j];
            // Rows form the outer loop so that the three sorted lines, at the cell's top, middle
            // and bottom positions, serve every column of the row.
            lines[0].prepare(edges, y);
            lines[1].prepare(edges, y + o / 2);
            lines[2].prepare(edges, y + o);
            for (std::size_t i = 0; i < cells.columns.size(); ++i) {
                const double x = cells.columns[i];
                int outside = 0;
                for (const Scanline& line : lines)
                    outside += int(!line.contains(x)) + int(!line.contains(x + o / 2)) + int(!line.contains(x + o));
                cells.made[i * rowCount + j] = holeIsMade(outside, layout.onlyFullyInside);
            }
        }
    });
}

std::optional<MNRegularHoleGrid::Cells>
MNRegularHoleGrid::cellsForOutlineTestingEverySample(const platform::Path& outline, const Layout& layout)
{
    // Visits the same nine samples with the path's own even-odd test, at the cost of nine
    // containment queries per cell.
    return layOut(layout, [&](Cells& cells) {
        const double o = layout.side;
        const std::size_t rowCount = cells.rows.size();
        for (std::size_t i = 0; i < cells.columns.size(); ++i) {
            const double x = cells.columns[i];
            for (std::size_t j = 0; j < rowCount; ++j) {
                const double y = cells.rows[j];
                int outside = 0;
                for (double sy : {y, y + o / 2, y + o})
                    for (double sx : {x, x + o / 2, x + o})
                        outside += int(!outline.containsPoint(Point(sx, sy), platform::FillRule::EvenOdd));
                cells.made[i * rowCount + j] = holeIsMade(outside, layout.onlyFullyInside);
            }
        }
    });
}

platform::Path MNRegularHoleGrid::holePathForCells(const Cells& cells, const Layout& layout)
{
    platform::MutablePath holes;
    const double o = layout.side;
    const std::size_t rowCount = cells.rows.size();
    for (std::size_t i = 0; i < cells.columns.size(); ++i)
        for (std::size_t j = 0; j < rowCount; ++j) {
            if (!cells.made[i * rowCount + j])
                continue;
            // Cells are square, so the ellipse of the round form is a circle with the side as its
            // diameter.
            const platform::Rect cell(cells.columns[i], cells.rows[j], o, o);
            if (layout.round)
                holes.addEllipseInRect(cell);
            else
                holes.addRect(cell);
        }
    return holes.path();
}
