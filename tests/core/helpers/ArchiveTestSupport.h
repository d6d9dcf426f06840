#pragma once

// Writing archives that the model classes would never write: a writer object archives any
// keys under the class name of the class under test, which then reads them.

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace archive_test {

class KeyWriter : public platform::Object {
public:
    explicit KeyWriter(const platform::ClassInfo& pretendedClass) : m_class(pretendedClass) {}
    // Written into the archive as the pretended class.
    const platform::ClassInfo& objectClass() const override { return m_class; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        if (write)
            write(coder);
    }
    std::function<void(platform::KeyedArchiver&)> write;

private:
    const platform::ClassInfo& m_class;
};

// The bytes of an archive whose root is a T holding exactly the keys `write` writes.
template <class T>
platform::ValueData archiveWithKeys(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeyWriter>(T::classInfo());
    writer->write = std::move(write);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
    return bytes ? *bytes : platform::ValueData();
}

// Reads an archive whose root is a T; null when the read fails or the root is something else.
template <class T>
std::shared_ptr<T> readRoot(const platform::ValueData& bytes)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {T::classInfo().name()});
    return read ? read->template objectAs<T>() : nullptr;
}

template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(object)));
    if (!bytes)
        return nullptr;
    return readRoot<T>(*bytes);
}

} // namespace archive_test

#include "platform/foundation/BinaryPropertyList.h"

#include <map>

namespace archive_test {

// The keys and values of the first archived object that holds `probeKey` ("$class" left out).
inline std::map<std::string, platform::PropertyListObject> keysOfObjectHolding(const platform::ValueData& bytes,
                                                                              const std::string& probeKey)
{
    std::map<std::string, platform::PropertyListObject> keys;
    auto list = platform::BinaryPropertyList::read(bytes);
    if (!list)
        return keys;
    for (const auto& object : list->objects) {
        if (object.type != platform::PropertyListObject::Type::Dictionary)
            continue;
        const std::size_t count = object.dictionaryCount();
        std::map<std::string, platform::PropertyListObject> found;
        for (std::size_t i = 0; i < count; ++i) {
            const auto& key = list->objects[object.references[i]];
            if (key.type == platform::PropertyListObject::Type::String && key.text != "$class")
                found[key.text] = list->objects[object.references[count + i]];
        }
        if (found.count(probeKey))
            return found;
    }
    return keys;
}

} // namespace archive_test
