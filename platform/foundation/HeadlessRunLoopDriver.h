#pragma once

// The driver for tests and tools: no event system, the loop sleeps in poll() on its wake-up
// descriptor and the file descriptor sources until the next timer or the caller's deadline.

#include "platform/foundation/RunLoopDriver.h"

namespace platform {

class HeadlessRunLoopDriver : public RunLoopDriver {
public:
    HeadlessRunLoopDriver();
    ~HeadlessRunLoopDriver() override;

    void attach(RunLoop& loop) override;
    void wakeUp() override;
    void scheduleChanged() override;
    void runOnePass(std::optional<Clock::time_point> waitUntil) override;

private:
    void drainWakeUps();

    RunLoop* m_loop = nullptr;
    int m_wakeFd = -1;
};

} // namespace platform
