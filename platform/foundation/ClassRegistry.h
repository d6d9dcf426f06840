#pragma once

// The process-wide table of classes by name. It serves class lookup by name (panels, editors,
// export jobs, filters, archives), kind tests and key-value coding.
//
// When registration happens: every class registers from a function-local static inside its
// own `classInfo()` (see ClassBuilder.h), and `objectClass()` of each instance calls it, so a
// class is always registered before the first key-value call on one of its objects, without
// static constructors that a static library may drop at link time. Lookup *by name* before
// any instance exists needs the class to have been reached once: each library offers one
// registration function listing its classes (for example registerCoreClasses()) that start-up
// and tests call; calling classInfo() twice is free.

#include "platform/foundation/ClassInfo.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ClassRegistry {
public:
    static ClassRegistry& shared();

    // Registers a class. A name is registered once: a second registration of the same name is
    // reported and answers the first class. The superclass must already be registered (its
    // ClassInfo is passed in). Thread-safe; the answer lives as long as the process.
    const ClassInfo& registerClass(ClassDefinition definition);

    // Null when no class of that name is registered.
    const ClassInfo* classNamed(std::string_view name) const;
    // A new instance of the named class; null (and a report) for an unknown or abstract class.
    std::shared_ptr<Object> createObject(std::string_view name) const;
    // False when either class is unknown.
    bool isSubclass(std::string_view name, std::string_view ofName) const;
    std::vector<std::string> classNames() const; // sorted

private:
    ClassRegistry() = default;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>, Hash, std::equal_to<>> m_classes;
};

} // namespace platform
