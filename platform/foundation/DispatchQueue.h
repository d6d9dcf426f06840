#pragma once

// A queue to run work on: the main queue (the main run loop) or a global concurrent queue of
// a quality of service. Queues are small values; copy them freely.

#include <functional>

namespace platform {

enum class QualityOfService {
    UserInteractive,
    UserInitiated,
    Default,
    Background,
};

class DispatchQueue {
public:
    using Function = std::function<void()>;

    static DispatchQueue main();
    static DispatchQueue global(QualityOfService quality);

    // Any thread: runs fn later (on the main queue in a later pass of the main run loop, in
    // submission order; on a global queue on some worker, possibly in parallel).
    void async(Function fn) const;
    // Runs fn and waits for it. On the main queue from the main thread fn runs at once; from
    // another thread the main run loop must be running or this waits forever.
    void sync(const Function& fn) const;
    // Runs fn no earlier than delay seconds from now.
    void after(double delaySeconds, Function fn) const;

    bool isMainQueue() const { return m_isMain; }
    QualityOfService qualityOfService() const { return m_quality; }

private:
    DispatchQueue(bool isMain, QualityOfService quality) : m_isMain(isMain), m_quality(quality) {}

    bool m_isMain;
    QualityOfService m_quality;
};

} // namespace platform
