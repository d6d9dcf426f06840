#pragma once

// Where a layer's many children lie, so that a pass of a partial frame finds the few its
// rectangle reaches without testing every child: a canvas of thousands of planes redrawn as a
// hundred small rectangles (a drag of a hundred shapes) would otherwise test every plane in
// every pass.
//
// The children's frames (in the parent's sublayer space, in drawing order) are binned into a
// uniform grid over their bounds. A query gives, in drawing order, every child whose frame may
// meet the rectangle: the caller still applies its own exact test, so the grid only narrows
// the candidates and never changes what is drawn. Children the grid cannot place (an unusable
// frame, or one spread over too many cells) and those the caller marks as never culled are
// always given.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

class MNAcceleratedContextViewSubLayerGrid
{
public:
    // `frames[i]` is child i's frame; `alwaysGiven[i]` true gives it to every query.
    MNAcceleratedContextViewSubLayerGrid(const std::vector<platform::Rect>& frames, const std::vector<bool>& alwaysGiven);

    // Indices of the children that may meet `rect`, ascending, into `out` (cleared first).
    void candidatesMeeting(const platform::Rect& rect, std::vector<std::uint32_t>& out) const;

    std::size_t childCount() const { return m_childCount; }

private:
    std::size_t m_childCount = 0;
    double m_x0 = 0, m_y0 = 0, m_cellWidth = 1, m_cellHeight = 1;
    std::uint32_t m_columns = 0, m_rows = 0;
    // Cell c holds m_entries[m_cellStarts[c] .. m_cellStarts[c + 1]), ascending.
    std::vector<std::uint32_t> m_cellStarts;
    std::vector<std::uint32_t> m_entries;
    std::vector<std::uint32_t> m_always;
    // Which query last gave each child, so one in several cells is given once.
    mutable std::vector<std::uint32_t> m_givenBy;
    mutable std::uint32_t m_query = 0;
};
