#include "platform/foundation/BackgroundTaskInOrder.h"

#include <oneapi/tbb/task_group.h>

#include <thread>

namespace platform {

struct BackgroundTaskInOrder::Runner {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer cannot see oneTBB's own hand-offs (the library is not instrumented) and
    // reports the task as racing with the caller; a plain thread keeps the same order.
    std::thread thread;
    void run(std::function<void()> task) { thread = std::thread(std::move(task)); }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
#else
    tbb::task_group tasks;
    void run(std::function<void()> task) { tasks.run(std::move(task)); }
    void wait() { tasks.wait(); }
#endif
};

BackgroundTaskInOrder::BackgroundTaskInOrder() : m_runner(std::make_unique<Runner>()) {}

BackgroundTaskInOrder::~BackgroundTaskInOrder() { wait(); }

void BackgroundTaskInOrder::run(std::function<void()> task) { m_runner->run(std::move(task)); }

void BackgroundTaskInOrder::wait() { m_runner->wait(); }

} // namespace platform
