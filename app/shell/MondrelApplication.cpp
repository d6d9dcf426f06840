#include "app/shell/MondrelApplication.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/SingleInstanceChannel.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/AppIconShowcaseView.h"
#include "app/shell/startup/AppTitleShowcaseView.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"
#include "core/io/MNExportController.h"
#include "platform/ml/TorchBridge.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtRunLoopDriver.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

MondrelCommandLine MondrelCommandLine::parse(int argc, char** argv)
{
    MondrelCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--screenshot") {
            if (i + 1 >= argc) {
                line.error = "--screenshot needs the path of the PNG to write";
                return line;
            }
            line.screenshotPath = argv[++i];
        } else if (argument == "--startup-window") {
            line.screenshotOfStartupWindow = true;
        } else if (argument == "--") {
            for (++i; i < argc; ++i)
                line.files.emplace_back(argv[i]);
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Qt's own options (-platform, -style ...) were taken out by QApplication already.
            line.error = "unknown option " + argument;
            return line;
        } else {
            line.files.push_back(argument);
        }
    }
    if (line.screenshotOfStartupWindow && (!line.screenshotPath || !line.files.empty()))
        line.error = "--startup-window goes with --screenshot and no document";
    else if (line.screenshotPath && line.files.size() > 1)
        line.error = "--screenshot takes at most one document";
    return line;
}

namespace {

std::vector<std::string> absolutePaths(const std::vector<std::string>& files)
{
    std::vector<std::string> paths;
    for (const auto& file : files)
        paths.push_back(QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString());
    return paths;
}

// The start-up window with the samples in front, once their thumbnails have had time to arrive
// and the icon and the name have flown in whole (the pictures of the user's guide show it so).
int runStartupWindowScreenshot(QApplication& application, const std::string& pngPath)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    auto* sections = startup.startupWindowControllerSectionsContainerView();
    if (sections->samplesSection())
        sections->setFrontSection(sections->samplesSection());
    startup.show();
    double seconds = 2.5;
    if (auto* left = startup.leftView()) {
        if (const auto* icon = left->appIconShowcaseView())
            seconds = std::max(seconds, icon->orderInDuration() + 0.5);
        if (const auto* title = left->appTitleShowcaseView())
            seconds = std::max(seconds, title->orderInDuration() + 0.5);
    }
    // Never longer than half a minute, whatever the views say.
    seconds = std::min(seconds, 30.0);
    int status = 1;
    QTimer::singleShot(int(seconds * 1000), &application, [&] {
        const bool saved = startup.window()->grab().save(QString::fromStdString(pngPath), "PNG");
        if (!saved)
            std::fprintf(stderr, "Mondrel: cannot write %s\n", pngPath.c_str());
        status = saved ? 0 : 1;
        QCoreApplication::exit(status);
    });
    application.exec();
    return status;
}

int runScreenshot(QApplication& application, const std::string& pngPath, const std::vector<std::string>& files)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    std::shared_ptr<MyDocument> document;
    if (files.empty()) {
        document = controller.newDocument();
    } else {
        controller.openDocumentWithContentsOfURL(files.front(), false,
                                                 [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>& error) {
                                                     if (error)
                                                         std::fprintf(stderr, "Mondrel: %s\n", error->c_str());
                                                     document = opened;
                                                 });
        if (!document)
            return 1;
    }
    int status = 1;
    MainWindow* window = document->mainWindow();
    window->setFirstFrameHandler([&application, window, pngPath, &status] {
        // After the frame is on screen, not inside its paint.
        QTimer::singleShot(0, &application, [&application, window, pngPath, &status] {
            const bool saved = window->grab().save(QString::fromStdString(pngPath), "PNG");
            if (!saved)
                std::fprintf(stderr, "Mondrel: cannot write %s\n", pngPath.c_str());
            status = saved ? 0 : 1;
            // exit, not quit: quit first asks every window to close, and a document window
            // answers that with its close decision.
            QCoreApplication::exit(status);
        });
    });
    document->showWindows();
    QTimer::singleShot(20000, &application, [&application] {
        std::fprintf(stderr, "Mondrel: no frame was drawn\n");
        QCoreApplication::exit(1);
    });
    application.exec();
    controller.resetForTesting();
    return status;
}

// Nothing when this process is now the running instance; otherwise the exit status of a launch
// that handed its files on (0) or could not (1, with the reason on the error output). A running
// instance exists exactly while its lock is held, so a stopped or busy one never gets a twin.
std::optional<int> becomeRunningInstanceOrHandOff(SingleInstanceChannel& channel, const std::vector<std::string>& files)
{
    // Twice: the running instance may quit between our look at its lock and the hand-off.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (channel.listen())
            return std::nullopt;
        switch (SingleInstanceChannel::sendToRunningInstance(files)) {
        case SingleInstanceChannel::HandOff::Delivered:
            return 0;
        case SingleInstanceChannel::HandOff::NotAnswered:
            std::fprintf(stderr, "Mondrel: the running Mondrel is busy; it opens the files when it responds\n");
            return 1;
        case SingleInstanceChannel::HandOff::NotDelivered:
            std::fprintf(stderr, "Mondrel: the running Mondrel does not respond; the files were not opened\n");
            return 1;
        case SingleInstanceChannel::HandOff::NoRunningInstance:
            break;
        }
    }
    std::fprintf(stderr, "Mondrel: cannot start or reach the running Mondrel\n");
    return 1;
}

} // namespace

int mondrelApplicationMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Mondrel");
    QApplication::setOrganizationName("Mondrel");
    QApplication::setDesktopFileName("mondrel");
    // The start-up window comes back when the last document closes; quitting is explicit.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto line = MondrelCommandLine::parse(argc, argv);
    if (line.error) {
        std::fprintf(stderr, "Mondrel: %s\nUsage: Mondrel [FILE...] | Mondrel --screenshot PNG [DOCUMENT] | Mondrel --screenshot PNG --startup-window\n",
                     line.error->c_str());
        return 2;
    }
    const auto files = absolutePaths(line.files);
    auto& controller = MyDocumentController::sharedDocumentController();
    SingleInstanceChannel channel([&controller](const std::vector<std::string>& paths) {
        for (const auto& path : paths)
            controller.openDocumentWithContentsOfURL(path, true);
        if (paths.empty())
            controller.applicationShouldHandleReopenHasVisibleWindows(!controller.documents().empty());
    });
    if (!line.screenshotPath) {
        if (auto status = becomeRunningInstanceOrHandOff(channel, files))
            return *status;
    }

    platform::QtRunLoopDriver::installOnMainRunLoop();
    platform::QtClipboard::installAsGeneralClipboard();
    // The light or dark look (the tint setting, or the system's) becomes the application's palette.
    MNAppearanceHelper::sharedAppearanceHelper()->setPlatform(std::make_shared<MNQtAppearancePlatform>());
    // An export started with Control, Option and Command held renders in X-ray.
    MNExportController::setModifierFlagsSource(
        [] { return MNDocumentCanvasViewWidget::modifierFlags(QGuiApplication::queryKeyboardModifiers()); });
    controller.applicationWillFinishLaunching();
    int status = 0;
    if (line.screenshotPath) {
        controller.applicationDidFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
        status = line.screenshotOfStartupWindow ? runStartupWindowScreenshot(application, *line.screenshotPath)
                                                : runScreenshot(application, *line.screenshotPath, files);
    } else {
        for (const auto& path : files)
            controller.openDocumentWithContentsOfURL(path, true);
        controller.applicationDidFinishLaunching();
        controller.offerRecoveryCopies();
        status = application.exec();
    }
    controller.applicationWillTerminate();
    // A picture may still be enhanced or generated on a worker: the model runtime must not be
    // torn down under it by the exit that follows.
    platform::ml::torchbridge::waitForRuntimeUsesToEnd();
    return status;
}
