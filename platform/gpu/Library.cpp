#include "platform/gpu/Library.h"

#include <mutex>

namespace platform::gpu {

Library& Library::defaultLibrary()
{
    static Library library;
    return library;
}

void Library::addFunction(std::shared_ptr<const Function> function)
{
    if (!function)
        return;
    std::unique_lock lock(mutex_);
    functions_[function->name()] = std::move(function);
}

bool Library::removeFunction(const std::string& name)
{
    std::unique_lock lock(mutex_);
    return functions_.erase(name) > 0;
}

std::shared_ptr<const Function> Library::newFunctionWithName(const std::string& name) const
{
    std::shared_lock lock(mutex_);
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : it->second;
}

std::vector<std::string> Library::functionNames() const
{
    std::shared_lock lock(mutex_);
    std::vector<std::string> names;
    names.reserve(functions_.size());
    for (const auto& entry : functions_)
        names.push_back(entry.first);
    return names;
}

} // namespace platform::gpu
