// The shared run-loop tests, this time on the Qt event dispatcher.

#include "platform/foundation/RunLoopDriverUnderTest.h"

#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"

std::unique_ptr<platform::RunLoopDriver> makeRunLoopDriverUnderTest()
{
    mondreltest::ensureQtApplication();
    return std::make_unique<platform::QtRunLoopDriver>();
}
