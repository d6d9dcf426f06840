/*
 * Sorts rectangles into a uniform grid once, then answers point queries by reading a single
 * bucket. The constructor measures the occupied area, picks the grid's shape and fills flat arrays
 * in two passes; rectangles covering too much of the grid go to a separate list. A query merges
 * its bucket with that list, and must map points to buckets exactly as the constructor did.
 */
#include "core/canvas/MNDocumentCanvasViewHitTestIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Negative sizes are refused along with empty ones. A skipped rectangle still uses up its place,
// so places keep matching the caller's order.
bool usable(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

} // namespace

MNDocumentCanvasViewHitTestIndex::MNDocumentCanvasViewHitTestIndex(const std::vector<platform::Rect>& rects)
    : m_size(rects.size())
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::size_t counted = 0;
    for (const auto& r : rects) {
        if (!usable(r))
            continue;
        ++counted;
        const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
        if (!any) {
            minX = x0, minY = y0, maxX = x1, maxY = y1;
            any = true;
        } else {
            minX = std::min(minX, x0), minY = std::min(minY, y0);
            maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
        }
    }
    if (!any)
        return;
    m_bounds = platform::Rect(minX, minY, maxX - minX, maxY - minY);
    // About one bucket per object, shaped like the occupied area.
    const double aspect = std::clamp((maxX - minX) / std::max(maxY - minY, 1e-9), 1.0 / 64, 64.0);
    // For 100 rectangles over a 400 by 100 area the aspect is 4 and the side 10, giving 20 columns
    // and 5 rows.
    const double side = std::sqrt(double(counted));
    m_columns = std::clamp(int(std::ceil(side * std::sqrt(aspect))), 1, kMaximumBucketsPerSide);
    m_rows = std::clamp(int(std::ceil(side / std::sqrt(aspect))), 1, kMaximumBucketsPerSide);
    // The floor keeps the divisions below from dividing by zero when a tiny extent is lost to
    // rounding at large coordinates.
    m_cellWidth = std::max((maxX - minX) / m_columns, 1e-9);
    m_cellHeight = std::max((maxY - minY) / m_rows, 1e-9);

    struct Span {
        int c0, c1, r0, r1;
    };
    const auto spanOf = [&](const platform::Rect& r) {
        // The far edge of the area divides out to m_columns, one past the end, so the clamp puts
        // it in the last column.
        const auto column = [&](double x) { return std::clamp(int(std::floor((x - minX) / m_cellWidth)), 0, m_columns - 1); };
        const auto row = [&](double y) { return std::clamp(int(std::floor((y - minY) / m_cellHeight)), 0, m_rows - 1); };
        return Span{column(r.origin.x), column(r.origin.x + r.size.width), row(r.origin.y), row(r.origin.y + r.size.height)};
    };
    const double largeBuckets = kLargeShareOfBuckets * double(m_columns) * double(m_rows);
    std::vector<std::uint32_t> counts(bucketCount() + 1, 0);
    // Two passes: count, then fill; places go in ascending, so every bucket stays sorted.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (!usable(rects[i]))
                continue;
            const Span s = spanOf(rects[i]);
            const double buckets = double(s.c1 - s.c0 + 1) * double(s.r1 - s.r0 + 1);
            // In a 4 by 4 grid the limit is 4 buckets: a 2 by 2 span stays in the grid, a 3 by 2
            // one goes to the large list. The first test keeps a one-bucket rectangle in the grid
            // when the limit is below 1.
            if (buckets > 1 && buckets > largeBuckets) {
                if (pass == 1)
                    m_large.push_back(std::uint32_t(i));
                continue;
            }
            for (int r = s.r0; r <= s.r1; ++r)
                for (int c = s.c0; c <= s.c1; ++c) {
                    const std::size_t b = std::size_t(r) * std::size_t(m_columns) + std::size_t(c);
                    if (pass == 0)
                        ++counts[b + 1];
                    else
                        m_places[counts[b]++] = std::uint32_t(i);
                }
        }
        if (pass == 0) {
            // Counts were stored one slot up, so the running sum turns them into start offsets:
            // bucket sizes 2, 0, 3 become 0, 2, 2, 5. The copy is needed because the fill pass
            // advances `counts` as it writes.
            for (std::size_t b = 1; b < counts.size(); ++b)
                counts[b] += counts[b - 1];
            m_starts = counts;
            m_places.resize(counts.back());
        }
    }
}

std::vector<std::size_t> MNDocumentCanvasViewHitTestIndex::candidatesAtPoint(platform::Point point) const
{
    std::vector<std::size_t> result;
    // An index without usable rectangles has no columns and an empty m_starts, so it must return
    // before the lookup.
    if (m_columns == 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return result;
    const double x1 = m_bounds.origin.x + m_bounds.size.width, y1 = m_bounds.origin.y + m_bounds.size.height;
    if (point.x < m_bounds.origin.x || point.y < m_bounds.origin.y || point.x > x1 || point.y > y1)
        return result;
    const int c = std::clamp(int(std::floor((point.x - m_bounds.origin.x) / m_cellWidth)), 0, m_columns - 1);
    const int r = std::clamp(int(std::floor((point.y - m_bounds.origin.y) / m_cellHeight)), 0, m_rows - 1);
    const std::size_t b = std::size_t(r) * std::size_t(m_columns) + std::size_t(c);
    const auto first = m_places.begin() + m_starts[b], last = m_places.begin() + m_starts[b + 1];
    result.reserve(std::size_t(last - first) + m_large.size());
    // Both lists ascend and no place is in both, so the merge is sorted and free of duplicates.
    std::merge(first, last, m_large.begin(), m_large.end(), std::back_inserter(result));
    return result;
}
