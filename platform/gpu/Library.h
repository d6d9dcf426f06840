#pragma once

// Functions by name: the device's stand-in for a compiled shader library. The drawing and
// filter code registers its function bodies here (explicitly, from its set-up code: static
// registration objects would be dropped by the linker from a static library) and looks them
// up by the exact names it uses on the GPU.

#include "platform/gpu/Function.h"

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace platform::gpu {

class Library {
public:
    // The process-wide library.
    static Library& defaultLibrary();

    // Adds the function under its name, replacing an earlier one of that name. Null is ignored.
    void addFunction(std::shared_ptr<const Function> function);
    bool removeFunction(const std::string& name);
    // Null for an unknown name.
    std::shared_ptr<const Function> newFunctionWithName(const std::string& name) const;
    std::vector<std::string> functionNames() const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::shared_ptr<const Function>, std::less<>> functions_;
};

} // namespace platform::gpu
