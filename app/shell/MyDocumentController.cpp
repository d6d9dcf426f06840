// Start-up, shutdown, default settings and the controller's own actions.

#include "app/shell/MyDocumentController.h"


#include "app/shell/ApplicationMenu.h"
#include "app/shell/HVPreferenceWindowController.h"
#include "app/shell/MyDocument.h"
#include "app/shell/QNAds.h"
#include "app/shell/QNAdsMacViewer.h"
#include "app/shell/QNHelp.h"
#include "app/shell/preferences/QuillonFirstLaunchNotification.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/AppIconShowcaseView.h"
#include "newsletter/QuillonNewsletter.h"
#include "newsletter/QuillonNewsletterViewController_macOS.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "core/MondrelCoreInfo.h"
#include "core/helpers/CrashChecker.h"
#include "core/helpers/HVFilesHelper.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/io/MNExportController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNDrawingContextProvider.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// Settings whose values are ours to choose; empty addresses leave their actions inert.
constexpr const char* kSupportPageURLKey = "SupportPageURL";
constexpr const char* kSocialMediaPageURLKey = "SocialMediaPageURL";
constexpr const char* kFirstLaunchPreferenceKey = "MondrelFirstLaunchNoticeSent";
constexpr const char* kFirstLaunchProductIdentifier = "mondrel-5-linux";

// The windows and panels below the shell (the inspector's linked documents, the start-up
// window) reach the documents through ApplicationDocuments: any program that holds a document
// links this file, so the controller answers them from the start.
[[maybe_unused]] const bool controllerAnswersApplicationDocuments = [] {
    ApplicationDocuments::setSharedProvider([]() -> ApplicationDocuments& { return MyDocumentController::sharedDocumentController(); });
    return true;
}();

} // namespace

MyDocumentController& MyDocumentController::sharedDocumentController()
{
    // Lives for the whole process, like the application object it serves.
    static MyDocumentController* controller = new MyDocumentController;
    return *controller;
}

void MyDocumentController::registerApplicationDefaults()
{
    auto& defaults = platform::UserDefaults::standard();
    // Written as stored values, and only when the key holds nothing: a stored 0 or NO stays.
    const std::pair<const char*, platform::Value> table[] = {
        {"OpenConfigForFilters", platform::Value(true)},
        {"OpenConfigForDistorters", platform::Value(true)},
        {"CopyToClipboardAntiAliasing", platform::Value(std::int64_t(2))},
        {"CopyToClipboardResolution", platform::Value(std::int64_t(72))},
        {"CopyToClipboardTransparentBackground", platform::Value(true)},
        {"DefaultCanvasWidth", platform::Value(std::int64_t(500))},
        {"DefaultCanvasHeight", platform::Value(std::int64_t(500))},
    };
    for (const auto& [key, value] : table)
        if (defaults.objectForKey(key).isNull())
            defaults.setObjectForKey(value, key);
    platform::ValueDictionary settings;
    settings[kSupportPageURLKey] = platform::Value(std::string());
    settings[kSocialMediaPageURLKey] = platform::Value(std::string());
    // Documents open fitted to their window and stay fitted while it is resized, until the
    // person picks a zoom of their own.
    settings["AutoAdjustZoomLevelIsDefault"] = platform::Value(true);
    defaults.registerDefaults(settings);
}

void MyDocumentController::applicationWillFinishLaunching()
{
    // The name first: the temporary folder lies in the application's data folder, beside the
    // recovery copies and presets, not in a folder of the core's default name.
    MNPreferenceController::setApplicationBundleName(kApplicationBundleName);
    MNDocument::initTempPath();
    HVRandomHelper::initRandomHelper();
    registerApplicationDefaults();
    MNPreferenceController::setStandardUserDefaults(false);
    MNObjectTemplatesManager::sharedObjectsTemplatesManager().copyPredefinedObjectTemplatesIfNecessary();
    // Paths take their flatness per call here: there is no process-wide curve flatness to set.
    HVFilesHelper::addBundleToSearchBundles(platform::Bundle::named("app"));
    HVFilesHelper::addBundleToSearchBundles(platform::Bundle::named("core"));
    initEmbeddedDocuments();
    auto& newsletter = QuillonNewsletter::shared();
    newsletter.setTintColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor());
    newsletter.setAppLogo(AppIconShowcaseView::composedIconPNG());
    newsletter.setFacebookURL(platform::UserDefaults::standard().stringForKey(kSocialMediaPageURLKey).value_or(""));
    newsletter.setApplicationInfo("Mondrel", mondrelCoreVersionString());
    QuillonNewsletterViewController_macOS::installAsNewsletterPresenter();
    showStartupWindowIfNoDocumentsAreOpen();
}

namespace {

// The campaign controller asks the application who it is; the answers are the controller's own.
class ApplicationAdsDelegate : public QNAdsDelegateProtocol {
public:
    std::string applicationIdentifierForAds(QNAds&) override { return MyDocumentController::applicationIdentifierForAds(); }
    std::string applicationVersionForAds(QNAds&) override { return MyDocumentController::applicationVersionForAds(); }
    std::optional<std::string> applicationLanguageIdentifierForAds(QNAds&) override
    {
        return MyDocumentController::applicationLanguageIdentifierForAds();
    }
};

QNAdsDelegateProtocol& applicationAdsDelegate()
{
    static ApplicationAdsDelegate delegate;
    return delegate;
}

} // namespace

void MyDocumentController::applicationDidFinishLaunching()
{
    // No touch bar here; the menus clean themselves when they are built (updateMenuItems).
    // Windows read where each panel goes from the defaults; a first launch finds none there.
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    migrateDataFromMondrel2And3And4IfNecessary();
    QuillonFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck(kFirstLaunchPreferenceKey);
    QuillonFirstLaunchNotification::setIdentifierForFirstLaunchCheck(kFirstLaunchProductIdentifier);
    QuillonFirstLaunchNotification::shared().checkFirstLaunch();
    auto& preferences = HVPreferenceWindowController::sharedPreferenceWindowController();
    for (const char* pane : {"PreferencePaneGeneral", "PreferencePaneColorPicker", "PreferencePaneLayout",
                             "PreferencePaneRendering", "PreferencePaneClipboard"})
        preferences.addPreferencePaneWithClass(pane);
    QNAds::setPresenter(&QNAdsMacViewer::present);
    QNAds::sharedQNAds().checkAndShowAdsWithDelegate(&applicationAdsDelegate());
    CrashChecker::sharedCrashChecker().appHasStartedUp();
    QNHelp::sharedHelp().startWithDelegate(this);
    // The store review request has no counterpart here; the launch statistics are still kept.
    (void)CrashChecker::sharedCrashChecker().appropriateToAskForUserReview();
}

void MyDocumentController::applicationWillTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
    // Quitting with the start-up window open: its thumbnail workers finish before anything
    // they draw with goes away.
    StartupWindowController::sharedStartupWindowController().hide();
    MNDrawingContextProvider::preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
    // An export or a preview rendering still running on a worker ends before the process winds
    // down (with drawing stopped it has little left to do); its result is never delivered.
    MNExportController::waitUntilAllRunningJobsHaveEnded();
    // Bounded: a drawing call stuck on the main thread must not keep the process alive.
    MNDrawingContextProvider::blockUntilAllDrawingCallsAreDoneExecuting();
    CrashChecker::sharedCrashChecker().appIsAboutToGracefullyExit();
    MNDocument::teardownTempPath();
}

bool MyDocumentController::applicationShouldHandleReopenHasVisibleWindows(bool hasVisibleWindows)
{
    if (hasVisibleWindows)
        return true;
    StartupWindowController::sharedStartupWindowController().show();
    return false;
}

std::string MyDocumentController::applicationVersionForAds()
{
    return mondrelCoreVersionString();
}

std::optional<std::string> MyDocumentController::applicationLanguageIdentifierForAds()
{
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty())
        return std::nullopt;
    return languages.front().toStdString();
}

std::string MyDocumentController::pathToRealHomeFolder()
{
    return platform::FileSystem::realHomeFolder();
}

void MyDocumentController::showStartupWindow()
{
    StartupWindowController::sharedStartupWindowController().show();
}

void MyDocumentController::closeStartupWindow()
{
    StartupWindowController::sharedStartupWindowController().hide();
}

void MyDocumentController::showStartupWindowIfNoDocumentsAreOpen()
{
    if (m_documents.empty())
        StartupWindowController::sharedStartupWindowController().show();
}

void MyDocumentController::openPreferenceWindow()
{
    HVPreferenceWindowController::sharedPreferenceWindowController().showPreferenceWindowWithTitle(
        platform::Bundle::named("app")->localizedStringForKey("_PreferenceTitle"));
}

void MyDocumentController::openUserGuide()
{
    QNHelp::sharedHelp().openManual();
}

void MyDocumentController::contactSupport()
{
    const auto address = platform::UserDefaults::standard().stringForKey(kSupportPageURLKey).value_or("");
    const QUrl url(QString::fromStdString(address));
    // Only a web page: the setting must never become a way to start other programs.
    if (url.isValid() && url.scheme() == "https")
        QDesktopServices::openUrl(url);
}

void MyDocumentController::terminate()
{
    std::vector<std::weak_ptr<MyDocument>> remaining(m_documents.begin(), m_documents.end());
    closeNextDocumentThenQuit(std::move(remaining));
}

void MyDocumentController::closeNextDocumentThenQuit(std::vector<std::weak_ptr<MyDocument>> remaining)
{
    while (!remaining.empty() && remaining.front().expired())
        remaining.erase(remaining.begin());
    if (remaining.empty()) {
        if (m_quitHandler)
            m_quitHandler();
        else
            QCoreApplication::exit(0); // every document has closed already
        return;
    }
    auto document = remaining.front().lock();
    remaining.erase(remaining.begin());
    document->canCloseDocument([this, document, remaining](bool shouldClose) {
        if (!shouldClose)
            return; // the user cancelled: nothing quits
        document->close();
        closeNextDocumentThenQuit(remaining);
    });
}

void MyDocumentController::resetForTesting()
{
    auto documents = m_documents;
    for (auto& document : documents)
        document->close();
    m_documents.clear();
    m_untitledCount = 0;
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
    m_quitHandler = nullptr;
    m_terminated = false;
}
