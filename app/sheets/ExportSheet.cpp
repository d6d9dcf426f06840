/*
 * Runs an export through three screens that slide inside one container: mode tiles, the export
 * screen with job list, preview and job settings, and a progress screen. Picking a tile, or
 * opening with a fixed mode, creates a controller for that mode and loads its jobs from the
 * document into the list. From then on the list is the working copy: preview, settings, saving and
 * exporting all read the jobs from it, and they go back to the document before an export, on Back
 * and on closing. Delayed and asynchronous callbacks hold the sheet weakly, so they do nothing
 * once it is gone.
 */
#include "app/sheets/ExportSheet.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/ExportSheetJobConfigurationView.h"
#include "app/sheets/ExportSheetJobListView.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "app/sheets/ExportSheetSelectExportModeCollectionViewItem.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The area the screens slide in: the current screen always covers it.
class FrontContainerView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The screens are plain children of the container, without a layout, so nothing else resizes
    // them with it. The current one is read from the dynamic property "currentScreen"; while that
    // is unset the cast gives null and no geometry changes.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (auto* current = qobject_cast<QWidget*>(property("currentScreen").value<QObject*>()))
            current->setGeometry(rect());
    }
};

} // namespace

// The fixed mode counts when the sheet opens straight on the export screen. With the tiles shown
// first, didSelectMode() replaces it before a controller is created.
ExportSheet::ExportSheet(std::shared_ptr<MNDocument> document, bool presentExportSelectionAtStart,
                         std::int32_t fixedExportMode)
    : m_document(std::move(document)),
      m_presentExportSelectionAtStart(presentExportSelectionAtStart),
      m_exportMode(fixedExportMode),
      m_availableModes(MNExportController::allAvailableExportControllerModeEnumNumbers())
{
}

ExportSheet::~ExportSheet()
{
    // Covers a sheet destroyed without teardown() having run. After a normal teardown this is a
    // second pass: the controller is already null then, but the views get their teardown() call
    // again.
    teardownExportContentView();
}

std::string ExportSheet::localized(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key, key);
}

std::optional<std::string> ExportSheet::title() const
{
    return localized("_ExportSheet_Title");
}

std::weak_ptr<ExportSheet> ExportSheet::weakSelf()
{
    // Needs a sheet owned by a shared_ptr: shared_from_this() throws otherwise, so this can't be
    // called from the constructor or destructor. The cast is needed because the pointer comes back
    // as the base type.
    return std::static_pointer_cast<ExportSheet>(shared_from_this());
}

void ExportSheet::afterDelay(int milliseconds, std::function<void(ExportSheet&)> function)
{
    // The function receives the sheet as an argument, so callers need not capture it. The locked
    // pointer keeps the sheet alive until the function returns, even if that closes it. Only
    // existence is checked here; a function that needs an open sheet must test isOpen() itself, as
    // runExport() does.
    QTimer::singleShot(milliseconds, qApp, [weak = weakSelf(), function = std::move(function)] {
        if (auto sheet = weak.lock())
            function(*sheet);
    });
}

// --- Content

QWidget* ExportSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("ExportSheet");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must exist before the three screens are made, since each takes it as its parent.
    m_frontContainerView = new FrontContainerView(content);
    m_frontContainerView->setObjectName("frontContainerView");
    layout->addWidget(m_frontContainerView);
    m_selectExportModeContentView = makeSelectExportModeContentView();
    m_exportContentView = makeExportContentView();
    m_exportProgressContentView = makeExportProgressContentView();
    // All screens start hidden, or they would lie on top of each other in the container until one
    // is presented.
    for (QWidget* screen : {m_selectExportModeContentView, m_exportContentView, m_exportProgressContentView})
        screen->hide();
    content->resize(minSheetSize().width(), minSheetSize().height() - kHeaderHeight);
    return content;
}

QWidget* ExportSheet::makeSelectExportModeContentView()
{
    auto* screen = new QWidget(m_frontContainerView);
    screen->setObjectName("selectExportModeContentView");
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* grid = new QGridLayout;
    grid->setSpacing(16);
    constexpr int kColumns = 3;
    int index = 0;
    for (const std::int32_t mode : m_availableModes) {
        auto* item = new ExportSheetSelectExportModeCollectionViewItem(screen);
        item->setObjectName(QString("ExportSheetSelectExportModeCollectionViewItem_%1").arg(mode));
        item->configureWithMode(mode);
        item->setSelectionHandler([this](std::int32_t chosen) { didSelectMode(chosen); });
        // Tiles fill the grid row by row: the fifth one has index 4 and lands in row 1, column 1.
        grid->addWidget(item, index / kColumns, index % kColumns);
        m_modeItems.push_back(item);
        ++index;
    }
    layout->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_selectCancelButton = new QPushButton(QString::fromStdString(localized("_ExportSheet_CancelButton")), screen);
    m_selectCancelButton->setObjectName("selectCancelButton");
    QObject::connect(m_selectCancelButton, &QPushButton::clicked, m_selectCancelButton, [this] { closeSheet(); });
    buttons->addWidget(m_selectCancelButton);
    layout->addLayout(buttons);
    return screen;
}

QWidget* ExportSheet::makeExportContentView()
{
    auto* screen = new QWidget(m_frontContainerView);
    screen->setObjectName("exportContentView");
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(20, 12, 20, 16);
    auto* main = new QHBoxLayout;
    main->setSpacing(12);
    m_jobListView = new ExportSheetJobListView(this, screen);
    m_jobListView->setFixedWidth(280);
    main->addWidget(m_jobListView);

    auto* previewColumn = new QVBoxLayout;
    m_previewView = new ExportSheetPreviewView(this, screen);
    // The preview and the hint label below have the same stretch, and updatePreview() shows just
    // one of them at a time. The hidden one takes no room in the layout, so the visible one fills
    // the column.
    previewColumn->addWidget(m_previewView, 1);
    m_addJobInformativeLabel = new QLabel(QString::fromStdString(localized("_ExportSheet_AddJobInformative")), screen);
    m_addJobInformativeLabel->setObjectName("addJobInformativeLabel");
    m_addJobInformativeLabel->setAlignment(Qt::AlignCenter);
    m_addJobInformativeLabel->setWordWrap(true);
    m_addJobInformativeLabel->hide();
    previewColumn->addWidget(m_addJobInformativeLabel, 1);
    auto* previewProgress = new QHBoxLayout;
    m_progressIndicatorForPreview = new QProgressBar(screen);
    // Progress arrives as a fraction and is shown in thousandths, so 0.25 sets the bar to 250.
    m_progressIndicatorForPreview->setRange(0, 1000);
    m_progressIndicatorForPreview->setTextVisible(false);
    m_progressIndicatorForPreview->setMaximumWidth(160);
    m_progressLabelTextFieldForPreview = new QLabel(screen);
    previewProgress->addWidget(m_progressIndicatorForPreview);
    previewProgress->addWidget(m_progressLabelTextFieldForPreview, 1);
    previewColumn->addLayout(previewProgress);
    main->addLayout(previewColumn, 1);

    m_jobConfigurationView = new ExportSheetJobConfigurationView(this, screen);
    m_jobConfigurationView->setFixedWidth(360);
    main->addWidget(m_jobConfigurationView);
    layout->addLayout(main, 1);

    auto* buttons = new QHBoxLayout;
    m_exportBackButton = new QPushButton(QString::fromStdString(localized("_ExportSheet_BackButton")), screen);
    m_exportBackButton->setObjectName("exportBackButton");
    QObject::connect(m_exportBackButton, &QPushButton::clicked, m_exportBackButton, [this] { backToSelectExportMode(); });
    buttons->addWidget(m_exportBackButton);
    buttons->addStretch(1);
    m_exportCancelButton = new QPushButton(QString::fromStdString(localized("_ExportSheet_CancelButton")), screen);
    m_exportCancelButton->setObjectName("exportCancelButton");
    QObject::connect(m_exportCancelButton, &QPushButton::clicked, m_exportCancelButton, [this] { closeSheet(); });
    buttons->addWidget(m_exportCancelButton);
    m_exportButton = new QPushButton(QString::fromStdString(localized("_ExportSheet_ExportButton")), screen);
    m_exportButton->setObjectName("exportButton");
    m_exportButton->setDefault(true);
    QObject::connect(m_exportButton, &QPushButton::clicked, m_exportButton, [this] { exportJobs(); });
    buttons->addWidget(m_exportButton);
    layout->addLayout(buttons);
    return screen;
}

QWidget* ExportSheet::makeExportProgressContentView()
{
    auto* screen = new QWidget(m_frontContainerView);
    screen->setObjectName("exportProgressContentView");
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(120, 20, 120, 20);
    layout->addStretch(1);
    m_progressIndicatorForExport = new QProgressBar(screen);
    m_progressIndicatorForExport->setRange(0, 1000);
    m_progressIndicatorForExport->setTextVisible(false);
    layout->addWidget(m_progressIndicatorForExport);
    m_progressLabelTextFieldForExport = new QLabel(screen);
    m_progressLabelTextFieldForExport->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressLabelTextFieldForExport);
    layout->addStretch(1);
    return screen;
}

void ExportSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // A negative value means that no preview is being made, which hides the bar and its label from
    // the start.
    setProgressForPreview(-1);
    // A selection in the list drives both other views: the settings follow the selected job first,
    // then the preview. The observer captures the sheet unguarded, so teardownExportContentView()
    // has to remove it.
    m_jobListView->setSelectionObserver([this] {
        m_jobConfigurationView->setJob(m_jobListView->currentSelectedJob());
        updatePreview();
    });
}

void ExportSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // When the tiles come first, no controller exists and no jobs are loaded until one of them is
    // picked.
    if (m_presentExportSelectionAtStart)
        presentFrontContentViewWithRightToLeftAnimation(m_selectExportModeContentView, true, false);
    else
        enterExportContentViewWithCurrentSettings();
}

void ExportSheet::closeSheet()
{
    // Comes before close(), because teardown also tears down the list the jobs are read from. The
    // Cancel buttons end here too, so cancelling the export still keeps the edited jobs.
    saveCurrentJobsBackToDocument();
    close();
}

void ExportSheet::teardown()
{
    BaseSheet::teardown();
    teardownExportContentView();
}

void ExportSheet::teardownExportContentView()
{
    // The observer goes first, so that no selection change during the steps below can reach the
    // settings or preview while they are being torn down. The null checks allow for a sheet whose
    // content was never made.
    if (m_jobListView)
        m_jobListView->setSelectionObserver(nullptr);
    if (m_exportController) {
        m_exportController->teardown();
        m_exportController.reset();
    }
    if (m_previewView)
        m_previewView->teardown();
    if (m_jobConfigurationView)
        m_jobConfigurationView->teardown();
    if (m_jobListView)
        m_jobListView->teardown();
}

// --- Preview progress

void ExportSheet::setProgressForPreview(double progress)
{
    // Kept even while there is no bar to show it on.
    m_progressForPreview = progress;
    if (!m_progressIndicatorForPreview)
        return;
    const bool visible = progress >= 0;
    m_progressIndicatorForPreview->setVisible(visible);
    m_progressLabelTextFieldForPreview->setVisible(visible);
    // Only the upper end needs limiting, as negative values never get here: 0.5 gives 500 and 1.2
    // gives 1000.
    if (visible)
        m_progressIndicatorForPreview->setValue(static_cast<int>(std::min(progress, 1.0) * 1000));
}

void ExportSheet::setProgressLabelForPreview(const std::optional<std::string>& label)
{
    if (m_progressLabelTextFieldForPreview)
        m_progressLabelTextFieldForPreview->setText(QString::fromStdString(label.value_or("")));
}

// --- Mode tiles

void ExportSheet::didSelectMode(std::int32_t mode)
{
    // A tile click may arrive while the screens still slide; only the tile screen chooses.
    if (m_currentFrontSubView != m_selectExportModeContentView)
        return;
    // Set before entering the export screen, which picks the controller, the stored jobs and the
    // visibility of the job list by this mode.
    m_exportMode = mode;
    enterExportContentViewWithCurrentSettings();
}

// --- Export screen

void ExportSheet::enterExportContentViewWithCurrentSettings()
{
    // Lets go of the previewed job before the previous controller is torn down further below.
    m_previewView->setJobToPreview(nullptr);
    updatePreview();
    // Back and Cancel exclude each other: a sheet that began with the tiles leads back to them,
    // while one with a fixed mode has no tiles to return to.
    m_exportCancelButton->setVisible(!m_presentExportSelectionAtStart);
    m_exportBackButton->setVisible(m_presentExportSelectionAtStart);
    // In the other modes the list is hidden but still holds the jobs, and the rest of the sheet
    // keeps reading them from there.
    m_jobListView->setVisible(m_exportMode == MNExportController::kModeBatch);
    createExportControllerWithAppropriateSettings();
    // Set only after the list was filled, since it allows saveCurrentJobsBackToDocument() to
    // overwrite the stored jobs.
    m_hasEnteredExportContentView = true;
    presentFrontContentViewWithRightToLeftAnimation(m_exportContentView, true);
}

void ExportSheet::createExportControllerWithAppropriateSettings()
{
    // The export screen can be entered repeatedly, after Back or a failed export, so a controller
    // from the previous visit may still be there.
    if (m_exportController) {
        m_exportController->teardown();
        m_exportController.reset();
    }
    m_exportController = MNExportController::create(m_document, m_exportMode);
    if (!m_document->exportControllerJobContainer())
        m_document->setExportControllerJobContainer(MNExportControllerJobContainer::create());
    const auto stored = m_document->exportControllerJobContainer()->jobsForModeAndCreateDefaultIfNoneExists(m_exportMode, true);
    // A missing result counts as an empty list and null entries are dropped, so a stored list of
    // job, null, job reaches the view as two jobs.
    ExportSheetJobListView::JobList jobs;
    for (const auto& job : stored.value_or(ExportSheetJobListView::JobList{}))
        if (job)
            jobs.push_back(job);
    m_jobListView->setCurrentJobs(jobs);
}

void ExportSheet::saveCurrentJobsBackToDocument()
{
    // Until the export screen was entered the list holds no jobs of the mode: storing it
    // would wipe the jobs the document keeps for it.
    if (!m_hasEnteredExportContentView || !m_document)
        return;
    if (!m_document->exportControllerJobContainer())
        m_document->setExportControllerJobContainer(MNExportControllerJobContainer::create());
    // Relies on the list and m_exportMode belonging together. A new mode is set only when a tile
    // is picked, and the list is refilled right after, so closing from the tile screen after Back
    // stores the same jobs under their own mode again.
    m_document->exportControllerJobContainer()->setJobsForMode(m_jobListView->currentJobs(), m_exportMode);
}

void ExportSheet::updatePreview()
{
    const auto& selected = m_jobListView->currentSelectedJob();
    // Three cases: a selected job is previewed; jobs without a selection leave the preview view
    // visible but without a job; an empty list shows the hint to add a job instead.
    const bool showsPreview = selected || !m_jobListView->currentJobs().empty();
    m_previewView->setVisible(showsPreview);
    m_addJobInformativeLabel->setVisible(!showsPreview);
    // The check spares the preview view from being handed the job it already has when only the
    // list around it changed.
    if (m_previewView->jobToPreview() != selected)
        m_previewView->setJobToPreview(selected);
}

void ExportSheet::backToSelectExportMode()
{
    // Has to happen before another tile is picked, because that changes the mode the jobs are
    // stored under.
    saveCurrentJobsBackToDocument();
    presentFrontContentViewWithRightToLeftAnimation(m_selectExportModeContentView, false);
}

platform::Error ExportSheet::locationError(const char* key)
{
    // Errors made here share one domain and code; only the text, looked up by key, tells them
    // apart.
    platform::Error error;
    error.domain = kErrorDomain;
    error.code = kLocationError;
    error.localizedDescription = localized(key);
    return error;
}

void ExportSheet::exportJobs()
{
    saveCurrentJobsBackToDocument();
    bringUpSaveSheetForJobsIfNecessaryWithCompletionBlock(
        [weak = weakSelf()](const std::optional<platform::Error>& error, bool success) {
            // The answer may come after the sheet was closed, or while something else still holds
            // a closed sheet, so both are checked. An error is shown on the sheet, and neither
            // error nor success leaves the export screen as it was.
            auto sheet = weak.lock();
            if (!sheet || !sheet->isOpen())
                return;
            if (error) {
                ApplicationAlert::runErrorAlert(*error, sheet->sheet());
                return;
            }
            if (!success)
                return;
            // Bar and text are reset before the progress screen slides in, or a second attempt
            // would show the values of the failed one.
            sheet->setExportProgress(0);
            sheet->setExportProgressLabel(localized("_ExportSheet_StartingProgress"));
            sheet->presentFrontContentViewWithRightToLeftAnimation(sheet->m_exportProgressContentView, true);
            sheet->afterDelay(kExportStartDelay, [](ExportSheet& self) { self.runExport(); });
        });
}

void ExportSheet::runExport()
{
    // Checked again because the sheet may have been closed during the start delay, and teardown
    // drops the controller.
    if (!isOpen() || !m_exportController)
        return;
    const auto weak = weakSelf();
    m_exportController->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        m_jobListView->currentJobs(), true,
        [weak](std::int64_t, std::int64_t, const std::optional<std::string>& text, double fraction) {
            if (auto sheet = weak.lock()) {
                sheet->setExportProgress(fraction);
                sheet->setExportProgressLabel(text);
            }
        },
        [weak](const std::optional<platform::Error>& error) {
            // A run that finishes after the sheet was closed ends silently, without an alert and
            // without saving the jobs a second time.
            if (auto sheet = weak.lock(); sheet && sheet->isOpen())
                sheet->exportDidComplete(error);
        });
}

void ExportSheet::exportDidComplete(const std::optional<platform::Error>& error)
{
    if (error) {
        ApplicationAlert::runErrorAlert(*error, sheet(), [weak = weakSelf()](int) {
            // Once the alert is dismissed the export screen is set up anew, with a fresh
            // controller and the jobs that exportJobs() stored before the run.
            if (auto sheet = weak.lock(); sheet && sheet->isOpen())
                sheet->enterExportContentViewWithCurrentSettings();
        });
        return;
    }
    setExportProgressLabel(localized("_ExportSheet_CompletedProgress"));
    std::vector<std::string> written;
    // Jobs without a final location are left out, so three jobs of which one has none give two
    // paths to reveal.
    for (const auto& job : m_jobListView->currentJobs())
        if (job && job->urlToFinallySaveTo())
            written.push_back(*job->urlToFinallySaveTo());
    // With nothing to reveal there is no alert; the completed text stays for a moment and the
    // sheet closes by itself.
    if (written.empty()) {
        afterDelay(kExportStartDelay, [](ExportSheet& self) { self.closeSheet(); });
        return;
    }
    AlertRequest request;
    request.messageText = localized("_ExportSheet_ExportDoneAlertMessage");
    request.informativeText = localized("_ExportSheet_ExportDoneAlertInformative");
    // The order matters: the handler below recognises the reveal button by its being the second.
    request.buttons = {platform::Bundle::named("core")->localizedStringForKey("_Common_OK", "OK"),
                       localized("_ExportSheet_ExportDoneAlertRevealInFinderButton")};
    request.window = sheet();
    request.style = AlertRequest::Style::Information;
    // The paths are copied into the handler, so revealing them doesn't depend on the sheet still
    // existing. Either button then closes the sheet.
    ApplicationAlert::runAlert(std::move(request), [weak = weakSelf(), written](int returnCode) {
        if (returnCode == ApplicationAlert::kSecondButtonReturn)
            revealPathsInFileManager(written);
        if (auto sheet = weak.lock())
            sheet->closeSheet();
    });
}

// --- Progress screen

void ExportSheet::setExportProgress(double progress)
{
    // Limited at both ends: -0.1 gives 0 and 1.5 gives 1000. Unlike the preview bar, a negative
    // value shows an empty bar and doesn't hide it.
    if (m_progressIndicatorForExport)
        m_progressIndicatorForExport->setValue(static_cast<int>(std::clamp(progress, 0.0, 1.0) * 1000));
}

void ExportSheet::setExportProgressLabel(const std::optional<std::string>& label)
{
    if (m_progressLabelTextFieldForExport)
        m_progressLabelTextFieldForExport->setText(QString::fromStdString(label.value_or("")));
}
