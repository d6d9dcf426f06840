#pragma once

// Calls eventTriggerFired once on each registered object before the next user event is
// handled. Registration is a set (adding twice fires once) and may happen on any thread; the
// objects are fired on the thread that handles events (the main thread), outside the lock, and
// objects added while firing wait for the following event.

#include "core/helpers/EventTriggerTarget.h"
#include "core/helpers/LocalEventMonitor.h"

#include <memory>
#include <mutex>
#include <vector>

class NSRunLoopEventTrigger {
public:
    // The process-wide trigger, made once; it monitors events from then on.
    static NSRunLoopEventTrigger& sharedEventTrigger();

    NSRunLoopEventTrigger();
    ~NSRunLoopEventTrigger();
    NSRunLoopEventTrigger(const NSRunLoopEventTrigger&) = delete;
    NSRunLoopEventTrigger& operator=(const NSRunLoopEventTrigger&) = delete;

    void addObjectToTriggerBeforeNextEvent(const std::shared_ptr<EventTriggerTarget>& object);
    void removeObjectToBeTriggered(const std::shared_ptr<EventTriggerTarget>& object);

    void startEventMonitor();
    void stopEventMonitor();
    // What the monitor does for every event.
    void handleEvent(const LocalEvent& event);

private:
    LocalEventMonitor::MonitorId m_eventMonitor = 0;
    std::vector<std::shared_ptr<EventTriggerTarget>> m_objectsToTrigger;
    std::mutex m_objectsToTriggerLock;
};
