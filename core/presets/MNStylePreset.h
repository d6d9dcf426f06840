#pragma once

// Minimal form until the presets work lands.
// A style preset as a document reader meets it: a root class of preset files, with the map
// from object class names to the object properties the preset stores.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <vector>

class MNBaseFilter;
class MNBaseObject;

class MNStylePreset : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNStylePreset> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    const platform::ValueDictionary& objectClassNameToObjectPropertiesDictionaryMap() const
    {
        return m_objectClassNameToObjectPropertiesDictionaryMap;
    }
    void setObjectClassNameToObjectPropertiesDictionaryMap(platform::ValueDictionary map)
    {
        m_objectClassNameToObjectPropertiesDictionaryMap = std::move(map);
    }

    // A preset holding copies of the object's filters (when asked) and its object properties
    // (when asked and the object offers them).
    static std::shared_ptr<MNStylePreset> presetFromObjectIncludingFiltersAndIncludeObjectProperties(
        const MNBaseObject& object, bool includeFilters, bool includeObjectProperties);
    std::vector<std::shared_ptr<MNBaseFilter>>& filters() { return m_filters; }
    // Gives the object copies of the filters and the object properties kept for its class.
    void applyToObject(const std::shared_ptr<MNBaseObject>& object) const;

    // Run by the document reader once the preset is read.
    virtual void postProcessAfterLoadingFromFile() { m_hasBeenPostProcessed = true; }
    bool hasBeenPostProcessed() const { return m_hasBeenPostProcessed; }

private:
    platform::ValueDictionary m_objectClassNameToObjectPropertiesDictionaryMap;
    std::vector<std::shared_ptr<MNBaseFilter>> m_filters;
    bool m_hasBeenPostProcessed = false;
};
