/*
 * Shows the names of the canvases a job exports and lets the user change them through a floating
 * chooser. The button opens the chooser with the job's current canvases, its commit action calls
 * back here, and the new identifiers go into the job before the names are read from it again. The
 * job holds the choice; this widget keeps no copy of it. No relay is attached here, so a change
 * made elsewhere shows only after a call to updateCanvasNames.
 */
#include "app/sheets/ExportSheetJobConfigurationViewObjectContainersView.h"

#include "app/inspector/SelectObjectsContainerWidget.h"
#include "app/sheets/ExportSheet.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ExportSheetJobConfigurationViewObjectContainersView::ExportSheetJobConfigurationViewObjectContainersView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document, QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_Canvases")), this));
    auto* row = new QHBoxLayout();
    m_canvasNamesLabel = new QLabel(this);
    m_canvasNamesLabel->setObjectName("canvasNamesLabel");
    m_canvasNamesLabel->setWordWrap(true);
    // Canvas titles are free text. With QLabel's automatic format a title such as <b>Plan</b>
    // would be drawn as rich text.
    m_canvasNamesLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_canvasNamesLabel, 1);
    m_manageCanvasToExportButton =
        new QPushButton(QString::fromStdString(ExportSheet::localized("_ExportSheet_ChooseCanvases")), this);
    m_manageCanvasToExportButton->setObjectName("manageCanvasToExportButton");
    QObject::connect(m_manageCanvasToExportButton, &QPushButton::clicked, this, [this] { manageCanvasToExport(); });
    row->addWidget(m_manageCanvasToExportButton, 0, Qt::AlignTop);
    layout->addLayout(row);
    updateCanvasNames();
}

ExportSheetJobConfigurationViewObjectContainersView::~ExportSheetJobConfigurationViewObjectContainersView()
{
    teardown();
}

// Also runs from the destructor. Once the job is reset, the button, the commit handler and the
// name update all do nothing.
void ExportSheetJobConfigurationViewObjectContainersView::teardown()
{
    if (m_chooser) {
        // A chooser still open must not write into a job this block no longer edits.
        m_chooser->setCommitAction(nullptr);
        m_chooser->close();
        m_chooser.reset();
    }
    m_job.reset();
    m_document.reset();
}

// Joins the titles in the order the job returns them, such as "Front, Back". After teardown the
// last text stays.
void ExportSheetJobConfigurationViewObjectContainersView::updateCanvasNames()
{
    if (!m_job || !m_document)
        return;
    QStringList names;
    for (const auto& canvas : m_job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*m_document, true))
        names << QString::fromStdString(canvas->userReadableTitleOrPlaceholderInDocument(m_document.get()));
    m_canvasNamesLabel->setText(names.join(", "));
}

void ExportSheetJobConfigurationViewObjectContainersView::manageCanvasToExport()
{
    // One chooser at a time: a second click while it is open is ignored. One that has closed is
    // replaced below, so the list reflects the document and job at the time of the click.
    if (!m_job || !m_document || (m_chooser && m_chooser->isOpen()))
        return;
    SelectObjectsContainerWidget::ObjectsContainerList all(m_document->objectsContainers().begin(),
                                                           m_document->objectsContainers().end());
    const auto chosen = m_job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*m_document, true);
    m_chooser = std::make_shared<SelectObjectsContainerWidget>();
    // The job decides whether several canvases may be selected; the final false leaves out the
    // "none" row.
    m_chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        all, SelectObjectsContainerWidget::ObjectsContainerList(chosen.begin(), chosen.end()), m_document,
        m_job->supportsMultipleObjectsContainerInSingleExportPass(), false);
    m_chooser->setCommitTarget(this);
    // selectObjectsContainerWidget() hands out shared ownership, so the chooser can outlive this
    // widget; the QPointer makes a late commit do nothing.
    QPointer<ExportSheetJobConfigurationViewObjectContainersView> self(this);
    m_chooser->setCommitAction([self](BaseFloatingWidget& widget) {
        // The action receives the base widget type, so the cast is needed to reach the selection.
        if (self)
            if (auto* chooser = dynamic_cast<SelectObjectsContainerWidget*>(&widget))
                self->selectObjectsContainerWidgetDidCommit(*chooser);
    });
    m_chooser->showAttachedToViewWithSizeAndPreferredEdge(m_manageCanvasToExportButton, QSize(), BaseFloatingWidget::MaxYEdge);
}

void ExportSheetJobConfigurationViewObjectContainersView::selectObjectsContainerWidgetDidCommit(SelectObjectsContainerWidget& widget)
{
    if (!m_job)
        return;
    const auto identifiers = widget.selectedObjectsContainerIdentifiers();
    // The chooser commits only with a selection; an empty one would silently mean "all".
    if (identifiers.empty())
        return;
    m_job->setObjectContainerIdentifiersToExport(identifiers);
    // Reads the names back from the job, so the label shows what the job will export and not what
    // was clicked.
    updateCanvasNames();
}
