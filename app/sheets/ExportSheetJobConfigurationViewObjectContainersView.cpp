#include "app/sheets/ExportSheetJobConfigurationViewObjectContainersView.h"

#include "app/sheets/ExportSheet.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

ExportSheetJobConfigurationViewObjectContainersView::ExportSheetJobConfigurationViewObjectContainersView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document, QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_Canvases")), this));
    m_canvasListView = new QListWidget(this);
    m_canvasListView->setObjectName("canvasListView");
    const int rows = static_cast<int>(std::min<std::size_t>(document->objectsContainers().size(), 5));
    m_canvasListView->setFixedHeight(12 + rows * 22);
    layout->addWidget(m_canvasListView);
    const auto chosen = job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true);
    m_updating = true;
    for (const auto& canvas : document->objectsContainers()) {
        auto* item = new QListWidgetItem(QString::fromStdString(canvas->userReadableTitleOrPlaceholderInDocument(document.get())),
                                         m_canvasListView);
        item->setData(Qt::UserRole, QString::fromStdString(canvas->uniqueIdentifier()));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(std::find(chosen.begin(), chosen.end(), canvas) != chosen.end() ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
    QObject::connect(m_canvasListView, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { itemChanged(item); });
}

void ExportSheetJobConfigurationViewObjectContainersView::teardown()
{
    m_job.reset();
    m_document.reset();
}

void ExportSheetJobConfigurationViewObjectContainersView::itemChanged(QListWidgetItem* changed)
{
    if (m_updating || !m_job)
        return;
    m_updating = true;
    if (!m_job->supportsMultipleObjectsContainerInSingleExportPass()) {
        // One canvas per file: the checked one replaces the others, and one always stays.
        for (int row = 0; row < m_canvasListView->count(); ++row) {
            QListWidgetItem* item = m_canvasListView->item(row);
            item->setCheckState(item == changed ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        bool any = false;
        for (int row = 0; row < m_canvasListView->count(); ++row)
            any = any || m_canvasListView->item(row)->checkState() == Qt::Checked;
        if (!any)
            changed->setCheckState(Qt::Checked);
    }
    m_updating = false;
    selectObjectsContainerWidgetDidCommit();
}

void ExportSheetJobConfigurationViewObjectContainersView::selectObjectsContainerWidgetDidCommit()
{
    if (!m_job)
        return;
    std::vector<std::string> identifiers;
    for (int row = 0; row < m_canvasListView->count(); ++row)
        if (m_canvasListView->item(row)->checkState() == Qt::Checked)
            identifiers.push_back(m_canvasListView->item(row)->data(Qt::UserRole).toString().toStdString());
    m_job->setObjectContainerIdentifiersToExport(identifiers);
}
