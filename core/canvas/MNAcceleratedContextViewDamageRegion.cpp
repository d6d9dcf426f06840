#include "core/canvas/MNAcceleratedContextViewDamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

bool contains(const platform::Rect& outer, const platform::Rect& inner)
{
    return outer.origin.x <= inner.origin.x && outer.origin.y <= inner.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

platform::Rect unionOf(const platform::Rect& a, const platform::Rect& b)
{
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return platform::Rect(x0, y0, x1 - x0, y1 - y0);
}

double overlapArea(const platform::Rect& a, const platform::Rect& b)
{
    const double w = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width) - std::max(a.origin.x, b.origin.x);
    const double h = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height) - std::max(a.origin.y, b.origin.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The parts of `rect` outside `hole` (they overlap): up to four rectangles, full-width pieces
// above and below the hole and the pieces beside it.
std::vector<platform::Rect> subtract(const platform::Rect& rect, const platform::Rect& hole)
{
    const double rx0 = rect.origin.x, ry0 = rect.origin.y;
    const double rx1 = rx0 + rect.size.width, ry1 = ry0 + rect.size.height;
    const double hx0 = std::max(rx0, hole.origin.x), hy0 = std::max(ry0, hole.origin.y);
    const double hx1 = std::min(rx1, hole.origin.x + hole.size.width);
    const double hy1 = std::min(ry1, hole.origin.y + hole.size.height);
    std::vector<platform::Rect> pieces;
    if (hy0 > ry0)
        pieces.emplace_back(rx0, ry0, rx1 - rx0, hy0 - ry0);
    if (ry1 > hy1)
        pieces.emplace_back(rx0, hy1, rx1 - rx0, ry1 - hy1);
    if (hx0 > rx0)
        pieces.emplace_back(rx0, hy0, hx0 - rx0, hy1 - hy0);
    if (rx1 > hx1)
        pieces.emplace_back(hx1, hy0, rx1 - hx1, hy1 - hy0);
    return pieces;
}

} // namespace

bool MNAcceleratedContextViewDamageRegion::unionIsCheap(const platform::Rect& a, const platform::Rect& b) const
{
    return areaOf(unionOf(a, b)) <= areaOf(a) + areaOf(b) - overlapArea(a, b) + m_joinSlackArea;
}

void MNAcceleratedContextViewDamageRegion::addRect(const platform::Rect& rect)
{
    if (isUsable(rect))
        addRectAtDepth(rect, 0);
}

void MNAcceleratedContextViewDamageRegion::addRectAtDepth(const platform::Rect& rect, int depth)
{
    // Splitting and joining could in principle chase each other; deep down the rectangle just
    // swallows what it overlaps, which always ends.
    if (depth > 32) {
        addRectJoiningOverlaps(rect);
        return;
    }
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        const platform::Rect held = m_rects[i];
        if (contains(held, rect))
            return;
        const bool cheap = unionIsCheap(held, rect);
        if (!cheap && !overlaps(held, rect))
            continue;
        if (cheap || contains(rect, held)) {
            // The union may reach others: it goes through the same rules.
            m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i));
            addRectAtDepth(unionOf(held, rect), depth + 1);
            return;
        }
        for (const auto& piece : subtract(rect, held))
            addRectAtDepth(piece, depth + 1);
        return;
    }
    m_rects.push_back(rect);
    while (m_rects.size() > kMaximumRectCount)
        joinCheapestPair();
}

void MNAcceleratedContextViewDamageRegion::addRectJoiningOverlaps(platform::Rect rect)
{
    for (std::size_t i = 0; i < m_rects.size();) {
        if (overlaps(m_rects[i], rect)) {
            rect = unionOf(m_rects[i], rect);
            m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    m_rects.push_back(rect);
    while (m_rects.size() > kMaximumRectCount)
        joinCheapestPair();
}

void MNAcceleratedContextViewDamageRegion::joinCheapestPair()
{
    std::size_t bestI = 0, bestJ = 1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
            const double cost = areaOf(unionOf(m_rects[i], m_rects[j])) - areaOf(m_rects[i]) - areaOf(m_rects[j]);
            if (cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    const platform::Rect joined = unionOf(m_rects[bestI], m_rects[bestJ]);
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestI));
    // Every join lowers the count, so this ends.
    addRectJoiningOverlaps(joined);
}

void MNAcceleratedContextViewDamageRegion::addRegion(const MNAcceleratedContextViewDamageRegion& region)
{
    for (const auto& rect : region.m_rects)
        addRect(rect);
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
    for (const auto& rect : m_rects)
        sum += areaOf(rect);
    return sum;
}
