/*
 * Keeps the set of checked labels and shows it as check rows in a table. The model gets two
 * callbacks, one to ask whether a label is checked and one to toggle it, so the selection itself
 * is held here. Clicks, activateAll, deactivateAll and the conversion from the canvas's form all
 * end in setSelectedLabels, which stores the set, refreshes the checks and then calls the
 * observer. The container has to be set before a selection in the canvas's form is handed in,
 * since that is matched against the container's labels.
 */
#include "app/inspector/LabelsSelectionListView.h"

#include "app/inspector/LabelsSelectionTableModel.h"
#include "core/model/MNObjectsContainer.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

LabelsSelectionListView::LabelsSelectionListView(QWidget* parent) : QWidget(parent)
{
    setObjectName("LabelsSelectionListView");
    // Both callbacks capture this view; the model is its child, so it does not outlive the widget
    // they point to.
    m_model = new LabelsSelectionTableModel([this](const std::shared_ptr<MNLabel>& label) { return isLabelChecked(label); },
                                            [this](const std::shared_ptr<MNLabel>& label) { toggleLabel(label); }, this);
    m_table = new QTableView(this);
    m_table->setObjectName("labelsTableView");
    m_table->setModel(m_model);
    // Row highlighting is off: "selected" in this class means checked.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->setIconSize(QSize(int(LabelsSelectionTableModel::kIconBox), int(LabelsSelectionTableModel::kIconBox)));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Though hidden, the header still sets the column widths. Its sections exist only once the
    // model is set, so these calls have to follow setModel.
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(LabelsSelectionTableModel::CheckedColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(LabelsSelectionTableModel::IconColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(LabelsSelectionTableModel::TitleColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(LabelsSelectionTableModel::ObjectsCountColumn, QHeaderView::ResizeToContents);
    header->resizeSection(LabelsSelectionTableModel::CheckedColumn, 26);
    header->resizeSection(LabelsSelectionTableModel::IconColumn, 22);
    m_table->setGeometry(rect());
}

LabelsSelectionListView::LabelsSelectionListView(QWidget* parent, const std::shared_ptr<MNObjectsContainer>& container)
    : LabelsSelectionListView(parent)
{
    setObjectsContainer(container);
}

LabelsSelectionListView::~LabelsSelectionListView()
{
    teardown();
}

const std::shared_ptr<MNObjectsContainer>& LabelsSelectionListView::objectsContainer() const
{
    return m_model->objectsContainer();
}

void LabelsSelectionListView::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // The selection is not touched, so labels of the previous container stay in the set until a
    // new selection is given.
    m_model->setObjectsContainer(container);
}

void LabelsSelectionListView::setSelectedLabels(const std::optional<LabelSet>& labels)
{
    // Stored before the refresh, because the model reads the checks back through isLabelChecked.
    // The observer comes last and finds set and rows in step. An unchanged set is announced too.
    m_selectedLabels = labels;
    m_model->refreshChecks();
    if (m_observer)
        m_observer(*this);
}

void LabelsSelectionListView::setSelectedLabelsForUseForObjectsContainer(const std::optional<LabelSet>& labels)
{
    LabelSet selection;
    const auto& container = objectsContainer();
    // For a canvas listing A and B, none becomes {null, A, B}, while {null, A, X} becomes {null,
    // A}. Without a container only the null label can get through.
    if (!labels) {
        selection.insert(nullptr);
        if (container)
            selection.insert(container->availableLabels().begin(), container->availableLabels().end());
    } else {
        for (const auto& label : *labels)
            if (!label || (container && std::find(container->availableLabels().begin(), container->availableLabels().end(),
                                                  label) != container->availableLabels().end()))
                selection.insert(label);
    }
    setSelectedLabels(selection);
}

std::optional<LabelsSelectionListView::LabelSet> LabelsSelectionListView::selectedLabelsForUseForObjectsContainer() const
{
    // Counted row by row: a member the canvas does not list must not stand in for an unchecked row.
    bool everything = isLabelChecked(nullptr);
    // With A and B listed, the selection {null, A, X} has as many members as there are rows, yet B
    // is unchecked, so the set is returned and not none. Without a container the null row alone
    // decides.
    if (const auto& container = objectsContainer())
        for (const auto& label : container->availableLabels())
            everything = everything && isLabelChecked(label);
    if (everything)
        return std::nullopt;
    // A missing selection becomes an empty set here, because none would tell the canvas to show
    // every object.
    return m_selectedLabels.value_or(LabelSet{});
}

void LabelsSelectionListView::activateAll()
{
    setSelectedLabelsForUseForObjectsContainer(std::nullopt);
}

void LabelsSelectionListView::deactivateAll()
{
    // An empty set, not none: in the canvas's form none would stand for the opposite choice.
    setSelectedLabels(LabelSet{});
}

bool LabelsSelectionListView::isLabelChecked(const std::shared_ptr<MNLabel>& labelOrNull) const
{
    // A missing selection checks no row, unlike none in the canvas's form.
    return m_selectedLabels && m_selectedLabels->count(labelOrNull) != 0;
}

void LabelsSelectionListView::toggleLabel(const std::shared_ptr<MNLabel>& labelOrNull)
{
    // Works on a copy, so the stored set changes only in setSelectedLabels. erase returns 0 when
    // the label was not checked, and it is then added; the null label is toggled in the same way.
    LabelSet selection = m_selectedLabels.value_or(LabelSet{});
    if (!selection.erase(labelOrNull))
        selection.insert(labelOrNull);
    setSelectedLabels(selection);
}

void LabelsSelectionListView::reloadData()
{
    m_model->reload();
}

void LabelsSelectionListView::teardown()
{
    // The observer goes first and the selection is reset directly, so nothing is announced while
    // the view is taken down. The destructor calls this again, which does no harm after an earlier
    // call.
    m_observer = nullptr;
    if (m_model)
        m_model->setObjectsContainer(nullptr);
    m_selectedLabels.reset();
}

void LabelsSelectionListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the table, so it has to be fitted to the view by hand on each resize.
    m_table->setGeometry(rect());
}
