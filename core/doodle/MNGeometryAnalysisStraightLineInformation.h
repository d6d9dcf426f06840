#pragma once

// One straight stretch of a state, found and filled by the brush's shape analysis and handed to
// MNGeometryAnalysis::smoothAndApplyStraights..., which rebuilds the stretch as an exact line.
// A plain record, owned by the list that holds it.

#include "platform/graphics/Geometry.h"

#include <cstdint>

class MNGeometryAnalysisStraightLineInformation {
public:
    // Index of the first point of the stretch.
    std::int64_t fromIndex = 0;
    platform::Point fromPoint;
    // Index of the last point; in a closed state it may exceed the point count (the stretch
    // wraps past the first point).
    std::int64_t toIndex = 0;
    platform::Point toPoint;
    // calculateErrorToStraightLineFromPointIndexToPointIndexInState of the stretch.
    double error = 0;
};
