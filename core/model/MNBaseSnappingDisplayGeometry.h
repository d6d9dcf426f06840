#pragma once

// Feedback of one drag step: a short-lived record the solver hands to the canvas view, which
// draws it over the objects until the next step replaces it. Display records have no drawing
// code of their own.

#include "platform/foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class MNBaseSnappingDisplayGeometry : public platform::Object {
public:
    MNBaseSnappingDisplayGeometry() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithUniqueIdentifier(std::string identifier) { m_uniqueIdentifier = std::move(identifier); }

    // Names what the record shows ("Line <static> <dragging>", "DistanceNearFarPoint", ...).
    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    // Records with a higher z-order are drawn on top.
    float zOrder() const { return m_zOrder; }
    void setZOrder(float zOrder) { m_zOrder = zOrder; }

protected:
    void copyBaseFieldsInto(MNBaseSnappingDisplayGeometry& copy) const
    {
        copy.m_uniqueIdentifier = m_uniqueIdentifier;
        copy.m_zOrder = m_zOrder;
    }

private:
    std::string m_uniqueIdentifier;
    float m_zOrder = 0.0f;
};

using MNSnappingDisplayGeometryList = std::vector<std::shared_ptr<MNBaseSnappingDisplayGeometry>>;
