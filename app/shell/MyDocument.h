#pragma once

// One open document: the core document it owns, its window, the file it came from, the
// edited state and the close decision. Reading refuses newer and undecodable files with the
// "MondrelDocument" errors and leaves the current model in place; writing goes through an
// atomic file writer, so a failed save keeps both the edits and the old file.
//
// While edited, the document writes a recovery copy every 30 s (DocumentRecoveryStore); a
// save, a revert or closing without saving removes it. A copy that cannot be made (the
// document does not archive) never replaces the last good one. While it shows a file, the
// document holds that file's lock among the open documents (OpenDocumentLocks).

#include "app/mainwindow/MainWindowDocument.h"
#include "app/shell/DocumentFileState.h"
#include "core/model/MNDocumentDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/Value.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseFloatingWidget;
class ExportSheet;
class MainWindow;
class MovieExporterSavePanel;
class MNMacPrintView;
class MNPrintOperation;
class ShowroomSheet;
class MyDocumentPrintAccessoryViewController;
class QPrintDialog;
class QPrinter;
class QWidget;
class MNBaseObject;
class MNDocument;
class MNDocumentCanvasView;
class MNObjectsContainer;
class QMenuBar;
class QObject;
class QTimer;

namespace platform {
class UndoManager;
}

inline constexpr const char* kMyDocumentErrorDomain = "MondrelDocument";
inline constexpr const char* kMondrelDocumentTypeIdentifier = "com.quillonsoftware.mondreldocument";
inline constexpr const char* kMondrelDocumentTypeName = "Mondrel Document";
inline constexpr const char* kSVGTypeIdentifier = "public.svg-image";

class MyDocument : public MNDocumentDelegate,
                   public MainWindowDocument,
                   public std::enable_shared_from_this<MyDocument> {
public:
    enum class ChangeType { Done, Undone, Redone, Cleared };
    // Seconds between recovery copies while the document is edited.
    static constexpr int kAutosaveIntervalMilliseconds = 30000;

    // A new untitled document with one empty canvas sized by the user defaults.
    static std::shared_ptr<MyDocument> create();
    // A document around a model made elsewhere (images, embedding); no delegate registration.
    static std::shared_ptr<MyDocument> initWithDocument(std::shared_ptr<MNDocument> document);
    // A document of its own around a model made elsewhere (a filled-in preset): the document
    // hears of the model's changes as it does of a file it read, and starts with no undo steps.
    static std::shared_ptr<MyDocument> createWithNewModel(std::shared_ptr<MNDocument> document);
    ~MyDocument() override;

    static bool autosavesInPlace() { return true; }
    virtual bool shouldTeardownMNDocumentIfClosed() const { return m_tearsDownModelWhenReleased; }

    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    bool hasEnteredVersionsBrowser() const { return false; }
    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }

    // --- File ---
    const std::optional<std::string>& fileURL() const { return m_fileURL; }
    void setFileURL(std::optional<std::string> path);
    const std::string& fileType() const { return m_fileType; }
    void setFileType(std::string type) { m_fileType = std::move(type); }
    // The file's name, or the untitled name given when the document was shown.
    std::string displayName() const override;
    void setUntitledName(std::string name) { m_untitledName = std::move(name); }

    // The type identifier for a file, by its lower-cased extension (empty for other files).
    static std::string typeForPath(const std::string& path);
    // Reads a file into the document (platform::Error on failure; nothing changes then). Links
    // to documents outside the folder of `linksRelativeTo` (the file itself when empty) are
    // left alone until followLinksAwaitingPermission.
    platform::Result<void> readFromURLOfType(const std::string& path, const std::string& type,
                                             const std::string& linksRelativeTo = {});
    platform::Result<void> readFromDataOfType(const platform::ValueData& data, const std::string& type);
    platform::ValueData dataOfType(const std::string& type);
    // The same, or why the document cannot be archived.
    platform::Result<platform::ValueData> dataOfTypeReportingError(const std::string& type);
    // Writes the document to path; on success the document is clean and belongs to path.
    platform::Result<void> saveToURL(const std::string& path);
    // Reads the file again; the open window shows the new model.
    platform::Result<void> revertToContentsOfURL();

    // --- The file on disk ---
    // Whether someone else (another Mondrel with its own data folder, another program) wrote the
    // document's file since this document last read or saved it. Saving over such a file asks
    // first (Save Anyway, Revert, Cancel); an unedited document offers to revert when its
    // window becomes active.
    bool fileChangedOnDisk();
    void windowDidBecomeActive() override;

    // --- Links outside the document's folder ---
    // The linked paths the last read left alone.
    const std::vector<std::string>& linkedPathsAwaitingPermission() const { return m_linkedPathsAwaitingPermission; }
    // Asks once whether to load them (unless the user answered for this document before) and
    // follows them on yes; on no they stay unloaded, and saving keeps them as they are.
    void askToFollowLinksAwaitingPermission();
    void followLinksAwaitingPermission();
    // Says so when the last read left out parts of kinds this build does not know (a newer
    // build's generated patterns): they show as nothing, and the file is not saved over.
    void tellOfUnknownPartsLeftOut();

    // --- Printing ---
    // Orientation of the document's page setup (1 landscape, 0 portrait), as stored with it.
    bool printOrientationIsLandscape() const;
    void setPrintOrientationLandscape(bool landscape);
    // File > Print… (MyDocument_Print.cpp): the print-options hint first, until its check box
    // turns it off, then the print dialog with the document's own options tab. Accepting it
    // keeps the options with the document and sends the pages, as one PDF, to the printer or
    // to the file the dialog names.
    static bool isPrintCommand(const std::string& selector);
    std::optional<bool> validatePrintCommand(const std::string& selector) const;
    void printDocument();
    struct PrintSetup {
        std::shared_ptr<MNPrintOperation> operation;
        std::shared_ptr<MNMacPrintView> printView;
        std::shared_ptr<MyDocumentPrintAccessoryViewController> accessory;
    };
    // The print view of the document, its operation over the settings (options a document that
    // never printed lacks start at their initial values) on the default paper, and the options
    // tab made for both.
    platform::Result<PrintSetup> printOperationWithSettings(const platform::ValueDictionary& settings);
    // The settings the next print starts from, as stored with the document.
    platform::ValueDictionary printSettings() const;
    // The print dialog while it is open.
    QPrintDialog* printDialog() const;

    // --- Edited state ---
    bool isDocumentEdited() const override { return m_changeCount != 0; }
    virtual void updateChangeCount(ChangeType change);

    // --- Window ---
    void makeWindowControllers();
    // The application menu, built into each window this document makes.
    void buildMenuBarForWindow(QMenuBar& bar, FirstResponder firstResponder) override;
    void showWindows();

    // --- Closing ---
    // The close decision, one main-queue pass later: asks to save an edited document.
    // completion(true) when the document may close (saved or changes discarded).
    void canCloseDocument(std::function<void(bool shouldClose)> completion);
    void close();

    // --- Commands (also reached through the responder chain) ---
    void saveDocument(std::function<void(bool saved)> completion = {});
    void saveDocumentAs(std::function<void(bool saved)> completion = {});
    void revertDocumentToSaved();
    void performClose() override;

    // --- Recovery copies ---
    void autosaveRecoveryCopy();
    const std::optional<std::string>& recoveryIdentifier() const { return m_recoveryIdentifier; }
    // Adopts an existing recovery copy (recovered documents keep writing to it).
    void setRecoveryIdentifier(std::optional<std::string> identifier) { m_recoveryIdentifier = std::move(identifier); }

    // --- MNDocumentDelegate ---
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                       const MNBaseObjectList& objects) override;
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjectWithoutUndoRegistration(
        MNObjectsContainer& container, MNDocument& document, const std::shared_ptr<MNBaseObject>& object) override;
    void objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(MNObjectsContainer& container,
                                                                             const MNBaseObjectSet& objects,
                                                                             MNDocument& document) override;
    std::optional<bool> objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocumentsInDocument(
        MNObjectsContainer& container, MNDocument& document) override;

    // --- ApplicationResponder ---
    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    bool performMenuActionWithSender(const std::string& selector, QObject* sender) override;
    ApplicationResponder* nextResponder() const override;
    std::shared_ptr<platform::UndoManager> undoManagerForActions() const override { return windowWillReturnUndoManager(); }

    // --- Document commands (MyDocument_Actions.cpp, MyDocument_AddObjects.cpp) ---
    // One command that adds a shape: its selector and the class it makes. The class is asked
    // for by name, so a command whose class is not part of this build stays disabled.
    struct AddObjectCommand {
        const char* selector;
        const char* className;
        void (*registerClass)();
    };
    static const std::vector<AddObjectCommand>& addObjectCommands();
    static const AddObjectCommand* addObjectCommandForSelector(const std::string& selector);
    static bool isObjectClassAvailable(const AddObjectCommand& command);
    static bool isDocumentCommand(const std::string& selector);
    // The new object, added to the active canvas, centred in view and selected; none when the
    // class is missing or there is no active canvas.
    std::shared_ptr<MNBaseObject> addObjectForCommand(const AddObjectCommand& command);
    // Asks first when the active canvas already has a background.
    void addBackground();
    std::shared_ptr<MNBaseObject> finallyAddBackground();
    void addInstance();
    // Clipboard and grouping commands on the canvas view (MyDocument_Clipboard.cpp).
    // copy: answers whether it wrote anything (it beeps when not); cut: removes the selection
    // only after a copy that wrote something.
    bool copy();
    void cut();
    bool paste();
    void addGroup();
    void ungroup();
    void addEmptyGroupWithoutGroupingSelection();
    void addRulerGuide(bool horizontal);
    // Asks first when instances show what would be deleted; otherwise closes every floating
    // widget and has the canvas view delete the selection.
    void deleteSelection();
    void duplicateSelection();
    // Step colours a background takes from the canvas's colours, most used first (r, g, b, a).
    struct BackgroundGradient {
        std::array<double, 4> atZero;
        std::array<double, 4> atOne;
    };
    static std::optional<BackgroundGradient>
    backgroundGradientForColorsByUsage(const std::vector<std::array<double, 4>>& colors);
    // Gives a new background its fill: a linear gradient from the canvas's colours when one
    // suits, else a white colour fill.
    static void styleNewBackground(const std::shared_ptr<MNBaseObject>& background);
    // Where a new guide goes: the centre of the visible extent, in whole points, within the canvas.
    static std::optional<double> rulerGuidePositionForVisibleRect(double origin, double extent, double canvasExtent);
    std::optional<bool> validateDocumentAction(const std::string& selector, QAction& item);
    // Images, SVG files, clipart and movies placed on the canvas (MyDocument_AddImages.cpp):
    // each stays disabled while what it makes is not part of this build.
    static bool isPlacementCommand(const std::string& selector);
    static bool isPlacementCommandAvailable(const std::string& selector);
    bool performPlacementCommand(const std::string& selector);
    // The image of the file as a new object named after the file, selected and revealed; none
    // (and nothing changed) for a file that is no readable image. A PDF file becomes an object
    // showing its first page.
    std::shared_ptr<MNBaseObject> addImageFromFile(const std::string& path);
    std::shared_ptr<MNBaseObject> addPDFFromFile(const std::string& path);
    // A random clipart of the last chosen category (of a random one when none was chosen or the
    // chosen one is gone), added and selected; none (and nothing added) when the library or the
    // chosen category holds no clipart.
    std::shared_ptr<MNBaseObject> addClipart();
    // Adds, selects and reveals the clipart, then opens it in its tools when it offers them.
    void placeClipart(const std::shared_ptr<MNBaseObject>& clipart);
    // Imports the SVG file into the active canvas as one group; an error is shown as an alert.
    void importAndPlaceSVGFromURL(const std::string& path);
    // The ten export commands open the export sheet (export: with the mode tiles, the others in
    // their format); copyToClipboard: renders the active canvas as PNG onto the clipboard with
    // the clipboard preferences (MyDocument_Export.cpp).
    static bool isExportCommand(const std::string& selector);
    std::optional<bool> validateExportCommand(const std::string& selector) const;
    bool performExportCommand(const std::string& selector);
    void openExportSheet(bool presentExportSelectionAtStart, std::int32_t mode);
    // The export sheet while it exists.
    std::shared_ptr<ExportSheet> exportSheet() const;
    // False (and the clipboard unchanged) when nothing could be rendered.
    bool copyToClipboard();
    // Writes the active canvas's animation as an animated GIF (a canvas without one gets the
    // exporter's error); the export while it runs.
    void exportAsGIF();
    std::shared_ptr<MovieExporterSavePanel> movieExportSavePanel() const { return m_movieExportSavePanel.lock(); }
    // Zoom, centring, the render mode and clearing styles (MyDocument_ViewCommands.cpp).
    static bool isViewCommand(const std::string& selector);
    std::optional<bool> validateViewCommand(const std::string& selector) const;
    bool performViewCommand(const std::string& selector, QObject* sender);
    // The mode is the value of the menu entry that sent it; other senders change nothing.
    void setRenderMode(QObject* sender);
    // A selected object with a shared style gets an empty style of its own; the others lose
    // their filters.
    void clearAllFilters();
    bool performDocumentAction(const std::string& selector);
    // The grid, labels and snapping widgets and the labels sheet (MyDocument_WidgetCommands.cpp).
    // A widget opens attached to the sending view (the canvas button bar's button), above it, or
    // at the pointer in the window when sent from a menu; each first closes the open widgets, and
    // a second click on the button of the open widget only closes it.
    static bool isWidgetCommand(const std::string& selector);
    std::optional<bool> validateWidgetCommand(const std::string& selector) const;
    bool performWidgetCommand(const std::string& selector, QObject* sender);
    // The canvas size sheet, and the commands of sheets, widgets and tool modes that are not part
    // of this build yet (MyDocument_Sheets.cpp): those are known to every menu and toolbar but
    // stay unavailable, so nothing offers a command that would do nothing.
    static bool isSheetCommand(const std::string& selector);
    std::optional<bool> validateSheetCommand(const std::string& selector) const;
    bool performSheetCommand(const std::string& selector, QObject* sender);
    // A new doodle on the active canvas: the canvas enters the doodle mode.
    void startDoodle(bool fromSelection);
    // Opens the showroom, the pack's download sheet first while the pack is not here.
    void showroom();
    void openShowroomSheet();
    // Opens a command's floating widget: attached to the sending view at that edge, or, sent from
    // a menu item (no view) or by no one, at the pointer in the window's content.
    void showFloatingWidgetForSender(BaseFloatingWidget& widget, QObject* sender, int preferredEdge);
    // The tools palette's embed commands (MyDocument_EmbedActions.cpp): a copy of a chosen
    // document file, a link to one, or a new empty document becomes an embedded-document object
    // on the active canvas, added and selected in one undo step. A cancelled panel changes
    // nothing; a file that is not a readable document of ours (or a newer one) is reported and
    // adds nothing; a document is never linked into itself.
    static bool isEmbedCommand(const std::string& selector);
    std::optional<bool> validateEmbedCommand(const std::string& selector) const;
    bool performEmbedCommand(const std::string& selector);
    void embedAsCopy();
    void embedAsFileLink();
    void embedNewEmpty();
    // The new object showing the document or the link; none without an active canvas.
    std::shared_ptr<MNBaseObject> addEmbeddedDocumentObject(const std::shared_ptr<MNDocument>& embedded,
                                                           const std::optional<std::string>& link);
    // Toolbar items by identifier; identifiers the document has no rule for stay enabled.
    bool validateToolbarItem(const std::string& identifier) override;
    bool undoOrRedoIsAllowed() const;
    // In viewing mode the document only shows: every command is off.
    bool isInViewingMode() const override { return m_viewingMode; }
    void setViewingMode(bool viewing) { m_viewingMode = viewing; }
    MNDocumentCanvasView* documentCanvasView() const;
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const;

    // The undo manager the window's undo items use.
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager() const;

protected:
    MyDocument();
    // The deleter of every document: the last release may come from a worker.
    static void releaseOnMainThread(MyDocument* document);
    void init(std::shared_ptr<MNDocument> givenDocument);
    // Off for a document that only shows a model someone else owns (an embedded document).
    void setTearsDownModelWhenReleased(bool tearsDown) { m_tearsDownModelWhenReleased = tearsDown; }

private:
    void adoptModel(std::shared_ptr<MNDocument> model, bool registerAsDelegate);
    void releaseModel();
    void observeUndoManager();
    void undoManagerDidChange(const std::string& name, const platform::Object* sender);
    void windowControllerDidLoadNib();
    void updateWindowTitle();
    void startAutosaveTimerIfNeeded();
    void removeRecoveryCopy();
    // Shown once per document in its window, and again after a copy that worked.
    void reportRecoveryCopyFailure(const std::string& reason);
    void runSavePanelAndSave(std::function<void(bool)> completion);
    void saveOverOwnFile(std::function<void(bool)> completion);
    void askBeforeSavingOverChangedFile(std::function<void(bool)> completion);

    std::shared_ptr<MNDocument> m_document;
    // The showroom sheet while it is open: the window's Undo and Redo walk its history then.
    std::weak_ptr<ShowroomSheet> m_showroomSheet;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    bool m_isModelDelegate = false;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::optional<std::string> m_fileURL;
    platform::FileLock m_openLock;
    std::string m_fileType = kMondrelDocumentTypeName;
    std::string m_untitledName;
    std::optional<platform::ValueDictionary> m_printInfo;
    std::int64_t m_changeCount = 0;
    std::size_t m_lastUndoCount = 0;
    std::vector<platform::ObserverToken> m_undoObservers;
    std::unique_ptr<QTimer> m_autosaveTimer;
    std::optional<std::string> m_recoveryIdentifier;
    bool m_recoveryCopyFailureShown = false;
    // The file as this document last read or wrote it, and the version on disk the person chose
    // to keep the window's version over (not offered again).
    std::optional<DocumentFileState> m_fileState;
    std::string m_fileStatePath;
    std::optional<DocumentFileState> m_declinedFileState;
    bool m_askingAboutChangedFile = false;
    std::vector<std::weak_ptr<MNBaseObject>> m_linksAwaitingPermission;
    std::vector<std::string> m_linkedPathsAwaitingPermission;
    std::optional<bool> m_followsLinksOutsideItsFolder;
    bool m_closed = false;
    bool m_windowWasShown = false;
    bool m_viewingMode = false;
    bool m_tearsDownModelWhenReleased = true;
    std::weak_ptr<ExportSheet> m_exportSheet;
    std::weak_ptr<MovieExporterSavePanel> m_movieExportSavePanel;
    QPointer<QPrintDialog> m_printDialog;

    void runPrintDialog();
    void finishPrinting(const PrintSetup& setup, const QPrinter& printer);
    void openPrintPreview(const std::shared_ptr<MNPrintOperation>& operation, const QPrinter& printer, QWidget* parent);

    bool hasBackgroundOnActiveCanvas() const;
    static void revealObject(const std::shared_ptr<MNBaseObject>& object);
};

extern const char* const LayersContentView_RevealObjectNotification;
