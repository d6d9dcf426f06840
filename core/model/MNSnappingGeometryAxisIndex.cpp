#include "core/model/MNSnappingGeometryAxisIndex.h"

#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSnappingPairAnswers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>

namespace {

// The length along x below which a line snapping to a line counts as upright: two such lines
// are compared without their slopes.
constexpr double kSlopeLength = 0.01;

bool finite(platform::Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Only the geometries whose snap answers are known here are looked up by range; a subclass
// may answer otherwise.
const MNLineSnappingGeometry* plainLine(const MNBaseSnappingGeometry& geometry)
{
    return typeid(geometry) == typeid(MNLineSnappingGeometry) ? static_cast<const MNLineSnappingGeometry*>(&geometry)
                                                               : nullptr;
}

const MNPointSnappingGeometry* plainPoint(const MNBaseSnappingGeometry& geometry)
{
    return typeid(geometry) == typeid(MNPointSnappingGeometry) ? static_cast<const MNPointSnappingGeometry*>(&geometry)
                                                                : nullptr;
}

} // namespace

MNSnappingGeometryAxisIndex::MNSnappingGeometryAxisIndex(const std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& list)
    : m_size(list.size())
{
    m_shapes.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const MNBaseSnappingGeometry* geometry = list[i].get();
        Flat flat{{}, {}, geometry, geometry ? geometry->priority() : 0.0f, Shape::Other};
        if (const auto* line = geometry ? plainLine(*geometry) : nullptr)
            flat = Flat{line->startPoint(), line->endPoint(), geometry, flat.priority, Shape::Line};
        else if (const auto* point = geometry ? plainPoint(*geometry) : nullptr)
            flat = Flat{point->point(), {}, geometry, flat.priority, Shape::Point};
        m_shapes.push_back(flat);
        if (const auto* line = geometry ? plainLine(*geometry) : nullptr) {
            const platform::Point a = line->startPoint(), b = line->endPoint();
            if (finite(a) && finite(b)) {
                // A line without length counts as horizontal: its distance is that to its point.
                if (a.y == b.y) {
                    (std::fabs(a.x - b.x) >= kSlopeLength ? m_horizontalLinesByY : m_shortHorizontalLinesByY)
                        .push_back({a.y, 0, index});
                    continue;
                }
                if (a.x == b.x) {
                    m_verticalLinesByX.push_back({a.x, 0, index});
                    continue;
                }
            }
        } else if (const auto* point = geometry ? plainPoint(*geometry) : nullptr) {
            const platform::Point p = point->point();
            if (finite(p)) {
                m_pointsByX.push_back({p.x, p.y, index});
                m_pointsByY.push_back({p.y, p.x, index});
                continue;
            }
        }
        m_others.push_back(index);
    }
    for (auto* sorted : {&m_horizontalLinesByY, &m_shortHorizontalLinesByY, &m_verticalLinesByX, &m_pointsByX, &m_pointsByY})
        std::stable_sort(sorted->begin(), sorted->end());
}

void MNSnappingGeometryAxisIndex::appendInRange(const std::vector<Keyed>& sorted, double low, double high,
                                                std::vector<std::uint32_t>& out)
{
    auto it = std::lower_bound(sorted.begin(), sorted.end(), Keyed{low, 0, 0});
    for (; it != sorted.end() && it->key <= high; ++it)
        out.push_back(it->index);
}

void MNSnappingGeometryAxisIndex::candidatesForMovingGeometry(const MNBaseSnappingGeometry& moving, platform::Point delta,
                                                              double distance, std::vector<std::uint32_t>& out) const
{
    out.clear();
    // The reference point the snap answers measure from: a point's own, a line's start.
    const auto* movingLine = plainLine(moving);
    const auto* movingPoint = plainPoint(moving);
    platform::Point p;
    if (movingLine)
        p = platform::Point(movingLine->startPoint().x + delta.x, movingLine->startPoint().y + delta.y);
    else if (movingPoint)
        p = platform::Point(movingPoint->point().x + delta.x, movingPoint->point().y + delta.y);
    // The answers are worked out in double precision and compared in single: a margin well
    // above either rounding.
    const double reach = distance + 1e-3 + 1e-6 * (std::fabs(distance) + std::fabs(p.x) + std::fabs(p.y));
    if ((!movingLine && !movingPoint) || !finite(p) || !(reach >= 0) || !std::isfinite(reach)) {
        for (std::uint32_t i = 0; i < m_size; ++i)
            out.push_back(i);
        return;
    }
    out.insert(out.end(), m_others.begin(), m_others.end());
    // A line snaps to a line only when both count as upright or their slopes (in single
    // precision) differ by less than 0.01. A moving horizontal line at least that long has
    // slope 0 against an upright line's infinite one, and the other way round.
    const bool movingHorizontal = movingLine && movingLine->startPoint().y == movingLine->endPoint().y &&
                                  std::fabs(movingLine->startPoint().x - movingLine->endPoint().x) >= kSlopeLength;
    const bool movingUpright = movingLine && movingLine->startPoint().x == movingLine->endPoint().x &&
                               movingLine->startPoint().y != movingLine->endPoint().y;
    if (!movingUpright)
        appendInRange(m_horizontalLinesByY, p.y - reach, p.y + reach, out);
    appendInRange(m_shortHorizontalLinesByY, p.y - reach, p.y + reach, out);
    if (!movingHorizontal)
        appendInRange(m_verticalLinesByX, p.x - reach, p.x + reach, out);
    if (movingPoint) {
        auto it = std::lower_bound(m_pointsByX.begin(), m_pointsByX.end(), Keyed{p.x - reach, 0, 0});
        for (; it != m_pointsByX.end() && it->key <= p.x + reach; ++it)
            if (std::fabs(it->other - p.y) <= reach)
                out.push_back(it->index);
    } else {
        // A point's distance to a moving line: along y alone for a horizontal one, along x for
        // a vertical one, anything for a slanted one.
        const platform::Point s = movingLine->startPoint(), e = movingLine->endPoint();
        if (s.y == e.y && s.x != e.x) {
            appendInRange(m_pointsByY, p.y - reach, p.y + reach, out);
        } else if (s.x == e.x && s.y != e.y) {
            appendInRange(m_pointsByX, p.x - reach, p.x + reach, out);
        } else {
            for (const Keyed& point : m_pointsByX)
                out.push_back(point.index);
        }
    }
    putInListOrder(out);
}

void MNSnappingGeometryAxisIndex::putInListOrder(std::vector<std::uint32_t>& indices)
{
    if (indices.size() < 2)
        return;
    // The indices are distinct (each geometry sits in one range of one kind). Many of them over
    // a short stretch of the list (a moving edge meets its whole row) come out in order from a
    // bit per index faster than from a sort; a few spread wide are sorted.
    std::uint32_t low = indices.front(), high = indices.front();
    for (const std::uint32_t i : indices) {
        low = std::min(low, i);
        high = std::max(high, i);
    }
    const std::size_t firstWord = low >> 6, lastWord = high >> 6;
    if (lastWord - firstWord + 1 > 2 * indices.size()) {
        std::sort(indices.begin(), indices.end());
        return;
    }
    thread_local std::vector<std::uint64_t> bits;
    if (bits.size() <= lastWord)
        bits.resize(lastWord + 1, 0);
    for (const std::uint32_t i : indices)
        bits[i >> 6] |= std::uint64_t(1) << (i & 63);
    indices.clear();
    for (std::size_t word = firstWord; word <= lastWord; ++word) {
        std::uint64_t set = bits[word];
        bits[word] = 0;
        while (set) {
            indices.push_back(static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(set))));
            set &= set - 1;
        }
    }
}

MNSnappingGeometryAxisIndex::Mover MNSnappingGeometryAxisIndex::moverFor(const MNBaseSnappingGeometry& moving)
{
    Mover mover{&moving, moving.kind(), {}, {}};
    if (mover.kind == MNBaseSnappingGeometry::Kind::Point) {
        mover.start = static_cast<const MNPointSnappingGeometry&>(moving).point();
    } else if (mover.kind == MNBaseSnappingGeometry::Kind::Line) {
        mover.start = static_cast<const MNLineSnappingGeometry&>(moving).startPoint();
        mover.end = static_cast<const MNLineSnappingGeometry&>(moving).endPoint();
    }
    return mover;
}

bool MNSnappingGeometryAxisIndex::canSnap(std::uint32_t index, const Mover& mover, platform::Point delta,
                                          platform::Point* returnDelta, float* priorityFactor) const
{
    using Kind = MNBaseSnappingGeometry::Kind;
    const Flat& flat = m_shapes[index];
    // The same branches as the plain geometries' own answers with no limiting direction.
    if (flat.shape == Shape::Point) {
        if (mover.kind == Kind::Point) {
            MNSnappingPairAnswers::pointToMovingPoint(flat.a, mover.start, delta, returnDelta, priorityFactor);
            return true;
        }
        if (mover.kind == Kind::Line) {
            MNSnappingPairAnswers::pointToMovingLine(flat.a, mover.start, mover.end, delta, returnDelta, priorityFactor);
            return true;
        }
        return false;
    }
    if (flat.shape == Shape::Line) {
        if (mover.kind == Kind::Line)
            return MNSnappingPairAnswers::lineToMovingLine(flat.a, flat.b, mover.start, mover.end, delta, false,
                                                           returnDelta, priorityFactor);
        if (mover.kind == Kind::Point) {
            MNSnappingPairAnswers::lineToMovingPoint(flat.a, flat.b, mover.start, delta, returnDelta, priorityFactor);
            return true;
        }
        return false;
    }
    return flat.geometry &&
           flat.geometry
               ->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                   *mover.geometry, delta, platform::Point(0, 0), returnDelta, priorityFactor);
}
