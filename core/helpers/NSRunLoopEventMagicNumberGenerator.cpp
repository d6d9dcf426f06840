#include "core/helpers/NSRunLoopEventMagicNumberGenerator.h"

#include "core/helpers/ProcessRandom.h"

NSRunLoopEventMagicNumberGenerator& NSRunLoopEventMagicNumberGenerator::sharedEventMagicNumberGenerator()
{
    static NSRunLoopEventMagicNumberGenerator* shared = new NSRunLoopEventMagicNumberGenerator();
    return *shared;
}

NSRunLoopEventMagicNumberGenerator::NSRunLoopEventMagicNumberGenerator()
{
    startEventMonitor();
}

NSRunLoopEventMagicNumberGenerator::~NSRunLoopEventMagicNumberGenerator()
{
    stopEventMonitor();
}

void NSRunLoopEventMagicNumberGenerator::startEventMonitor()
{
    if (m_eventMonitor != 0)
        return;
    m_eventMonitor = LocalEventMonitor::addLocalMonitorForEventsMatchingMask(
        LocalEventMonitor::kAnyEventMask, [this](const LocalEvent& event) { handleEvent(event); });
}

void NSRunLoopEventMagicNumberGenerator::stopEventMonitor()
{
    if (m_eventMonitor == 0)
        return;
    LocalEventMonitor::removeMonitor(m_eventMonitor);
    m_eventMonitor = 0;
}

void NSRunLoopEventMagicNumberGenerator::handleEvent(const LocalEvent&)
{
    std::int64_t number = 0;
    while (number == 0)
        number = ProcessRandom::next();
    m_lastEventMagicNumber.store(number);
}
