#pragma once

// A private X server for one test process: the first call starts Xvfb on a free display (it
// names the display itself), points DISPLAY at it and makes Qt use it (xcb); the server goes when
// the process ends, also when the process dies. Tests that need a real X display (screen grabs,
// window shapes, pointer warps) call it before the first Qt object; no shared display, no
// xvfb-run around the test program. Xvfb is part of the set-up (scripts/packages.txt): when it
// cannot start, the calling test fails.

#include <string>

class QApplication;

namespace mondreltest {

// ":N", or empty (with the test failed) when no server could be started.
std::string ensureXvfbDisplay();
// The test process's QApplication on that display. `scaleFactor` is Qt's scale when this call
// makes the application (2 for pictures a person looks at); it cannot change afterwards.
QApplication& ensureQtApplicationOnXvfb(double scaleFactor = 1.0);

} // namespace mondreltest
