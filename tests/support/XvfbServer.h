#pragma once

// Starts Xvfb on a free display for this process (the server goes when the process ends, also
// when it dies) and answers ":N", or empty when it cannot start. Without any test framework, so
// benchmarks that draw with OpenGL use it too; tests call ensureXvfbDisplay (XvfbDisplay.h).

#include <string>

namespace mondreltest {

std::string startPrivateXvfbServer();

} // namespace mondreltest
