/*
 * Finds, prepares and opens the application's manual. settings gathers the address, cache folder,
 * version, language and callbacks; openManualForSection gives them to a provider it keeps between
 * requests and passes the prepared manual to ManualViewer. Errors end in presentError, which
 * remembers the last one and shows an alert.
 */
#include "app/shell/QNHelp.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/shell/MyDocumentController.h"
#include "help/viewer/ManualProgressWindow.h"
#include "help/viewer/ManualViewer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QLocale>
#include <QNetworkInformation>
#include <QUrl>

#include <filesystem>

QNHelp& QNHelp::sharedHelp()
{
    static QNHelp help;
    return help;
}

// The delegate is only tested for null and not kept; the call is noted in calls.
void QNHelp::startWithDelegate(const void* delegate)
{
    // One literal per branch: GCC 12 misreads a conditional of two literals of different
    // lengths built into a string as an over-read.
    if (delegate)
        calls.emplace_back("startWithDelegate:");
    else
        calls.emplace_back("startWithDelegate:nil");
}

std::string QNHelp::defaultBaseURL()
{
    // Written without ".." steps: file addresses that climb are refused.
    const std::string folder =
        (std::filesystem::absolute(platform::Bundle::named("help")->bundlePath()) / "manual").lexically_normal().string() + "/";
    // The trailing slash marks a folder: by URL rules, a relative name then resolves inside
    // "manual" instead of replacing it.
    return QUrl::fromLocalFile(QString::fromStdString(folder)).toString().toStdString();
}

std::string QNHelp::baseURL() const
{
    // An empty setting counts as none, so clearing it brings the default address back.
    if (auto configured = platform::UserDefaults::standard().stringForKey(kBaseURLDefaultsKey); configured && !configured->empty())
        return *configured;
    return defaultBaseURL();
}

std::string QNHelp::localCacheBaseURL() const
{
    return (std::filesystem::path(platform::FileSystem::applicationSupportFolder(MyDocumentController::appHelpName())) / "Help")
        .string();
}

std::string QNHelp::localLocale()
{
    const QString name = QLocale::system().name();
    // Keeps the language alone: "de_DE" becomes "de". The "C" locale names no language and falls
    // back to "en".
    const QString language = name.section('_', 0, 0).section('-', 0, 0);
    return language.isEmpty() || language == "C" ? "en" : language.toStdString();
}

bool QNHelp::hasInternetConnection()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    // With no backend the request itself reports that the computer is not connected.
    const QNetworkInformation* information = QNetworkInformation::instance();
    // Only a definite Disconnected counts as offline; an unknown state lets the request try.
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

help::ManualProviderSettings QNHelp::settings() const
{
    help::ManualProviderSettings settings;
    settings.baseURL = baseURL();
    settings.cacheRoot = localCacheBaseURL();
    settings.majorVersion = MyDocumentController::appMajorVersionForHelp();
    settings.userLanguage = localLocale();
    settings.isNetworkReachable = &QNHelp::hasInternetConnection;
    settings.progress = [](double progress) {
        auto& window = help::ManualProgressWindow::shared();
        if (!window.isVisible())
            window.beginShowingProgress();
        window.setCurrentProgress(progress);
        // Lets the progress window repaint while the manual is being prepared. User input waits,
        // so clicks cannot act in the middle of the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return settings;
}

// Uses a provider of its own, so the one kept for opening is untouched.
bool QNHelp::canOpenManual() const
{
    return help::ManualProvider(settings()).canOpenManual();
}

void QNHelp::openManualForSection(const std::optional<std::string>& sectionIdentifier)
{
    calls.push_back("openManual");
    // The provider lives as long as its settings hold, so the description is read once a run.
    const help::ManualProviderSettings current = settings();
    // The parts that decide whether the kept provider still fits; a changed address, cache folder
    // or language makes a new one.
    const std::string key = current.baseURL + "\n" + current.cacheRoot + "\n" + current.userLanguage;
    if (!m_provider || key != m_providerKey) {
        m_provider = std::make_unique<help::ManualProvider>(current);
        m_providerKey = key;
    }
    // Progress reports process events, so a second request can arrive while the first is still
    // running; it is dropped here.
    if (m_provider->isBusy())
        return;
    auto answer = m_provider->prepareManual();
    // Comes before every return below, so the progress window does not stay open behind an alert
    // or after an empty answer.
    help::ManualProgressWindow::shared().endShowingProgress();
    // No answer at all ends quietly, without an alert.
    if (!answer)
        return;
    if (!answer->ok()) {
        presentError(answer->error());
        return;
    }
    if (!help::ManualViewer::shared().openWithHelpURL(answer->value(), sectionIdentifier)) {
        // A manual Qt PDF cannot read is no manual: its folder goes, so the next request fetches it again.
        std::error_code ignored;
        // The error_code form reports a failed removal instead of throwing, so the alert still
        // appears.
        std::filesystem::remove_all(answer->value(), ignored);
        presentError(help::ManualProvider::offlineWithoutManualError());
    }
}

void QNHelp::presentError(const platform::Error& error)
{
    lastPresentedError = error;
    AlertRequest request;
    request.messageText = error.localizedDescription;
    request.informativeText = error.recoverySuggestion;
    request.buttons = {"OK"};
    ApplicationAlert::runAlert(std::move(request));
}
