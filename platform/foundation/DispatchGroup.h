#pragma once

// Tracks a set of running tasks: wait for all of them, or be told on a queue when the last
// one is done. A handle: copies share the same group.

#include "platform/foundation/DispatchQueue.h"

#include <functional>
#include <memory>

namespace platform {

class DispatchGroup {
public:
    DispatchGroup();

    void enter();
    // A leave without a matching enter is a programming error; it is ignored rather than
    // letting the count go negative and waiters pass early later.
    void leave();
    // Runs fn on the queue as a member of the group.
    void async(const DispatchQueue& queue, std::function<void()> fn);
    void wait();
    // False when the time ran out with tasks still in the group.
    bool waitFor(double seconds);
    // Runs fn on the queue once the group is empty (at once if it is empty now).
    void notify(const DispatchQueue& queue, std::function<void()> fn);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform
