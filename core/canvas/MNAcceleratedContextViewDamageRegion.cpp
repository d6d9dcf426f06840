#include "core/canvas/MNAcceleratedContextViewDamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Joining runs once this many rectangles wait, so a burst of small reports stays cheap.
constexpr std::size_t kPendingRectsBeforeJoining = 32;
// Cutting crossing rectangles apart could in principle make many slivers; past this many the
// rectangles are joined two at a time until they fit, as each piece costs a walk through the
// layer tree.
constexpr std::size_t kMaximumDisjointPieces = 2 * MNAcceleratedContextViewDamageRegion::kMaximumRectCount;

double areaOf(const platform::Rect& r)
{
    return r.size.width * r.size.height;
}

bool isUsable(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

// Whether the two share more than an edge.
bool overlaps(const platform::Rect& a, const platform::Rect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

platform::Rect unionOf(const platform::Rect& a, const platform::Rect& b)
{
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return platform::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The parts of `rect` outside `hole` (they overlap): up to four rectangles, full-width pieces
// below and above the hole and the pieces beside it.
void subtract(const platform::Rect& rect, const platform::Rect& hole, std::vector<platform::Rect>& pieces)
{
    const double rx0 = rect.origin.x, ry0 = rect.origin.y;
    const double rx1 = rx0 + rect.size.width, ry1 = ry0 + rect.size.height;
    const double hx0 = std::max(rx0, hole.origin.x), hy0 = std::max(ry0, hole.origin.y);
    const double hx1 = std::min(rx1, hole.origin.x + hole.size.width);
    const double hy1 = std::min(ry1, hole.origin.y + hole.size.height);
    if (hy0 > ry0)
        pieces.emplace_back(rx0, ry0, rx1 - rx0, hy0 - ry0);
    if (ry1 > hy1)
        pieces.emplace_back(rx0, hy1, rx1 - rx0, ry1 - hy1);
    if (hx0 > rx0)
        pieces.emplace_back(rx0, hy0, hx0 - rx0, hy1 - hy0);
    if (rx1 > hx1)
        pieces.emplace_back(hx1, hy0, rx1 - hx1, hy1 - hy0);
}

// Each rectangle in turn, less the parts of those before it: pieces that do not overlap.
void cutApartInOrder(const std::vector<platform::Rect>& rects, std::vector<platform::Rect>& disjoint)
{
    disjoint.clear();
    std::vector<platform::Rect> pieces, next;
    for (const auto& rect : rects) {
        pieces.assign(1, rect);
        for (const auto& earlier : disjoint) {
            next.clear();
            for (const auto& piece : pieces) {
                if (overlaps(piece, earlier))
                    subtract(piece, earlier, next);
                else
                    next.push_back(piece);
            }
            pieces.swap(next);
        }
        disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
    }
}

// In the order they came, or largest first when that gives fewer pieces: small rectangles
// cut first can split a long band crossing them into many.
void cutApart(const std::vector<platform::Rect>& rects, std::vector<platform::Rect>& disjoint)
{
    cutApartInOrder(rects, disjoint);
    if (disjoint.size() <= rects.size())
        return;
    std::vector<platform::Rect> largestFirst = rects;
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [](const platform::Rect& a, const platform::Rect& b) { return areaOf(a) > areaOf(b); });
    std::vector<platform::Rect> pieces;
    cutApartInOrder(largestFirst, pieces);
    if (pieces.size() < disjoint.size())
        disjoint = std::move(pieces);
}

// The two whose union adds the least area become that union, at the first one's place; the
// second is erased. Answers the two places.
std::pair<std::size_t, std::size_t> joinCheapestPair(std::vector<platform::Rect>& rects)
{
    std::size_t bestI = 0, bestJ = 1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const double cost = areaOf(unionOf(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]);
            if (cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    rects[bestI] = unionOf(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    return {bestI, bestJ};
}

} // namespace

void MNAcceleratedContextViewDamageRegion::clear()
{
    m_rects.clear();
    m_changed.clear();
    m_disjoint.clear();
    m_disjointIsCurrent = true;
}

void MNAcceleratedContextViewDamageRegion::addRect(const platform::Rect& rect)
{
    if (!isUsable(rect))
        return;
    // Inside a held rectangle (a shape's fill inside its shadow's frame): nothing to add.
    for (const auto& held : m_rects)
        if (platform::rectContainsRect(held, rect))
            return;
    m_rects.push_back(rect);
    m_changed.push_back(true);
    m_disjointIsCurrent = false;
    if (m_rects.size() > kPendingRectsBeforeJoining)
        joinCheapUnionsAndLimitCount();
}

void MNAcceleratedContextViewDamageRegion::addRegion(const MNAcceleratedContextViewDamageRegion& region)
{
    for (const auto& rect : region.m_rects)
        addRect(rect);
}

void MNAcceleratedContextViewDamageRegion::joinCheapUnionsAndLimitCount() const
{
    // Sweeps until one joins nothing. A sweep goes on after a join instead of starting over (a
    // grown rectangle is checked again against those after it; the next sweep catches those
    // before it): a drag of a hundred shapes adds hundreds of rectangles a frame, and starting
    // over after every join made this the frame's largest cost on its thread. Every join
    // lowers the count, so the loops end.
    //
    // Once a sweep joins nothing, no two of the rectangles join; a pair of rectangles that have
    // not changed since is known not to join and is passed over (the answer depends on the two
    // alone). So a rectangle added to a joined region is checked against the others, not every
    // pair again, and the joins are the same, in the same order, as testing every pair. An
    // unchanged rectangle looks only at the changed ones after it, through their places kept
    // in ascending order.
    std::vector<std::size_t> changedAt;
    const auto collectChanged = [&] {
        changedAt.clear();
        for (std::size_t k = 0; k < m_changed.size(); ++k)
            if (m_changed[k])
                changedAt.push_back(k);
    };
    collectChanged();
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < m_rects.size(); ++i)
            for (std::size_t j = i + 1;;) {
                if (!m_changed[i]) {
                    const auto next = std::lower_bound(changedAt.begin(), changedAt.end(), j);
                    j = next == changedAt.end() ? m_rects.size() : *next;
                }
                if (j >= m_rects.size())
                    break;
                const platform::Rect u = unionOf(m_rects[i], m_rects[j]);
                if (areaOf(u) <= areaOf(m_rects[i]) + areaOf(m_rects[j]) + m_joinSlackArea) {
                    m_rects[i] = u;
                    m_changed[i] = true;
                    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                    m_changed.erase(m_changed.begin() + static_cast<std::ptrdiff_t>(j));
                    collectChanged();
                    joined = true;
                    j = i + 1;
                } else {
                    ++j;
                }
            }
    }
    m_changed.assign(m_rects.size(), false);
    while (m_rects.size() > kMaximumRectCount)
        joinCheapestPairKeepingTrack();
}

void MNAcceleratedContextViewDamageRegion::joinCheapestPairKeepingTrack() const
{
    const auto [kept, erased] = joinCheapestPair(m_rects);
    m_changed[kept] = true;
    m_changed.erase(m_changed.begin() + static_cast<std::ptrdiff_t>(erased));
}

const std::vector<platform::Rect>& MNAcceleratedContextViewDamageRegion::rects() const
{
    if (m_disjointIsCurrent)
        return m_disjoint;
    joinCheapUnionsAndLimitCount();
    // Too many pieces: the two rectangles whose union adds the least are joined and the rest
    // cut again (one rectangle is one piece), rather than every overlapping group becoming its
    // bounds, which for a band crossing a few markers is most of the view.
    for (;;) {
        cutApart(m_rects, m_disjoint);
        if (m_disjoint.size() <= kMaximumDisjointPieces || m_rects.size() < 2)
            break;
        joinCheapestPairKeepingTrack();
    }
    m_disjointIsCurrent = true;
    return m_disjoint;
}

const std::vector<platform::Rect>& MNAcceleratedContextViewDamageRegion::joinedRects() const
{
    if (!m_rects.empty())
        joinCheapUnionsAndLimitCount();
    return m_rects;
}

platform::Rect MNAcceleratedContextViewDamageRegion::bounds() const
{
    if (m_rects.empty())
        return platform::Rect(0, 0, 0, 0);
    platform::Rect result = m_rects.front();
    for (const auto& rect : m_rects)
        result = unionOf(result, rect);
    return result;
}

double MNAcceleratedContextViewDamageRegion::area() const
{
    double sum = 0;
    for (const auto& rect : rects())
        sum += areaOf(rect);
    return sum;
}
