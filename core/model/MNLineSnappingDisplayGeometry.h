#pragma once

// A line along which things snapped, drawn one device pixel wide (light blue at creation).
// The solver spans it over every point that lies on the snap line, so one record shows the
// whole alignment.

#include "core/model/MNBaseSnappingDisplayGeometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

class MNLineSnappingDisplayGeometry : public MNBaseSnappingDisplayGeometry {
public:
    MNLineSnappingDisplayGeometry();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNLineSnappingDisplayGeometry> create(std::string identifier);

    platform::Point startPoint() const { return m_startPoint; }
    void setStartPoint(platform::Point point) { m_startPoint = point; }
    platform::Point endPoint() const { return m_endPoint; }
    void setEndPoint(platform::Point point) { m_endPoint = point; }
    const platform::Color& color() const { return m_color; }
    void setColor(const platform::Color& color) { m_color = color; }

    // Spans the line over the points: measured along the first point and the first point
    // clearly apart from it, the lowest and highest of those lying within 0.1 of that line
    // become start and end; points off the line are ignored. Fewer than two points change
    // nothing.
    void setStartAndEndPointsFromPointsArray(const std::vector<platform::Point>& points);

    std::shared_ptr<platform::Object> copy() const override;

protected:
    explicit MNLineSnappingDisplayGeometry(const platform::Color& color) : m_color(color) {}

private:
    platform::Point m_startPoint;
    platform::Point m_endPoint;
    platform::Color m_color;
};
