#pragma once

// The damaged part of an accelerated view as a few separate rectangles, so that a thin line
// across the view and a small shape far from it redraw as two small areas instead of the band
// that joins them.
//
// Rectangles whose union covers little more than the two are joined; past kMaximumRectCount
// the two whose union adds the least area are joined too, as each rectangle costs a walk
// through the layer tree. What remains is handed out without overlaps (a pixel redrawn twice
// would blend twice): a rectangle that crosses an earlier one gives only its parts outside.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <vector>

class MNAcceleratedContextViewDamageRegion
{
public:
    // Each pass visits the layers its rectangle reaches (through each parent's grid of its
    // children, MNAcceleratedContextViewSubLayerGrid), so a frame can afford a rectangle for
    // each of dozens of moved shapes rather than the bands joining them. Not hundreds: a pass
    // still sets up every draw it reaches on the frame's thread, and a hundred passes over a
    // canvas of close shapes drew their neighbours several times, slower than one whole frame
    // whose pixels the device's workers share.
    static constexpr std::size_t kMaximumRectCount = 32;

    // Area a union may add over the rectangles it joins and still be taken: drawing one more
    // rectangle costs about as much as this many more points (or pixels).
    explicit MNAcceleratedContextViewDamageRegion(double joinSlackArea = 1024) : m_joinSlackArea(joinSlackArea) {}

    // Empty and non-finite rectangles are ignored (a caller that means "everything" says so
    // apart).
    void addRect(const platform::Rect& rect);
    void addRegion(const MNAcceleratedContextViewDamageRegion& region);
    void clear();

    bool isEmpty() const { return m_rects.empty(); }
    // Rectangles that do not overlap and together cover every rectangle added.
    const std::vector<platform::Rect>& rects() const;
    // The rectangles joined as far as they go, before they are cut apart (they may overlap).
    const std::vector<platform::Rect>& joinedRects() const;
    // The smallest rectangle holding every rectangle (a zero rectangle when empty).
    platform::Rect bounds() const;
    // The area the rectangles cover.
    double area() const;

private:
    void joinCheapUnionsAndLimitCount() const;
    void joinCheapestPairKeepingTrack() const;

    // Added rectangles, joined as they come but possibly overlapping.
    mutable std::vector<platform::Rect> m_rects;
    // For each rectangle, whether it was added or grown since the last sweep that joined nothing.
    mutable std::vector<bool> m_changed;
    mutable std::vector<platform::Rect> m_disjoint;
    mutable bool m_disjointIsCurrent = true;
    double m_joinSlackArea;
};
