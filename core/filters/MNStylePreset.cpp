#include "core/filters/MNStylePreset.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNStylePreset::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNStylePreset>("MNStylePreset", platform::Object::classInfo()).supportsSecureCoding().registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStylePreset)

std::shared_ptr<MNStylePreset> MNStylePreset::create()
{
    return std::make_shared<MNStylePreset>();
}

void MNStylePreset::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::ValueArray filters;
    for (const auto& filter : m_filters)
        filters.emplace_back(std::static_pointer_cast<platform::Object>(filter));
    coder.encodeObject(platform::Value(std::move(filters)), "filters");
    coder.encodeInt64(2, "filterPresetVersion");
    coder.encodeObject(platform::Value(m_objectClassNameToObjectPropertiesDictionaryMap),
                       "objectClassNameToObjectPropertiesDictionaryMap");
}

void MNStylePreset::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    const platform::Value map = coder.decodeObjectOfClasses(
        {C::Dictionary, C::Array, C::String, C::Number, C::Data, C::Null, C::GeometryValue, C::Color},
        "objectClassNameToObjectPropertiesDictionaryMap");
    if (const platform::ValueDictionary* dictionary = map.asDictionary())
        m_objectClassNameToObjectPropertiesDictionaryMap = *dictionary;
    // Filters of retired classes arrive as the null marker and are left out.
    m_filters = coder.decodeObjectsOfClass<MNBaseFilter>("filters", {"NSNull"});
    m_filterPresetVersion = coder.decodeInt64("filterPresetVersion");
}

std::shared_ptr<platform::Object> MNStylePreset::copy() const
{
    auto copy = create();
    copy->m_objectClassNameToObjectPropertiesDictionaryMap = m_objectClassNameToObjectPropertiesDictionaryMap;
    copy->m_filterPresetVersion = m_filterPresetVersion;
    for (const auto& filter : m_filters)
        if (auto copied = platform::copyAs<MNBaseFilter>(filter))
            copy->m_filters.push_back(copied);
    return copy;
}

std::shared_ptr<MNStylePreset> MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(
    const MNBaseObject& object, bool includeFilters, bool includeObjectProperties)
{
    auto preset = create();
    if (includeFilters && object.filterCollection())
        for (const auto& filter : object.filterCollection()->filters())
            if (auto copied = platform::copyAs<MNBaseFilter>(filter))
                preset->m_filters.push_back(copied);
    if (includeObjectProperties)
        if (auto properties = object.objectPropertiesDictionaryForStylePresets())
            preset->m_objectClassNameToObjectPropertiesDictionaryMap[object.className()] = platform::Value(*properties);
    return preset;
}

void MNStylePreset::applyToObject(const std::shared_ptr<MNBaseObject>& object) const
{
    if (!object)
        return;
    if (object->filterCollection()) {
        std::vector<std::shared_ptr<MNBaseFilter>> filters;
        for (const auto& filter : m_filters)
            if (auto copied = platform::copyAs<MNBaseFilter>(filter))
                filters.push_back(copied);
        object->filterCollection()->setFilters(filters);
    }
    const auto found = m_objectClassNameToObjectPropertiesDictionaryMap.find(object->className());
    if (found != m_objectClassNameToObjectPropertiesDictionaryMap.end())
        if (const platform::ValueDictionary* properties = found->second.asDictionary())
            object->applyObjectPropertiesDictionaryFromStylePreset(*properties);
}
