#include "app/sheets/ExportSheetJobConfigurationViewLabelsView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobDelegateRelay.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

ExportSheetJobConfigurationViewLabelsView::ExportSheetJobConfigurationViewLabelsView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document, QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_Labels")), this));
    m_labelsSelectionListView = new QListWidget(this);
    m_labelsSelectionListView->setObjectName("labelsSelectionListView");
    m_labelsSelectionListView->setFixedHeight(110);
    QObject::connect(m_labelsSelectionListView, &QListWidget::itemChanged, this,
                     [this](QListWidgetItem* item) { labelItemChanged(item); });
    layout->addWidget(m_labelsSelectionListView);
    m_manageSelectedLabelsButton = new QPushButton(QString::fromStdString(ExportSheet::localized("_ExportSheet_AllLabels")), this);
    m_manageSelectedLabelsButton->setObjectName("manageSelectedLabelsButton");
    QObject::connect(m_manageSelectedLabelsButton, &QPushButton::clicked, this, [this] { manageSelectedLabels(); });
    layout->addWidget(m_manageSelectedLabelsButton, 0, Qt::AlignLeft);
    QPointer<ExportSheetJobConfigurationViewLabelsView> guard(this);
    m_relay = std::make_shared<ExportSheetJobDelegateRelay>([guard](MNBaseExportControllerJob&, ExportSheetJobDelegateRelay::Change change) {
        // The exported canvases may have changed: a different canvas has different labels.
        if (guard && !guard->m_updating && change == ExportSheetJobDelegateRelay::Change::Compositor)
            guard->updateState();
    });
    m_relay->attachToJob(m_job);
    updateState();
}

ExportSheetJobConfigurationViewLabelsView::~ExportSheetJobConfigurationViewLabelsView()
{
    teardown();
}

void ExportSheetJobConfigurationViewLabelsView::teardown()
{
    if (m_relay)
        m_relay->forget();
    m_job.reset();
    m_document.reset();
}

void ExportSheetJobConfigurationViewLabelsView::updateState()
{
    if (!m_job || !m_document)
        return;
    const auto canvases = m_job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*m_document, true);
    const bool oneCanvas = canvases.size() == 1;
    m_updating = true;
    m_labelsSelectionListView->clear();
    if (oneCanvas) {
        const auto& enabled = m_job->enabledLabelsIdentifiers();
        auto addItem = [&](const QString& title, const std::string& identifier, const QColor& color) {
            auto* item = new QListWidgetItem(title, m_labelsSelectionListView);
            item->setData(Qt::UserRole, QString::fromStdString(identifier));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(!enabled || enabled->count(identifier) ? Qt::Checked : Qt::Unchecked);
            if (color.isValid()) {
                QPixmap swatch(12, 12);
                swatch.fill(color);
                item->setIcon(QIcon(swatch));
            }
        };
        for (const auto& label : canvases.front()->availableLabels())
            if (label)
                addItem(QString::fromStdString(label->title()), label->uniqueIdentifier(),
                        label->platformColor() ? MNQtColor::qColor(*label->platformColor()) : QColor());
        addItem(QString::fromStdString(ExportSheet::localized("_ExportSheet_NoLabel")), MNBaseExportControllerJob::kNoLabelMarker,
                QColor());
    }
    m_labelsSelectionListView->setEnabled(oneCanvas);
    m_manageSelectedLabelsButton->setEnabled(oneCanvas);
    m_updating = false;
}

void ExportSheetJobConfigurationViewLabelsView::manageSelectedLabels()
{
    // Back to every object, whatever its label.
    if (!m_job || !m_manageSelectedLabelsButton->isEnabled())
        return;
    m_updating = true;
    m_job->setEnabledLabelsIdentifiers(std::nullopt);
    m_updating = false;
    updateState();
}

void ExportSheetJobConfigurationViewLabelsView::labelItemChanged(QListWidgetItem*)
{
    if (m_updating || !m_job)
        return;
    std::set<std::string> identifiers;
    bool all = true;
    for (int row = 0; row < m_labelsSelectionListView->count(); ++row) {
        QListWidgetItem* item = m_labelsSelectionListView->item(row);
        if (item->checkState() == Qt::Checked)
            identifiers.insert(item->data(Qt::UserRole).toString().toStdString());
        else
            all = false;
    }
    m_updating = true;
    m_job->setEnabledLabelsIdentifiers(all ? std::nullopt : std::optional<std::set<std::string>>(identifiers));
    m_updating = false;
}
