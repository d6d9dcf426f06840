/*
 * Forwards the driver calls to a QtRunLoopDriverReceiver, the QObject that does the work; waking
 * and rescheduling only queue an event there, while an explicit pass runs before the call returns.
 */
#include "platform/qt/QtRunLoopDriver.h"

#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriverReceiver.h"

namespace platform {

QtRunLoopDriver::QtRunLoopDriver() : m_receiver(std::make_unique<QtRunLoopDriverReceiver>()) {}

// Defined here because unique_ptr needs the receiver's complete type to delete it.
QtRunLoopDriver::~QtRunLoopDriver() = default;

void QtRunLoopDriver::attach(RunLoop& loop)
{
    m_receiver->attach(loop);
}

void QtRunLoopDriver::wakeUp()
{
    m_receiver->requestWakeUp();
}

void QtRunLoopDriver::scheduleChanged()
{
    m_receiver->requestScheduleUpdate();
}

void QtRunLoopDriver::runOnePass(std::optional<Clock::time_point> waitUntil)
{
    m_receiver->runExplicitPass(waitUntil);
}

void QtRunLoopDriver::installOnMainRunLoop()
{
    RunLoop::main().setDriver(std::make_unique<QtRunLoopDriver>());
}

} // namespace platform
