#pragma once

// The hook through which core code watches user-input events before they are dispatched. The
// application's event filter calls handleEvent for every mouse, key, wheel, tablet and touch
// event on the main thread; monitors see the event and leave it unchanged. Without an
// application (tests, tools) events are fed in by hand.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

struct LocalEvent {
    // Event kinds by the numbers the platform's events carry.
    enum Type : int {
        LeftMouseDown = 1,
        LeftMouseUp = 2,
        RightMouseDown = 3,
        RightMouseUp = 4,
        MouseMoved = 5,
        LeftMouseDragged = 6,
        RightMouseDragged = 7,
        MouseEntered = 8,
        MouseExited = 9,
        KeyDown = 10,
        KeyUp = 11,
        FlagsChanged = 12,
        ScrollWheel = 22,
        TabletPoint = 23,
        TabletProximity = 24,
        OtherMouseDown = 25,
        OtherMouseUp = 26,
        OtherMouseDragged = 27,
        Gesture = 29,
        Magnify = 30,
        Swipe = 31,
        Rotate = 18,
    };
    int type = LeftMouseDown;
    // Modifier bits as core code sees them (Shift 0x20000, Control 0x40000, Option 0x80000,
    // Command 0x100000).
    std::uint64_t modifierFlags = 0;
    std::uint16_t keyCode = 0;

    static constexpr std::uint64_t maskForType(int type) { return type >= 0 && type < 64 ? std::uint64_t(1) << type : 0; }
};

class LocalEventMonitor {
public:
    static constexpr std::uint64_t kAnyEventMask = ~std::uint64_t(0);
    using Handler = std::function<void(const LocalEvent&)>;
    using MonitorId = std::uint64_t;

    // Monitors for the event kinds in the mask (bits maskForType). Answers an id for removal.
    static MonitorId addLocalMonitorForEventsMatchingMask(std::uint64_t mask, Handler handler);
    static void removeMonitor(MonitorId monitor);
    // Calls every monitor whose mask matches, in the order they were added. Monitors may add or
    // remove monitors while they run; those changes apply from the next event.
    static void handleEvent(const LocalEvent& event);
};
