/*
 * Turns raw pen tilt, pressure and hover distance into event information, replacing unusable
 * numbers and flagging the parts that hold data.
 */
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<MNDocumentCanvasViewEventInformation>
MNDocumentCanvasViewEventInformation::forPen(double tiltX, double tiltY, double rawPressure, double hoverDistance)
{
    auto info = neutral();
    // An upright pen has no direction to normalise, so the neutral angles stay and their flags are
    // left alone.
    if (std::isfinite(tiltX) && std::isfinite(tiltY) && (tiltX != 0 || tiltY != 0)) {
        const double m = std::sqrt(tiltX * tiltX + tiltY * tiltY);
        const float inverse = 1.0f / static_cast<float>(m);
        // A tilt of (0.3, 0.4) has length 0.5 and gives the vector (0.6, -0.8) and an altitude of
        // a quarter of pi.
        info->azimuthUnitVector = platform::Point(tiltX * inverse, -tiltY * inverse);
        info->altitudeAngle = std::numbers::pi / 2 - std::min(m, 1.0) * std::numbers::pi / 2;
        info->canHaveAltitudeAngle = true;
        info->canHaveAzimuthUnitVector = true;
    }
    const double pressure = std::isfinite(rawPressure) ? std::max(rawPressure, 0.0) : 0.0;
    // Raw pressure is multiplied by four and capped: 0.1 gives 0.4, and 0.25 or more gives 1.
    info->pressure = std::min(static_cast<float>(4 * pressure), 1.0f);
    info->canHavePressureInformation = true;
    info->zOffset = std::isfinite(hoverDistance) ? std::max(hoverDistance, 0.0) : 0.0;
    return info;
}
