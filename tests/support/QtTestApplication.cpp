#include "support/QtTestApplication.h"

#include <QApplication>

#include <cstdlib>

namespace mondreltest {

QApplication& ensureQtApplication()
{
    static int argc = 1;
    static char name[] = "mondrel-tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace mondreltest
