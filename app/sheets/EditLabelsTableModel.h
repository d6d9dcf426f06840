#pragma once

// The rows of the labels sheet: one per label of the canvas, in order. Columns: the colour
// (a well placed over the cell by the sheet), the swatch, the title (edited in place) and the
// number of objects carrying the label. Every edit goes through the label's own setter, which
// records its undo step.

#include <QAbstractTableModel>

#include <memory>

class MNLabel;
class MNObjectsContainer;

class EditLabelsTableModel : public QAbstractTableModel {
public:
    enum Column { ColorColumn = 0, IconColumn, TitleColumn, ObjectsCountColumn, ColumnCount };

    explicit EditLabelsTableModel(std::shared_ptr<MNObjectsContainer> container, QObject* parent = nullptr);

    void reload();
    // Redraws a row after its label changed outside the model (its colour).
    void rowDidChange(int row);
    std::shared_ptr<MNLabel> labelForRow(int row) const;
    int rowForLabel(const std::shared_ptr<MNLabel>& label) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<MNObjectsContainer> m_container;
};
