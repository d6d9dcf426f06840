#include "core/helpers/NSRunLoopEventTrigger.h"

#include <algorithm>

NSRunLoopEventTrigger& NSRunLoopEventTrigger::sharedEventTrigger()
{
    // Never destroyed: events may arrive while the process shuts down.
    static NSRunLoopEventTrigger* shared = new NSRunLoopEventTrigger();
    return *shared;
}

NSRunLoopEventTrigger::NSRunLoopEventTrigger()
{
    startEventMonitor();
}

NSRunLoopEventTrigger::~NSRunLoopEventTrigger()
{
    stopEventMonitor();
}

void NSRunLoopEventTrigger::addObjectToTriggerBeforeNextEvent(const std::shared_ptr<EventTriggerTarget>& object)
{
    if (!object)
        return;
    std::lock_guard lock(m_objectsToTriggerLock);
    if (std::find(m_objectsToTrigger.begin(), m_objectsToTrigger.end(), object) == m_objectsToTrigger.end())
        m_objectsToTrigger.push_back(object);
}

void NSRunLoopEventTrigger::removeObjectToBeTriggered(const std::shared_ptr<EventTriggerTarget>& object)
{
    std::lock_guard lock(m_objectsToTriggerLock);
    std::erase(m_objectsToTrigger, object);
}

void NSRunLoopEventTrigger::startEventMonitor()
{
    if (m_eventMonitor != 0)
        return;
    m_eventMonitor = LocalEventMonitor::addLocalMonitorForEventsMatchingMask(
        LocalEventMonitor::kAnyEventMask, [this](const LocalEvent& event) { handleEvent(event); });
}

void NSRunLoopEventTrigger::stopEventMonitor()
{
    if (m_eventMonitor == 0)
        return;
    LocalEventMonitor::removeMonitor(m_eventMonitor);
    m_eventMonitor = 0;
}

void NSRunLoopEventTrigger::handleEvent(const LocalEvent&)
{
    std::vector<std::shared_ptr<EventTriggerTarget>> snapshot;
    {
        std::lock_guard lock(m_objectsToTriggerLock);
        snapshot = m_objectsToTrigger;
    }
    for (const auto& object : snapshot)
        object->eventTriggerFired();
    std::lock_guard lock(m_objectsToTriggerLock);
    std::erase_if(m_objectsToTrigger, [&](const std::shared_ptr<EventTriggerTarget>& object) {
        return std::find(snapshot.begin(), snapshot.end(), object) != snapshot.end();
    });
}
