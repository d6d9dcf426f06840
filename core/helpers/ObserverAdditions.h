#pragma once

// Run-loop observers that call a named action on a target once, or at the end of every pass.
// The caller owns the slot that holds the observer: installing into a full slot does nothing;
// a one-shot observer empties its slot before the action runs, so the action may install a new
// one; removing from an empty slot does nothing. The target is not owned: a target that has
// died is simply not called.

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopObserverSlot.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>

class ObserverAdditions {
public:
    // Activities of a pass that observers can wait for; both run at the end of the pass, which
    // is the only point of a pass our run loop reports.
    static constexpr unsigned kActivityBeforeWaiting = 32;
    static constexpr unsigned kActivityExit = 128;

    // Calls target->performAction(selector, parameter). Answers false (and installs nothing)
    // when the slot already holds an observer or the activity has neither bit above.
    static bool addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
        platform::RunLoop& runLoop, platform::RunLoopObserverSlot& observer, std::weak_ptr<platform::Object> target,
        std::string selector, platform::Value parameter, unsigned activity, int order, bool repeats);
    static void invalidateAndRemoveObserver(platform::RunLoopObserverSlot& observer);
};
