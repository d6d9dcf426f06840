#pragma once

#include <functional>
#include <memory>

namespace platform {

// One piece of work at a time beside the caller's own, each waited for before the next starts
// (a frame's coding or writing overlapping the next frame's render). Destroying it waits.
class BackgroundTaskInOrder {
public:
    BackgroundTaskInOrder();
    ~BackgroundTaskInOrder();
    BackgroundTaskInOrder(const BackgroundTaskInOrder&) = delete;
    BackgroundTaskInOrder& operator=(const BackgroundTaskInOrder&) = delete;

    // The caller waits for the previous task before running the next.
    void run(std::function<void()> task);
    void wait();

private:
    struct Runner;
    std::unique_ptr<Runner> m_runner;
};

} // namespace platform
