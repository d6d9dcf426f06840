#pragma once

// The rows of a label checklist: the canvas's labels in their order, then one row for the
// objects without label. Column identifiers: "checked" (Qt::CheckStateRole, the only editable
// cell), "icon" (the label's swatch fitted to 14 x 14), "title", "objectscount".
//
// The model holds the selection only through its owner: it asks whether a row is checked and
// reports a click on a check box; the owner stores the new selection and reloads.

#include "core/model/MNLabel.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <string>

class MNObjectsContainer;

class LabelsSelectionTableModel : public QAbstractTableModel {
public:
    static constexpr double kIconBox = 14;
    enum Column { CheckedColumn = 0, IconColumn, TitleColumn, ObjectsCountColumn, ColumnCount };

    using IsChecked = std::function<bool(const std::shared_ptr<MNLabel>& labelOrNull)>;
    using Toggle = std::function<void(const std::shared_ptr<MNLabel>& labelOrNull)>;

    LabelsSelectionTableModel(IsChecked isChecked, Toggle toggle, QObject* parent = nullptr);

    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_container; }
    // Rereads every row.
    void reload();
    // Rereads the check boxes only (the rows stay as they are).
    void refreshChecks();

    // The label of a row; null for the row of objects without label (and for rows out of range).
    std::shared_ptr<MNLabel> labelForRow(int row) const;
    static const char* columnIdentifier(int column);
    static int columnForIdentifier(const std::string& identifier);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<MNObjectsContainer> m_container;
    IsChecked m_isChecked;
    Toggle m_toggle;
};
