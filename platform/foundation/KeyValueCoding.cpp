// Key-value coding on Object: properties by name through the class registration.

#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <typeinfo>

namespace platform {

namespace {

std::string classNote(const Object& object)
{
    // The usual cause of a key that "should" exist: a subclass that registers itself but does
    // not override objectClass(), so its objects answer with their superclass's table.
    const std::type_info* registered = object.objectClass().type();
    // typeid on the reference gives the object's dynamic class, so a mismatch means the table
    // belongs to another class.
    if (registered && *registered != typeid(object))
        return " (its C++ class does not override objectClass())";
    return {};
}

// Splits at the first dot: "a.b.c" returns "a" and leaves "b.c" in `rest`; without a dot `rest` is
// empty. Both views point into the caller's text.
std::string_view firstComponent(std::string_view path, std::string_view& rest)
{
    auto dot = path.find('.');
    if (dot == std::string_view::npos) {
        rest = {};
        return path;
    }
    rest = path.substr(dot + 1);
    return path.substr(0, dot);
}

// Recurses until the path is used up. An object takes over with its own valueForKeyPath, a
// dictionary consumes one component, and an array consumes none.
Value valueForPathInValue(const Value& value, std::string_view path);

// The remaining path read from a value that is not the object we started on.
Value valueForPathInValue(const Value& value, std::string_view path)
{
    if (path.empty())
        return value;
    if (auto object = value.asObject())
        return object->valueForKeyPath(path);
    if (auto dictionary = value.asDictionary()) {
        std::string_view rest;
        std::string_view key = firstComponent(path, rest);
        auto it = dictionary->find(key);
        // A missing entry reads as null without a report, unlike an unknown key of an object.
        return it == dictionary->end() ? Value() : valueForPathInValue(it->second, rest);
    }
    if (auto array = value.asArray()) {
        ValueArray results;
        results.reserve(array->size());
        // The whole remaining path is applied to each element, so "name" over three objects gives
        // three values, nulls included.
        for (const Value& element : *array)
            results.push_back(valueForPathInValue(element, path));
        return Value(std::move(results));
    }
    // A null on the way ends the read quietly; other kinds that cannot be entered are reported.
    if (!value.isNull())
        reportRuntimeProblem("key path \"" + std::string(path) + "\" continues past a " +
                             Value::kindName(value.kind()) + " value");
    return Value();
}

// A copy of `container` with `value` stored at `path`; nullopt when the path cannot be set.
std::optional<Value> settingInDictionary(const Value& container, std::string_view path, const Value& value)
{
    std::string_view rest;
    std::string_view key = firstComponent(path, rest);
    const ValueDictionary* dictionary = container.asDictionary();
    // A null container counts as an empty dictionary, so missing levels are created on the way
    // down; any other kind fails.
    if (!dictionary && !container.isNull())
        return std::nullopt;
    // Each level is copied, changed and stored in the copy above it. Setting "a.b" to 2 in {a: {b:
    // 1}} builds {b: 2} first, then {a: {b: 2}}, and `container` keeps its old content.
    ValueDictionary copy = dictionary ? *dictionary : ValueDictionary();
    if (rest.empty()) {
        copy.insert_or_assign(std::string(key), value);
        return Value(std::move(copy));
    }
    auto it = copy.find(key);
    Value inner = it != copy.end() ? it->second : Value();
    // An object inside the dictionary is changed in place, so the container still holds the right
    // reference and is returned as it was.
    if (auto object = inner.asObject())
        return object->setValueForKeyPath(value, rest) ? std::optional<Value>(container) : std::nullopt;
    auto changed = settingInDictionary(inner, rest, value);
    if (!changed)
        return std::nullopt;
    copy.insert_or_assign(std::string(key), std::move(*changed));
    return Value(std::move(copy));
}

} // namespace

Value Object::valueForKey(std::string_view key) const
{
    if (const PropertyInfo* property = objectClass().property(key))
        return property->getter(*this);
    return valueForUndefinedKey(key);
}

bool Object::setValueForKey(const Value& value, std::string_view key)
{
    const PropertyInfo* property = objectClass().property(key);
    if (!property)
        return setValueForUndefinedKey(value, key);
    if (property->isReadOnly()) {
        reportRuntimeProblem("setValueForKey: key \"" + std::string(key) + "\" of class " + className() +
                             " is read-only");
        return false;
    }
    // The setter answers false when it does not take the value; the report then names the value's
    // kind and, where the property declares one, the expected kind.
    if (!property->setter(*this, value)) {
        reportRuntimeProblem("setValueForKey: cannot store " + value.description() + " (" +
                             Value::kindName(value.kind()) + ") in key \"" + std::string(key) + "\" of class " +
                             className() + (property->kind ? std::string(" (") + Value::kindName(*property->kind) + ")" : ""));
        return false;
    }
    return true;
}

Value Object::valueForKeyPath(std::string_view keyPath) const
{
    // The first component is read through valueForKey, so undefined keys take the same route as in
    // a plain read.
    std::string_view rest;
    std::string_view key = firstComponent(keyPath, rest);
    Value value = valueForKey(key);
    return rest.empty() ? value : valueForPathInValue(value, rest);
}

bool Object::setValueForKeyPath(const Value& value, std::string_view keyPath)
{
    std::string_view rest;
    std::string_view key = firstComponent(keyPath, rest);
    if (rest.empty())
        return setValueForKey(value, key);
    Value next = valueForKey(key);
    // The rest of the path is handed to the next object, which resolves it against its own class.
    if (auto object = next.asObject())
        return object->setValueForKeyPath(value, rest);
    const PropertyInfo* property = objectClass().property(key);
    // After this return a null `next` implies a known property, which the use of property->kind
    // below relies on.
    if (next.isNull() && !property)
        return false; // already reported as an unknown key
    // Into a dictionary entry: an absent dictionary of a dictionary property starts empty.
    if (next.asDictionary() || (next.isNull() && property->kind == Value::Kind::Dictionary)) {
        auto changed = settingInDictionary(next, rest, value);
        // The rebuilt dictionary goes back through setValueForKey, so the property's setter runs
        // and a read-only property refuses the change.
        if (changed)
            return setValueForKey(*changed, key);
    }
    if (next.isNull())
        return false; // a null on the way: nothing to set, as with messaging nothing
    reportRuntimeProblem("setValueForKeyPath: \"" + std::string(keyPath) + "\" of class " + className() +
                         " continues past a " + Value::kindName(next.kind()) + " value");
    return false;
}

bool Object::performAction(std::string_view name, const Value& sender)
{
    const ActionInfo* action = objectClass().action(name);
    if (!action) {
        reportRuntimeProblem("performAction: class " + className() + " has no action \"" + std::string(name) + "\"" +
                             classNote(*this));
        return false;
    }
    action->perform(*this, sender);
    return true;
}

// Reached when the class table has no such property: the read is reported and yields null.
Value Object::valueForUndefinedKey(std::string_view key) const
{
    reportRuntimeProblem("valueForKey: class " + className() + " has no key \"" + std::string(key) + "\"" +
                         classNote(*this));
    return Value();
}

bool Object::setValueForUndefinedKey(const Value&, std::string_view key)
{
    reportRuntimeProblem("setValueForKey: class " + className() + " has no key \"" + std::string(key) + "\"" +
                         classNote(*this));
    return false;
}

} // namespace platform
