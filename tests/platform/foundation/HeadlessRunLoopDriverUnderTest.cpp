/*
 * Hands whoever calls the factory a new headless driver of its own.
 */
#include "platform/foundation/RunLoopDriverUnderTest.h"

#include "platform/foundation/HeadlessRunLoopDriver.h"

std::unique_ptr<platform::RunLoopDriver> makeRunLoopDriverUnderTest()
{
    return std::make_unique<platform::HeadlessRunLoopDriver>();
}
