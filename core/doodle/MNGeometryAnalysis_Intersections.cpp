// Crossings of a state with a line and of two states (a state with itself finds its
// self-crossings), exact touches of points on segments, and the removal of duplicates.
//
// The pairwise search visits the pairs in the order of the plain double loop (every segment of
// the first state, and inside, every segment or point of the second), so that findings, the bail
// count and the duplicate removal see the same sequence. For larger states a uniform grid over
// the second state's segments and points picks, for each segment of the first, only the
// candidates whose boxes (widened by the crossing tolerance) meet its own, in increasing index
// order: the same findings in the same order, without testing every pair.

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;
using Information = MNGeometryAnalysisIntersectionInformation;

namespace {

constexpr double kTolerance = MNGeometryAnalysis::kCrossingParameterTolerance;
// Pair counts below this are searched by the plain loops: building a grid costs more.
constexpr std::int64_t kGridPairThreshold = 4096;

bool withinTolerance(double t)
{
    return t >= -kTolerance && t <= 1 + kTolerance;
}

// u along A -> B and v along C -> D; false for parallel lines (r x s exactly 0).
bool crossingParameters(Point a, Point b, Point c, Point d, double& u, double& v)
{
    const Point r = subtract(b, a);
    const Point s = subtract(d, c);
    const double rxs = cross(r, s);
    if (rxs == 0)
        return false;
    const Point ca = subtract(c, a);
    u = cross(ca, s) / rxs;
    v = cross(ca, r) / rxs;
    return true;
}

// Segment k of a state runs from stored point `from` (k - 1) to stored point `to` (k, or 0 for
// the closing segment k = n).
struct Segment {
    std::int64_t index;
    std::int64_t from;
    std::int64_t to;
};

std::vector<Segment> segmentsOf(const MNGeometryAnalysisState& state)
{
    const std::int64_t n = state.pointCount();
    std::vector<Segment> segments;
    if (n < 2)
        return segments;
    segments.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 1; k < n; ++k)
        segments.push_back({k, k - 1, k});
    if (state.isClosedRun())
        segments.push_back({n, n - 1, 0});
    return segments;
}

struct Box {
    double minX, minY, maxX, maxY;
    bool meets(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

// A margin that rounding in the crossing parameters never exceeds.
double roundingMargin(Point a, Point b)
{
    const double magnitude = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), 1.0});
    return 1e-9 * magnitude + 1e-6 * distance(a, b);
}

// The box of the segment widened by the crossing tolerance along it: every accepted crossing
// point lies inside.
Box crossingBox(Point a, Point b)
{
    const Point r = subtract(b, a);
    const Point from = subtract(a, scale(r, kTolerance));
    const Point to = add(b, scale(r, kTolerance));
    const double m = roundingMargin(a, b);
    return {std::min(from.x, to.x) - m, std::min(from.y, to.y) - m, std::max(from.x, to.x) + m,
            std::max(from.y, to.y) + m};
}

Box pointBox(Point p)
{
    return {p.x, p.y, p.x, p.y};
}

// A uniform grid of items given by boxes; a query answers the items whose boxes meet the query
// box, in increasing item order.
class CandidateGrid {
public:
    // False (no grid) when the boxes are not finite or span nothing.
    bool build(const std::vector<Box>& boxes)
    {
        m_boxes = &boxes;
        if (boxes.empty())
            return false;
        Box all = boxes.front();
        for (const Box& b : boxes) {
            if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
                return false;
            all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                   std::max(all.maxY, b.maxY)};
        }
        const double width = all.maxX - all.minX;
        const double height = all.maxY - all.minY;
        if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0 || height > 0))
            return false;
        // About one item per cell.
        const double cellCount = std::clamp(static_cast<double>(boxes.size()), 1.0, 1048576.0);
        const double side = std::max(std::sqrt(std::max(width, 1e-300) * std::max(height, 1e-300) / cellCount),
                                     std::max(width, height) / 1024.0);
        m_origin = Point(all.minX, all.minY);
        m_cellSide = side;
        m_columns = std::clamp<std::int64_t>(static_cast<std::int64_t>(width / side) + 1, 1, 1024);
        m_rows = std::clamp<std::int64_t>(static_cast<std::int64_t>(height / side) + 1, 1, 1024);
        m_cellStart.assign(static_cast<std::size_t>(m_columns * m_rows + 1), 0);
        // Counting pass, then filling pass (items in increasing order within each cell).
        for (const Box& b : boxes)
            forEachCell(b, [&](std::int64_t cell) { ++m_cellStart[static_cast<std::size_t>(cell + 1)]; });
        for (std::size_t c = 1; c < m_cellStart.size(); ++c)
            m_cellStart[c] += m_cellStart[c - 1];
        m_items.assign(static_cast<std::size_t>(m_cellStart.back()), 0);
        std::vector<std::int64_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            forEachCell(boxes[i], [&](std::int64_t cell) {
                m_items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell)]++)] = static_cast<std::int64_t>(i);
            });
        m_stamp.assign(boxes.size(), 0);
        return true;
    }

    // Items whose boxes meet the query box, sorted.
    void query(const Box& box, std::vector<std::int64_t>& out)
    {
        out.clear();
        ++m_query;
        forEachCell(box, [&](std::int64_t cell) {
            for (std::int64_t k = m_cellStart[static_cast<std::size_t>(cell)];
                 k < m_cellStart[static_cast<std::size_t>(cell + 1)]; ++k) {
                const std::int64_t item = m_items[static_cast<std::size_t>(k)];
                if (m_stamp[static_cast<std::size_t>(item)] == m_query)
                    continue;
                m_stamp[static_cast<std::size_t>(item)] = m_query;
                if ((*m_boxes)[static_cast<std::size_t>(item)].meets(box))
                    out.push_back(item);
            }
        });
        std::sort(out.begin(), out.end());
    }

private:
    std::int64_t column(double x) const
    {
        const double c = std::floor((x - m_origin.x) / m_cellSide);
        return static_cast<std::int64_t>(std::clamp(c, 0.0, static_cast<double>(m_columns - 1)));
    }
    std::int64_t row(double y) const
    {
        const double r = std::floor((y - m_origin.y) / m_cellSide);
        return static_cast<std::int64_t>(std::clamp(r, 0.0, static_cast<double>(m_rows - 1)));
    }
    template <class Visit>
    void forEachCell(const Box& b, Visit visit) const
    {
        if (!(b.minX <= b.maxX) || !(b.minY <= b.maxY))
            return;
        const std::int64_t c0 = column(b.minX), c1 = column(b.maxX);
        const std::int64_t r0 = row(b.minY), r1 = row(b.maxY);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c)
                visit(r * m_columns + c);
    }

    const std::vector<Box>* m_boxes = nullptr;
    Point m_origin;
    double m_cellSide = 1;
    std::int64_t m_columns = 1;
    std::int64_t m_rows = 1;
    std::vector<std::int64_t> m_cellStart;
    std::vector<std::int64_t> m_items;
    std::vector<std::uint64_t> m_stamp;
    std::uint64_t m_query = 0;
};

// The pairwise search with its shared state: the findings so far and the bail rule.
class PairSearch {
public:
    PairSearch(const MNGeometryAnalysisStatePointer& s1, const MNGeometryAnalysisStatePointer& s2, std::int64_t bail)
        : m_s1(s1), m_s2(s2), m_bail(bail), m_p(s1->points()), m_q(s2->points()), m_m(s1->pointCount()),
          m_n(s2->pointCount()), m_segments1(segmentsOf(*s1)), m_segments2(segmentsOf(*s2))
    {
    }

    std::vector<Information> run()
    {
        if (m_m >= 2 && m_n >= 2)
            segmentCrossings();
        if (!m_stopped && m_m >= 2 && m_n >= 1)
            exactTouches();
        return std::move(m_found);
    }

private:
    bool useGrid() const
    {
        return static_cast<std::int64_t>(m_segments1.size()) * std::max<std::int64_t>(m_n, 1) >= kGridPairThreshold;
    }

    void record(Information information)
    {
        m_found.push_back(std::move(information));
        if (m_bail > 0 && static_cast<std::int64_t>(m_found.size()) > m_bail)
            m_stopped = true;
    }

    // --- Step 1: segment against segment.
    void segmentCrossings()
    {
        std::vector<Box> boxes;
        CandidateGrid grid;
        bool gridBuilt = false;
        if (useGrid()) {
            boxes.reserve(m_segments2.size());
            for (const Segment& s : m_segments2)
                boxes.push_back(crossingBox(m_q[s.from], m_q[s.to]));
            gridBuilt = grid.build(boxes);
        }
        std::vector<std::int64_t> candidates;
        for (const Segment& a : m_segments1) {
            if (gridBuilt) {
                const Box box = crossingBox(m_p[a.from], m_p[a.to]);
                if (!std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX)
                    || !std::isfinite(box.maxY)) {
                    allCandidates(m_segments2.size(), candidates);
                } else {
                    grid.query(box, candidates);
                }
            } else {
                allCandidates(m_segments2.size(), candidates);
            }
            for (std::int64_t c : candidates) {
                testSegmentPair(a, m_segments2[static_cast<std::size_t>(c)]);
                if (m_stopped)
                    return;
            }
        }
    }

    static void allCandidates(std::size_t count, std::vector<std::int64_t>& out)
    {
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<std::int64_t>(i);
    }

    void testSegmentPair(const Segment& a, const Segment& b)
    {
        const Point* a0 = m_p + a.from;
        const Point* a1 = m_p + a.to;
        const Point* b0 = m_q + b.from;
        const Point* b1 = m_q + b.to;
        // Segments that share a stored point (the same or neighbouring segments of one state).
        if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1)
            return;
        double u = 0, v = 0;
        if (!crossingParameters(*a0, *a1, *b0, *b1, u, v) || !withinTolerance(u) || !withinTolerance(v))
            return;
        const Point point = interpolate(*a0, *a1, std::clamp(u, 0.0, 1.0));
        // The ends of a stroke touching itself are no crossings.
        if (distance(point, m_p[0]) < MNGeometryAnalysis::kCrossingEndPointDistance
            || distance(point, m_p[m_m - 1]) < MNGeometryAnalysis::kCrossingEndPointDistance)
            return;
        record({m_s1, a.index, u, m_s2, b.index, v, point});
    }

    // --- Step 2: points of the second state lying exactly on segments of the first.
    void exactTouches()
    {
        const bool closed2 = m_s2->isClosedRun();
        const bool sameState = m_s1 == m_s2;
        const bool endsCoincide = sameState && distance(m_p[0], m_p[m_m - 1]) < 0.0001;
        std::vector<Box> boxes;
        CandidateGrid grid;
        bool gridBuilt = false;
        if (useGrid()) {
            boxes.reserve(static_cast<std::size_t>(m_n));
            for (std::int64_t j = 0; j < m_n; ++j)
                boxes.push_back(pointBox(m_q[j]));
            gridBuilt = grid.build(boxes);
        }
        std::vector<std::int64_t> candidates;
        for (const Segment& a : m_segments1) {
            const Point h = m_p[a.from];
            const Point d = m_p[a.to];
            if (squaredDistance(h, d) == 0)
                continue;
            if (gridBuilt) {
                const double margin = roundingMargin(h, d);
                grid.query({std::min(h.x, d.x) - margin, std::min(h.y, d.y) - margin, std::max(h.x, d.x) + margin,
                            std::max(h.y, d.y) + margin},
                           candidates);
            } else {
                allCandidates(static_cast<std::size_t>(m_n), candidates);
            }
            // The closing point of a closed second state is its first point once more.
            if (closed2 && !candidates.empty() && candidates.front() == 0)
                candidates.push_back(m_n);
            for (std::int64_t j : candidates) {
                const std::int64_t stored = j == m_n ? 0 : j;
                const Point* c = m_q + stored;
                if (c == m_p + a.from || c == m_p + a.to)
                    continue;
                const double t = projectionParameter(*c, h, d);
                if (!(t >= 0 && t <= 1) || singlePrecisionDistanceFromLine(*c, h, d) != 0)
                    continue;
                if (endsCoincide) {
                    if (a.from == 0 && stored == m_n - 1 && t <= 0)
                        continue;
                    if (a.to == m_m - 1 && stored == 0 && t >= 1)
                        continue;
                }
                record({m_s1, a.index, t, m_s2, j, 1, *c});
                record({m_s2, j, 1, m_s1, a.index, t, *c});
                if (m_stopped)
                    return;
            }
        }
    }

    MNGeometryAnalysisStatePointer m_s1;
    MNGeometryAnalysisStatePointer m_s2;
    std::int64_t m_bail;
    const Point* m_p;
    const Point* m_q;
    std::int64_t m_m;
    std::int64_t m_n;
    std::vector<Segment> m_segments1;
    std::vector<Segment> m_segments2;
    std::vector<Information> m_found;
    bool m_stopped = false;
};

bool missingState(const Information& information)
{
    return !information.state1 || !information.state2;
}

} // namespace

std::vector<Information> MNGeometryAnalysis::findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(
    const MNGeometryAnalysisStatePointer& state, Point fromPoint, Point toPoint, bool evaluateAsLine) const
{
    std::vector<Information> found;
    if (!state || !state->points())
        return found;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    for (std::int64_t i = 1; i < n; ++i) {
        double u = 0, v = 0;
        if (!crossingParameters(p[i - 1], p[i], fromPoint, toPoint, u, v) || !withinTolerance(u))
            continue;
        if (evaluateAsLine && !withinTolerance(v))
            continue;
        found.push_back({state, i, u, nullptr, 0, v, interpolate(p[i - 1], p[i], std::clamp(u, 0.0, 1.0))});
    }
    cleanupIntersectionInformations(found);
    return found;
}

std::vector<Information> MNGeometryAnalysis::findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(
    const MNGeometryAnalysisStatePointer& state1, const MNGeometryAnalysisStatePointer& state2,
    std::int64_t bailAfterFoundIntersectionCount) const
{
    if (!state1 || !state2 || !state1->points() || !state2->points())
        return {};
    std::vector<Information> found = PairSearch(state1, state2, bailAfterFoundIntersectionCount).run();
    cleanupIntersectionInformations(found);
    return found;
}

void MNGeometryAnalysis::cleanupIntersectionInformations(std::vector<Information>& list) const
{
    // Positions are signed so that a removal before the outer position can step it back.
    auto size = [&] { return static_cast<std::int64_t>(list.size()); };
    auto erase = [&](std::int64_t at) { list.erase(list.begin() + at); };

    // 1. The same point found twice on one segment.
    for (std::int64_t a = 0; a < size(); ++a) {
        for (std::int64_t b = 0; b < size(); ++b) {
            if (a == b)
                continue;
            const Information& q = list[static_cast<std::size_t>(a)];
            const Information& r = list[static_cast<std::size_t>(b)];
            if (q.intersectionStartPointIndexInState1 == r.intersectionStartPointIndexInState1
                && squaredDistance(q.intersectionPoint, r.intersectionPoint) < 1e-8) {
                erase(b);
                if (b < a)
                    --a;
                --b;
            }
        }
    }

    // 2. One crossing reported on both segments that meet at a vertex: of the first state, or
    // else of the second.
    enum class Removal { None, R, Q };
    auto vertexTest = [](double sharedT, std::int64_t steppedDifference, std::int64_t otherDifference,
                         double larger, double other, double ownT) {
        if (!(sharedT < kTolerance) || steppedDifference != 1 || otherDifference > 1)
            return Removal::None;
        if (!(std::fabs(larger) < kTolerance) || !(other > 1 - kTolerance && other < 1 + kTolerance))
            return Removal::None;
        return ownT >= 0 && ownT <= 1 ? Removal::R : Removal::Q;
    };
    for (std::int64_t a = 0; a < size(); ++a) {
        for (std::int64_t b = 0; b < size(); ++b) {
            if (a == b)
                continue;
            const Information& q = list[static_cast<std::size_t>(a)];
            const Information& r = list[static_cast<std::size_t>(b)];
            const bool comparable = (q.state1 == r.state1 && q.state2 == r.state2) || missingState(q) || missingState(r);
            if (!comparable)
                continue;
            const std::int64_t d1 = std::llabs(q.intersectionStartPointIndexInState1 - r.intersectionStartPointIndexInState1);
            const std::int64_t d2 = std::llabs(q.intersectionStartPointIndexInState2 - r.intersectionStartPointIndexInState2);
            const bool qLarger1 = q.intersectionStartPointIndexInState1 > r.intersectionStartPointIndexInState1;
            const bool qLarger2 = q.intersectionStartPointIndexInState2 > r.intersectionStartPointIndexInState2;
            Removal removal = vertexTest(
                std::fabs(q.intersectionStartPointTInState2 - r.intersectionStartPointTInState2), d1, d2,
                qLarger1 ? q.intersectionStartPointTInState1 : r.intersectionStartPointTInState1,
                qLarger1 ? r.intersectionStartPointTInState1 : q.intersectionStartPointTInState1,
                q.intersectionStartPointTInState1);
            if (removal == Removal::None)
                removal = vertexTest(
                    std::fabs(q.intersectionStartPointTInState1 - r.intersectionStartPointTInState1), d2, d1,
                    qLarger2 ? q.intersectionStartPointTInState2 : r.intersectionStartPointTInState2,
                    qLarger2 ? r.intersectionStartPointTInState2 : q.intersectionStartPointTInState2,
                    q.intersectionStartPointTInState2);
            if (removal == Removal::R) {
                erase(b);
                if (b < a)
                    --a;
                --b;
            } else if (removal == Removal::Q) {
                erase(a);
                --a;
                break;
            }
        }
    }
}
