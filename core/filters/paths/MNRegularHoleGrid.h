#pragma once

// The grid of holes the hole filters cut: square cells of side `side`, anchored at the bounds'
// minimum corner, one every `columnStep` along x and every `rowStep` along y. A cell is tested
// at nine points (corners, side midpoints, centre) against an outline with the even-odd rule;
// without `onlyFullyInside` a cell becomes a hole unless all nine lie outside, with it only
// when all nine lie inside. A hole is the circle inscribed in its cell or the cell itself.
//
// The outline is prepared once per sampled row: the crossings of the outline's edges with that
// horizontal line, sorted, answer every sample of the row by a search instead of walking every
// edge. Near a crossing the answer is decided by the same edge test as the path's own
// containment, so both give the same holes.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

class MNRegularHoleGrid
{
public:
    // A pass visits at most this many cells; a finer grid cuts nothing.
    static constexpr std::int64_t kMaximumCells = 1000000;

    struct Layout
    {
        platform::Rect bounds;
        float side = 0;
        float columnStep = 0;
        float rowStep = 0;
        bool onlyFullyInside = false;
        bool round = true;
    };

    // The positions start, start + step, ... below start + extent; none for a step that is not
    // above 0, bounds that are not finite, or more than `cap` positions.
    static std::optional<std::vector<double>> gridPositions(double start, double extent, float step,
                                                            std::int64_t cap);
    // Column-major flags (column i, row j at i x rows + j): 1 where a hole is made. None when
    // the grid cannot be laid out (see gridPositions) or exceeds kMaximumCells.
    struct Cells
    {
        std::vector<double> columns;
        std::vector<double> rows;
        std::vector<std::uint8_t> made;
    };
    static std::optional<Cells> cellsForOutline(const platform::Path& outline, const Layout& layout);
    // The same cells, every sample asked of the path's even-odd containment (the reference).
    static std::optional<Cells> cellsForOutlineTestingEverySample(const platform::Path& outline, const Layout& layout);
    // The holes of the cells, column by column, each row upwards.
    static platform::Path holePathForCells(const Cells& cells, const Layout& layout);
};
