/*
 * Stores a map from class names to object properties, writes it to a keyed archive, reads it back
 * and duplicates it. Encoding and decoding meet only in one archive key, so both sides have to
 * change together. Registration at load time makes the class known by name before a preset is
 * read.
 */
#include "core/presets/MNStylePreset.h"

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
    coder.encodeObject(platform::Value(m_objectClassNameToObjectPropertiesDictionaryMap),
                       "objectClassNameToObjectPropertiesDictionaryMap");
}

void MNStylePreset::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    // The list names the dictionary itself and the kinds of value that may sit inside it, at
    // whatever depth. A property of a new kind needs its class added here.
    const platform::Value map = coder.decodeObjectOfClasses(
        {C::Dictionary, C::Array, C::String, C::Number, C::Data, C::Null, C::GeometryValue, C::Color},
        "objectClassNameToObjectPropertiesDictionaryMap");
    // If the entry does not decode to a dictionary, the map keeps the value it had.
    if (const platform::ValueDictionary* dictionary = map.asDictionary())
        m_objectClassNameToObjectPropertiesDictionaryMap = *dictionary;
}

std::shared_ptr<platform::Object> MNStylePreset::copy() const
{
    // create() makes a plain MNStylePreset, so a subclass needs its own override to be copied as
    // itself.
    auto copy = create();
    copy->m_objectClassNameToObjectPropertiesDictionaryMap = m_objectClassNameToObjectPropertiesDictionaryMap;
    return copy;
}
