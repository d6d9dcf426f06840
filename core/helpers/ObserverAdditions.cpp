#include "core/helpers/ObserverAdditions.h"

bool ObserverAdditions::addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
    platform::RunLoop& runLoop, platform::RunLoopObserverSlot& observer, std::weak_ptr<platform::Object> target,
    std::string selector, platform::Value parameter, unsigned activity, int order, bool repeats)
{
    if ((activity & (kActivityBeforeWaiting | kActivityExit)) == 0 || observer.isInstalled())
        return false;
    return runLoop.addEndOfPassObserver(
        observer,
        [target = std::move(target), selector = std::move(selector), parameter = std::move(parameter)] {
            if (auto object = target.lock())
                object->performAction(selector, parameter);
        },
        repeats, order);
}

void ObserverAdditions::invalidateAndRemoveObserver(platform::RunLoopObserverSlot& observer)
{
    platform::RunLoop::invalidateAndRemoveObserver(observer);
}
