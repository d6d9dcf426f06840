#include "core/helpers/HVVectorValue.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& HVVectorValue::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<HVVectorValue>("HVVectorValue", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("x", &HVVectorValue::x, &HVVectorValue::setX)
            .property("y", &HVVectorValue::y, &HVVectorValue::setY)
            .property("z", &HVVectorValue::z, &HVVectorValue::setZ)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(HVVectorValue)

std::shared_ptr<HVVectorValue> HVVectorValue::create(float x, float y, float z)
{
    return std::make_shared<HVVectorValue>(x, y, z);
}

std::shared_ptr<platform::Object> HVVectorValue::copy() const
{
    return std::make_shared<HVVectorValue>(*this);
}

bool HVVectorValue::isEqual(const platform::Object& other) const
{
    const auto* vector = dynamic_cast<const HVVectorValue*>(&other);
    return vector && &vector->objectClass() == &objectClass() && vector->m_x == m_x && vector->m_y == m_y &&
           vector->m_z == m_z;
}

void HVVectorValue::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeFloat(m_x, "x");
    coder.encodeFloat(m_y, "y");
    coder.encodeFloat(m_z, "z");
}

void HVVectorValue::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    m_x = coder.decodeFloat("x");
    m_y = coder.decodeFloat("y");
    m_z = coder.decodeFloat("z");
}
