#pragma once

// A counting semaphore. A handle: copies share the same count, so it can be captured by the
// work that signals it.

#include <memory>

namespace platform {

class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0);

    void signal();
    void wait();
    // False when the time ran out before the semaphore could be taken.
    bool waitFor(double seconds);
    bool tryWait();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform
