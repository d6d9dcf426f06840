/*
 * Turns the fill's values into a list of copies, each with an index, centre, size and rotation, by
 * walking a grid or by drawing random positions. Both ways first flatten the outline into an edge
 * table that no longer changes, then ask it whether a candidate's centre, or nine points of its
 * rectangle, lie inside. Random draws are looked up by seed and index instead of coming from a
 * running generator. The random way draws on the calling thread, tests in parallel, then hands out
 * slots on the calling thread again.
 */
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"

#include "core/helpers/HVRandomHelper.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Placement = MNBaseEmbeddedDocumentFilter::CopyPlacement;
constexpr double kPi = 3.14159265358979323846;

double r(std::int64_t seed, std::int64_t index)
{
    return HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, index);
}

// The outline as straight edges sorted into horizontal bands, for many even-odd tests of one
// immutable outline from many threads: a test reads only the edges of its point's band.
class EvenOddOutline {
public:
    explicit EvenOddOutline(const platform::Path& path)
    {
        platform::Point start, last;
        bool open = false;
        // Horizontal edges are dropped: the half-open test in contains() cannot cross them, and
        // its division needs a.y and b.y to differ.
        const auto edge = [&](platform::Point a, platform::Point b) {
            if (a.y != b.y)
                m_edges.push_back({a, b});
        };
        // Curves (an outline is normally flat already) are followed by their chords in eight steps.
        const auto curve = [&](auto point) {
            platform::Point previous = last;
            for (int i = 1; i <= 8; ++i) {
                const platform::Point next = point(i / 8.0);
                edge(previous, next);
                previous = next;
            }
        };
        for (const platform::PathElement& element : path.elements()) {
            const platform::Point* p = element.points.data();
            switch (element.type) {
            case platform::PathElementType::Move:
                // A subpath left open is closed with a straight edge before the next one starts,
                // since even-odd counting needs closed contours.
                if (open)
                    edge(last, start);
                start = last = p[0];
                open = true;
                break;
            case platform::PathElementType::Line:
                edge(last, p[0]);
                last = p[0];
                break;
            case platform::PathElementType::Quad: {
                const platform::Point a = last;
                curve([&](double t) {
                    const double u = 1 - t;
                    return platform::Point(u * u * a.x + 2 * u * t * p[0].x + t * t * p[1].x,
                                           u * u * a.y + 2 * u * t * p[0].y + t * t * p[1].y);
                });
                last = p[1];
                break;
            }
            case platform::PathElementType::Cubic: {
                const platform::Point a = last;
                curve([&](double t) {
                    const double u = 1 - t;
                    return platform::Point(u * u * u * a.x + 3 * u * u * t * p[0].x + 3 * u * t * t * p[1].x + t * t * t * p[2].x,
                                           u * u * u * a.y + 3 * u * u * t * p[0].y + 3 * u * t * t * p[1].y + t * t * t * p[2].y);
                });
                last = p[2];
                break;
            }
            default:
                edge(last, start);
                last = start;
                open = false;
                break;
            }
        }
        if (open)
            edge(last, start);
        // With no edges m_bands stays empty, which contains() answers with false.
        if (m_edges.empty())
            return;
        m_minY = m_maxY = m_edges.front().a.y;
        m_minX = m_maxX = m_edges.front().a.x;
        for (const Edge& e : m_edges)
            for (const platform::Point& q : {e.a, e.b}) {
                m_minY = std::min(m_minY, q.y);
                m_maxY = std::max(m_maxY, q.y);
                m_minX = std::min(m_minX, q.x);
                m_maxX = std::max(m_maxX, q.x);
            }
        // One band per edge, 4096 at most. A rectangle 100 high keeps its two vertical edges and
        // gets two bands of 50: y = 70 falls in band 1, and y = 100 would give 2 but bandOf()
        // clamps it to 1.
        const std::size_t bands = std::clamp<std::size_t>(m_edges.size(), 1, 4096);
        m_bandHeight = (m_maxY - m_minY) / double(bands);
        // A height too small to divide, or not finite, falls back to one band with all edges;
        // m_bandHeight = 0 makes bandOf() answer 0.
        if (!(m_bandHeight > 0) || !std::isfinite(m_bandHeight)) {
            m_bands.assign(1, {});
            m_bandHeight = 0;
            for (std::size_t i = 0; i < m_edges.size(); ++i)
                m_bands[0].push_back(std::uint32_t(i));
            return;
        }
        m_bands.assign(bands, {});
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            const double low = std::min(m_edges[i].a.y, m_edges[i].b.y);
            const double high = std::max(m_edges[i].a.y, m_edges[i].b.y);
            // An edge is listed in each band it passes through. Insertion and lookup share
            // bandOf(), so rounding cannot send a point to a band that lacks an edge spanning its
            // y.
            for (std::size_t band = bandOf(low); band <= bandOf(high); ++band)
                m_bands[band].push_back(std::uint32_t(i));
        }
    }

    bool contains(double x, double y) const
    {
        if (m_bands.empty() || !(y >= m_minY && y <= m_maxY && x >= m_minX && x <= m_maxX))
            return false;
        bool inside = false;
        for (std::uint32_t i : m_bands[bandOf(y)]) {
            const Edge& e = m_edges[i];
            // Half-open in y, so a vertex on the ray counts once.
            if ((e.a.y > y) != (e.b.y > y)) {
                // The edge's x at height y. For an edge from (0, 0) to (10, 10) and y = 4 it is 4:
                // a point at x = 1 toggles, one at x = 6 does not.
                const double crossing = e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
                if (crossing > x)
                    inside = !inside;
            }
        }
        return inside;
    }

private:
    struct Edge {
        platform::Point a, b;
    };
    std::size_t bandOf(double y) const
    {
        if (!(m_bandHeight > 0))
            return 0;
        const double band = std::floor((y - m_minY) / m_bandHeight);
        return std::size_t(std::clamp(band, 0.0, double(m_bands.size() - 1)));
    }

    std::vector<Edge> m_edges;
    std::vector<std::vector<std::uint32_t>> m_bands;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_bandHeight = 0;
};

// The centre, and with `whole` also the corners and edge midpoints of the w x h rectangle.
bool fits(const EvenOddOutline& outline, double x, double y, double w, double h, bool whole)
{
    if (!outline.contains(x, y))
        return false;
    if (!whole)
        return true;
    const double dx = w / 2, dy = h / 2;
    return outline.contains(x - dx, y - dy) && outline.contains(x + dx, y - dy) && outline.contains(x + dx, y + dy)
        && outline.contains(x - dx, y + dy) && outline.contains(x, y - dy) && outline.contains(x, y + dy)
        && outline.contains(x - dx, y) && outline.contains(x + dx, y);
}

double rotationOf(const MNFillWithEmbeddedDocumentFilter::Values& v, std::int64_t index)
{
    // A draw of 0.5 leaves the copy unrotated. With rotationRandomness 0.5, draws of 0 and 1 give
    // a quarter turn either way, in radians.
    return v.rotationRandomness * kPi * (2 * r(v.rotationRandomSeed, index) - 1);
}

} // namespace

std::vector<MNBaseEmbeddedDocumentFilter::CopyPlacement> MNFillWithEmbeddedDocumentFilter::gridPlacements(
    const Values& v, const platform::Path& outline, const platform::Rect& bounds, platform::Size design)
{
    std::vector<Placement> placements;
    const double s = v.size;
    // Cells take the design's proportions: size 25 with a 200 x 100 design gives 25 x 12.5. A
    // design width of 0 makes e infinite or NaN, and the check below then returns an empty list.
    const double e = s * design.height / design.width;
    const double stepX = s + v.margins;
    const double stepY = e + v.margins;
    // Steps that do not move would never end the scan.
    if (v.count <= 0 || !(s > 0) || !(e > 0) || !std::isfinite(e) || !(stepX > 0) || !(stepY > 0))
        return placements;
    const EvenOddOutline even(outline);
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;
    // Upper bounds of the two loops, checked before a cell is tested. Width 100, size 25 and
    // margins 0.5 give floor(125 / 25.5) + 1 = 5 columns, at offsets 0, 25.5, 51, 76.5 and 102.
    const double columns = std::floor((bounds.size.width + s) / stepX) + 1;
    const double rows = std::floor((bounds.size.height + e) / stepY) + 1;
    if (!(columns * rows <= double(kMaximumGridCells)))
        return placements;
    std::int64_t taken = 0;
    for (std::int64_t i = 0;; ++i) {
        const double x = x0 + double(i) * stepX;
        if (!(x < x0 + bounds.size.width + s))
            break;
        for (std::int64_t j = 0;; ++j) {
            const double y = y0 + double(j) * stepY;
            if (!(y < y0 + bounds.size.height + e))
                break;
            if (!fits(even, x, y, s, e, v.placeOnlyIfCompletelyContainedWithinMask))
                continue;
            // `taken` counts accepted cells, so rejected ones use up no draws. With sizeRandomness
            // 0.4, draws of 0, 0.5 and 1 give f = 0.6, 1 and 1.4.
            const double f = 1 - v.sizeRandomness + 2 * v.sizeRandomness * r(v.sizeRandomSeed, taken);
            placements.push_back({taken, platform::Point(x, y), f * s, f * e, rotationOf(v, taken)});
            if (++taken >= kMaximumCopies)
                return placements;
        }
    }
    return placements;
}

std::vector<MNBaseEmbeddedDocumentFilter::CopyPlacement> MNFillWithEmbeddedDocumentFilter::randomPlacements(
    const Values& v, const platform::Path& outline, const platform::Rect& bounds, platform::Size design, double k)
{
    std::vector<Placement> placements;
    const std::int64_t count = std::min(v.count, kMaximumCount);
    const double aspect = design.height / design.width;
    if (count <= 0 || !(k > 0) || !(v.size > 0) || !(aspect > 0) || !std::isfinite(aspect))
        return placements;
    placements.reserve(std::size_t(count));
    const EvenOddOutline even(outline);

    // A candidate b stands for what a slot-by-slot fill would test as its candidate b: the
    // candidates are tested in parallel, chunk by chunk, and handed to the slots in order, so
    // every slot gets the copy it would get with one worker.
    struct Candidate {
        double x, y, w, h;
        bool accepted;
    };
    std::vector<Candidate> chunk;
    std::int64_t slot = 0;
    std::int64_t tries = 0;
    std::int64_t next = 0; // the candidate counter (0, 2, 4 ...)
    // The loop ends because a slot is used up by a hit or by 1000 misses in a row, counted across
    // chunks. If nothing fits, 500 slots take 500,000 misses and the list stays empty.
    while (slot < count) {
        // Two candidates for each open slot: 500 slots give a chunk of 1000, 10 give the minimum
        // of 256. The numbering continues through `next`, so the chunk size does not affect the
        // result.
        const std::int64_t size = std::clamp<std::int64_t>((count - slot) * 2, 256, std::int64_t(1) << 15);
        chunk.resize(std::size_t(size));
        // The sequences are read here, in order: they lock on every read.
        for (std::int64_t c = 0; c < size; ++c) {
            // Numbers go up by two because a candidate takes two position draws, b for x and b + 1
            // for y. Its size and rotation draws use b as well.
            const std::int64_t b = next + 2 * c;
            const double f = 1 - v.sizeRandomness + 2 * v.sizeRandomness * r(v.sizeRandomSeed, b);
            const double w = k * v.size * f;
            chunk[std::size_t(c)] = {bounds.origin.x + bounds.size.width * r(v.positionRandomSeed, b),
                                     bounds.origin.y + bounds.size.height * r(v.positionRandomSeed, b + 1), w, w * aspect,
                                     false};
        }
        // Workers write just the `accepted` field of their own candidates and otherwise read, so
        // no lock is needed.
        platform::parallelForRange(0, size, 64, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t c = begin; c < end; ++c) {
                Candidate& candidate = chunk[std::size_t(c)];
                // f is 0 with sizeRandomness 1 and a draw of 0; such a candidate counts as a miss.
                candidate.accepted = candidate.w > 0 && candidate.h > 0
                    && fits(even, candidate.x, candidate.y, candidate.w, candidate.h,
                            v.placeOnlyIfCompletelyContainedWithinMask);
            }
        });
        for (std::int64_t c = 0; c < size && slot < count; ++c) {
            const Candidate& candidate = chunk[std::size_t(c)];
            const std::int64_t b = next + 2 * c;
            if (candidate.accepted) {
                // The copy carries its candidate number, not its slot: hits at c = 0, 3 and 5 of
                // the first chunk get the indices 0, 6 and 10.
                placements.push_back({b, platform::Point(candidate.x, candidate.y), candidate.w, candidate.h, rotationOf(v, b)});
                ++slot;
                tries = 0;
            } else if (++tries >= kCandidatesPerSlot) {
                // This slot gives up: fewer copies than asked for.
                ++slot;
                tries = 0;
            }
        }
        next += 2 * size;
    }
    return placements;
}
