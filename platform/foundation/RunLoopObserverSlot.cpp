/*
 * Removes a slot's observer when the slot dies, and reads the slot under the one mutex that all
 * loops share.
 */
#include "platform/foundation/RunLoopObserverSlot.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopState.h"

namespace platform {

RunLoopObserverSlot::~RunLoopObserverSlot()
{
    RunLoop::invalidateAndRemoveObserver(*this);
}

bool RunLoopObserverSlot::isInstalled() const
{
    std::lock_guard lock(RunLoopState::observerMutex());
    return m_entry != nullptr;
}

} // namespace platform
