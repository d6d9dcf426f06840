/*
 * Fills two Qt tables from the adaptor that the content view hands out, and turns clicks in those
 * tables back into adaptor calls. updateAndReload is the path from model to widgets: rows first,
 * then visibility, selection, layout and button states. The table signals run the other way, and
 * m_isUpdatingSelectionInTableView holds them back while the code itself changes the tables. No
 * list is cached between calls: a row number is a position in a list fetched anew at each use, so
 * rows are checked against the list size before they index it.
 */
#include "app/panels/EditFreeformGradientObjectToolsModeContentViewGeometryList.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/EditFreeformGradientObjectToolsModeContentView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "app/panels/PanelImages.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBaseElement.h"
#include "core/paint/MNFreeformGradientBaseGeometry.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <set>

namespace {

QString appString(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey(key, ""));
}

QLabel* makeHeadline(QWidget* parent, const char* key)
{
    auto* label = new QLabel(appString(key), parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->adjustSize();
    return label;
}

// Both tables share this setup: whole rows are selected, several at a time, and no cell opens a
// text editor. NoEditTriggers does not stop a checkbox from toggling, since Qt handles that
// through the item's ItemIsUserCheckable flag. Rows are 34 pixels high so that the 32 pixel icons
// keep a pixel free above and below.
QTableWidget* makeTable(QWidget* parent, const char* name, int columns)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setColumnCount(columns);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setIconSize(QSize(32, 32));
    table->verticalHeader()->setDefaultSectionSize(34);
    return table;
}

// NoFocus keeps a click on the button from taking the keyboard focus away from the widget that has
// it.
QPushButton* makeRemoveButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(appString("_EditFreeformGradientObjectToolsModeContentViewGeometryList_RemoveGeometryButton"), parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Returns the fully selected rows in ascending order without duplicates, whatever order Qt reports
// them in. Callers rely on the order: they test only rows.back(), the largest row, against the
// list size. Selecting row 4 and then row 1 gives {1, 4}.
std::vector<int> selectedRows(const QTableWidget& table)
{
    std::set<int> rows;
    for (const QModelIndex& index : table.selectionModel()->selectedRows())
        rows.insert(index.row());
    return std::vector<int>(rows.begin(), rows.end());
}

// An element without a usable image gets an empty icon, so its row still appears with its title.
QIcon iconOf(MNFreeformGradientBaseElement& element)
{
    const QImage image = PanelImages::qImage(element.newIconWithSizeWithPadding(platform::Size(32, 32), 0));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Returns the position of the first equal item, or -1 when the list does not hold it. The list is
// bound by reference, so a list returned by value stays alive until the search is done.
template <class List, class Item> int indexIn(const List& list, const Item& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : int(found - list.begin());
}

} // namespace

// Qt owns the child widgets through their parent, so the raw pointers to them need no delete.
// Signals are connected before the first fill, which is why that fill has to run under the update
// flag. The content view should have its adaptor ready by now, since without one the tables start
// out empty.
EditFreeformGradientObjectToolsModeContentViewGeometryList::EditFreeformGradientObjectToolsModeContentViewGeometryList(
    const QRect& frame, EditFreeformGradientObjectToolsModeContentView& contentView, QWidget* parent)
    : QWidget(parent), m_contentView(&contentView)
{
    setObjectName("GeometryList");
    setGeometry(frame);
    m_geometriesHeadline = makeHeadline(this, "_EditFreeformGradientObjectToolsModeContent_GeometriesListHeadline");
    m_geometriesTableView = makeTable(this, "GeometriesTable", 3);
    // The checkbox and icon columns have fixed widths; the last column, with the name, takes the
    // rest.
    m_geometriesTableView->setColumnWidth(0, 26);
    m_geometriesTableView->setColumnWidth(1, 32);
    m_geometriesTableView->horizontalHeader()->setStretchLastSection(true);
    m_removeGeometryButton = makeRemoveButton(this, "RemoveGeometryButton");
    m_subGeometriesHeadline = makeHeadline(this, "_EditFreeformGradientObjectToolsModeContent_SubGeometriesListHeadline");
    m_subGeometriesTableView = makeTable(this, "SubGeometriesTable", 2);
    m_subGeometriesTableView->setColumnWidth(0, 32);
    m_subGeometriesTableView->horizontalHeader()->setStretchLastSection(true);
    m_removeSubGeometryButton = makeRemoveButton(this, "RemoveSubGeometryButton");

    QObject::connect(m_removeGeometryButton, &QPushButton::clicked, this, [this] { removeSelectedGeometries(); });
    QObject::connect(m_removeSubGeometryButton, &QPushButton::clicked, this, [this] { removeSelectedSubGeometries(); });
    // Only selection changes made by the user go to the adaptor. Without the test, clearing the
    // table during a reload would be passed on as an empty selection and the selected handles
    // would be lost.
    QObject::connect(m_geometriesTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_isUpdatingSelectionInTableView)
            updateSelectedHandlesFromGeometryList();
    });
    QObject::connect(m_subGeometriesTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_isUpdatingSelectionInTableView)
            updateSelectedHandlesFromSubGeometryList();
    });
    // itemChanged fires for a change to an item in any column and also when setItem installs one.
    // The column test leaves only the checkbox cells, and the flag leaves out the rows that
    // reloadTables puts in.
    QObject::connect(m_geometriesTableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_isUpdatingSelectionInTableView && item && item->column() == 0)
            checkboxChanged(item->row(), item->checkState() == Qt::Checked);
    });
    updateAndReload(true);
}

EditFreeformGradientObjectToolsModeContentViewGeometryList::~EditFreeformGradientObjectToolsModeContentViewGeometryList()
{
    teardown();
}

// Cuts the link to the content view but leaves the widgets in place. From then on adaptor()
// returns null, so button clicks, table signals and updates that still arrive change nothing in
// the gradient. A second call has no further effect.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::teardown()
{
    m_contentView = nullptr;
}

// Null after teardown, and also once the content view has been destroyed, because the QPointer
// clears itself. Every caller has to test the result; it is fetched anew on each call and not
// stored.
std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor> EditFreeformGradientObjectToolsModeContentViewGeometryList::adaptor() const
{
    return m_contentView ? m_contentView->gradientSingleObjectToolsModeAdaptor() : nullptr;
}

void EditFreeformGradientObjectToolsModeContentViewGeometryList::removeSelectedGeometries()
{
    if (const auto a = adaptor())
        a->removeSelectedGeometries(true);
}

void EditFreeformGradientObjectToolsModeContentViewGeometryList::removeSelectedSubGeometries()
{
    if (const auto a = adaptor())
        a->removeSelectedSubGeometries();
}

// Rebuilds every row of both tables from the adaptor's current lists. Row i shows element i of its
// list, and the selection and checkbox handlers depend on that match. Without an adaptor or
// gradient both tables end up with no rows. The selection is left cleared, so updateAndReload
// restores it from the handles afterwards.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::reloadTables()
{
    const auto a = adaptor();
    const auto gradient = a ? a->gradient() : nullptr;
    // Has to be set before the first clearSelection and stay set until the last setItem, since
    // both raise signals that would otherwise write half-built tables back to the gradient.
    m_isUpdatingSelectionInTableView = true;
    m_geometriesTableView->clearSelection();
    m_subGeometriesTableView->clearSelection();
    const auto geometries = gradient ? gradient->gradientGeometries() : MNFreeformGradient::GeometryList();
    m_geometriesTableView->setRowCount(int(geometries.size()));
    for (std::size_t i = 0; i < geometries.size(); ++i) {
        auto* check = new QTableWidgetItem();
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The item is not in the table yet, so setting its state raises no signal; the setItem
        // call after it does.
        check->setCheckState(geometries[i]->enabled() ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of the item and deletes the one it replaces, so repeated
        // reloads do not pile up items.
        m_geometriesTableView->setItem(int(i), 0, check);
        auto* image = new QTableWidgetItem(iconOf(*geometries[i]), QString());
        image->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_geometriesTableView->setItem(int(i), 1, image);
        auto* name = new QTableWidgetItem(QString::fromStdString(geometries[i]->title()));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_geometriesTableView->setItem(int(i), 2, name);
    }
    // The point rows depend on which geometries are selected, so a change of the selected
    // geometries calls for a full reload and not just a new highlight.
    const auto points = a ? a->allSubGeometriesFromSelectedGeometries() : MNFreeformGradientSingleObjectToolsModeAdaptor::ElementList();
    m_subGeometriesTableView->setRowCount(int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* image = new QTableWidgetItem(iconOf(*points[i]), QString());
        image->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_subGeometriesTableView->setItem(int(i), 0, image);
        auto* name = new QTableWidgetItem(QString::fromStdString(points[i]->title()));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_subGeometriesTableView->setItem(int(i), 1, name);
    }
    m_isUpdatingSelectionInTableView = false;
}

// Brings the whole widget in line with the adaptor. With reload false the rows stay as they are,
// and only visibility, selection, layout and buttons are refreshed; that is enough only if neither
// list has changed. The order matters: layoutSubviews reads whether the point table is hidden, and
// the button states read the selections restored just before.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::updateAndReload(bool reload)
{
    if (reload)
        reloadTables();
    const auto a = adaptor();
    // The point table, its headline and its button appear and vanish together, so an empty point
    // list leaves no stray parts behind.
    const bool hidePoints = !a || a->allSubGeometriesFromSelectedGeometries().empty();
    m_subGeometriesTableView->setHidden(hidePoints);
    m_subGeometriesHeadline->setHidden(hidePoints);
    m_removeSubGeometryButton->setHidden(hidePoints);
    updateSelectionInGeometryListFromSelectedHandles();
    updateSelectionInSubGeometryListFromSelectedHandles();
    layoutSubviews();
    m_removeGeometryButton->setEnabled(!selectedRows(*m_geometriesTableView).empty());
    m_removeSubGeometryButton->setEnabled(!selectedRows(*m_subGeometriesTableView).empty());
}

// Copies the selected handles into the table. The flag stops the clearing and the selecting from
// being sent back as a user's choice.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::updateSelectionInGeometryListFromSelectedHandles()
{
    const auto a = adaptor();
    const auto gradient = a ? a->gradient() : nullptr;
    m_isUpdatingSelectionInTableView = true;
    m_geometriesTableView->clearSelection();
    if (gradient)
        for (const auto& geometry : a->selectedGeometriesFromHandles()) {
            const int row = indexIn(gradient->gradientGeometries(), geometry);
            // A geometry missing from the gradient gives -1, and the table may have fewer rows
            // than the list if it was not reloaded; both are skipped. Select adds to the current
            // selection, so several geometries add up, and Rows widens column 0 to the full row.
            if (row >= 0 && row < m_geometriesTableView->rowCount())
                m_geometriesTableView->selectionModel()->select(m_geometriesTableView->model()->index(row, 0),
                                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    m_isUpdatingSelectionInTableView = false;
}

// Works like the geometry version, but looks points up in the list that reloadTables used for the
// point rows, so the positions match.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::updateSelectionInSubGeometryListFromSelectedHandles()
{
    const auto a = adaptor();
    m_isUpdatingSelectionInTableView = true;
    m_subGeometriesTableView->clearSelection();
    if (a) {
        const auto all = a->allSubGeometriesFromSelectedGeometries();
        for (const auto& point : a->selectedSubGeometriesFromHandles()) {
            const int row = indexIn(all, point);
            if (row >= 0 && row < m_subGeometriesTableView->rowCount())
                m_subGeometriesTableView->selectionModel()->select(m_subGeometriesTableView->model()->index(row, 0),
                                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    m_isUpdatingSelectionInTableView = false;
}

// Sends the user's row selection to the adaptor. No selected rows means an empty list is sent,
// which is different from returning early.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::updateSelectedHandlesFromGeometryList()
{
    const auto a = adaptor();
    const auto gradient = a ? a->gradient() : nullptr;
    if (!gradient)
        return;
    const auto rows = selectedRows(*m_geometriesTableView);
    const auto& geometries = gradient->gradientGeometries();
    // The rows are sorted, so checking the last one covers them all. With 3 geometries and rows
    // {1, 3}, 3 >= 3 holds and nothing is sent, not even row 1.
    if (!rows.empty() && std::size_t(rows.back()) >= geometries.size())
        return;
    MNFreeformGradientSingleObjectToolsModeAdaptor::GeometryList chosen;
    for (int row : rows)
        chosen.push_back(geometries[std::size_t(row)]);
    a->setSelectedGeometriesAndSelectedSubGeometries(chosen, std::nullopt);
}

void EditFreeformGradientObjectToolsModeContentViewGeometryList::updateSelectedHandlesFromSubGeometryList()
{
    const auto a = adaptor();
    if (!a)
        return;
    const auto rows = selectedRows(*m_subGeometriesTableView);
    const auto all = a->allSubGeometriesFromSelectedGeometries();
    if (!rows.empty() && std::size_t(rows.back()) >= all.size())
        return;
    MNFreeformGradientSingleObjectToolsModeAdaptor::ElementList chosen;
    for (int row : rows)
        chosen.push_back(all[std::size_t(row)]);
    // The call takes both selections at once, so the currently selected geometries are passed
    // along unchanged with the chosen points.
    a->setSelectedGeometriesAndSelectedSubGeometries(a->selectedGeometriesFromHandles(), chosen);
}

// Writes straight to the geometry at that row, not through the adaptor. A row outside the current
// list, or a missing gradient, leaves everything as it was.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::checkboxChanged(int row, bool enabled)
{
    const auto a = adaptor();
    const auto gradient = a ? a->gradient() : nullptr;
    if (!gradient || row < 0 || std::size_t(row) >= gradient->gradientGeometries().size())
        return;
    gradient->gradientGeometries()[std::size_t(row)]->setEnabled(enabled);
}

// Splits the widget's area into one or two blocks and places headline, table and button in each.
// Runs on every resize and at each updateAndReload, since hiding the point table changes how the
// space is shared.
void EditFreeformGradientObjectToolsModeContentViewGeometryList::layoutSubviews()
{
    // isHidden tells whether the table itself was hidden, whereas isVisible would also be false
    // while the panel is not yet on screen and would give the wrong split then.
    const auto areas = EditObjectToolsModeLayout::geometryListAreas(
        platform::Rect(0, 0, width(), height()), !m_subGeometriesTableView->isHidden());
    const auto place = [](const EditObjectToolsModeLayout::ListBlock& block, QLabel* headline, QTableWidget* table,
                          QPushButton* button) {
        const auto q = [](const platform::Rect& r) {
            return QRect(int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height));
        };
        headline->setGeometry(q(block.headline));
        table->setGeometry(q(block.table));
        button->setGeometry(q(block.removeButton));
    };
    const auto headlineSize = [](QLabel* label) { return platform::Size(label->sizeHint().width(), label->sizeHint().height()); };
    const auto buttonSize = [](QPushButton* button) { return platform::Size(button->sizeHint().width(), button->sizeHint().height()); };
    place(EditObjectToolsModeLayout::listBlock(areas.first, headlineSize(m_geometriesHeadline), buttonSize(m_removeGeometryButton)),
          m_geometriesHeadline, m_geometriesTableView, m_removeGeometryButton);
    // Without a second area the point widgets keep their old geometry until a later layout
    // supplies one.
    if (areas.second)
        place(EditObjectToolsModeLayout::listBlock(*areas.second, headlineSize(m_subGeometriesHeadline),
                                                   buttonSize(m_removeSubGeometryButton)),
              m_subGeometriesHeadline, m_subGeometriesTableView, m_removeSubGeometryButton);
}

void EditFreeformGradientObjectToolsModeContentViewGeometryList::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void EditFreeformGradientObjectToolsModeContentViewGeometryList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    // Half a pixel up from the edge centres the 1 pixel pen on the last row: at height 200 the
    // line lies at 199.5 and covers 199 to 200.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
