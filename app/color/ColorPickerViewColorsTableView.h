#pragma once

// The colours list of the picker: a table of the palette's rows (a header, the user's colours,
// the button that adds one, a header, the canvas colours). The picker decides everything about
// the rows; this view asks it. A selection the user proposes goes through the picker first (the
// add-button row selects the edited colour's row instead; header rows are refused), so no
// proposal can leave the table without a selection.
//
// Row cells are widgets of the picker's making, created for the rows on screen only, so palettes
// of thousands of colours scroll without thousands of widgets. Presses on a cell outside its
// buttons reach the table and select the row.

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class ColorPickerView;

class ColorPickerViewColorsTableModel : public QAbstractTableModel {
public:
    explicit ColorPickerViewColorsTableModel(ColorPickerView* picker, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void reload();

private:
    ColorPickerView* m_picker;
};

class ColorPickerViewColorsTableSelectionModel : public QItemSelectionModel {
public:
    ColorPickerViewColorsTableSelectionModel(QAbstractItemModel* model, ColorPickerView* picker);
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    // Selects exactly the row (or nothing for -1), without asking the picker.
    void selectRowExactly(int row);

private:
    void propose(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command);

    ColorPickerView* m_picker;
    bool m_selectingExactly = false;
};

// Draws the selection of a row: the appearance's selection gradient, full when the table has the
// focus, at half strength otherwise.
class ColorPickerViewColorsTableViewRowView : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ColorPickerViewColorsTableView : public QTableView {
public:
    ColorPickerViewColorsTableView(QWidget* parent, ColorPickerView* picker);

    ColorPickerViewColorsTableModel* colorsModel() const { return m_model; }
    ColorPickerViewColorsTableSelectionModel* colorsSelectionModel() const { return m_selectionModel; }
    // The selected row, or -1.
    int selectedRow() const;
    void selectRowExactly(int row);
    // Reloads every row (heights included) and makes the cells on screen.
    void reloadData();
    void scrollRowToVisible(int row);
    // The cell widget of a row on screen; none for others.
    QWidget* cellForRow(int row) const;
    // Whether a selected row is drawn emphasized (the table has the focus).
    bool isEmphasized() const { return hasFocus(); }
    void updateVisibleCells();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ColorPickerView* m_picker;
    ColorPickerViewColorsTableModel* m_model;
    ColorPickerViewColorsTableSelectionModel* m_selectionModel;
};
