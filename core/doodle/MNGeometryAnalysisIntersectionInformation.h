#pragma once

// One crossing or touch found by MNGeometryAnalysis: which segment of the first state is
// crossed and where, the same for the second state (or for the line of a line test), and the
// crossing point. A plain record that keeps both states alive, owned by the list that holds it.

#include "core/doodle/MNGeometryAnalysisState.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNGeometryAnalysisIntersectionInformation {
public:
    // The state whose segment is crossed.
    MNGeometryAnalysisStatePointer state1;
    // k: the segment runs from point k - 1 to point k (k = n is the closing segment of a closed
    // state).
    std::int64_t intersectionStartPointIndexInState1 = 0;
    // 0 at point k - 1, 1 at point k; may lie up to 0.005 outside 0 ... 1.
    double intersectionStartPointTInState1 = 0;
    // Null for a crossing with a line.
    MNGeometryAnalysisStatePointer state2;
    // 0 for a crossing with a line.
    std::int64_t intersectionStartPointIndexInState2 = 0;
    // Along the other state's segment, or along the line (0 at its first point, 1 at its second).
    double intersectionStartPointTInState2 = 0;
    // On the segment of the first state.
    platform::Point intersectionPoint;

    friend bool operator==(const MNGeometryAnalysisIntersectionInformation&,
                           const MNGeometryAnalysisIntersectionInformation&) = default;
};
