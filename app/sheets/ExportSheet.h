#pragma once

// The sheet every export runs through. Three screens slide in turn inside it: the mode tiles,
// the export screen (the batch job list or the single job of a fixed mode, the selected job's
// settings and a live preview of its real result) and the progress screen. It asks where to
// save, checks the locations, runs the jobs through the export controller and reports the
// outcome.
//
// The jobs belong to the document: they are read from its job container when the export screen
// opens and written back whenever the user leaves it, closes the sheet or starts the export, so
// the next export of the document starts with the same jobs, settings and locations. None of
// this is undoable model state: the container is saved with the document, nothing else changes.

#include "core/canvas/qt/BaseSheet.h"

#include "platform/foundation/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ExportSheetJobConfigurationView;
class ExportSheetJobListView;
class ExportSheetPreviewView;
class ExportSheetSelectExportModeCollectionViewItem;
class MNBaseExportControllerJob;
class MNDocument;
class MNExportController;
class QLabel;
class QProgressBar;
class QPushButton;

class ExportSheet : public BaseSheet {
public:
    using JobPointer = std::shared_ptr<MNBaseExportControllerJob>;
    using LocationCheckCompletion = std::function<void(const std::optional<platform::Error>& error, bool success)>;
    using SavePanelCompletion = std::function<void(const std::optional<std::string>& path)>;
    // Opens a folder in the desktop's file manager; true when the desktop took it.
    using FolderOpener = std::function<bool(const std::string& folderURL)>;

    static constexpr const char* kErrorDomain = "Export";
    static constexpr std::int64_t kLocationError = 100;
    // Delay between the progress screen and the start of the jobs, and before closing after an
    // export that wrote no file, in milliseconds.
    static constexpr int kExportStartDelay = 500;
    static constexpr int kSlideDuration = 300;

    // Keeps the three values; nothing is shown yet. The mode is ignored when the sheet starts
    // with the mode tiles.
    ExportSheet(std::shared_ptr<MNDocument> document, bool presentExportSelectionAtStart, std::int32_t fixedExportMode);
    ~ExportSheet() override;

    // --- Sheet hooks
    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1000, 660); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }
    QSize initialSize() const override { return initialSizeToFillWindowForSheet(); }
    void cancelOperation() override { closeSheet(); }
    // The cancel buttons: stores the jobs back, then closes.
    void closeSheet();

    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    const std::shared_ptr<MNExportController>& exportController() const { return m_exportController; }
    std::int32_t exportMode() const { return m_exportMode; }
    const std::string& defaultNameForDocument() const { return m_defaultNameForDocument; }
    void setDefaultNameForDocument(std::string name) { m_defaultNameForDocument = std::move(name); }

    // --- Preview progress: below 0 hides the indicator and its label.
    void setProgressForPreview(double progress);
    void setProgressLabelForPreview(const std::optional<std::string>& label);
    double progressForPreview() const { return m_progressForPreview; }

    // --- Mode tiles
    const std::vector<std::int32_t>& availableModes() const { return m_availableModes; }
    const std::vector<ExportSheetSelectExportModeCollectionViewItem*>& modeItems() const { return m_modeItems; }
    // A tile was chosen: its mode becomes current and the export screen is entered.
    void didSelectMode(std::int32_t mode);

    // --- Export screen
    void enterExportContentViewWithCurrentSettings();
    void createExportControllerWithAppropriateSettings();
    void saveCurrentJobsBackToDocument();
    void updatePreview();
    void backToSelectExportMode();
    // The export button.
    void exportJobs();
    void bringUpSaveSheetForJobsIfNecessaryWithCompletionBlock(LocationCheckCompletion completion);
    void bringUpSaveSheetForJobWithInformativeStringWithCompletionHandler(const JobPointer& job,
                                                                         const std::optional<std::string>& informative,
                                                                         SavePanelCompletion completion);
    // The name with ".<extension>" appended unless it already ends in it (in any case); the
    // name unchanged without an extension.
    static std::string proposedNameWithResultExtension(const std::string& name, const std::optional<std::string>& extension);

    // --- Progress screen
    void setExportProgress(double progress);
    void setExportProgressLabel(const std::optional<std::string>& label);

    // --- Screens
    void presentFrontContentViewWithRightToLeftAnimation(QWidget* view, bool rightToLeft, bool animate = true);
    QWidget* currentFrontSubView() const { return m_currentFrontSubView; }
    QWidget* frontContainerView() const { return m_frontContainerView; }
    QWidget* selectExportModeContentView() const { return m_selectExportModeContentView; }
    QWidget* exportContentView() const { return m_exportContentView; }
    QWidget* exportProgressContentView() const { return m_exportProgressContentView; }
    ExportSheetJobListView* jobListView() const { return m_jobListView; }
    ExportSheetJobConfigurationView* jobConfigurationView() const { return m_jobConfigurationView; }
    ExportSheetPreviewView* previewView() const { return m_previewView; }
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* exportBackButton() const { return m_exportBackButton; }
    QPushButton* exportCancelButton() const { return m_exportCancelButton; }
    QPushButton* selectCancelButton() const { return m_selectCancelButton; }
    QLabel* addJobInformativeLabel() const { return m_addJobInformativeLabel; }
    QProgressBar* progressIndicatorForPreview() const { return m_progressIndicatorForPreview; }
    QLabel* progressLabelTextFieldForPreview() const { return m_progressLabelTextFieldForPreview; }
    QProgressBar* progressIndicatorForExport() const { return m_progressIndicatorForExport; }
    QLabel* progressLabelTextFieldForExport() const { return m_progressLabelTextFieldForExport; }

    // The done alert's second button opens the folders of the written files, each once, in the
    // desktop's file manager (QDesktopServices); tests put a recorder in its place (null: the
    // desktop's again).
    static void setFolderOpenerForTesting(FolderOpener opener);
    static void revealPathsInFileManager(const std::vector<std::string>& paths);

    // The localised text of a key of the application's table.
    static std::string localized(const char* key);

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ExportSheet.nib"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void teardown() override;

private:
    std::weak_ptr<ExportSheet> weakSelf();
    // Runs the function later on the main queue while the sheet is still there.
    void afterDelay(int milliseconds, std::function<void(ExportSheet&)> function);
    QWidget* makeSelectExportModeContentView();
    QWidget* makeExportContentView();
    QWidget* makeExportProgressContentView();
    void runExport();
    void exportDidComplete(const std::optional<platform::Error>& error);
    void teardownExportContentView();
    static platform::Error locationError(const char* key);

    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNExportController> m_exportController;
    bool m_presentExportSelectionAtStart;
    std::int32_t m_exportMode;
    std::string m_defaultNameForDocument;
    double m_progressForPreview = -1;
    std::vector<std::int32_t> m_availableModes;
    std::vector<ExportSheetSelectExportModeCollectionViewItem*> m_modeItems;
    bool m_hasEnteredExportContentView = false;

    QWidget* m_frontContainerView = nullptr;
    QWidget* m_currentFrontSubView = nullptr;
    QWidget* m_selectExportModeContentView = nullptr;
    QPushButton* m_selectCancelButton = nullptr;
    QWidget* m_exportContentView = nullptr;
    ExportSheetPreviewView* m_previewView = nullptr;
    ExportSheetJobListView* m_jobListView = nullptr;
    ExportSheetJobConfigurationView* m_jobConfigurationView = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_exportBackButton = nullptr;
    QPushButton* m_exportCancelButton = nullptr;
    QLabel* m_addJobInformativeLabel = nullptr;
    QProgressBar* m_progressIndicatorForPreview = nullptr;
    QLabel* m_progressLabelTextFieldForPreview = nullptr;
    QWidget* m_exportProgressContentView = nullptr;
    QProgressBar* m_progressIndicatorForExport = nullptr;
    QLabel* m_progressLabelTextFieldForExport = nullptr;
};
