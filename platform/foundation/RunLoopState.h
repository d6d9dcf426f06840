#pragma once

// Internal: the shared state of a RunLoop, kept in a shared_ptr so that timers and observer
// slots that outlive their loop can still be invalidated safely. Not for use outside the loop.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Timer;
class RunLoopDriver;
class RunLoopObserverSlot;

struct RunLoopObserverEntry {
    RunLoopObserverSlot* slot = nullptr;
    std::function<void()> callback;
    bool repeats = false;
    int order = 0;
    std::uint64_t sequence = 0;
    bool valid = true;
};

struct RunLoopPerformRequest {
    std::uint64_t identifier = 0;
    const void* target = nullptr;
    std::string selector;
    const void* argument = nullptr;
    std::shared_ptr<Timer> timer;
};

struct RunLoopFileDescriptorSource {
    int fd = -1;
    std::shared_ptr<std::function<void()>> callback;
};

class RunLoopState {
public:
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<RunLoopPerformRequest> performRequests;
    std::map<std::uint64_t, RunLoopFileDescriptorSource> fileDescriptorSources;
    std::uint64_t nextSequence = 1;
    // The driver to notify; cleared when the loop goes away. Guarded by mutex.
    RunLoopDriver* driver = nullptr;

    // Observers and their slots are guarded by one process-wide mutex: a slot does not know
    // its loop once its entry is gone, and slots may outlive loops.
    static std::mutex& observerMutex();
    std::vector<std::shared_ptr<RunLoopObserverEntry>> observers; // guarded by observerMutex()

    void removeTimer(const Timer* timer);
    void notifyScheduleChanged();
};

} // namespace platform
