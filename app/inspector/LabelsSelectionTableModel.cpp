/*
 * Presents a container's labels as table rows, followed by one last row whose label is null and
 * stands for unlabelled objects. Cells are computed from the container's current label list
 * whenever a view asks, and no copy of that list is kept. Check states come in through one
 * callback and clicks go out through the other, both given the row's label or null. Because the
 * list is read live, the owner has to call reload after labels are added or removed, so that views
 * ask for the row count again.
 */
#include "app/inspector/LabelsSelectionTableModel.h"

#include "app/inspector/InspectorIcons.h"
#include "core/model/MNLabelIcons.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <array>

namespace {

// Indexed by the Column enum, so both must keep the same order. A name left out would still
// compile but leave a null pointer, which columnForIdentifier would then compare with a string.
constexpr std::array<const char*, LabelsSelectionTableModel::ColumnCount> kIdentifiers{"checked", "icon", "title",
                                                                                       "objectscount"};

QString withoutLabelTitle()
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey("_LabelsSelectionListView_WithoutLabel", "")
                                         : std::string());
}

} // namespace

LabelsSelectionTableModel::LabelsSelectionTableModel(IsChecked isChecked, Toggle toggle, QObject* parent)
    : QAbstractTableModel(parent), m_isChecked(std::move(isChecked)), m_toggle(std::move(toggle))
{
}

void LabelsSelectionTableModel::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    beginResetModel();
    m_container = container;
    endResetModel();
}

void LabelsSelectionTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void LabelsSelectionTableModel::refreshChecks()
{
    // Without a container there are no rows, and rowCount() - 1 would give an invalid index.
    // Unlike a model reset, this signal lets views keep their selection and scroll position.
    if (rowCount() > 0)
        dataChanged(index(0, CheckedColumn), index(rowCount() - 1, CheckedColumn), {Qt::CheckStateRole});
}

std::shared_ptr<MNLabel> LabelsSelectionTableModel::labelForRow(int row) const
{
    // The bound is the label count, not rowCount: with 3 labels, rows 0 to 2 give a label and row
    // 3, the last one, gives null.
    if (!m_container || row < 0 || std::size_t(row) >= m_container->availableLabels().size())
        return nullptr;
    return m_container->availableLabels()[std::size_t(row)];
}

const char* LabelsSelectionTableModel::columnIdentifier(int column)
{
    return column >= 0 && column < ColumnCount ? kIdentifiers[std::size_t(column)] : "";
}

int LabelsSelectionTableModel::columnForIdentifier(const std::string& identifier)
{
    for (int column = 0; column < ColumnCount; ++column)
        if (identifier == kIdentifiers[std::size_t(column)])
            return column;
    return -1;
}

int LabelsSelectionTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_container)
        return 0;
    // The extra row is there even when the container has no labels, so the count is 0 only without
    // a container.
    return int(m_container->availableLabels().size()) + 1;
}

int LabelsSelectionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LabelsSelectionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto label = labelForRow(index.row());
    switch (index.column()) {
    case CheckedColumn:
        if (role == Qt::CheckStateRole)
            return m_isChecked && m_isChecked(label) ? Qt::Checked : Qt::Unchecked;
        break;
    case IconColumn:
        if (role == Qt::DecorationRole)
            return InspectorIcons::iconFittingInto(label ? MNLabelIcons::labelIconPlatformImage(label)
                                                         : MNLabelIcons::noLabelIconPlatformImage(),
                                                   kIconBox);
        break;
    case TitleColumn:
        if (role == Qt::DisplayRole)
            return label ? QString::fromStdString(label->title()) : withoutLabelTitle();
        break;
    // The last row has no label to ask for a count, so its cell stays empty.
    case ObjectsCountColumn:
        if (role == Qt::DisplayRole && label)
            return QString::fromStdString(label->localizedObjectsCountString());
        break;
    default:
        break;
    }
    return {};
}

bool LabelsSelectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != CheckedColumn || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    // A partially checked value counts as not checked.
    const bool wanted = value.toInt() == Qt::Checked;
    const auto label = labelForRow(index.row());
    // Only a real change toggles: a repeated "checked" must not uncheck the row.
    if (m_isChecked && m_isChecked(label) == wanted)
        return true;
    // The label is null for the last row. No dataChanged is emitted here; the owner is expected to
    // call refreshChecks or reload once it has stored the selection.
    if (m_toggle)
        m_toggle(label);
    return true;
}

Qt::ItemFlags LabelsSelectionTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == CheckedColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
