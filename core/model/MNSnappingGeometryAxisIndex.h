#pragma once

// Which geometries of a static snapping list a moving geometry could snap to within a given
// distance. The distance of a point or a line's start to a horizontal line is the difference
// in y alone (in x for a vertical line), and to a point at least the difference along either
// axis: those geometries are kept sorted by that coordinate and looked up by range. Every
// other geometry (a slanted line, a circle, anything with a coordinate that is not finite) is
// always answered. A line never snaps to a line across it (their slopes differ): a moving
// horizontal line is not given the upright lines, nor a moving upright one the horizontal ones
// (but those too short to have a slope). Answers come in the list's own order, so that a walk over them meets the
// matches of a walk over the whole list in the same order; the geometries left out are
// certainly farther than the distance (by a margin for rounding).

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNBaseSnappingGeometry;

class MNSnappingGeometryAxisIndex
{
public:
    explicit MNSnappingGeometryAxisIndex(const std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& list);

    // Ascending indices into the list: every geometry that `moving`, moved by `delta`, could
    // snap to nearer than `distance`.
    void candidatesForMovingGeometry(const MNBaseSnappingGeometry& moving, platform::Point delta, double distance,
                                     std::vector<std::uint32_t>& out) const;
    std::size_t size() const { return m_size; }

private:
    struct Keyed {
        double key;
        double other; // a point's other coordinate
        std::uint32_t index;
        bool operator<(const Keyed& b) const { return key < b.key; }
    };
    static void appendInRange(const std::vector<Keyed>& sorted, double low, double high, std::vector<std::uint32_t>& out);

    // Horizontal lines at least 0.01 long, and the shorter ones (those without length too): a
    // moving upright line can snap only to the shorter ones, which count as upright beside it.
    std::vector<Keyed> m_horizontalLinesByY;
    std::vector<Keyed> m_shortHorizontalLinesByY;
    std::vector<Keyed> m_verticalLinesByX;
    std::vector<Keyed> m_pointsByX; // other: y
    std::vector<Keyed> m_pointsByY; // other: x
    std::vector<std::uint32_t> m_others;
    std::size_t m_size = 0;
};
