#pragma once

// The run-loop tests run once per driver: each test executable that compiles them defines
// which driver their loops get.

#include "platform/foundation/RunLoopDriver.h"

#include <memory>

std::unique_ptr<platform::RunLoopDriver> makeRunLoopDriverUnderTest();
