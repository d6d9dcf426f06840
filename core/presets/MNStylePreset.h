#pragma once

// Minimal form until the presets work lands.
// A style preset as a document reader meets it: a root class of preset files, with the map
// from object class names to the object properties the preset stores.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <memory>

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

    // Run by the document reader once the preset is read.
    virtual void postProcessAfterLoadingFromFile() { m_hasBeenPostProcessed = true; }
    bool hasBeenPostProcessed() const { return m_hasBeenPostProcessed; }

private:
    platform::ValueDictionary m_objectClassNameToObjectPropertiesDictionaryMap;
    bool m_hasBeenPostProcessed = false;
};
