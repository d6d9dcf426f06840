/*
 * Adds a position and a changeable colour to the base snapping display geometry, with a factory
 * that sets identifier and point in one call.
 */
#pragma once

// A snapped point, drawn as a small disc of fixed screen size (blue at creation).

#include "core/model/MNBaseSnappingDisplayGeometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

class MNPointSnappingDisplayGeometry : public MNBaseSnappingDisplayGeometry {
public:
    MNPointSnappingDisplayGeometry();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Takes no colour: the new object has the constructor's one until setColor is called.
    static std::shared_ptr<MNPointSnappingDisplayGeometry> create(std::string identifier, platform::Point point);

    platform::Point point() const { return m_point; }
    void setPoint(platform::Point point) { m_point = point; }
    const platform::Color& color() const { return m_color; }
    void setColor(const platform::Color& color) { m_color = color; }

    std::shared_ptr<platform::Object> copy() const override;

private:
    platform::Point m_point;
    // Set in the constructor's initialiser list, so a further constructor would have to set it
    // too.
    platform::Color m_color;
};
