#pragma once

// Writes a keyed archive: a binary property list with "$archiver" = "NSKeyedArchiver",
// "$version" = 100000, "$top" holding the top-level keys (the root under "root") and
// "$objects", whose entry 0 is "$null". Objects are dictionaries with "$class" naming a
// class record ("$classname", "$classes" = the class and its superclasses); references are
// UIDs. An object reached twice -- shared, or through a back reference -- is written once and
// referenced everywhere else.
//
//     auto bytes = platform::KeyedArchiver::archivedData(document);   // Result<ValueData>
//
// Objects write their keys in encodeWithCoder(KeyedArchiver&). The number kind of each key is
// part of the file format: encodeFloat writes a 4-byte real, encodeDouble an 8-byte one.
// Values keep their kind through an archive: Float and Double by the real's width, Bool as a
// boolean, Int64 as an 8-byte integer and Int32 in the smallest width (a negative Int32 needs
// 8 bytes and so reads back as the same number of kind Int32 only when it fits 32 bits).
//
// Not thread-safe; one archiver per write. Encoding failures (a class that does not support
// secure coding, too deep a graph) are collected and returned by finishEncoding().

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyedArchiverState;

class KeyedArchiver
{
public:
    // Object graphs nested deeper than this are refused (the reader refuses them too).
    static constexpr std::size_t kMaximumDepth = 256;

    explicit KeyedArchiver(bool requiresSecureCoding = true);
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // The archive of `root` under the root key.
    static Result<ValueData> archivedData(const Value& root, bool requiresSecureCoding = true);

    bool requiresSecureCoding() const;

    // Any value; objects by reference. A null value is written too (the key is then present).
    void encodeObject(const Value& value, std::string_view key);
    // An unordered collection, written as a set (it reads back as an array value).
    void encodeSet(const ValueArray& elements, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    void encodeInt32(std::int32_t value, std::string_view key);
    void encodeInt64(std::int64_t value, std::string_view key);
    void encodeFloat(float value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodePoint(Point value, std::string_view key);      // "{x, y}"
    void encodeSize(Size value, std::string_view key);        // "{w, h}"
    void encodeRect(const Rect& value, std::string_view key); // "{{x, y}, {w, h}}"
    void encodeBytes(const ValueData& bytes, std::string_view key);
    void encodeBytes(const void* bytes, std::size_t length, std::string_view key);
    void encodeString(std::string_view text, std::string_view key) { encodeObject(Value(text), key); }
    // A list of model objects as an array.
    template <class T>
    void encodeObjects(const std::vector<std::shared_ptr<T>>& objects, std::string_view key)
    {
        ValueArray array;
        array.reserve(objects.size());
        for (const auto& object : objects)
            array.emplace_back(std::shared_ptr<Object>(object));
        encodeObject(Value(std::move(array)), key);
    }

    // Ends the archive with an error; the first error wins.
    void failWithError(Error error);
    const std::optional<Error>& error() const;

    // The bytes of the archive, or the first error. Further encoding is ignored afterwards.
    Result<ValueData> finishEncoding();

private:
    std::unique_ptr<KeyedArchiverState> m_state;
};

} // namespace platform
