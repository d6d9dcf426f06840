/*
 * Runs a RunLoop by hand, one pass per call: it polls an eventfd together with the loop's
 * descriptors, then has the loop handle posted work, due timers, ready descriptors and end-of-pass
 * observers, in that order. A write to the eventfd, from wakeUp or scheduleChanged, ends a
 * sleeping poll early. attach has to come first, since a pass without a loop returns at once.
 */
#include "platform/foundation/HeadlessRunLoopDriver.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

HeadlessRunLoopDriver::HeadlessRunLoopDriver() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HeadlessRunLoopDriver::~HeadlessRunLoopDriver()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void HeadlessRunLoopDriver::attach(RunLoop& loop)
{
    m_loop = &loop;
}

void HeadlessRunLoopDriver::wakeUp()
{
    if (m_wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter (EAGAIN) already means "wake up"; nothing else can go wrong here.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void HeadlessRunLoopDriver::scheduleChanged()
{
    // Timers may have been added from another thread while we sleep with an older deadline.
    wakeUp();
}

void HeadlessRunLoopDriver::drainWakeUps()
{
    std::uint64_t count = 0;
    // A read returns the whole counter and resets it, so the next one fails with EAGAIN and ends
    // the loop.
    while (m_wakeFd >= 0 && ::read(m_wakeFd, &count, sizeof count) > 0) {
    }
}

void HeadlessRunLoopDriver::runOnePass(std::optional<Clock::time_point> waitUntil)
{
    if (!m_loop)
        return;
    RunLoop& loop = *m_loop;

    // Kept for the whole pass: entry i - 1 here belongs to slot i of `fds`, whatever handlers do
    // to the loop meanwhile.
    const auto sources = loop.fileDescriptorSources();
    std::vector<pollfd> fds;
    fds.reserve(sources.size() + 1);
    fds.push_back({m_wakeFd, POLLIN, 0});
    for (const auto& source : sources)
        fds.push_back({source.second, POLLIN, 0});

    int timeoutMs = 0;
    // Without a deadline, or with work already waiting, the timeout stays 0 and poll only looks.
    if (waitUntil && !loop.hasImmediateWork() && !loop.hasPendingOneShotObservers()) {
        auto deadline = *waitUntil;
        if (auto next = loop.nextTimerDeadline())
            deadline = std::min(deadline, *next);
        const auto remaining = deadline - Clock::now();
        if (remaining > Clock::duration::zero()) {
            // Round up so we never wake a hair early and spin.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
            timeoutMs = static_cast<int>(std::min<long long>(ms, INT_MAX));
        }
    }
    int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready < 0 && errno != EINTR)
        ready = 0;
    // Drained before the work runs, so a wake-up sent during that work stays counted and ends the
    // next poll.
    drainWakeUps();

    loop.processPostedWork();
    loop.fireDueTimers();
    if (ready > 0) {
        for (std::size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                loop.fileDescriptorReady(sources[i - 1].first);
    }
    loop.runEndOfPassObservers();
}

} // namespace platform
