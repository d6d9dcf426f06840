#include "support/QtTestApplication.h"

#include <QApplication>

#include <cstdlib>

namespace mondreltest {

namespace {

// The offscreen platform says so every time a popup opens or a window gets size limits;
// nothing a test can act on.
QtMessageHandler previousHandler = nullptr;

void dropOffscreenPopupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message == QLatin1String("This plugin does not support grabbing the keyboard") ||
                                 message == QLatin1String("This plugin does not support raise()") ||
                                 message == QLatin1String("This plugin does not support propagateSizeHints()")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QApplication& ensureQtApplication()
{
    static int argc = 1;
    static char name[] = "mondrel-tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* application = [] {
        previousHandler = qInstallMessageHandler(dropOffscreenPopupNotes);
        return new QApplication(argc, argv);
    }();
    return *application;
}

} // namespace mondreltest
