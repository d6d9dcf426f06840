#pragma once

// One corner candidate of a state (corners are called edges in the operation names), made by
// MNGeometryAnalysis::findPossibleEdgeAtPointIndexInState: the turning angle at the point and
// the two rays fitted backwards and forwards from it, with their fit errors. A plain record,
// owned by the list or map that holds it.

#include "platform/graphics/Geometry.h"

#include <cstdint>

class MNGeometryAnalysisEdgeInformation {
public:
    std::int64_t pointIndex = 0;
    platform::Point point;
    // Signed turning angle at the corner in degrees, -180 ... 180.
    double angle = 0;
    // Fit error of the ray that leaves the corner backwards, and of the forward ray.
    double leftError = 0;
    double rightError = 0;
    // Both rays start at the corner point.
    platform::Point leftRayStartPoint;
    platform::Point leftRayEndPoint;
    platform::Point rightRayStartPoint;
    platform::Point rightRayEndPoint;
};
