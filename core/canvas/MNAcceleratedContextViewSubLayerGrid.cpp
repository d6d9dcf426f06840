/*
 * Bins child frames into a uniform grid once, in the constructor, and answers rectangle queries
 * from it. The cells are stored as one flat entry list with a table of start positions; children
 * that do not suit the grid go into a separate list that every query returns. Queries are const
 * but write the shared marks that remove duplicates, so one grid must not be queried from two
 * threads at once.
 */
#include "core/canvas/MNAcceleratedContextViewSubLayerGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A child spread over more cells than this (a background behind everything) is cheaper to give
// to every query than to list in each of its cells.
constexpr double kMostCellsOfOneChild = 64;
// Cells per side at most: finer grids cost more to build than their queries save.
constexpr double kMostCellsPerSide = 128;

bool isFinite(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

struct Span {
    double x0, y0, x1, y1;
};

Span spanOf(const platform::Rect& r)
{
    return {platform::rectMinX(r), platform::rectMinY(r), platform::rectMaxX(r), platform::rectMaxY(r)};
}

} // namespace

MNAcceleratedContextViewSubLayerGrid::MNAcceleratedContextViewSubLayerGrid(const std::vector<platform::Rect>& frames,
                                                                           const std::vector<bool>& alwaysGiven)
    : m_childCount(frames.size()), m_givenBy(frames.size(), 0)
{
    std::vector<std::uint32_t> placed;
    placed.reserve(frames.size());
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // One infinite or NaN edge would spoil the bounds that all cells are measured from, so
        // such frames are kept out before the minimum and maximum are taken.
        if ((i < alwaysGiven.size() && alwaysGiven[i]) || frames[i].isNull() || !isFinite(frames[i])) {
            m_always.push_back(std::uint32_t(i));
            continue;
        }
        const Span s = spanOf(frames[i]);
        x0 = std::min(x0, s.x0);
        y0 = std::min(y0, s.y0);
        x1 = std::max(x1, s.x1);
        y1 = std::max(y1, s.y1);
        placed.push_back(std::uint32_t(i));
    }
    // Columns and rows stay 0 here, which a query reads as having no grid.
    if (placed.empty())
        return;
    // Aims at about one cell per child: 1000 children give ceil(31.6) = 32 cells a side, while
    // 20000 would give 142 and are held to 128.
    const double side = std::clamp(std::ceil(std::sqrt(double(placed.size()))), 1.0, kMostCellsPerSide);
    // An axis without extent, such as children that all share one vertical line, gets a single
    // cell of size 1, which avoids a division by zero below.
    m_columns = x1 > x0 ? std::uint32_t(side) : 1;
    m_rows = y1 > y0 ? std::uint32_t(side) : 1;
    m_x0 = x0;
    m_y0 = y0;
    m_cellWidth = x1 > x0 ? (x1 - x0) / m_columns : 1;
    m_cellHeight = y1 > y0 ? (y1 - y0) / m_rows : 1;

    // The clamp matters at the far edge: with 4 columns over 0 to 100, x = 100 gives floor(4) = 4
    // and is pulled back to column 3.
    const auto column = [this](double x) {
        return std::uint32_t(std::clamp(std::floor((x - m_x0) / m_cellWidth), 0.0, double(m_columns - 1)));
    };
    const auto row = [this](double y) {
        return std::uint32_t(std::clamp(std::floor((y - m_y0) / m_cellHeight), 0.0, double(m_rows - 1)));
    };
    struct Cells {
        std::uint32_t c0, c1, r0, r1;
    };
    std::vector<Cells> cellsOf;
    cellsOf.reserve(placed.size());
    std::vector<std::uint32_t> gridded;
    gridded.reserve(placed.size());
    // Counts go one slot to the right of their cell, so the running sum turns them into start
    // positions: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    m_cellStarts.assign(std::size_t(m_columns) * m_rows + 1, 0);
    for (std::uint32_t i : placed) {
        const Span s = spanOf(frames[i]);
        const Cells c{column(s.x0), column(s.x1), row(s.y0), row(s.y1)};
        if (double(c.c1 - c.c0 + 1) * double(c.r1 - c.r0 + 1) > kMostCellsOfOneChild) {
            m_always.push_back(i);
            continue;
        }
        for (std::uint32_t r = c.r0; r <= c.r1; ++r)
            for (std::uint32_t col = c.c0; col <= c.c1; ++col)
                ++m_cellStarts[std::size_t(r) * m_columns + col + 1];
        cellsOf.push_back(c);
        gridded.push_back(i);
    }
    for (std::size_t c = 1; c < m_cellStarts.size(); ++c)
        m_cellStarts[c] += m_cellStarts[c - 1];
    m_entries.resize(m_cellStarts.back());
    // Write cursors, one per cell; they are a copy because m_cellStarts must keep the starts for
    // the queries.
    std::vector<std::uint32_t> fill(m_cellStarts.begin(), m_cellStarts.end() - 1);
    // Children in index order: each cell's list comes out ascending.
    for (std::size_t k = 0; k < gridded.size(); ++k) {
        const Cells& c = cellsOf[k];
        for (std::uint32_t r = c.r0; r <= c.r1; ++r)
            for (std::uint32_t col = c.c0; col <= c.c1; ++col)
                m_entries[fill[std::size_t(r) * m_columns + col]++] = gridded[k];
    }
    // Widely spread children were appended after the unplaceable ones, so ascending order has to
    // be restored; a query may return this list as it is.
    std::sort(m_always.begin(), m_always.end());
}

void MNAcceleratedContextViewSubLayerGrid::candidatesMeeting(const platform::Rect& rect, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (rect.isNull() || !isFinite(rect)) {
        // Nothing to narrow by: every child.
        for (std::size_t i = 0; i < m_childCount; ++i)
            out.push_back(std::uint32_t(i));
        return;
    }
    out = m_always;
    if (m_columns == 0 || m_rows == 0)
        return;
    const Span s = spanOf(rect);
    const double gx1 = m_x0 + m_cellWidth * m_columns, gy1 = m_y0 + m_cellHeight * m_rows;
    // Without this test the clamping below would map a rectangle far outside to the border cells
    // and give their children needlessly. A rectangle that just touches the grid still goes on.
    if (s.x1 < m_x0 || s.y1 < m_y0 || s.x0 > gx1 || s.y0 > gy1)
        return;
    // Has to match the constructor's mapping, or a child could be missed in the cells it was
    // listed in.
    const auto column = [this](double x) {
        return std::uint32_t(std::clamp(std::floor((x - m_x0) / m_cellWidth), 0.0, double(m_columns - 1)));
    };
    const auto row = [this](double y) {
        return std::uint32_t(std::clamp(std::floor((y - m_y0) / m_cellHeight), 0.0, double(m_rows - 1)));
    };
    // When the counter wraps to 0, old marks could equal a new query number and hide children, so
    // the marks are cleared and counting restarts at 1.
    if (++m_query == 0) {
        std::fill(m_givenBy.begin(), m_givenBy.end(), 0);
        m_query = 1;
    }
    for (std::uint32_t i : m_always)
        m_givenBy[i] = m_query;
    const std::uint32_t c0 = column(s.x0), c1 = column(s.x1), r0 = row(s.y0), r1 = row(s.y1);
    for (std::uint32_t r = r0; r <= r1; ++r)
        for (std::uint32_t c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * m_columns + c;
            for (std::uint32_t k = m_cellStarts[cell]; k < m_cellStarts[cell + 1]; ++k) {
                const std::uint32_t i = m_entries[k];
                if (m_givenBy[i] != m_query) {
                    m_givenBy[i] = m_query;
                    out.push_back(i);
                }
            }
        }
    // Cells are walked row by row, so indices arrive mixed; sorting brings back drawing order.
    std::sort(out.begin(), out.end());
}
