/*
 * Shows the selected job in a type view chosen for its format, inside a scroll area with pop-ups
 * for zoom and background. setJobToPreview loads the pop-ups from the job and calls
 * updateTypeView, which replaces the old type view and starts the new one with reload. A choice in
 * a pop-up goes the other way: it is stored in the job and then passed to the type view. The
 * controllers of the type views are collected so that teardown can wait for their running jobs.
 */
#include "app/sheets/ExportSheetPreviewView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetPreviewViewBitmapImageTypeView.h"
#include "app/sheets/ExportSheetPreviewViewPDFImageTypeView.h"
#include "app/sheets/ExportSheetPreviewViewSVGImageTypeView.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

// The pop-up entries are built from this list and carry the tags as data. zoomTagNearestToFactor
// picks from the same list, so findData finds its result.
const std::vector<int>& ExportSheetPreviewView::zoomTags()
{
    static const std::vector<int> tags = {10, 25, 33, 50, 75, 100, 150, 200, 300, 400, 800};
    return tags;
}

// A factor of 0.6 becomes 60 percent, which is 10 away from 50 and 15 away from 75, so 50 wins. On
// a tie the strict comparison keeps the smaller tag: 1.25 lies 25 from both 100 and 150 and gives
// 100. Infinity and NaN count as 100 percent. A bestDistance of -1 means that no tag has been
// compared yet.
int ExportSheetPreviewView::zoomTagNearestToFactor(double zoomFactor)
{
    const long percent = std::isfinite(zoomFactor) ? std::lround(zoomFactor * 100.0) : 100;
    int best = 100;
    long bestDistance = -1;
    for (const int tag : zoomTags()) {
        const long distance = std::labs(percent - tag);
        if (bestDistance < 0 || distance < bestDistance) {
            best = tag;
            bestDistance = distance;
        }
    }
    return best;
}

// updateTypeView does not read this list but repeats its order in a chain of tests, so a change to
// one has to be made in the other.
std::vector<std::string> ExportSheetPreviewView::availableTypeViewClasses()
{
    return {"ExportSheetPreviewViewBitmapImageTypeView", "ExportSheetPreviewViewPDFImageTypeView",
            "ExportSheetPreviewViewSVGImageTypeView"};
}

ExportSheetPreviewView::ExportSheetPreviewView(ExportSheet* exportSheet, QWidget* parent)
    : QWidget(parent), m_exportSheet(exportSheet)
{
    setObjectName("previewView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    m_zoomPopupButton = new QComboBox(this);
    m_zoomPopupButton->setObjectName("zoomPopupButton");
    for (const int tag : zoomTags())
        m_zoomPopupButton->addItem(QString("%1 %").arg(tag), tag);
    // activated reports user choices only. The setCurrentIndex calls in setJobToPreview therefore
    // do not write a rounded zoom back into the job.
    QObject::connect(m_zoomPopupButton, &QComboBox::activated, this, [this] { zoomPopupDidChange(); });
    bar->addWidget(m_zoomPopupButton);
    m_backgroundModePopupButton = new QComboBox(this);
    m_backgroundModePopupButton->setObjectName("backgroundModePopupButton");
    // The tags count up from 0 in the order of the keys and must match the values of
    // BackgroundMode.
    int tag = 0;
    for (const char* key : {"_ExportSheetPreview_Background_Pattern", "_ExportSheetPreview_Background_White",
                            "_ExportSheetPreview_Background_Grey", "_ExportSheetPreview_Background_Black"})
        m_backgroundModePopupButton->addItem(QString::fromStdString(ExportSheet::localized(key)), tag++);
    QObject::connect(m_backgroundModePopupButton, &QComboBox::activated, this, [this] { backgroundPopupDidChange(); });
    bar->addWidget(m_backgroundModePopupButton);
    bar->addStretch(1);
    m_fileSizeLabel = new QLabel(this);
    m_fileSizeLabel->setObjectName("fileSizeLabel");
    m_fileSizeLabel->hide();
    bar->addWidget(m_fileSizeLabel);
    layout->addLayout(bar);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName("previewScrollView");
    // The type view keeps its own size instead of being stretched to the viewport, so a zoomed
    // view can grow past it and be scrolled.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_scrollView, 1);
    m_zoomPopupButton->setEnabled(false);
    m_backgroundModePopupButton->setEnabled(false);
}

ExportSheetPreviewView::~ExportSheetPreviewView()
{
    teardown();
}

// The pop-ups are set before the type view is created, so currentZoomLevel and
// currentBackgroundMode already answer for the new job. The zoom shown is the nearest tag, while
// the job keeps its exact factor until the user picks another. An unknown background mode shows
// the first entry. Passing the same job again still rebuilds the type view.
void ExportSheetPreviewView::setJobToPreview(const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    m_jobToPreview = job;
    if (job) {
        m_zoomPopupButton->setCurrentIndex(m_zoomPopupButton->findData(zoomTagNearestToFactor(job->previewZoomFactor())));
        const int background = m_backgroundModePopupButton->findData(job->previewBackgroundMode());
        m_backgroundModePopupButton->setCurrentIndex(background >= 0 ? background : 0);
    }
    m_zoomPopupButton->setEnabled(job != nullptr);
    m_backgroundModePopupButton->setEnabled(job != nullptr);
    updateTypeView();
}

void ExportSheetPreviewView::updateTypeView()
{
    // Taking the widget out first ends the scroll area's ownership, which leaves this method to
    // dispose of the old view. deleteLater postpones the destruction until control is back in the
    // event loop.
    m_scrollView->takeWidget();
    m_fileSizeLabel->hide();
    if (m_currentTypeView) {
        m_currentTypeView->teardown();
        m_currentTypeView->deleteLater();
        m_currentTypeView = nullptr;
    }
    if (!m_jobToPreview || !m_exportSheet)
        return;
    const QRect frame(QPoint(0, 0), m_scrollView->viewport()->size());
    // The first class that accepts the job wins. If none does, the preview stays empty and the
    // file size hidden.
    if (ExportSheetPreviewViewBitmapImageTypeView::canDisplayJob(*m_jobToPreview))
        m_currentTypeView = new ExportSheetPreviewViewBitmapImageTypeView(frame, m_jobToPreview, this);
    else if (ExportSheetPreviewViewPDFImageTypeView::canDisplayJob(*m_jobToPreview))
        m_currentTypeView = new ExportSheetPreviewViewPDFImageTypeView(frame, m_jobToPreview, this);
    else if (ExportSheetPreviewViewSVGImageTypeView::canDisplayJob(*m_jobToPreview))
        m_currentTypeView = new ExportSheetPreviewViewSVGImageTypeView(frame, m_jobToPreview, this);
    if (!m_currentTypeView)
        return;
    // Controllers with nothing left to run are dropped here, or the list would grow with every
    // selection. The new controller is added after this step, since it could be idle still and be
    // removed at once, and before reload, so that teardown knows of it from the start.
    std::erase_if(m_previewControllers, [](const auto& controller) { return !controller->hasJobStillRunning(); });
    if (const auto& controller = m_currentTypeView->exportControllerForPreview())
        m_previewControllers.push_back(controller);
    m_scrollView->setWidget(m_currentTypeView);
    m_currentTypeView->reload();
}

// The traditional format counts in steps of 1024 with one decimal, so 1536 bytes read as 1.5 kB;
// the tool tip gives the exact number.
void ExportSheetPreviewView::setByteFileSizeToDisplay(std::int64_t bytes)
{
    if (bytes < 1) {
        m_fileSizeLabel->hide();
        return;
    }
    m_fileSizeLabel->setText(QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat));
    m_fileSizeLabel->setToolTip(QString("%1 bytes").arg(bytes));
    m_fileSizeLabel->show();
}

// Without a current entry the zoom is taken as 100 percent; the tag 150 gives 1.5.
double ExportSheetPreviewView::currentZoomLevel() const
{
    const int tag = m_zoomPopupButton->currentData().isValid() ? m_zoomPopupButton->currentData().toInt() : 100;
    return tag * 0.01;
}

int ExportSheetPreviewView::currentBackgroundMode() const
{
    return m_backgroundModePopupButton->currentData().isValid() ? m_backgroundModePopupButton->currentData().toInt() : 0;
}

// The choice is stored in the job first, so selecting that job again later brings it back.
void ExportSheetPreviewView::zoomPopupDidChange()
{
    if (!m_jobToPreview)
        return;
    m_jobToPreview->setPreviewZoomFactor(currentZoomLevel());
    if (m_currentTypeView)
        m_currentTypeView->zoomLevelDidChange();
}

void ExportSheetPreviewView::backgroundPopupDidChange()
{
    if (!m_jobToPreview)
        return;
    m_jobToPreview->setPreviewBackgroundMode(currentBackgroundMode());
    if (m_currentTypeView)
        m_currentTypeView->backgroundModeDidChange();
}

// Resizes also arrive while no job is shown, hence the test for a type view.
void ExportSheetPreviewView::frameDidChange()
{
    if (m_currentTypeView)
        m_currentTypeView->frameDidChange();
}

void ExportSheetPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

// Blocks the caller until the collected controllers have finished. It runs again from the
// destructor, where a second pass finds nothing to do. With the sheet pointer cleared, a later
// updateTypeView creates no new view.
void ExportSheetPreviewView::teardown()
{
    // A rendering must not outlive its sheet: quitting right after closing would let it run on
    // while the process winds down.
    for (const auto& controller : m_previewControllers)
        controller->waitUntilRunningJobsHaveEnded();
    m_previewControllers.clear();
    if (m_currentTypeView) {
        m_currentTypeView->teardown();
        // Only the pointer is dropped: the widget still belongs to the scroll area, which deletes
        // it with itself.
        m_currentTypeView = nullptr;
    }
    m_jobToPreview.reset();
    m_exportSheet = nullptr;
}
