/*
 * Keeps a label checklist and the job's set of enabled label identifiers in step, in both
 * directions. Job to list goes through updateState, which runs at construction, after a reset and
 * when the relay reports a compositor change. List to job goes through selectedLabelsDidChange.
 * Both directions raise m_updating while they write, so that a write does not come back as a new
 * change. On either side nullopt means no label filter, which is not the same as an empty set.
 */
#include "app/sheets/ExportSheetJobConfigurationViewLabelsView.h"

#include "app/inspector/LabelsSelectionListView.h"
#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobDelegateRelay.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace {

// The job keeps label identifiers (and a marker for the objects without label); the checklist
// holds the labels (null for the objects without label).
MNLabel::LabelSet labelsOfIdentifiers(const MNObjectsContainer& canvas, const std::set<std::string>& identifiers)
{
    // Walks the canvas's labels, not the identifiers, so an identifier the canvas lacks is
    // dropped. With labels A and C on the canvas, the identifiers A, B and the marker give A and
    // null.
    MNLabel::LabelSet labels;
    for (const auto& label : canvas.availableLabels())
        if (label && identifiers.count(label->uniqueIdentifier()))
            labels.insert(label);
    if (identifiers.count(MNBaseExportControllerJob::kNoLabelMarker))
        labels.insert(nullptr);
    return labels;
}

// The reverse mapping: a null label becomes the marker. An empty set stays empty and so does not
// turn into "no filter".
std::set<std::string> identifiersOfLabels(const MNLabel::LabelSet& labels)
{
    std::set<std::string> identifiers;
    for (const auto& label : labels)
        identifiers.insert(label ? label->uniqueIdentifier() : std::string(MNBaseExportControllerJob::kNoLabelMarker));
    return identifiers;
}

} // namespace

ExportSheetJobConfigurationViewLabelsView::ExportSheetJobConfigurationViewLabelsView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document, QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_Labels")), this));
    m_labelsSelectionListView = new LabelsSelectionListView(this);
    m_labelsSelectionListView->setObjectName("labelsSelectionListView");
    m_labelsSelectionListView->setFixedHeight(110);
    m_labelsSelectionListView->setSelectedLabelsObserver([this](LabelsSelectionListView&) { selectedLabelsDidChange(); });
    layout->addWidget(m_labelsSelectionListView);
    m_manageSelectedLabelsButton = new QPushButton(QString::fromStdString(ExportSheet::localized("_ExportSheet_AllLabels")), this);
    m_manageSelectedLabelsButton->setObjectName("manageSelectedLabelsButton");
    QObject::connect(m_manageSelectedLabelsButton, &QPushButton::clicked, this, [this] { manageSelectedLabels(); });
    layout->addWidget(m_manageSelectedLabelsButton, 0, Qt::AlignLeft);
    QPointer<ExportSheetJobConfigurationViewLabelsView> guard(this);
    // The relay's callback holds a QPointer, which turns null when this widget is destroyed,
    // instead of a bare pointer.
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

// Also runs from the destructor. The relay is told to forget first, so job changes stop arriving
// before the members go. With the job reset, updateState and both handlers return at their first
// check.
void ExportSheetJobConfigurationViewLabelsView::teardown()
{
    if (m_relay)
        m_relay->forget();
    if (m_labelsSelectionListView)
        m_labelsSelectionListView->teardown();
    m_job.reset();
    m_document.reset();
}

void ExportSheetJobConfigurationViewLabelsView::updateState()
{
    if (!m_job || !m_document)
        return;
    const auto canvases = m_job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*m_document, true);
    const bool oneCanvas = canvases.size() == 1;
    // Filling the list can fire its observer; the flag keeps that from writing the half-filled
    // selection back into the job.
    m_updating = true;
    m_labelsSelectionListView->setObjectsContainer(oneCanvas ? canvases.front() : nullptr);
    if (oneCanvas) {
        const auto& enabled = m_job->enabledLabelsIdentifiers();
        m_labelsSelectionListView->setSelectedLabelsForUseForObjectsContainer(
            enabled ? std::optional<MNLabel::LabelSet>(labelsOfIdentifiers(*canvases.front(), *enabled)) : std::nullopt);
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
    // The job's change notice would call updateState through the relay; the flag holds it back,
    // and the single refresh follows below.
    m_updating = true;
    m_job->setEnabledLabelsIdentifiers(std::nullopt);
    m_updating = false;
    updateState();
}

void ExportSheetJobConfigurationViewLabelsView::selectedLabelsDidChange()
{
    if (m_updating || !m_job)
        return;
    const auto selected = m_labelsSelectionListView->selectedLabelsForUseForObjectsContainer();
    // Keeps the relay from refilling the list while the user's own click is still being handled.
    m_updating = true;
    m_job->setEnabledLabelsIdentifiers(selected ? std::optional<std::set<std::string>>(identifiersOfLabels(*selected))
                                                : std::nullopt);
    m_updating = false;
}
