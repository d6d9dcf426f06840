/*
 * Reads typed values out of a description dictionary and answers questions about description lists
 * and key paths. The readers check presence and kind before they convert, so callers need no
 * checks of their own. The list searches and array() return pointers into the caller's data, while
 * the other readers return values of their own. The visibility test builds on keySet, whose
 * difference between an absent and an empty set decides whether an entry shows.
 */
#include "app/inspector/PropertyDescription.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

// A missing key and a stored null give the same result; a caller that must tell them apart has to
// search the dictionary itself.
Value PropertyDescription::value(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    return found == description.end() ? Value() : found->second;
}

std::optional<std::string> PropertyDescription::string(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    if (found == description.end() || !found->second.asString())
        return std::nullopt;
    return *found->second.asString();
}

std::string PropertyDescription::stringOrEmpty(const ValueDictionary& description, std::string_view key)
{
    return string(description, key).value_or(std::string());
}

bool PropertyDescription::boolean(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    // The kind is tested before the conversion, so a string such as "1" reads as false.
    return found != description.end() && found->second.isNumber() && found->second.boolValue();
}

std::int64_t PropertyDescription::integer(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    if (found == description.end() || !found->second.isNumber())
        return 0;
    return found->second.int64Value();
}

std::optional<double> PropertyDescription::number(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    if (found == description.end() || !found->second.isNumber())
        return std::nullopt;
    return found->second.doubleValue();
}

// The pointer refers to the array inside the description, so it is valid only while that
// dictionary lives and keeps the entry unchanged.
const ValueArray* PropertyDescription::array(const ValueDictionary& description, std::string_view key)
{
    const auto found = description.find(key);
    return found == description.end() ? nullptr : found->second.asArray();
}

Value PropertyDescription::arrayEntry(const ValueDictionary& description, std::string_view key, std::size_t index)
{
    const ValueArray* entries = array(description, key);
    // With two entries, index 1 gives the second and index 2 gives null.
    if (!entries || index >= entries->size())
        return Value();
    return (*entries)[index];
}

std::optional<PropertyDescription::KeySet> PropertyDescription::keySet(const ValueDictionary& description,
                                                                       std::string_view key)
{
    const auto found = description.find(key);
    // An explicit null counts as absent. An empty array instead gives a set that is present but
    // has no keys, and isShownForPropertyGroupKeysToDisplay treats the two differently: absent
    // shows the entry, empty hides it.
    if (found == description.end() || found->second.isNull())
        return std::nullopt;
    KeySet keys;
    if (const ValueArray* entries = found->second.asArray()) {
        // Entries that are not strings are skipped, and duplicates collapse in the set.
        for (const Value& entry : *entries)
            if (const std::string* text = entry.asString())
                keys.insert(*text);
    } else if (const std::string* text = found->second.asString()) {
        // A lone string stands for a set with that one key.
        keys.insert(*text);
    }
    return keys;
}

std::shared_ptr<platform::Object> PropertyDescription::valueTarget(const ValueDictionary& description)
{
    return value(description, Keys::kValueTarget).asObject();
}

// The kept entries stay in their order, but their indexes shift when something before them is
// dropped. A value that is not an array gives an empty list.
ValueArray PropertyDescription::descriptionList(const Value& list)
{
    ValueArray entries;
    if (const ValueArray* all = list.asArray()) {
        entries.reserve(all->size());
        for (const Value& entry : *all)
            if (entry.asDictionary())
                entries.push_back(entry);
    }
    return entries;
}

bool PropertyDescription::isShownForPropertyGroupKeysToDisplay(const ValueDictionary& description,
                                                               const std::optional<KeySet>& keysToDisplay)
{
    const std::optional<KeySet> groupKeys = keySet(description, Keys::kGroupKeys);
    if (!groupKeys)
        return true;
    // A view without keys hides entries that have GroupKeys.
    if (!keysToDisplay)
        return false;
    // One shared key is enough: group keys {a, b} show in a view with {b, c} but not in one with
    // {c}.
    for (const std::string& key : *groupKeys)
        if (keysToDisplay->count(key))
            return true;
    return false;
}

// The result points into the list, so the list must outlive it and stay unmodified. With duplicate
// keys the earliest entry wins, and entries that are not dictionaries are passed over.
const ValueDictionary* PropertyDescription::firstEntryWithValueTargetKey(const ValueArray& list, std::string_view key)
{
    for (const Value& entry : list) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        const auto found = description->find(Keys::kValueTargetKey);
        if (found != description->end() && found->second.asString() && *found->second.asString() == key)
            return description;
    }
    return nullptr;
}

const ValueDictionary* PropertyDescription::firstEntryWithIdentifier(const ValueArray& list,
                                                                     std::string_view identifier)
{
    for (const Value& entry : list) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        const auto found = description->find(Keys::kIdentifier);
        if (found != description->end() && found->second.asString() && *found->second.asString() == identifier)
            return description;
    }
    return nullptr;
}

// Walks the path one component at a time. For "a.b" it asks the object whether it knows "a",
// fetches that value, and asks the object found there whether it knows "b".
bool PropertyDescription::objectKnowsKeyPath(const platform::Object* object, std::string_view keyPath)
{
    if (!object || keyPath.empty())
        return false;
    std::shared_ptr<platform::Object> holder; // keeps the object of the next step alive
    std::string_view rest = keyPath;
    while (object) {
        const auto dot = rest.find('.');
        const std::string_view component = rest.substr(0, dot);
        // An empty component, as in "a..b", fails as long as the walk still stands on an object.
        if (component.empty() || !object->respondsToKey(component))
            return false;
        // The last component must only be known; its value is not fetched.
        if (dot == std::string_view::npos)
            return true;
        rest = rest.substr(dot + 1);
        // The right side is finished before the assignment releases the previous holder, so the
        // object being asked stays alive during the call.
        holder = object->valueForKey(component).asObject();
        object = holder.get();
    }
    return true;
}
