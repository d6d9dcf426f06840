/*
 * Looks up the selected job's class in one ordered table and puts the matching per-format settings
 * view into a scroll area. Setting a job stores it and then swaps the view, so the view on show
 * follows the stored job. The lookup by name and the building of the view read the same table, so
 * their answers agree. A view that is replaced or abandoned is torn down first, which makes it let
 * go of the job before its widgets disappear.
 */
#include "app/sheets/ExportSheetJobConfigurationView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobConfigurationViewEPSView.h"
#include "app/sheets/ExportSheetJobConfigurationViewHEIFView.h"
#include "app/sheets/ExportSheetJobConfigurationViewJPGView.h"
#include "app/sheets/ExportSheetJobConfigurationViewPDFView.h"
#include "app/sheets/ExportSheetJobConfigurationViewPNGLayersView.h"
#include "app/sheets/ExportSheetJobConfigurationViewPNGView.h"
#include "app/sheets/ExportSheetJobConfigurationViewPSDView.h"
#include "app/sheets/ExportSheetJobConfigurationViewSVGView.h"
#include "core/io/MNBaseExportControllerJob.h"

#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

namespace {

using ViewMaker = std::function<ExportSheetJobConfigurationViewBaseView*(const QRect&, const std::shared_ptr<MNBaseExportControllerJob>&,
                                                                        const std::shared_ptr<MNDocument>&)>;

// Gives every view type the same factory signature, so the table can hold them side by side. The
// new view has no parent yet; the caller must hand it to an owner.
template <class View>
ViewMaker maker()
{
    return [](const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document) {
        return new View(frame, job, document);
    };
}

struct ViewForJobClass {
    const char* jobClass;
    const char* viewClass;
    ViewMaker make;
};

// Asked in this order; the first class the job is of (or derives from) wins.
const std::vector<ViewForJobClass>& viewsForJobClasses()
{
    // Built once, on the first call, and shared by all later ones. Because the first match wins, a
    // job class that derives from another listed class gets its own view only if it stands before
    // that class.
    static const std::vector<ViewForJobClass> table = {
        {"MNPNGExportControllerJob", "ExportSheetJobConfigurationViewPNGView", maker<ExportSheetJobConfigurationViewPNGView>()},
        {"MNPDFExportControllerJob", "ExportSheetJobConfigurationViewPDFView", maker<ExportSheetJobConfigurationViewPDFView>()},
        {"MNEPSExportControllerJob", "ExportSheetJobConfigurationViewEPSView", maker<ExportSheetJobConfigurationViewEPSView>()},
        {"MNSVGExportControllerJob", "ExportSheetJobConfigurationViewSVGView", maker<ExportSheetJobConfigurationViewSVGView>()},
        {"MNJPGExportControllerJob", "ExportSheetJobConfigurationViewJPGView", maker<ExportSheetJobConfigurationViewJPGView>()},
        {"MNHEIFExportControllerJob", "ExportSheetJobConfigurationViewHEIFView", maker<ExportSheetJobConfigurationViewHEIFView>()},
        {"MNPSDExportControllerJob", "ExportSheetJobConfigurationViewPSDView", maker<ExportSheetJobConfigurationViewPSDView>()},
        {"MNPNGLayersExportControllerJob", "ExportSheetJobConfigurationViewPNGLayersView",
         maker<ExportSheetJobConfigurationViewPNGLayersView>()},
    };
    return table;
}

} // namespace

ExportSheetJobConfigurationView::ExportSheetJobConfigurationView(ExportSheet* exportSheet, QWidget* parent)
    : QWidget(parent), m_exportSheet(exportSheet)
{
    setObjectName("jobConfigurationView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    // The settings take the width of the area and scroll when they are taller.
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scrollView);
}

// The child widgets are destroyed after this body, so the current view is still alive when it is
// torn down here.
ExportSheetJobConfigurationView::~ExportSheetJobConfigurationView()
{
    teardown();
}

const char* ExportSheetJobConfigurationView::viewClassForJob(const MNBaseExportControllerJob& job)
{
    for (const auto& entry : viewsForJobClasses())
        if (job.isKindOfClass(entry.jobClass))
            return entry.viewClass;
    return nullptr;
}

void ExportSheetJobConfigurationView::setJob(const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    m_job = job;
    updateCurrentView();
}

// Also handles a null job: the old view goes and nothing replaces it.
void ExportSheetJobConfigurationView::updateCurrentView()
{
    // Selecting the same job again keeps its view, and with it the scroll position and any text
    // being typed.
    if (m_currentView && m_currentView->job() == m_job)
        return;
    if (m_currentView) {
        // Takes the view out of the scroll area, which then no longer owns it, so it has to be
        // deleted here. The deferred deletion lets a signal handler of one of its controls finish
        // first.
        m_scrollView->takeWidget();
        m_currentView->teardown();
        m_currentView->deleteLater();
        m_currentView = nullptr;
    }
    if (!m_job || !m_exportSheet)
        return;
    for (const auto& entry : viewsForJobClasses()) {
        if (!m_job->isKindOfClass(entry.jobClass))
            continue;
        // The viewport can have no width before the first layout; the width of this widget stands
        // in then.
        const int width = m_scrollView->viewport()->width() > 0 ? m_scrollView->viewport()->width() : this->width();
        m_currentView = entry.make(QRect(0, 0, width, height()), m_job, m_exportSheet->document());
        m_currentView->setObjectName(entry.viewClass);
        m_currentView->load();
        // The required height is known only after load() has placed the blocks.
        m_currentView->resize(width, static_cast<int>(m_currentView->requiredHeight()));
        // A resizable scroll area would otherwise squeeze the view to the viewport's height
        // instead of scrolling.
        m_currentView->setMinimumHeight(static_cast<int>(m_currentView->requiredHeight()));
        m_scrollView->setWidget(m_currentView);
        break;
    }
}

void ExportSheetJobConfigurationView::teardown()
{
    if (m_currentView) {
        // The widget stays in the scroll area, which still owns and deletes it; only the pointer
        // is dropped, so a second call does nothing here.
        m_currentView->teardown();
        m_currentView = nullptr;
    }
    m_job.reset();
}

void ExportSheetJobConfigurationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
