/*
 * Connects a one-column Qt table to the picker, which answers for row count, heights, cell widgets
 * and permitted selections; the model returns no display data of its own. A selection request
 * enters the selection model, is reduced to one row, put to the picker and applied exactly, after
 * which the view restyles the affected cells and tells the picker. Cell widgets are made and
 * dropped as the viewport moves, so each path that changes the visible rows ends in
 * updateVisibleCells. A reload resets the model before setting heights and making cells, because
 * the reset discards both.
 */
#include "app/color/ColorPickerViewColorsTableView.h"

#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerViewColorsTableViewCellView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>

// --- Model --------------------------------------------------------------------------------------

ColorPickerViewColorsTableModel::ColorPickerViewColorsTableModel(ColorPickerView* picker, QObject* parent)
    : QAbstractTableModel(parent), m_picker(picker)
{
}

int ColorPickerViewColorsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a child of a row; a flat table has to answer 0 there.
    return parent.isValid() ? 0 : m_picker->numberOfRowsInTableView();
}

int ColorPickerViewColorsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ColorPickerViewColorsTableModel::data(const QModelIndex&, int) const
{
    // Every row is drawn by its cell widget.
    return {};
}

Qt::ItemFlags ColorPickerViewColorsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows without a colour stay enabled but not selectable, so a press on them still reaches the
    // selection model, where the picker can redirect or refuse it.
    if (m_picker->colorForRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

void ColorPickerViewColorsTableModel::reload()
{
    // The reset invalidates persistent indexes, so the old selection does not survive it; a caller
    // that wants a selected row must select it again afterwards.
    beginResetModel();
    endResetModel();
}

// --- Selection ----------------------------------------------------------------------------------

ColorPickerViewColorsTableSelectionModel::ColorPickerViewColorsTableSelectionModel(QAbstractItemModel* model,
                                                                                   ColorPickerView* picker)
    : QItemSelectionModel(model), m_picker(picker)
{
}

void ColorPickerViewColorsTableSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // Forwards to the range overload so that both entry points pass the same check.
    select(QItemSelection(index, index), command);
}

void ColorPickerViewColorsTableSelectionModel::select(const QItemSelection& selection,
                                                      QItemSelectionModel::SelectionFlags command)
{
    // Set only while selectRowExactly runs. Without this way through, its own calls would be
    // proposed to the picker again, and clearSelection, which arrives here as an empty selection,
    // would be refused.
    if (m_selectingExactly) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    propose(selection, command);
}

void ColorPickerViewColorsTableSelectionModel::propose(const QItemSelection& selection,
                                                       QItemSelectionModel::SelectionFlags command)
{
    // A proposal that would leave nothing selected is refused: the table always keeps a row.
    if (selection.isEmpty() || !(command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle)))
        return;
    // Several ranges shrink to their lowest row on screen: rows 2 to 4 plus row 6 propose row 6.
    int proposed = -1;
    for (const QItemSelectionRange& range : selection)
        proposed = std::max(proposed, range.bottom());
    if (proposed < 0)
        return;
    // Toggling the row that is already selected would deselect it and leave the table empty.
    if ((command & QItemSelectionModel::Toggle) && isRowSelected(proposed, QModelIndex()))
        return;
    const std::optional<int> row = m_picker->tableViewSelectionIndexesForProposedSelection(proposed);
    if (!row)
        return;
    // The original command is dropped here: whatever flags came in, the result is a single
    // selected row.
    selectRowExactly(*row);
}

void ColorPickerViewColorsTableSelectionModel::selectRowExactly(int row)
{
    m_selectingExactly = true;
    // Any row outside the model clears the selection, so with 12 rows both -1 and 12 do.
    if (row < 0 || row >= model()->rowCount()) {
        clearSelection();
    } else {
        const QModelIndex index = model()->index(row, 0);
        // Moves the current index along with the selection, so keyboard navigation continues from
        // this row; NoUpdate keeps this step from selecting anything itself.
        QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        QItemSelectionModel::select(QItemSelection(index, index), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Selection signals are delivered before this point, so the picker's
    // tableViewSelectionDidChange runs with the flag still set.
    m_selectingExactly = false;
}

// --- Row drawing --------------------------------------------------------------------------------

void ColorPickerViewColorsTableViewRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    // Unselected rows need nothing from the delegate, since their content is the cell widget.
    if (!(option.state & QStyle::State_Selected))
        return;
    // The focus state comes from the parent, so the delegate must be created with the table as its
    // parent; otherwise it draws at half strength.
    const auto* table = dynamic_cast<const ColorPickerViewColorsTableView*>(parent());
    const bool emphasized = table && table->isEmphasized();
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
    gradient.setColorAt(0, MNQtColor::qColor(appearance->selectionStartColor(true), emphasized ? 1.0 : 0.5));
    gradient.setColorAt(1, MNQtColor::qColor(appearance->selectionEndColor(true), emphasized ? 1.0 : 0.5));
    painter->fillRect(option.rect, gradient);
}

// --- Table --------------------------------------------------------------------------------------

ColorPickerViewColorsTableView::ColorPickerViewColorsTableView(QWidget* parent, ColorPickerView* picker)
    : QTableView(parent), m_picker(picker)
{
    setObjectName("ColorsTableView");
    m_model = new ColorPickerViewColorsTableModel(picker, this);
    setModel(m_model);
    m_selectionModel = new ColorPickerViewColorsTableSelectionModel(m_model, picker);
    // setModel has already installed a default selection model, and setSelectionModel does not
    // delete the one it replaces. Calling setModel later would install a default one again and
    // bypass the picker.
    QItemSelectionModel* previous = selectionModel();
    setSelectionModel(m_selectionModel);
    delete previous;
    setItemDelegate(new ColorPickerViewColorsTableViewRowView(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets the picker's row heights apply even below the style's usual minimum.
    verticalHeader()->setMinimumSectionSize(1);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_picker->colorsTableViewDoubleClicked(index.row());
    });
}

int ColorPickerViewColorsTableView::selectedRow() const
{
    const QModelIndexList rows = m_selectionModel->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ColorPickerViewColorsTableView::selectRowExactly(int row)
{
    m_selectionModel->selectRowExactly(row);
}

void ColorPickerViewColorsTableView::reloadData()
{
    m_model->reload();
    // Colour rows take the default height; only the two header rows differ.
    verticalHeader()->setDefaultSectionSize(m_picker->tableViewHeightOfRow(1));
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row)
        if (m_picker->tableViewIsGroupRow(row))
            setRowHeight(row, m_picker->tableViewHeightOfRow(row));
    updateVisibleCells();
}

void ColorPickerViewColorsTableView::scrollRowToVisible(int row)
{
    // A row of -1, as selectedRow returns for no selection, scrolls nowhere but still refreshes
    // the cells.
    if (row >= 0 && row < m_model->rowCount())
        scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    updateVisibleCells();
}

QWidget* ColorPickerViewColorsTableView::cellForRow(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return indexWidget(m_model->index(row, 0));
}

void ColorPickerViewColorsTableView::updateVisibleCells()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // rowAt gives -1 where there is no row, as below the end of a short list; the fallbacks then
    // widen the span to the first or last row.
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    // A margin of made cells around the visible ones; cells far away go again.
    const int keepFrom = std::max(0, first - 40), keepTo = std::min(rows - 1, last + 40);
    // With rows 100 to 120 visible out of 1000, missing cells are made for 95 to 125 and existing
    // ones are dropped outside 60 to 160. The gap between the two margins keeps small scrolls from
    // rebuilding the same cells.
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        const bool near = row >= first - 5 && row <= last + 5;
        QWidget* cell = indexWidget(index);
        if (!cell && near) {
            cell = m_picker->makeCellForRow(row, viewport());
            if (cell)
                setIndexWidget(index, cell);
        } else if (cell && (row < keepFrom || row > keepTo)) {
            // Setting a null widget makes the view delete the old cell, so pointers from
            // cellForRow must not be kept across scrolling.
            setIndexWidget(index, nullptr);
        }
    }
}

void ColorPickerViewColorsTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Both the newly selected and the deselected rows change background; rows without a colour
    // cell fail the cast and are skipped.
    for (const QModelIndex& index : selected.indexes() + deselected.indexes())
        if (auto* cell = dynamic_cast<ColorPickerViewColorsTableViewCellView*>(indexWidget(index)))
            cell->backgroundStyleDidChange();
    m_picker->tableViewSelectionDidChange();
}

void ColorPickerViewColorsTableView::scrollContentsBy(int dx, int dy)
{
    // The base class must scroll first, because rowAt has to answer for the new offset.
    QTableView::scrollContentsBy(dx, dy);
    updateVisibleCells();
}

void ColorPickerViewColorsTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A taller viewport can uncover rows without any scrolling.
    updateVisibleCells();
}

void ColorPickerViewColorsTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The selection gradient's strength depends on focus, so it has to be repainted here and on
    // focus loss.
    viewport()->update();
}

void ColorPickerViewColorsTableView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}
