#pragma once

// Draws a new non-zero random number for every user event, so code can tell by comparing two
// numbers whether an event happened in between. 0 until the first event.

#include "core/helpers/LocalEventMonitor.h"

#include <atomic>
#include <cstdint>

class NSRunLoopEventMagicNumberGenerator {
public:
    static NSRunLoopEventMagicNumberGenerator& sharedEventMagicNumberGenerator();

    NSRunLoopEventMagicNumberGenerator();
    ~NSRunLoopEventMagicNumberGenerator();
    NSRunLoopEventMagicNumberGenerator(const NSRunLoopEventMagicNumberGenerator&) = delete;
    NSRunLoopEventMagicNumberGenerator& operator=(const NSRunLoopEventMagicNumberGenerator&) = delete;

    std::int64_t lastEventMagicNumber() const { return m_lastEventMagicNumber.load(); }

    void startEventMonitor();
    void stopEventMonitor();
    void handleEvent(const LocalEvent& event);

private:
    std::atomic<std::int64_t> m_lastEventMagicNumber{0};
    LocalEventMonitor::MonitorId m_eventMonitor = 0;
};
