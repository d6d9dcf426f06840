/*
 * Looks for the plug-in beside this code and then at the build path, keeps the Bridge it exports,
 * and counts uses of the runtime so that exit can wait for them. bridge() makes one attempt
 * through open(), which also registers the exit wait. RuntimeUse raises and lowers a shared count
 * under one mutex, and the wait sets its exiting flag under that same mutex, so no use is admitted
 * once the wait has begun.
 */
#include "platform/ml/TorchBridge.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform::ml::torchbridge {

namespace {

// The folder of the library or program this code was linked into.
std::filesystem::path folderOfThisCode()
{
    // Asks the dynamic linker which file holds this function's own address; canonical then follows
    // symlinks, so the folder is that of the real file. An empty path means unknown, and open()
    // leaves that candidate out.
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&folderOfThisCode), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path();
}

struct RuntimeUses {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    bool exiting = false;
};

// Never destroyed: the exit handler and late workers use it while statics go away.
RuntimeUses& runtimeUses()
{
    static auto* uses = new RuntimeUses();
    return *uses;
}

void waitForRuntimeUsesAtExit()
{
    RuntimeUses& uses = runtimeUses();
    // A thread holding an admitted RuntimeUse must not come here: it would wait for itself.
    std::unique_lock lock(uses.mutex);
    uses.exiting = true;
    uses.ended.wait(lock, [&] { return uses.running == 0; });
}

struct Opened {
    const Bridge* bridge = nullptr;
    std::string error;
};

Opened open()
{
    std::vector<std::filesystem::path> candidates;
    if (const auto folder = folderOfThisCode(); !folder.empty())
        candidates.push_back(folder / kPluginFileName);
#ifdef MONDREL_TORCH_BRIDGE_BUILD_PATH
    candidates.emplace_back(MONDREL_TORCH_BRIDGE_BUILD_PATH);
#endif
    Opened opened;
    std::string reasons;
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        // RTLD_NOW makes an unresolved function fail here, with a reason, rather than during a
        // later call.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            reasons += std::string(" ") + (reason ? reason : candidate.string());
            continue;
        }
        using EntryPoint = const Bridge* (*)();
        const auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, kEntryPoint));
        if (entry && (opened.bridge = entry())) {
            // Registered after the runtime's libraries were loaded, so it runs before their
            // static destructors do.
            std::atexit(waitForRuntimeUsesAtExit);
            return opened;
        }
        reasons += " " + candidate.string() + " has no bridge";
    }
    opened.error = std::string("The machine-learning runtime (") + kPluginFileName + ") cannot be opened." + reasons;
    return opened;
}

} // namespace

const Bridge* bridge(std::string& error)
{
    // A failure is kept too: later calls return null with the same reason and do not try again.
    static const Opened opened = open();
    if (!opened.bridge)
        error = opened.error;
    return opened.bridge;
}

void waitForRuntimeUsesToEnd()
{
    waitForRuntimeUsesAtExit();
}

void waitForRuntimeUsesBeforeLaterStaticsAtExit()
{
    std::atexit(waitForRuntimeUsesAtExit);
}

RuntimeUse::RuntimeUse()
{
    RuntimeUses& uses = runtimeUses();
    std::lock_guard lock(uses.mutex);
    if (uses.exiting)
        return;
    ++uses.running;
    m_admitted = true;
}

RuntimeUse::~RuntimeUse()
{
    if (!m_admitted)
        return;
    RuntimeUses& uses = runtimeUses();
    std::lock_guard lock(uses.mutex);
    if (--uses.running == 0)
        uses.ended.notify_all();
}

} // namespace platform::ml::torchbridge
