/*
 * Turns the look of an object into a preset that can be archived, read back and put on other
 * objects. A preset carries a list of filters and a map from class name to a property dictionary;
 * applying it orders the filters, adds copies to the target and looks up the target's class name
 * in the map. Filters are copied both when taken from an object and when given to one, so editing
 * an object afterwards leaves the preset alone. The version number read from the archive decides
 * whether the stored filter order is used as it stands.
 */
#include "core/filters/MNStylePreset.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNFilterCollection.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <array>

// Registration runs in the initialiser of a function-local static, so it happens once, at the
// first call, even when several threads arrive together.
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
    coder.encodeObject(platform::Value(m_objectClassNameToObjectPropertiesDictionaryMap),
                       "objectClassNameToObjectPropertiesDictionaryMap");
    // Whatever version was read, what is written now is in this format.
    coder.encodeInt64(2, "filterPresetVersion");
}

void MNStylePreset::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    // The map holds what object classes write for presets: dictionaries of data and strings.
    const platform::Value map = coder.decodeObjectOfClasses(
        {C::Dictionary, C::MutableDictionary, C::Data, C::MutableData, C::String, C::MutableString},
        "objectClassNameToObjectPropertiesDictionaryMap");
    // A value that is not a dictionary leaves the map as it was, which in a fresh preset is empty,
    // and decoding goes on to the filters.
    if (const platform::ValueDictionary* dictionary = map.asDictionary())
        m_objectClassNameToObjectPropertiesDictionaryMap = *dictionary;
    // Filters of retired classes arrive as the null marker and are left out.
    m_filters = coder.decodeObjectsOfClass<MNBaseFilter>("filters", {C::Null});
    // Exactly 1000 filters pass and 1001 fail. The list is emptied before the error is reported,
    // so a rejected preset holds no filters, and the early return leaves a fresh preset's version
    // at its default of 2.
    if (m_filters.size() > kMaximumFilterCount) {
        m_filters.clear();
        coder.failWithError(platform::keyedArchiveError(platform::KeyedArchiveError::ObjectFailed,
                                                        "A style preset holds more filters than any preset can"));
        return;
    }
    m_filterPresetVersion = coder.decodeInt64("filterPresetVersion");
}

// Starts from a fresh preset, so a field not assigned here keeps its default: the copy answers
// false to hasBeenPostProcessed() even when the source was processed. A new field has to be added
// here by hand. Filters for which copyAs gives null are left out, so the copy can hold fewer than
// the source.
std::shared_ptr<platform::Object> MNStylePreset::copy() const
{
    auto copy = create();
    copy->m_objectClassNameToObjectPropertiesDictionaryMap = m_objectClassNameToObjectPropertiesDictionaryMap;
    copy->m_filterPresetVersion = m_filterPresetVersion;
    copy->m_fileIdentifier = m_fileIdentifier;
    copy->m_categoryName = m_categoryName;
    copy->m_localizedCategoryName = m_localizedCategoryName;
    copy->m_isUserPreset = m_isUserPreset;
    for (const auto& filter : m_filters)
        if (auto copied = platform::copyAs<MNBaseFilter>(filter))
            copy->m_filters.push_back(copied);
    return copy;
}

void MNStylePreset::postProcessAfterLoadingFromFile()
{
    for (const auto& filter : m_filters)
        if (filter)
            filter->postProcessAfterLoadingFromFile();
    // Records that the pass ran but does not stop another: a second call goes to the filters
    // again.
    m_hasBeenPostProcessed = true;
}

std::shared_ptr<MNStylePreset> MNStylePreset::presetFromData(const platform::ValueData& bytes)
{
    auto read = MNDocumentUnarchiver::create()->unarchiveWithDataReportingError(bytes);
    if (!read)
        return nullptr;
    // An archive can decode well and still have a root of another class; the cast turns that into
    // the same null a failed read gives, so callers need one test.
    return std::dynamic_pointer_cast<MNStylePreset>(*read);
}

std::shared_ptr<MNStylePreset> MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(
    const MNBaseObject& object, bool includeFilters, bool includeObjectProperties)
{
    auto preset = create();
    if (includeFilters && object.filterCollection())
        for (const auto& filter : object.filterCollection()->filters())
            if (auto copied = platform::copyAs<MNBaseFilter>(filter))
                preset->m_filters.push_back(copied);
    // The map gets at most one entry, under the same class name that applyToObject looks up later.
    // With neither part available the result is an empty preset, not null.
    if (includeObjectProperties)
        if (auto properties = object.objectPropertiesDictionaryForStylePresets())
            preset->m_objectClassNameToObjectPropertiesDictionaryMap[object.className()] = platform::Value(*properties);
    return preset;
}

bool MNStylePreset::canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(const MNBaseObject& object,
                                                                                      bool includeFilters,
                                                                                      bool includeObjectProperties)
{
    if (includeFilters && object.filterCollection() && !object.filterCollection()->filters().empty())
        return true;
    // A dictionary that is present counts even when it has no entries.
    return includeObjectProperties && object.objectPropertiesDictionaryForStylePresets().has_value();
}

std::vector<std::shared_ptr<MNBaseFilter>> MNStylePreset::filtersInApplicationOrder() const
{
    std::vector<std::shared_ptr<MNBaseFilter>> ordered;
    if (m_filterPresetVersion > 1) {
        for (const auto& filter : m_filters)
            if (filter)
                ordered.push_back(filter);
        return ordered;
    }
    // Early presets stored their filters in the order they were added: the style's order is
    // path modifiers first, then the fill, what lies over it, what lies behind and colour changes.
    static constexpr std::array<std::int32_t, 5> kTypeOrder{1, 2, 3, 0, 4};
    // One pass per type keeps the stored order within a type. Stored types 0, 4, 1, 7, 2, 1 come
    // out as 1, 1, 2, 0, 4, and the last loop then adds 7. The passes do not overlap, so no stored
    // entry is added twice.
    for (const std::int32_t type : kTypeOrder)
        for (const auto& filter : m_filters)
            if (filter && filter->filterType() == type)
                ordered.push_back(filter);
    // A type this system does not number is kept rather than lost, after the others.
    for (const auto& filter : m_filters)
        if (filter && (filter->filterType() < 0 || filter->filterType() > 4))
            ordered.push_back(filter);
    return ordered;
}

void MNStylePreset::applyToObject(const std::shared_ptr<MNBaseObject>& object) const
{
    if (!object)
        return;
    if (const auto& style = object->filterCollection()) {
        // The old filters go before the new ones are looked at, so a preset with no filter that
        // suits the object leaves it with none.
        style->flushFilters();
        for (const auto& filter : filtersInApplicationOrder()) {
            auto copied = platform::copyAs<MNBaseFilter>(filter);
            if (copied && copied->isValidForObject(*object))
                style->addFilterWithoutAssigningNewDefaultValues(copied);
        }
    }
    // Reached also when the object has no filter collection. The class name must match exactly; a
    // preset without an entry for it leaves the object's own properties untouched.
    const auto found = m_objectClassNameToObjectPropertiesDictionaryMap.find(object->className());
    if (found != m_objectClassNameToObjectPropertiesDictionaryMap.end())
        if (const platform::ValueDictionary* properties = found->second.asDictionary())
            object->applyObjectPropertiesDictionaryFromStylePreset(*properties);
}
