#pragma once

// How a view shows one canvas, as the model's placement code needs it: what part of the canvas
// is in sight and where a view point falls on the canvas.

#include "platform/graphics/Geometry.h"

class MNObjectsContainerPresentation {
public:
    virtual ~MNObjectsContainerPresentation() = default;
    // The canvas rectangle in sight, in the canvas's own coordinates.
    virtual platform::Rect visibleRectInObjectSpace() const = 0;
    virtual platform::Point convertViewPointToObjectContainerSpace(platform::Point viewPoint) const = 0;
};
