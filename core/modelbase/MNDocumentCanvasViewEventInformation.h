#pragma once

// What a pointer event carried besides its position: pen pressure and tilt. Events without
// pen data give the neutral record (full pressure, an upright pen).

#include "platform/graphics/Geometry.h"

#include <memory>
#include <numbers>

class MNDocumentCanvasViewEventInformation
{
public:
    bool canHavePressureInformation = false;
    double pressure = 1;
    bool canHaveAltitudeAngle = false;
    double altitudeAngle = std::numbers::pi / 2;
    bool canHaveAzimuthUnitVector = false;
    platform::Point azimuthUnitVector;
    double zOffset = 0;

    static std::shared_ptr<MNDocumentCanvasViewEventInformation> neutral()
    {
        return std::make_shared<MNDocumentCanvasViewEventInformation>();
    }
    // Pen data: tilt in [-1, 1] per axis (the adaptor divides degrees by 60), the raw
    // pressure in [0, 1] and how far a hovering pen is above the tablet (0 when it touches or
    // the tablet cannot tell; never negative or non-finite).
    static std::shared_ptr<MNDocumentCanvasViewEventInformation> forPen(double tiltX, double tiltY, double rawPressure,
                                                                        double hoverDistance = 0);
};
