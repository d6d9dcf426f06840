#pragma once

// Reads a keyed archive written by KeyedArchiver (see there for the layout).
//
//     auto root = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNDocument"}, delegate);
//     if (!root) log(root.error().description());
//
// Secure decoding is on by default: every object is read through a list of allowed classes
// (a name allows its subclasses; collections pass the list on to their elements), and model
// classes must support secure coding. Inside initWithCoder an object reads its keys with the
// decode calls below; every key is optional -- a missing key answers the type's zero value, so
// guard with containsValueForKey() where the constructor's value must stay.
//
// Hostile input: every reference, type, count and nesting depth is checked; a problem ends
// the read with an Error (the first one wins) and later decode calls answer zero values
// without doing work. When the unarchiver of a failed read is destroyed, every object it made
// is sent teardown(), so cycles a damaged file tied among them do not leak. Objects referenced again while they are still being read (back
// references) answer the same instance; a cycle through collections is an error.
//
// One unarchiver per read and thread; several may run nested on one thread (an object that
// reads an archive stored in one of its keys).

#include "platform/foundation/Error.h"
#include "platform/foundation/KeyedUnarchiverDelegate.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyedUnarchiverState;

class KeyedUnarchiver
{
public:
    using ClassList = std::vector<std::string>;

    static constexpr std::size_t kMaximumDepth = 256;

    // Checks the container at once; a bad container shows in error(). The objects are read
    // from the bytes in place as they are decoded, so bytes passed by reference or pointer
    // must outlive the unarchiver; bytes passed by value are kept by it.
    explicit KeyedUnarchiver(const ValueData& bytes);
    explicit KeyedUnarchiver(ValueData&& bytes);
    KeyedUnarchiver(const std::uint8_t* bytes, std::size_t size);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // The root object with secure decoding, or the read's error.
    static Result<Value> unarchivedObject(const ValueData& bytes, const ClassList& allowedClasses,
                                          std::weak_ptr<KeyedUnarchiverDelegate> delegate = {});

    void setRequiresSecureCoding(bool yes);
    bool requiresSecureCoding() const;
    void setDelegate(std::weak_ptr<KeyedUnarchiverDelegate> delegate);

    // A top-level object (the root under kArchiveRootKey), or the read's error.
    Result<Value> decodeTopLevelObjectOfClasses(const ClassList& allowedClasses, std::string_view key);

    bool containsValueForKey(std::string_view key) const;
    // Without secure coding only; with it, this fails the read (name the classes).
    Value decodeObject(std::string_view key);
    Value decodeObjectOfClasses(const ClassList& allowedClasses, std::string_view key);
    // The object of a model class, or null (also when the key is missing or holds null).
    template <class T> std::shared_ptr<T> decodeObjectOfClass(std::string_view key)
    {
        // Made once: objects read many of these keys each.
        static const ClassList allowed{T::classInfo().name()};
        return decodeObjectOfClasses(allowed, key).template objectAs<T>();
    }
    // An array of objects of one model class; `alsoAllowed` may add the null marker, whose
    // entries are left out like any element that is not a T.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectsOfClass(std::string_view key, const ClassList& alsoAllowed = {})
    {
        static const ClassList arrayOfT{"NSArray", T::classInfo().name()};
        ClassList allowed;
        if (!alsoAllowed.empty()) {
            allowed = arrayOfT;
            allowed.insert(allowed.end(), alsoAllowed.begin(), alsoAllowed.end());
        }
        std::vector<std::shared_ptr<T>> out;
        const Value decoded = decodeObjectOfClasses(alsoAllowed.empty() ? arrayOfT : allowed, key);
        if (const ValueArray* array = decoded.asArray())
            for (const Value& element : *array)
                if (auto object = element.objectAs<T>())
                    out.push_back(std::move(object));
        return out;
    }
    std::optional<std::string> decodeString(std::string_view key);

    // Missing keys answer 0 / false / the zero geometry / no bytes. A number of another kind
    // converts; a value out of range or of a non-number kind fails the read.
    bool decodeBool(std::string_view key);
    std::int32_t decodeInt32(std::string_view key);
    std::int64_t decodeInt64(std::string_view key);
    float decodeFloat(std::string_view key);
    double decodeDouble(std::string_view key);
    Point decodePoint(std::string_view key);
    Size decodeSize(std::string_view key);
    Rect decodeRect(std::string_view key);
    ValueData decodeBytes(std::string_view key);

    // Ends the read with an error; the first error wins.
    void failWithError(Error error);
    bool hasFailed() const;
    const std::optional<Error>& error() const;

private:
    std::unique_ptr<KeyedUnarchiverState> m_state;
};

} // namespace platform
