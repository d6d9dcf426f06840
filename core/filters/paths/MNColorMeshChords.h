#pragma once

// The chords of the colour mesh: which pairs of outline vertices see each other through the
// inside of a shape. A pair is joined when the chord leaves each vertex into the filled side
// (between its outgoing edge and its reversed incoming edge; the outline walk keeps the filled
// area on the right of every contour, y up) and crosses no segment of the outline.
//
// The crossing test of one chord against one segment is fixed; what may differ is which segments
// a chord is tested against. The plain form tests every segment; the grid form files the segments
// in a uniform grid and tests only those in the cells the chord passes, cells widened by a margin
// so that a crossing on a cell border is found from either side. Both give the same chords in the
// same order.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct MNColorMeshVertex {
    platform::Point previous;
    platform::Point point;
    platform::Point next;
    // The turn at the vertex, degrees in (-180, 180].
    double angle = 0;
};

struct MNColorMeshSegment {
    platform::Point from;
    platform::Point to;
};

namespace MNColorMeshChords {

// Adds the vertices and segments of a closed run of points (its last point repeats the first);
// a run of fewer than 4 points adds nothing.
void fillEdgeListAndDoNotCrossLinesListForRun(std::vector<MNColorMeshVertex>& vertices,
                                              std::vector<MNColorMeshSegment>& segments,
                                              const platform::Point* points, std::int64_t count);

// The angle test (with the length limit when `limitLength`).
bool shouldEdge1AndEdge2ToBeConnected(const MNColorMeshVertex& a, const MNColorMeshVertex& b, bool limitLength,
                                      double lengthLimitation);

// Whether the chord from `a` to `b` crosses the segment (segments sharing an end point with the
// chord, and empty ones, never do).
bool doesLineCrossSegment(platform::Point a, platform::Point b, const MNColorMeshSegment& segment);

// The plain test against every segment.
bool doesLineFromPointToPointIntersectWithDoNotCrossLines(platform::Point a, platform::Point b,
                                                          const std::vector<MNColorMeshSegment>& segments);

// The segments filed in a uniform grid.
class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<MNColorMeshSegment>& segments);
    bool doesLineFromPointToPointIntersect(platform::Point a, platform::Point b) const;

private:
    const std::vector<MNColorMeshSegment>& m_segments;
    double m_originX = 0, m_originY = 0, m_cell = 1, m_margin = 0;
    std::int32_t m_columns = 0, m_rows = 0;
    std::vector<std::int32_t> m_cellStart; // m_columns * m_rows + 1 offsets into m_entries
    std::vector<std::int32_t> m_entries;
    mutable std::vector<std::uint32_t> m_visited;
    mutable std::uint32_t m_stamp = 0;
};

// Calls `chord(i, j)` for every joined pair i < j, in order. `useGrid` picks the grid form.
void connectVertices(const std::vector<MNColorMeshVertex>& vertices, const std::vector<MNColorMeshSegment>& segments,
                     bool limitLength, double lengthLimitation, bool useGrid,
                     const std::function<void(std::size_t, std::size_t)>& chord);

} // namespace MNColorMeshChords
