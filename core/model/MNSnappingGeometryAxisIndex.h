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

#include "core/model/MNBaseSnappingGeometry.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNSnappingGeometryAxisIndex
{
public:
    explicit MNSnappingGeometryAxisIndex(const std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& list);

    // Ascending indices into the list: every geometry that `moving`, moved by `delta`, could
    // snap to nearer than `distance`.
    void candidatesForMovingGeometry(const MNBaseSnappingGeometry& moving, platform::Point delta, double distance,
                                     std::vector<std::uint32_t>& out) const;
    std::size_t size() const { return m_size; }

    // A moving geometry's kind and coordinates, read once for all the static ones it is asked
    // against.
    struct Mover {
        const MNBaseSnappingGeometry* geometry;
        MNBaseSnappingGeometry::Kind kind;
        platform::Point start; // a point's own, a line's start
        platform::Point end;   // a line's end
    };
    static Mover moverFor(const MNBaseSnappingGeometry& moving);

    // The free snap answer (no limiting direction) of the list's geometry `index` to the
    // mover displaced by `delta`: exactly that geometry's own answer. A plain point or line is
    // answered from the coordinates kept here, without reaching for the geometry itself.
    bool canSnap(std::uint32_t index, const Mover& mover, platform::Point delta, platform::Point* returnDelta,
                 float* priorityFactor) const;
    // The geometry's priority, kept when the index was made (geometry is not changed during a
    // drag).
    float priority(std::uint32_t index) const { return m_shapes[index].priority; }
    const MNBaseSnappingGeometry& geometry(std::uint32_t index) const { return *m_shapes[index].geometry; }

private:
    struct Keyed {
        double key;
        double other; // a point's other coordinate
        std::uint32_t index;
        bool operator<(const Keyed& b) const { return key < b.key; }
    };
    // Ascending order of distinct list indices.
    static void putInListOrder(std::vector<std::uint32_t>& indices);
    static void appendInRange(const std::vector<Keyed>& sorted, double low, double high, std::vector<std::uint32_t>& out);

    // Horizontal lines at least 0.01 long, and the shorter ones (those without length too): a
    // moving upright line can snap only to the shorter ones, which count as upright beside it.
    std::vector<Keyed> m_horizontalLinesByY;
    std::vector<Keyed> m_shortHorizontalLinesByY;
    std::vector<Keyed> m_verticalLinesByX;
    std::vector<Keyed> m_pointsByX; // other: y
    std::vector<Keyed> m_pointsByY; // other: x
    std::vector<std::uint32_t> m_others;
    // Every geometry of the list, in its order: a plain point's or line's coordinates, or the
    // geometry to ask.
    enum class Shape : std::uint8_t { Other, Point, Line };
    struct Flat {
        platform::Point a; // a point's own, a line's start
        platform::Point b; // a line's end
        const MNBaseSnappingGeometry* geometry;
        float priority;
        Shape shape;
    };
    std::vector<Flat> m_shapes;
    std::size_t m_size = 0;
};
