#include "core/model/MNObjectsTimelineManager.h"

#include "core/model/MNTimelineAnimateableObject.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>

const platform::ClassInfo& MNObjectsTimelineManager::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectsTimelineManager>("MNObjectsTimelineManager", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("currentTime", &MNObjectsTimelineManager::currentTime, &MNObjectsTimelineManager::setCurrentTime)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsTimelineManager)

std::shared_ptr<MNObjectsTimelineManager> MNObjectsTimelineManager::create()
{
    return std::make_shared<MNObjectsTimelineManager>();
}

std::shared_ptr<MNTimelineProperty> MNObjectsTimelineManager::findPropertyForObjectAndPropertyName(
    const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name) const
{
    for (const auto& property : m_properties)
        if (property->object() == object && property->propertyName() == name)
            return property;
    return nullptr;
}

std::shared_ptr<MNTimelineProperty> MNObjectsTimelineManager::findOrCreatePropertyForObjectAndPropertyName(
    const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name)
{
    if (auto existing = findPropertyForObjectAndPropertyName(object, name))
        return existing;
    auto property = std::make_shared<MNTimelineProperty>();
    property->setObject(object);
    property->setPropertyName(std::string(name));
    m_properties.push_back(property);
    return property;
}

void MNObjectsTimelineManager::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeFloat(m_currentTime, "currentTime");
}

void MNObjectsTimelineManager::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    m_currentTime = coder.decodeFloat("currentTime");
    if (!std::isfinite(m_currentTime) || m_currentTime < 0.0f)
        m_currentTime = 0.0f;
}

void MNObjectsTimelineManager::teardown()
{
    m_properties.clear();
    m_objectsContainer.reset();
    platform::Object::teardown();
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, std::string_view key,
    const platform::Value&)
{
    m_receivedReports.push_back("will " + std::string(key));
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
    std::string_view key)
{
    m_receivedReports.push_back("will add " + std::string(key));
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
    std::string_view key)
{
    m_receivedReports.push_back("will remove " + std::string(key));
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerDidChangeValueForKeyToValue(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, std::string_view key,
    const platform::Value&)
{
    m_receivedReports.push_back("did " + std::string(key));
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
    std::string_view key)
{
    m_receivedReports.push_back("did add " + std::string(key));
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
    std::string_view key)
{
    m_receivedReports.push_back("did remove " + std::string(key));
}
