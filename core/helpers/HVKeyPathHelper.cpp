/*
 * Reads and writes values through dotted key paths whose components may pick one element in
 * brackets. A path is cut at its dots, and each component is resolved on the value the previous
 * one gave; a bracketed one reads its key first and then picks from that result. Writing resolves
 * everything before the last component with the reading code, then sets the last key on the object
 * found. The pieces are views into the caller's text, which must stay alive during the call.
 */
#include "core/helpers/HVKeyPathHelper.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

// Empty pieces are kept: "a..b" gives "a", "" and "b". Even empty text gives one piece, so callers
// can use front() and back() unchecked.
std::vector<std::string_view> splitAtDots(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

// The plain value for one key on whatever the path has reached so far.
platform::Value valueForKeyOn(const platform::Value& receiver, std::string_view key)
{
    if (auto object = receiver.asObject())
        return object->valueForKey(key);
    if (const platform::ValueDictionary* dictionary = receiver.asDictionary()) {
        auto it = dictionary->find(key);
        return it == dictionary->end() ? platform::Value() : it->second;
    }
    // An array answers with one result per element, nulls included, so positions still match the
    // source; nested arrays give nested results.
    if (const platform::ValueArray* array = receiver.asArray()) {
        platform::ValueArray results;
        results.reserve(array->size());
        for (const platform::Value& element : *array)
            results.push_back(valueForKeyOn(element, key));
        return platform::Value(std::move(results));
    }
    return {};
}

// The integer a text starts with, as a number object would read it: leading blanks, a sign,
// digits; anything unreadable is 0.
long long integerValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    long long value = 0;
    // Parsing stops at the first non-digit, so "12px" gives 12. A number too large for long long
    // is an error and also gives 0.
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

platform::Value selectElement(const platform::Value& container, std::string_view sub)
{
    if (const platform::ValueDictionary* dictionary = container.asDictionary()) {
        auto it = dictionary->find(sub);
        return it == dictionary->end() ? platform::Value() : it->second;
    }
    const platform::ValueArray* array = container.asArray();
    if (sub.find('=') != std::string_view::npos && array) {
        const std::size_t equals = sub.find('=');
        if (sub.find('=', equals + 1) != std::string_view::npos)
            return {};
        // For "userName=Text", equals is 8, so name is "userName" and wanted holds "Text".
        const std::string_view name = sub.substr(0, equals);
        const platform::Value wanted(sub.substr(equals + 1));
        for (const platform::Value& element : *array) {
            if (name == "**className") {
                // Elements that are not objects are passed over, since the class name is read from
                // an object.
                if (auto object = element.asObject(); object && object->className() == sub.substr(equals + 1))
                    return element;
                continue;
            }
            if (name.substr(0, 2) == "**")
                continue;
            if (valueForKeyOn(element, name) == wanted)
                return element;
        }
        return {};
    }
    if (!array)
        return {};
    // Text without a leading number reads as 0 and so picks the first element; in an array of
    // three, index 3 or -1 gives null.
    const long long index = integerValue(sub);
    if (index < 0 || static_cast<unsigned long long>(index) >= array->size())
        return {};
    return (*array)[static_cast<std::size_t>(index)];
}

platform::Value stepValue(const platform::Value& receiver, std::string_view component)
{
    if (!component.empty() && component.back() == ']') {
        const std::size_t open = component.find('[');
        if (open == std::string_view::npos)
            return {};
        const std::string_view key = component.substr(0, open);
        // For "filters[2]" the size is 10 and open is 7, so one character, "2", is taken. The
        // component ends with "]" after the open bracket, so the length cannot drop below 0.
        const std::string_view sub = component.substr(open + 1, component.size() - open - 2);
        return selectElement(valueForKeyOn(receiver, key), sub);
    }
    return valueForKeyOn(receiver, component);
}

platform::Value walk(const platform::Value& receiver, const std::vector<std::string_view>& components, std::size_t count)
{
    platform::Value current = receiver;
    for (std::size_t i = 0; i < count; ++i) {
        // A null midway ends the walk with null.
        if (current.isNull())
            return {};
        current = stepValue(current, components[i]);
    }
    return current;
}

} // namespace

platform::Value HVKeyPathHelper::valueForComplexKeyPath(const platform::Value& receiver, std::string_view keyPath)
{
    if (keyPath.empty())
        return {};
    const auto components = splitAtDots(keyPath);
    return walk(receiver, components, components.size());
}

platform::Value HVKeyPathHelper::valueForComplexKeyPath(const platform::Object& receiver, std::string_view keyPath)
{
    if (keyPath.empty())
        return {};
    const auto components = splitAtDots(keyPath);
    // The first step is read on the receiver itself, so objects not held by a shared pointer
    // (stack objects in tests) work too.
    platform::Value first;
    const std::string_view component = components.front();
    if (!component.empty() && component.back() == ']') {
        const std::size_t open = component.find('[');
        if (open == std::string_view::npos)
            return {};
        first = selectElement(receiver.valueForKey(component.substr(0, open)),
                              component.substr(open + 1, component.size() - open - 2));
    } else {
        first = receiver.valueForKey(component);
    }
    if (components.size() == 1)
        return first;
    const std::vector<std::string_view> rest(components.begin() + 1, components.end());
    return walk(first, rest, rest.size());
}

bool HVKeyPathHelper::setValueForComplexKeyPath(platform::Object& receiver, const platform::Value& value,
                                                std::string_view keyPath)
{
    if (keyPath.empty())
        return false;
    const auto components = splitAtDots(keyPath);
    const std::string_view lastKey = components.back();
    if (lastKey.empty())
        return false;
    // A single component is set on the receiver itself. Without this return the subtraction below
    // would wrap around, as there is no dot to remove.
    if (components.size() == 1)
        return receiver.setValueForKey(value, lastKey);
    // Drops the last key and its dot: "a.b.text" has 8 characters, 8 - 4 - 1 = 3, which leaves
    // "a.b".
    const std::string_view targetPath = keyPath.substr(0, keyPath.size() - lastKey.size() - 1);
    const platform::Value target = valueForComplexKeyPath(receiver, targetPath);
    auto object = target.asObject();
    if (!object)
        return false;
    return object->setValueForKey(value, lastKey);
}
