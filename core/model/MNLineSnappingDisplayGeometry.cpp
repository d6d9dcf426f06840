/*
 * Holds the line shown for a snap and works out its ends from a set of points. The first point and
 * the first one clearly apart from it fix the direction; the remaining points can then only
 * lengthen the line, not turn it.
 */
#include "core/model/MNLineSnappingDisplayGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>

MNLineSnappingDisplayGeometry::MNLineSnappingDisplayGeometry()
    : m_color(HVColorHelper::platformColorWithRedGreenBlueAlpha(0.0f, 0.5f, 1.0f, 0.75f))
{
}

const platform::ClassInfo& MNLineSnappingDisplayGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLineSnappingDisplayGeometry>("MNLineSnappingDisplayGeometry",
                                                             MNBaseSnappingDisplayGeometry::classInfo())
            .property("startPoint", &MNLineSnappingDisplayGeometry::startPoint, &MNLineSnappingDisplayGeometry::setStartPoint)
            .property("endPoint", &MNLineSnappingDisplayGeometry::endPoint, &MNLineSnappingDisplayGeometry::setEndPoint)
            .registerClass();
    return info;
}

std::shared_ptr<MNLineSnappingDisplayGeometry> MNLineSnappingDisplayGeometry::create(std::string identifier)
{
    auto geometry = std::make_shared<MNLineSnappingDisplayGeometry>();
    geometry->initWithUniqueIdentifier(std::move(identifier));
    return geometry;
}

void MNLineSnappingDisplayGeometry::setStartAndEndPointsFromPointsArray(const std::vector<platform::Point>& points)
{
    if (points.size() < 2)
        return;
    // Two points are taken as they are, even when they coincide.
    if (points.size() == 2) {
        m_startPoint = points[0];
        m_endPoint = points[1];
        return;
    }
    const platform::Point p0 = points[0];
    std::size_t j = 1;
    for (; j < points.size(); ++j) {
        const double dx = points[j].x - p0.x, dy = points[j].y - p0.y;
        // Compares squared lengths, so the point must be more than 0.01 away; a closer one would
        // give an unreliable direction and a divisor near zero.
        if (dx * dx + dy * dy > 0.0001)
            break;
    }
    // All points practically coincide, so there is no direction to measure along.
    if (j == points.size()) {
        m_startPoint = p0;
        m_endPoint = points.back();
        return;
    }
    const platform::Point pj = points[j];
    const double ux = pj.x - p0.x, uy = pj.y - p0.y;
    const double uu = ux * ux + uy * uy;
    const double ul = std::sqrt(uu);
    // Positions are fractions of the way from p0 (0) to pj (1), so points between the two change
    // nothing. With p0 (0, 0) and pj (10, 0), the point (-5, 0) has u = -0.5 and becomes the
    // start, (20, 0.05) has u = 2 and becomes the end, and (5, 3) is skipped as 3 away from the
    // line.
    float lowest = 0.0f, highest = 1.0f;
    platform::Point start = p0, end = pj;
    for (std::size_t i = j + 1; i < points.size(); ++i) {
        const platform::Point p = points[i];
        const double dx = p.x - p0.x, dy = p.y - p0.y;
        // Distance from the line through p0 and pj.
        if (std::fabs(ux * dy - uy * dx) / ul >= 0.1)
            continue;
        const float u = static_cast<float>((dx * ux + dy * uy) / uu);
        if (u < lowest) {
            lowest = u;
            start = p;
        } else if (u > highest) {
            highest = u;
            end = p;
        }
    }
    m_startPoint = start;
    m_endPoint = end;
}

std::shared_ptr<platform::Object> MNLineSnappingDisplayGeometry::copy() const
{
    auto geometry = std::make_shared<MNLineSnappingDisplayGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->m_startPoint = m_startPoint;
    geometry->m_endPoint = m_endPoint;
    geometry->m_color = m_color;
    return geometry;
}
