/*
 * Makes a single canvas location an object that can be archived and copied. Encoding and decoding
 * both let the base class go first and then use the same key for the location, so what one writes
 * the other reads back. A copy goes through the same factory as a new point: it is a separate
 * object, and moving it leaves the original in place.
 */
#include "core/doodle/MNDoodleControllerPathRunPoint.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNDoodleControllerPathRunPoint::classInfo()
{
    // A function-local static is initialised once, on the first call; later calls answer the same
    // class object.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerPathRunPoint>("MNDoodleControllerPathRunPoint",
                                                               platform::Object::classInfo())
            .supportsSecureCoding()
            .property("location", &MNDoodleControllerPathRunPoint::location, &MNDoodleControllerPathRunPoint::setLocation)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerPathRunPoint)

std::shared_ptr<MNDoodleControllerPathRunPoint> MNDoodleControllerPathRunPoint::create(platform::Point location)
{
    auto point = std::make_shared<MNDoodleControllerPathRunPoint>();
    point->m_location = location;
    return point;
}

void MNDoodleControllerPathRunPoint::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodePoint(m_location, "location");
}

void MNDoodleControllerPathRunPoint::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    // Taken as read, finite or not: the run drops points that are not finite when it reads its own
    // list.
    m_location = coder.decodePoint("location");
}

std::shared_ptr<platform::Object> MNDoodleControllerPathRunPoint::copy() const
{
    return create(m_location);
}
