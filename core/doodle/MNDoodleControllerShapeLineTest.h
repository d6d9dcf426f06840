#pragma once

// The one question the doodle path asks of a shape tool when it refines runs under the tool:
// whether a segment touches the tool's shape placed at a point. The shape tools answer it with
// their hit-test outline; tests answer it with a disc.

#include "platform/graphics/Geometry.h"

class MNDoodleControllerShapeLineTest {
public:
    virtual ~MNDoodleControllerShapeLineTest() = default;
    // Whether the segment from `from` to `to` touches the shape centred at `center`.
    virtual bool isLineFromPointToPointInsideShapeAtPoint(platform::Point from, platform::Point to,
                                                          platform::Point center) const = 0;
};
