/*
 * Builds the lookup tables of a class once, in the constructor, and answers queries from them
 * afterwards. The constructor copies the superclass's tables, lays the class's own entries over
 * them and then derives which keys change with which. The superclass must therefore be fully
 * constructed first, and it must outlive this object, since the subclass tests follow its pointer.
 */
#include "platform/foundation/ClassInfo.h"

#include "platform/foundation/Object.h"

#include <algorithm>

namespace platform {

ClassInfo::ClassInfo(ClassDefinition definition)
    : m_name(std::move(definition.name))
    , m_superclass(definition.superclass)
    , m_type(definition.type)
    , m_factory(std::move(definition.factory))
    , m_supportsSecureCoding(definition.supportsSecureCoding)
{
    if (m_superclass) {
        m_properties = m_superclass->m_properties;
        m_actions = m_superclass->m_actions;
        m_dependencies = m_superclass->m_dependencies;
    }
    // Assigning rather than inserting lets an own entry replace the inherited one; among
    // duplicates in one definition the last wins.
    for (auto& p : definition.properties)
        m_properties.insert_or_assign(p.name, std::move(p));
    for (auto& a : definition.actions)
        m_actions.insert_or_assign(a.name, std::move(a));
    // Unlike properties, sources are merged with the inherited ones: {origin} plus an own {origin,
    // size} gives {origin, size}.
    for (auto& [key, sources] : definition.dependentKeys) {
        auto& list = m_dependencies[key];
        for (auto& s : sources)
            if (s != key && std::find(list.begin(), list.end(), s) == list.end())
                list.push_back(std::move(s));
    }

    // Invert the declarations into "source -> every key that changes with it", following
    // chains (a depends on b depends on c) and stopping at cycles.
    Table<std::vector<std::string>> direct;
    for (const auto& [key, sources] : m_dependencies)
        for (const auto& s : sources)
            direct[s].push_back(key);
    // If bounds depends on origin and area on bounds, origin starts with bounds pending, which
    // then brings in area; the sorted result is {area, bounds}.
    for (const auto& [source, firstKeys] : direct) {
        std::vector<std::string> affected;
        std::vector<std::string> pending(firstKeys.begin(), firstKeys.end());
        while (!pending.empty()) {
            std::string k = std::move(pending.back());
            pending.pop_back();
            if (k == source || std::find(affected.begin(), affected.end(), k) != affected.end())
                continue;
            // Uses find, since operator[] could insert into the table being iterated. It must also
            // precede the move of k below.
            if (auto it = direct.find(k); it != direct.end())
                pending.insert(pending.end(), it->second.begin(), it->second.end());
            affected.push_back(std::move(k));
        }
        // Hash table order is unspecified, so sorting keeps the result stable.
        std::sort(affected.begin(), affected.end());
        m_affected.emplace(source, std::move(affected));
    }
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->m_superclass)
        if (c == &other)
            return true;
    return false;
}

// Compares names along the chain, where the other overload compares the identity of the ClassInfo
// objects.
bool ClassInfo::isSubclassOf(std::string_view className) const
{
    for (const ClassInfo* c = this; c; c = c->m_superclass)
        if (c->m_name == className)
            return true;
    return false;
}

std::shared_ptr<Object> ClassInfo::create() const { return m_factory ? m_factory() : nullptr; }

// The pointer refers into this object's table and stays valid as long as the ClassInfo does.
const PropertyInfo* ClassInfo::property(std::string_view name) const
{
    auto it = m_properties.find(name);
    return it != m_properties.end() ? &it->second : nullptr;
}

const ActionInfo* ClassInfo::action(std::string_view name) const
{
    auto it = m_actions.find(name);
    return it != m_actions.end() ? &it->second : nullptr;
}

template <class Table>
static std::vector<std::string> sortedKeys(const Table& table)
{
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& entry : table)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ClassInfo::propertyNames() const { return sortedKeys(m_properties); }
std::vector<std::string> ClassInfo::actionNames() const { return sortedKeys(m_actions); }

const std::vector<std::string>& ClassInfo::keysAffectedBy(std::string_view key) const
{
    // Gives keys without dependents an empty list that outlives the call, so a reference can be
    // returned.
    static const std::vector<std::string> none;
    auto it = m_affected.find(key);
    return it != m_affected.end() ? it->second : none;
}

} // namespace platform
