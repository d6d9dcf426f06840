/*
 * Keeps one table from class name to an owned ClassInfo, filled by registerClass and read by the
 * other methods, mostly through classNamed. Registration takes the mutex exclusively while lookups
 * share it. No method removes an entry, so a ClassInfo pointer stays usable after the lock is
 * dropped.
 */
#include "platform/foundation/ClassRegistry.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <algorithm>
#include <mutex>

namespace platform {

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

const ClassInfo& ClassRegistry::registerClass(ClassDefinition definition)
{
    std::unique_lock lock(m_mutex);
    if (auto it = m_classes.find(definition.name); it != m_classes.end()) {
        // Unlocks first so that the report runs without the registry's mutex, which a thread must
        // not lock again while holding it.
        lock.unlock();
        reportRuntimeProblem("class \"" + definition.name + "\" is registered twice; the first registration stays");
        return *it->second;
    }
    // Copied before the definition is moved away, because the map still needs its key.
    std::string name = definition.name;
    auto info = std::make_unique<ClassInfo>(std::move(definition));
    // Refers to the heap object, so it survives the move of the unique_ptr into the map and later
    // rehashes.
    const ClassInfo& result = *info;
    m_classes.emplace(std::move(name), std::move(info));
    return result;
}

const ClassInfo* ClassRegistry::classNamed(std::string_view name) const
{
    std::shared_lock lock(m_mutex);
    auto it = m_classes.find(name);
    return it != m_classes.end() ? it->second.get() : nullptr;
}

std::shared_ptr<Object> ClassRegistry::createObject(std::string_view name) const
{
    const ClassInfo* info = classNamed(name);
    if (!info) {
        reportRuntimeProblem("no class named \"" + std::string(name) + "\" is registered");
        return nullptr;
    }
    if (info->isAbstract()) {
        reportRuntimeProblem("class \"" + std::string(name) + "\" cannot be created by name");
        return nullptr;
    }
    // classNamed has released the lock by now, so a constructor may itself look up or register
    // classes.
    return info->create();
}

bool ClassRegistry::isSubclass(std::string_view name, std::string_view ofName) const
{
    const ClassInfo* info = classNamed(name);
    return info && info->isSubclassOf(ofName);
}

std::vector<std::string> ClassRegistry::classNames() const
{
    std::vector<std::string> names;
    {
        std::shared_lock lock(m_mutex);
        names.reserve(m_classes.size());
        for (const auto& entry : m_classes)
            names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
