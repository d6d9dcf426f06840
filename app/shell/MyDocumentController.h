#pragma once

// The application's document controller and application delegate: start-up and shutdown in
// their fixed order, the default settings, the open documents, untitled names, routing of
// files by extension, the recent-documents list (10 entries in the user defaults), recovery
// copies offered at launch, and the actions at the end of the responder chain.
//
// Every way a file arrives (Open panel, recent list, command line, a second launch, a
// recovery copy) goes through openDocumentWithContentsOfURL, so each is read and checked the
// same way: one alert for a bad file, and the open documents stay as they were.

#include "app/inspector/ApplicationDocuments.h"
#include "app/mainwindow/ApplicationResponder.h"
#include "artpromptkit/MLContentGenerationSheetDelegate.h"
#include "core/ml/controller/MNMLContentGenerationController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
class MNDocumentCanvasView;
class QWidget;
class MyDocument;
class QMenuBar;
namespace platform {
class UserDefaults;
}

class MyDocumentController : public ApplicationResponder, public ApplicationDocuments, public MLContentGenerationSheetDelegate {
public:
    static constexpr std::size_t kMaximumRecentDocumentCount = 10;
    static constexpr double kRecentDocumentsNotificationDelay = 0.1;
    static constexpr double kStartupWindowDelayAfterClose = 0.1;
    static constexpr const char* kRecentDocumentsDefaultsKey = "RecentDocumentURLs";
    // The application's folder in the user's data folder: temporary files, recovery copies,
    // presets and the locks of open documents all live in it.
    static constexpr const char* kApplicationBundleName = "Mondrel 5";

    using OpenCompletion = std::function<void(std::shared_ptr<MyDocument> document, bool alreadyOpen,
                                              const std::optional<std::string>& error)>;

    static MyDocumentController& sharedDocumentController();

    // --- Application delegate ---
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // Shows the start-up window when no document window is visible; true when windows are.
    bool applicationShouldHandleReopenHasVisibleWindows(bool hasVisibleWindows);

    // --- Answers to other components ---
    static std::string appHelpName() { return "Mondrel"; }
    static std::string appMajorVersionForHelp() { return "5.1"; }
    static std::string applicationIdentifierForAds() { return "Mondrel 5"; }
    static std::string applicationVersionForAds();
    static std::optional<std::string> applicationLanguageIdentifierForAds();
    static std::string pathToRealHomeFolder();

    // --- Actions ---
    void showStartupWindow();
    void newDocumentFromTemplate() { showStartupWindow(); }
    void showStartupWindowIfNoDocumentsAreOpen() override;
    void closeStartupWindow() override;
    void openPreferenceWindow();
    void openUserGuide();
    void contactSupport();
    std::shared_ptr<MyDocument> newDocument();
    void openDocument();
    void openRecentDocument(const std::string& path);
    // Closes every document (asking for edited ones) and quits unless the user cancels.
    void terminate();

    // --- Documents ---
    const std::vector<std::shared_ptr<MyDocument>>& documents() const { return m_documents; }
    void addDocument(const std::shared_ptr<MyDocument>& document);
    void removeDocument(const std::shared_ptr<MyDocument>& document);
    std::shared_ptr<MyDocument> documentForMNDocument(const std::shared_ptr<MNDocument>& document) const;
    std::shared_ptr<MyDocument> documentForURL(const std::string& path) const;
    std::string nextUntitledName();
    // Routes by the lower-cased extension: native and SVG files are read, others are images.
    // A file that is already open (under any name of it) brings its window to the front; one
    // open in another running Mondrel is reported and not opened.
    void openDocumentWithContentsOfURL(const std::string& path, bool display, OpenCompletion completion = {});
    // A picture file: offers a new document holding it (or Cancel); a file that is no picture
    // Mondrel reads is reported by name and opens nothing.
    void openImageAtURL(const std::string& path);
    // A new, edited, untitled document whose canvas is the picture's size and holds it; none
    // (with the reason shown) when the file cannot be read as a picture.
    std::shared_ptr<MyDocument> newDocumentWithImageAtURL(const std::string& path);
    // File > Vectorize Image…: asks for a picture and vectorizes it.
    void vectorize();
    // Segments the picture into flat-coloured regions in the background, then opens a new,
    // edited, untitled document of one filled path per region (at most 750 points a side);
    // a file that is no picture is reported by name and opens nothing.
    void beginVectorizationOfImageAtURL(const std::string& path);
    // File > Generate Image… and the start-up window's button: the image-generation sheet on
    // the start-up window, ending in a new document.
    void mlContentGeneration();
    // The image-generation sheet on the window: refused with an alert where the machine cannot
    // generate; with a canvas view the result is added to it, without one it becomes a new
    // document.
    static void startMlContentGenerationWithWindowForSheet(QWidget* window, std::shared_ptr<MNDocumentCanvasView> canvasView);
    void mlContentGenerationSheetWantsToCreateDocumentForMondrelDocument(MLContentGenerationSheet& sheet,
                                                                         const std::shared_ptr<MNDocument>& document) override;
    // What decides whether this machine may generate; tests put their own in.
    using ContentGenerationAvailability = std::function<std::optional<platform::Error>()>;
    static void setContentGenerationAvailabilityForTesting(ContentGenerationAvailability availability);
    // The generation controller's parts for sheets opened from now on; tests put their own in.
    static void setContentGenerationDependenciesForTesting(std::optional<MNMLContentGenerationController::Dependencies> dependencies);

    // --- What windows and panels below the shell ask (ApplicationDocuments) ---
    // openDocumentWithContentsOfURL, shown, with a completion that only learns it is over.
    void openDocumentAtPath(const std::string& path, std::function<void()> completion) override;
    void openNewDocumentForSizeSuggestion(const platform::ValueDictionary& dictionary) override;
    // The sample is read where it lies: no copy under a shared temporary name that a second
    // opening (or a second running copy of the application) could overwrite or delete. A file
    // that cannot be read is reported over the start-up window while it shows.
    void openUntitledCopyOfDocumentAtPath(const std::string& path) override;
    void openNewDocumentWithDocument(const std::shared_ptr<MNDocument>& document) override;
    bool openNewChangedDocumentShowingDocument(std::shared_ptr<MNDocument> document) override;

    // --- Recent documents ---
    std::vector<std::string> recentDocumentURLs() const override;
    void noteNewRecentDocument(const MyDocument& document);
    void noteNewRecentDocumentURL(const std::string& path);
    void clearRecentDocuments();
    void postRecentDocumentChangedNotification();
    void delayedPostRecentDocumentChangedNotification();

    // --- Recovery copies ---
    // Offers every recovery copy nobody owns (left by a run that ended without saving); each
    // accepted one opens as an edited document, the others are removed. Copies of documents
    // open in another running Mondrel are neither offered nor removed.
    void offerRecoveryCopies();

    // --- Editors of embedded documents (MyDocumentController_EmbeddedDocuments.cpp) ---
    // At launch: editors close when the object or filter holding their document leaves its
    // canvas, and the styles panel's and inspector's edit buttons open editors.
    void initEmbeddedDocuments();
    void teardownEmbeddedDocuments();
    void embeddedDocumentObjectHasBeenDeleted(const platform::ValueDictionary& userInfo);
    void makeSureThatAllEmbeddedDocumentsOfDocumentAreClosedAsWell(const std::shared_ptr<MyDocument>& document);

    // --- Older versions' presets and templates (MyDocumentController_Migrate.cpp) ---
    // At launch: copies each of versions 2, 3 and 4's own filter presets and object templates
    // once into this version's user folders, from their folders under the home folder. The
    // version's flag is set first; files already there are never overwritten.
    void migrateDataFromMondrel2And3And4IfNecessary();
    static void migrateDataFromMondrel2And3And4IfNecessary(const std::string& home, platform::UserDefaults& defaults);
    static void migrateFilterPresetsFromMondrelVersion(int version, const std::string& home);
    static void migrateObjectTemplatesFromMondrelVersion(int version, const std::string& home);
    // "didMigrateMondrel<version>PresetsAndTemplates".
    static std::string migrationFlagForVersion(int version);
    // "<home>/Library/Containers/com.quillonsoftware.mondrel<v>/Data/Library/Application Support/Mondrel <v>/..."
    static std::string olderVersionFilterPresetsFolder(const std::string& home, int version);
    static std::string olderVersionObjectTemplatesFolder(const std::string& home, int version);

    // --- Menu ---
    void updateMenuItems(QMenuBar& bar);

    // --- ApplicationResponder (end of the chain) ---
    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    ApplicationResponder* nextResponder() const override { return nullptr; }

    // The application quits through this (tests install their own).
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    // Forgets every document and pending call (tests).
    void resetForTesting();

private:
    MyDocumentController() = default;
    // The picture in the file with its orientation applied, or the reason it cannot be read,
    // naming the file.
    static platform::Image readPicture(const std::string& path, std::optional<platform::Error>& error);
    void setRecentDocumentURLs(const std::vector<std::string>& paths);
    void registerApplicationDefaults();
    void closeNextDocumentThenQuit(std::vector<std::weak_ptr<MyDocument>> remaining);

    std::vector<std::shared_ptr<MyDocument>> m_documents;
    int m_untitledCount = 0;
    std::function<void()> m_quitHandler;
    bool m_terminated = false;
    platform::ObserverToken m_embeddedDocumentDeletionObserver;
};
