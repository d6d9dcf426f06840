#pragma once

// Reading one property description (the dictionary from which the property editor view builds
// one value editor). Descriptions are written by our code, but the values they carry and the
// objects they point to come from documents, so every reader here tolerates a missing key, a
// value of the wrong kind and a short array: each reads as "absent". No Qt.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {
class Object;
}

class PropertyDescription {
public:
    using KeySet = std::set<std::string, std::less<>>;

    // The value under key, null when absent.
    static platform::Value value(const platform::ValueDictionary& description, std::string_view key);
    // A string under key; nothing for an absent key or another kind.
    static std::optional<std::string> string(const platform::ValueDictionary& description, std::string_view key);
    // The string or empty.
    static std::string stringOrEmpty(const platform::ValueDictionary& description, std::string_view key);
    // Booleans: a number read as a boolean, absent as NO.
    static bool boolean(const platform::ValueDictionary& description, std::string_view key);
    // Whole numbers: absent as 0; a float is cut toward zero.
    static std::int64_t integer(const platform::ValueDictionary& description, std::string_view key);
    // A number, nothing when absent or not a number.
    static std::optional<double> number(const platform::ValueDictionary& description, std::string_view key);
    // The array under key; null when absent or of another kind.
    static const platform::ValueArray* array(const platform::ValueDictionary& description, std::string_view key);
    // The element i of the array under key, null when the array is absent or shorter.
    static platform::Value arrayEntry(const platform::ValueDictionary& description, std::string_view key,
                                      std::size_t index);
    // The strings of a set (written as an array) under key; nothing when absent.
    static std::optional<KeySet> keySet(const platform::ValueDictionary& description, std::string_view key);
    // The object under ValueTarget, null when absent.
    static std::shared_ptr<platform::Object> valueTarget(const platform::ValueDictionary& description);
    // The description list of a value: its entries that are dictionaries are kept, others
    // dropped.
    static platform::ValueArray descriptionList(const platform::Value& list);

    // Whether the entry shows in a view with these keys to display: entries without GroupKeys
    // always, others only when the view has a key in common with them.
    static bool isShownForPropertyGroupKeysToDisplay(const platform::ValueDictionary& description,
                                                     const std::optional<KeySet>& keysToDisplay);

    // The first entry of the list's own level (groups are not searched) whose ValueTargetKey is
    // key; null when none.
    static const platform::ValueDictionary* firstEntryWithValueTargetKey(const platform::ValueArray& list,
                                                                         std::string_view key);
    // The first entry of the list's own level whose Identifier is identifier; null when none.
    static const platform::ValueDictionary* firstEntryWithIdentifier(const platform::ValueArray& list,
                                                                     std::string_view identifier);

    // Whether key-value coding reaches the key path on the object: every object on the way
    // knows its component. A path that leaves the objects (into a dictionary or a plain value,
    // or through a null) counts as known from there on, as the coding reads it without
    // complaint. A null object knows nothing.
    static bool objectKnowsKeyPath(const platform::Object* object, std::string_view keyPath);
};
