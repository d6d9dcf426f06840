/*
 * Asks whether to download missing resources, shows the progress and reports the outcome through a
 * continue block. The buttons only start or cancel the controller's download; the views change and
 * the sheet closes when the controller's status comes back through a relay. The block hears an
 * error for a failure, the cancelled flag for a cancel, and neither when the work may go on.
 * teardown unhooks the relay and drops the controller and the block, so later calls find nothing
 * to act on.
 */
#include "app/sheets/ShowroomDownloadResourcesSheet.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/SheetControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Stands between the controller and the sheet as the delegate. The sheet owns the relay, so a
// strong pointer back would be a cycle that keeps both alive. Locking the weak pointer also keeps
// the sheet alive for the length of each call, even if that call closes it.
class ControllerRelay : public MNShowroomDownloadResourcesControllerDelegateProtocol {
public:
    explicit ControllerRelay(std::weak_ptr<ShowroomDownloadResourcesSheet> sheet) : m_sheet(std::move(sheet)) {}
    void showroomDownloadResourcesControllerChangedStatus(MNShowroomDownloadResourcesController& controller) override
    {
        if (auto sheet = m_sheet.lock())
            sheet->showroomDownloadResourcesControllerChangedStatus(controller);
    }
    void showroomDownloadResourcesControllerChangedUpdateProgress(float progress, const std::string& message) override
    {
        if (auto sheet = m_sheet.lock())
            sheet->showroomDownloadResourcesControllerChangedUpdateProgress(progress, message);
    }

private:
    std::weak_ptr<ShowroomDownloadResourcesSheet> m_sheet;
};

} // namespace

ShowroomDownloadResourcesSheet::ShowroomDownloadResourcesSheet(std::shared_ptr<MNShowroomDownloadResourcesController> controller,
                                                               ContinueBlock block)
    : m_showroomDownloadResourcesController(std::move(controller)), m_continueBlock(std::move(block))
{
}

ShowroomDownloadResourcesSheet::~ShowroomDownloadResourcesSheet()
{
    // Covers a sheet destroyed without teardown; after teardown both pointers are null and this
    // does nothing.
    if (m_showroomDownloadResourcesController && m_controllerRelay)
        m_showroomDownloadResourcesController->removeDelegate(m_controllerRelay);
}

std::shared_ptr<ShowroomDownloadResourcesSheet> ShowroomDownloadResourcesSheet::initWithShowroomDownloadResourcesControllerAndContinueBlock(
    std::shared_ptr<MNShowroomDownloadResourcesController> controller, ContinueBlock block)
{
    auto sheet = create<ShowroomDownloadResourcesSheet>(std::move(controller), std::move(block));
    if (sheet->m_showroomDownloadResourcesController) {
        // The relay needs a weak pointer to the sheet, which exists only once a shared_ptr owns
        // it, so this happens here and not in the constructor.
        sheet->m_controllerRelay = std::make_shared<ControllerRelay>(sheet);
        sheet->m_showroomDownloadResourcesController->addDelegate(sheet->m_controllerRelay);
    }
    return sheet;
}

std::optional<std::string> ShowroomDownloadResourcesSheet::title() const
{
    // If the text is missing, the title is an empty string and not nullopt.
    return SheetControls::coreText("_MNShowroom_DownloadResourcesSheet_Title", "").toStdString();
}

// Builds the ask view and the downloading view into one layout, where only one is meant to show at
// a time. Each has its own Cancel button: the first ends the sheet, the second asks the controller
// to stop.
QWidget* ShowroomDownloadResourcesSheet::createContentView()
{
    m_content = new QWidget;
    m_content->setObjectName("ShowroomDownloadResourcesSheet");
    m_content->resize(617, 160);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);

    m_askDownloadView = new QWidget(m_content);
    m_askDownloadView->setObjectName("askDownloadView");
    auto* ask = new QVBoxLayout(m_askDownloadView);
    ask->setContentsMargins(20, 12, 20, 16);
    m_messageTextField = new QLabel(m_askDownloadView);
    m_messageTextField->setObjectName("messageTextField");
    m_messageTextField->setWordWrap(true);
    m_messageTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ask->addWidget(m_messageTextField, 1);
    auto* askButtons = new QHBoxLayout;
    askButtons->addStretch(1);
    m_cancelButton = new QPushButton(SheetControls::appText("_ShowroomDownloadResourcesSheet_Cancel", "Cancel"), m_askDownloadView);
    m_cancelButton->setObjectName("cancel");
    m_downloadButton = new QPushButton(SheetControls::appText("_ShowroomDownloadResourcesSheet_Download", "Download"), m_askDownloadView);
    m_downloadButton->setObjectName("download");
    m_downloadButton->setDefault(true);
    askButtons->addWidget(m_cancelButton);
    askButtons->addWidget(m_downloadButton);
    ask->addLayout(askButtons);

    m_downloadingView = new QWidget(m_content);
    m_downloadingView->setObjectName("downloadingView");
    auto* downloading = new QVBoxLayout(m_downloadingView);
    downloading->setContentsMargins(20, 16, 20, 16);
    m_progressIndicator = new QProgressBar(m_downloadingView);
    m_progressIndicator->setObjectName("progressIndicator");
    // Whole percent; the controller reports a fraction from 0 to 1, which is scaled when it
    // arrives.
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setValue(0);
    m_progressIndicator->setTextVisible(false);
    downloading->addWidget(m_progressIndicator);
    m_progressMessageTextField = new QLabel(m_downloadingView);
    m_progressMessageTextField->setObjectName("progressMessageTextField");
    downloading->addWidget(m_progressMessageTextField);
    downloading->addStretch(1);
    auto* downloadingButtons = new QHBoxLayout;
    downloadingButtons->addStretch(1);
    m_cancelDownloadButton =
        new QPushButton(SheetControls::appText("_ShowroomDownloadResourcesSheet_Cancel", "Cancel"), m_downloadingView);
    m_cancelDownloadButton->setObjectName("cancelDownload");
    downloadingButtons->addWidget(m_cancelDownloadButton);
    downloading->addLayout(downloadingButtons);

    layout->addWidget(m_askDownloadView);
    layout->addWidget(m_downloadingView);
    // Hidden until updateContentView picks a view by status in sheetWillAppear.
    m_downloadingView->hide();

    QObject::connect(m_downloadButton, &QPushButton::clicked, [this] { startDownload(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, [this] { cancel(); });
    QObject::connect(m_cancelDownloadButton, &QPushButton::clicked, [this] { cancelDownload(); });
    return m_content;
}

void ShowroomDownloadResourcesSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    if (m_messageTextField)
        m_messageTextField->setText(SheetControls::coreText("_MNShowroom_DownloadResourcesSheet_Message", ""));
}

void ShowroomDownloadResourcesSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    updateContentView();
}

void ShowroomDownloadResourcesSheet::showOnly(QWidget* shown, QWidget* hidden)
{
    // Hides before it shows, so the layout never has to make room for both views at once.
    if (hidden)
        hidden->hide();
    if (shown)
        shown->show();
}

// Only the status Missing brings up the ask view. Every other status, and having no controller,
// shows the downloading view.
void ShowroomDownloadResourcesSheet::updateContentView()
{
    const bool missing = m_showroomDownloadResourcesController &&
                         m_showroomDownloadResourcesController->status() == MNShowroomResourcesStatusMissing;
    if (missing)
        showOnly(m_askDownloadView, m_downloadingView);
    else
        showOnly(m_downloadingView, m_askDownloadView);
}

// Does not switch views itself; that follows when the controller announces its new status.
void ShowroomDownloadResourcesSheet::startDownload()
{
    if (m_showroomDownloadResourcesController)
        m_showroomDownloadResourcesController->startDownload();
}

// Leaves the sheet open. It closes, and the block hears of the cancel, once the controller reports
// the status Cancelled.
void ShowroomDownloadResourcesSheet::cancelDownload()
{
    if (m_showroomDownloadResourcesController)
        m_showroomDownloadResourcesController->cancelDownload();
}

void ShowroomDownloadResourcesSheet::cancelOperation()
{
    // Escape means the same as the button of the view that is shown.
    if (m_downloadingView && m_downloadingView->isVisible())
        cancelDownload();
    else
        cancel();
}

// Used while nothing is being downloaded, so there is no status change to wait for: the block is
// told directly and the sheet closes.
void ShowroomDownloadResourcesSheet::cancel()
{
    callContinueBlock(std::nullopt, true);
    close();
}

// An error with cancelled false means failure, no error with cancelled true means a cancel, and no
// error with false means go on.
void ShowroomDownloadResourcesSheet::callContinueBlock(const std::optional<platform::Error>& error, bool cancelled)
{
    if (m_continueBlock) {
        // A copy: the block may close this sheet, which forgets it.
        ContinueBlock block = m_continueBlock;
        block(error, cancelled);
    }
}

// Turns each status into a view change or an ending. Missing and Downloading only choose the view,
// Cancelled and the default case tell the block and close, and Failed shows an alert first and
// keeps the sheet open.
void ShowroomDownloadResourcesSheet::showroomDownloadResourcesControllerChangedStatus(MNShowroomDownloadResourcesController& controller)
{
    switch (controller.status()) {
    case MNShowroomResourcesStatusMissing:
    case MNShowroomResourcesStatusDownloading:
        updateContentView();
        break;
    case MNShowroomResourcesStatusFailed: {
        // A failure without an error object of its own (a server's refusal) is still a failure:
        // the continue block hears an error, so that nothing opens as if the pack had come.
        const std::optional<platform::Error> error =
            controller.lastError() ? controller.lastError()
                                   : std::optional<platform::Error>(platform::Error{
                                         MNShowroomDownloadResourcesController::kErrorDomain, 0, "Unknown Error", {}});
        AlertRequest request;
        // An error object may come without a description, so the alert falls back to a fixed text
        // and is never blank.
        request.messageText = error->localizedDescription.empty() ? "Unknown Error" : error->localizedDescription;
        request.informativeText = error->recoverySuggestion;
        request.buttons = {SheetControls::coreText("_Common_OK", "OK").toStdString()};
        request.window = sheet();
        request.style = AlertRequest::Style::Warning;
        // The alert may outlast the sheet, so its answer holds the sheet weakly and does not
        // prolong its life.
        std::weak_ptr<HVBaseSheet> weak = shared_from_this();
        // The controller looks for its pack again right after announcing the failure; the
        // answer is taken on the next turn so that the ask view follows that look.
        ApplicationAlert::runAlert(std::move(request), [weak, error](int) {
            QTimer::singleShot(0, qApp, [weak, error] {
                auto self = std::static_pointer_cast<ShowroomDownloadResourcesSheet>(weak.lock());
                // The sheet may have been closed or destroyed while the alert was up or before
                // this turn came. The block must not be called then.
                if (!self || !self->isOpen())
                    return;
                self->callContinueBlock(error, false);
                // If the controller has gone back to Missing by now, this brings the ask view up
                // again and the person can retry.
                self->updateContentView();
            });
        });
        break;
    }
    case MNShowroomResourcesStatusCancelled:
        callContinueBlock(std::nullopt, true);
        close();
        break;
    // Any status not named above counts as success: the block gets neither an error nor a cancel
    // and may carry on.
    default:
        callContinueBlock(std::nullopt, false);
        close();
        break;
    }
}

void ShowroomDownloadResourcesSheet::showroomDownloadResourcesControllerChangedUpdateProgress(float progress,
                                                                                   const std::string& message)
{
    // The controller pointer is null after teardown, so a late report is dropped before it touches
    // the widgets.
    if (!m_showroomDownloadResourcesController)
        return;
    if (m_progressIndicator)
        m_progressIndicator->setValue(int(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100.0f)));
    if (m_progressMessageTextField)
        m_progressMessageTextField->setText(QString::fromStdString(message));
}

void ShowroomDownloadResourcesSheet::teardown()
{
    // The relay is taken off the controller while both pointers still exist; resetting either one
    // first would skip the removal.
    if (m_showroomDownloadResourcesController && m_controllerRelay)
        m_showroomDownloadResourcesController->removeDelegate(m_controllerRelay);
    m_controllerRelay.reset();
    m_showroomDownloadResourcesController.reset();
    // Releases whatever the block captured, and a later callContinueBlock finds it empty and does
    // nothing.
    m_continueBlock = nullptr;
    BaseSheet::teardown();
}
