#include "core/helpers/LocalEventMonitor.h"

#include <memory>

namespace {

struct Monitor {
    LocalEventMonitor::MonitorId id;
    std::uint64_t mask;
    std::shared_ptr<const LocalEventMonitor::Handler> handler;
};

struct Registry {
    std::mutex mutex;
    std::vector<Monitor> monitors;
    LocalEventMonitor::MonitorId nextId = 1;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

LocalEventMonitor::MonitorId LocalEventMonitor::addLocalMonitorForEventsMatchingMask(std::uint64_t mask, Handler handler)
{
    if (!handler)
        return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const MonitorId id = r.nextId++;
    r.monitors.push_back({id, mask, std::make_shared<const Handler>(std::move(handler))});
    return id;
}

void LocalEventMonitor::removeMonitor(MonitorId monitor)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.monitors, [monitor](const Monitor& m) { return m.id == monitor; });
}

void LocalEventMonitor::handleEvent(const LocalEvent& event)
{
    std::vector<Monitor> snapshot;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        snapshot = r.monitors;
    }
    const std::uint64_t bit = LocalEvent::maskForType(event.type);
    for (const Monitor& monitor : snapshot)
        if ((monitor.mask & bit) != 0 || monitor.mask == kAnyEventMask)
            (*monitor.handler)(event);
}
