#pragma once

// How doodle coordinates meet the boolean kernel's integer grid (1/10,000 canvas unit).
//
// Outside input (layer files, drags, pointer samples) may carry points that are not finite or
// very far away: those are dropped or limited here, before any path or boolean sees them, so
// that no NaN is ever scaled to an integer and nothing leaves the grid's range.
//
// Points that came from the grid (k / 10,000) are not exact in binary; rounding such a point
// down would often land one cell below its own. Each point is therefore raised by far less than
// a cell (a trillionth of its size) before the kernel rounds it down, so that a region rebuilt
// from its own runs keeps every point where it was.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <polyclipping/clipper.hpp>

#include <optional>
#include <vector>

namespace mndoodlegrid {

// Limited to +-1e9 canvas units; nullopt for a point that is not finite.
std::optional<platform::Point> sanitizedPoint(platform::Point point);
// The sanitized point raised so that rounding down to the grid finds its own cell.
std::optional<platform::Point> gridAlignedPoint(platform::Point point);

// The path's integer polygons: a move starts a polygon, so does the first element after a
// close; points scaled by 10,000 and rounded down (after sanitizing and aligning), repeated
// points dropped. Curves have no place here (the input is flattened): they are logged and
// skipped.
ClipperLib::Paths integerPolygonsFromFlattenedPath(const platform::Path& path);

// The same for runs given as point lists (each run one polygon, as its path would be: a move to
// its first point and lines to the others), without building the path.
ClipperLib::Paths integerPolygonsFromPointLists(const std::vector<std::vector<platform::Point>>& pointLists);

// Whether both hold the same polygons, each compared as a ring of vertices (any start, either
// direction, a repeated closing vertex ignored), in any order.
bool samePolygonsUpToStartAndDirection(const ClipperLib::Paths& a, const ClipperLib::Paths& b);

// A fill path of the outline with every point sanitized; curves are flattened first.
platform::Path sanitizedFlattenedPath(const platform::Path& path);

} // namespace mndoodlegrid
