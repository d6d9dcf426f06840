#pragma once

// The caller-owned variable that holds an end-of-pass observer of a RunLoop. A slot holds at
// most one observer: installing into a full slot does nothing, a one-shot observer empties
// its slot before its callback runs (so the callback may install again), and removing from an
// empty slot does nothing. Destroying the slot removes its observer, so an owner that forgets
// to remove it in teardown is never called back after it is gone.

#include <memory>

namespace platform {

class RunLoop;
struct RunLoopObserverEntry;

class RunLoopObserverSlot {
public:
    RunLoopObserverSlot() = default;
    ~RunLoopObserverSlot();
    RunLoopObserverSlot(const RunLoopObserverSlot&) = delete;
    RunLoopObserverSlot& operator=(const RunLoopObserverSlot&) = delete;

    bool isInstalled() const;

private:
    friend class RunLoop;
    // Guarded by the mutex of the loop the entry belongs to.
    std::shared_ptr<RunLoopObserverEntry> m_entry;
};

} // namespace platform
