/*
 * Presents the container's available labels as table rows, reading them afresh on each call and
 * keeping no copy. Because of that, whoever adds or removes a label must call reload afterwards,
 * before using row numbers again. Title edits come in through setData and go directly to the
 * label; the colour column has only a header here, its cells being covered by widgets the sheet
 * places.
 */
#include "app/sheets/EditLabelsTableModel.h"

#include "app/inspector/InspectorIcons.h"
#include "core/model/MNLabel.h"
#include "core/model/MNLabelIcons.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace {

QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

} // namespace

EditLabelsTableModel::EditLabelsTableModel(std::shared_ptr<MNObjectsContainer> container, QObject* parent)
    : QAbstractTableModel(parent), m_container(std::move(container))
{
}

void EditLabelsTableModel::reload()
{
    // Nothing needs doing between the two calls, as the rows live in the container. The reset
    // itself makes attached views drop their selection, open editors and row widgets.
    beginResetModel();
    endResetModel();
}

void EditLabelsTableModel::rowDidChange(int row)
{
    // Takes the -1 that rowForLabel returns for an unknown label and does nothing. The signal
    // spans the whole row because one label change can show in several columns.
    if (row >= 0 && row < rowCount())
        dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

std::shared_ptr<MNLabel> EditLabelsTableModel::labelForRow(int row) const
{
    if (!m_container || row < 0 || std::size_t(row) >= m_container->availableLabels().size())
        return nullptr;
    return m_container->availableLabels()[std::size_t(row)];
}

int EditLabelsTableModel::rowForLabel(const std::shared_ptr<MNLabel>& label) const
{
    if (!m_container)
        return -1;
    const auto& labels = m_container->availableLabels();
    // Compares pointers, not contents, so two labels with the same title keep separate rows.
    const auto found = std::find(labels.begin(), labels.end(), label);
    return found == labels.end() ? -1 : int(found - labels.begin());
}

int EditLabelsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell is being asked for children; a flat table has to answer 0.
    return parent.isValid() || !m_container ? 0 : int(m_container->availableLabels().size());
}

int EditLabelsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EditLabelsTableModel::data(const QModelIndex& index, int role) const
{
    const auto label = index.isValid() ? labelForRow(index.row()) : nullptr;
    if (!label)
        return {};
    switch (index.column()) {
    case IconColumn:
        if (role == Qt::DecorationRole)
            return InspectorIcons::iconFittingInto(MNLabelIcons::labelIconPlatformImage(label));
        break;
    case TitleColumn:
        // The edit role is answered too, so an editor opens with the current title instead of
        // empty.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(label->title());
        break;
    case ObjectsCountColumn:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(label->localizedObjectsCountString());
        break;
    default:
        break;
    }
    return {};
}

QVariant EditLabelsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColorColumn:
        return appText("_EditLabelsSheet_ColumnColor");
    case TitleColumn:
        return appText("_EditLabelsSheet_ColumnTitle");
    case ObjectsCountColumn:
        return appText("_EditLabelsSheet_ColumnObjects");
    default:
        return {};
    }
}

bool EditLabelsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto label = index.isValid() ? labelForRow(index.row()) : nullptr;
    // Returning false tells the view that nothing was stored. An empty text is not refused here;
    // it is passed to the label as typed.
    if (!label || index.column() != TitleColumn || role != Qt::EditRole)
        return false;
    label->setTitle(value.toString().toStdString());
    dataChanged(index, index);
    return true;
}

Qt::ItemFlags EditLabelsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the view would open no editor, so titles are the only cells edited in
    // place.
    if (index.column() == TitleColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}
