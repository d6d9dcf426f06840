#pragma once

// One point of a doodle run, in canvas coordinates. Points are objects: the reshaping tools hold
// and move particular points between rebuilds, and the refinement answers the points it added.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>

class MNDoodleControllerPathRunPoint : public platform::Object {
public:
    MNDoodleControllerPathRunPoint() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDoodleControllerPathRunPoint> create(platform::Point location);

    platform::Point location() const { return m_location; }
    void setLocation(platform::Point location) { m_location = location; }

    // Archive key "location", a point.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    platform::Point m_location;
};

using MNDoodleControllerPathRunPointPointer = std::shared_ptr<MNDoodleControllerPathRunPoint>;
