#pragma once

// What every part that holds models offers: load them now (can fail), free them (a later use
// loads again), and prewarm (load, then unload when the load succeeded), which makes the
// runtime read and prepare the files ahead of the first real use.

#include "platform/foundation/Error.h"

#include <functional>

class ResourceManaging {
public:
    virtual ~ResourceManaging() = default;

    virtual platform::Result<void> loadResources() = 0;
    virtual void unloadResources() = 0;
    virtual platform::Result<void> prewarmResources()
    {
        auto loaded = loadResources();
        if (!loaded)
            return loaded;
        unloadResources();
        return {};
    }
};

// Waits the given number of seconds. The pauses between model loads go through one of these so
// that tests can count them instead of waiting.
using Sleeper = std::function<void(double seconds)>;
Sleeper systemSleeper();
