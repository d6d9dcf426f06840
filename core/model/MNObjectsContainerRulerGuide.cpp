#include "core/model/MNObjectsContainerRulerGuide.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNObjectsContainerRulerGuide::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectsContainerRulerGuide>("MNObjectsContainerRulerGuide", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("position", &MNObjectsContainerRulerGuide::position, &MNObjectsContainerRulerGuide::setPosition)
            .property("isHorizontal", &MNObjectsContainerRulerGuide::isHorizontal,
                      &MNObjectsContainerRulerGuide::setIsHorizontal)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerRulerGuide)

std::shared_ptr<MNObjectsContainerRulerGuide> MNObjectsContainerRulerGuide::create(double position, bool isHorizontal)
{
    auto guide = std::make_shared<MNObjectsContainerRulerGuide>();
    guide->m_position = position;
    guide->m_isHorizontal = isHorizontal;
    return guide;
}

void MNObjectsContainerRulerGuide::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeDouble(m_position, "position");
    coder.encodeBool(m_isHorizontal, "isHorizontal");
}

void MNObjectsContainerRulerGuide::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_position = coder.decodeDouble("position");
    m_isHorizontal = coder.decodeBool("isHorizontal");
}

std::shared_ptr<platform::Object> MNObjectsContainerRulerGuide::copy() const
{
    return create(m_position, m_isHorizontal);
}
