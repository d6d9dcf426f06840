#pragma once

// A tiled pattern: a cell drawn once by a callback and repeated with constant spacing.

#include "platform/graphics/Geometry.h"

#include <functional>

namespace platform {

class GraphicsContext;

struct TiledPattern {
    // The cell (0, 0, width, height) in pattern space; the callback draws into it (y-up).
    Size cellSize;
    // Repeat distances in pattern space; 0 means the cell size.
    double xStep = 0;
    double yStep = 0;
    // Pattern space to the context's base space (y-up, origin bottom left), usually a scale.
    AffineTransform matrix;
    std::function<void(GraphicsContext&)> drawCell;
};

} // namespace platform
