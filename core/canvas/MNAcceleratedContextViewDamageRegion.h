#pragma once

// The damaged part of an accelerated view as a few separate rectangles, so that a thin line
// across the view and a small shape far from it redraw as two small areas instead of the band
// that joins them.
//
// The rectangles never overlap (a pixel redrawn twice would blend twice): a rectangle that
// overlaps one already held is joined with it when their union covers little more than the
// two, else only its part outside is kept. Past kMaximumRectCount the two whose union adds the
// least area are joined, as each rectangle costs a walk through the layer tree.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <vector>

class MNAcceleratedContextViewDamageRegion
{
public:
    static constexpr std::size_t kMaximumRectCount = 8;

    // Area a union may add over the rectangles it joins and still be taken: drawing one more
    // rectangle costs about as much as this many more points (or pixels).
    explicit MNAcceleratedContextViewDamageRegion(double joinSlackArea = 1024) : m_joinSlackArea(joinSlackArea) {}

    // Empty and non-finite rectangles are ignored (a caller that means "everything" says so
    // apart).
    void addRect(const platform::Rect& rect);
    void addRegion(const MNAcceleratedContextViewDamageRegion& region);
    void clear() { m_rects.clear(); }

    bool isEmpty() const { return m_rects.empty(); }
    const std::vector<platform::Rect>& rects() const { return m_rects; }
    // The smallest rectangle holding every rectangle (a zero rectangle when empty).
    platform::Rect bounds() const;
    // The sum of the rectangles' areas (they do not overlap).
    double area() const;

private:
    void addRectAtDepth(const platform::Rect& rect, int depth);
    void addRectJoiningOverlaps(platform::Rect rect);
    bool unionIsCheap(const platform::Rect& a, const platform::Rect& b) const;
    void joinCheapestPair();

    std::vector<platform::Rect> m_rects;
    double m_joinSlackArea;
};
