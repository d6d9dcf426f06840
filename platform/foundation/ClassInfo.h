#pragma once

// What the runtime knows about one registered class: its name and superclass, how to make an
// instance, and the properties, actions and dependent keys that key-value coding, observing
// and the inspectors use. Inherited entries are folded in when the class registers, so a
// lookup is one hash probe whatever the depth of the hierarchy. Immutable once registered
// and therefore safe to read from any thread.

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {

class Object;

struct PropertyInfo {
    std::string name;
    // The kind the getter answers; nullopt for a property that holds any Value.
    std::optional<Value::Kind> kind;
    std::function<Value(const Object&)> getter;
    // Empty for a read-only property. Answers false when the value cannot be converted to the
    // property's type; the object is then left unchanged.
    std::function<bool(Object&, const Value&)> setter;
    bool isReadOnly() const { return !setter; }
};

struct ActionInfo {
    std::string name; // as invoked, colon included: "newRandomSeed:", "simplifyPath"
    std::function<void(Object&, const Value& sender)> perform;
};

// The raw material of one registration; ClassBuilder fills it in.
struct ClassDefinition {
    std::string name;
    const class ClassInfo* superclass = nullptr;
    const std::type_info* type = nullptr;
    std::function<std::shared_ptr<Object>()> factory; // empty for an abstract class
    bool supportsSecureCoding = false;
    std::vector<PropertyInfo> properties;
    std::vector<ActionInfo> actions;
    // key -> the keys whose changes also change it
    std::vector<std::pair<std::string, std::vector<std::string>>> dependentKeys;
};

class ClassInfo {
public:
    explicit ClassInfo(ClassDefinition definition);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return m_name; }
    const ClassInfo* superclass() const { return m_superclass; }
    const std::type_info* type() const { return m_type; }
    bool supportsSecureCoding() const { return m_supportsSecureCoding; }
    bool isAbstract() const { return !m_factory; }

    // Reflexive: a class is a subclass of itself.
    bool isSubclassOf(const ClassInfo& other) const;
    bool isSubclassOf(std::string_view className) const;

    // A new instance, initialised only by its constructor; null for an abstract class.
    std::shared_ptr<Object> create() const;

    // Own and inherited; a subclass entry replaces the inherited one of the same name.
    const PropertyInfo* property(std::string_view name) const;
    const ActionInfo* action(std::string_view name) const;
    std::vector<std::string> propertyNames() const; // sorted
    std::vector<std::string> actionNames() const;   // sorted

    // The keys that change whenever `key` changes, transitively, without `key` itself.
    const std::vector<std::string>& keysAffectedBy(std::string_view key) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    template <class V>
    using Table = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    std::string m_name;
    const ClassInfo* m_superclass = nullptr;
    const std::type_info* m_type = nullptr;
    std::function<std::shared_ptr<Object>()> m_factory;
    bool m_supportsSecureCoding = false;
    Table<PropertyInfo> m_properties;
    Table<ActionInfo> m_actions;
    Table<std::vector<std::string>> m_dependencies; // declared: key -> its sources
    Table<std::vector<std::string>> m_affected;     // derived: source -> keys it changes
};

} // namespace platform
