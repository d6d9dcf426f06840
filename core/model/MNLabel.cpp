#include "core/model/MNLabel.h"

#include "core/model/ModelSupport.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNLabel::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLabel>("MNLabel", MNChangeManagerAwareObject::classInfo())
            .supportsSecureCoding()
            .property("uniqueIdentifier", &MNLabel::uniqueIdentifier, &MNLabel::setUniqueIdentifier)
            .property("title", &MNLabel::title, &MNLabel::setTitle)
            .property("platformColor", &MNLabel::platformColor, &MNLabel::setPlatformColor)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLabel)

std::shared_ptr<MNLabel> MNLabel::create(const std::string& title, const platform::Color& color)
{
    auto label = std::make_shared<MNLabel>();
    label->m_uniqueIdentifier = platform::Identifiers::globallyUniqueString();
    label->m_title = title;
    label->m_platformColor = color;
    return label;
}

void MNLabel::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    coder.encodeString(m_uniqueIdentifier, "uniqueIdentifier");
    coder.encodeString(m_title, "title");
    ModelSupport::archivePlatformColorForKeyWithCoder(m_platformColor, "platformColor", coder);
}

void MNLabel::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    auto identifier = coder.decodeString("uniqueIdentifier");
    m_uniqueIdentifier = identifier && !identifier->empty() ? *identifier : platform::Identifiers::globallyUniqueString();
    m_title = coder.decodeString("title").value_or("");
    if (auto color = ModelSupport::unarchivePlatformColorForKeyWithCoder("platformColor", coder))
        m_platformColor = *color;
}

std::shared_ptr<platform::Object> MNLabel::copy() const
{
    auto label = std::make_shared<MNLabel>();
    label->m_uniqueIdentifier = m_uniqueIdentifier;
    label->m_title = m_title;
    label->m_platformColor = m_platformColor;
    return label;
}
