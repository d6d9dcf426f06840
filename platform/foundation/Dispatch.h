#pragma once

// Entry points of the dispatch layer: queues, delayed work, parallel loops and once-only
// initialisation.

#include "platform/foundation/DispatchQueue.h"

#include <cstddef>
#include <functional>
#include <mutex>

namespace platform {

// True on the thread that owns RunLoop::main(): the process's initial thread.
bool isMainThread();

class Dispatch {
public:
    static DispatchQueue mainQueue() { return DispatchQueue::main(); }
    static DispatchQueue globalQueue(QualityOfService quality) { return DispatchQueue::global(quality); }
    static void after(double delaySeconds, const DispatchQueue& queue, std::function<void()> fn)
    {
        queue.after(delaySeconds, std::move(fn));
    }

    // Calls fn(i) for every i in [0, count), in parallel, and returns when all calls have
    // returned. May be called from any thread, also from inside another apply.
    static void apply(std::size_t count, const std::function<void(std::size_t)>& fn);

    // Runs fn once per flag across all threads; later callers wait until the first has run it.
    static void once(std::once_flag& flag, const std::function<void()>& fn) { std::call_once(flag, fn); }
};

} // namespace platform
