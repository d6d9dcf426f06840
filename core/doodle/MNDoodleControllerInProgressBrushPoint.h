#pragma once

// One sample of a brush stroke: where it is, the pen's pressure and orientation as sampled and
// as smoothed along the stroke, and what the outline gives it (the tip outline at the point and
// the touch points of the shared tangents with its neighbours).

#include "core/doodle/MNGeometryAnalysisState.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

// Where a tangent shared with a neighbouring tip touches the owning point's tip. `type` is 1
// when the stroke turns towards the tangent's side at the later point of the pair.
struct MNDoodleControllerInProgressBrushPointTangent {
    platform::Point targetLocation;
    std::int32_t type = 0;
    bool isTopSide = false;
};

class MNDoodleControllerInProgressBrushPoint {
public:
    platform::Point location;
    // Tangents shared with the predecessor come before those shared with the successor.
    std::vector<MNDoodleControllerInProgressBrushPointTangent> tangents;
    double originalPressure = 1;
    double smoothedPressure = 1;
    // pi/2 is a pen upright on the tablet (and every mouse).
    double originalAltitudeAngle = std::numbers::pi / 2;
    double smoothedAltitudeAngle = std::numbers::pi / 2;
    // A unit vector, (0, 0) when the input has no azimuth; the smoothed one is not normalised.
    platform::Point originalAzimuthVector;
    platform::Point smoothedAzimuthVector;
    // The tip outline at this point (shared, never changed once made).
    MNGeometryAnalysisStatePointer shapeState;

    std::shared_ptr<MNDoodleControllerInProgressBrushPoint> copy() const
    {
        return std::make_shared<MNDoodleControllerInProgressBrushPoint>(*this);
    }
};

using MNDoodleControllerInProgressBrushPointPointer = std::shared_ptr<MNDoodleControllerInProgressBrushPoint>;
using MNDoodleControllerInProgressBrushPointList = std::vector<MNDoodleControllerInProgressBrushPointPointer>;
