/*
 * Starts the private X server once per process, points the environment at it, then hands over to
 * the shared QApplication helper.
 */
#include "support/XvfbDisplay.h"
#include "support/XvfbServer.h"

#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>


namespace mondreltest {

std::string ensureXvfbDisplay()
{
    // The initialiser runs once, so a failed start is remembered and fails later callers too.
    static const std::string display = [] {
        std::string name = startPrivateXvfbServer();
        if (!name.empty()) {
            ::setenv("DISPLAY", name.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        return name;
    }();
    if (display.empty())
        ADD_FAILURE() << "Xvfb did not start (scripts/setup installs it)";
    return display;
}

QApplication& ensureQtApplicationOnXvfb(double scaleFactor)
{
    ensureXvfbDisplay();
    // Qt reads this variable while the application is constructed.
    if (!QApplication::instance() && scaleFactor != 1.0)
        ::setenv("QT_SCALE_FACTOR", std::to_string(scaleFactor).c_str(), 1);
    return ensureQtApplication();
}

} // namespace mondreltest
