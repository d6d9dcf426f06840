#pragma once

// What the event trigger calls before the next user event is handled.

class EventTriggerTarget {
public:
    virtual ~EventTriggerTarget() = default;
    virtual void eventTriggerFired() = 0;
};
