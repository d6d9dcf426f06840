/*
 * Lists the shared styles of the active canvas with buttons to manage them, above a nested panel
 * that follows the selected one. The canvas gives the container, the container gives the rows, and
 * the selected style is passed on to the nested panel. One observer is attached to both the
 * container and the selected style; its callbacks reload the list, refresh the buttons or update
 * the placeholder. Selection changes made by the panel itself run under m_updatingSelection, so
 * they do not come back as user choices. Cells are made on demand and dropped when their style
 * leaves the list.
 */
#include "app/panels/SharedFilterCollectionsContentView.h"

#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/color/PanelAppearance.h"
#include "app/panels/SharedFilterCollectionsContentViewSharedFilterCollectionCellView.h"
#include "app/panels/SharedFilterCollectionsStylesContentView.h"
#include "app/panels/StylesContentViewModelObserver.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::string appText(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

std::string coreText(const char* key)
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace

// The rows: one per shared style of the container, in its order.
class SharedFilterCollectionsListModel : public QAbstractListModel {
public:
    explicit SharedFilterCollectionsListModel(SharedFilterCollectionsContentView& panel) : QAbstractListModel(&panel), m_panel(panel) {}

    int rowCount(const QModelIndex& parent) const override
    {
        // A list has no rows below a row, so a valid parent gets 0, as does a panel that has no
        // container.
        if (parent.isValid() || !m_panel.filterCollectionsContainer())
            return 0;
        return int(m_panel.filterCollectionsContainer()->sharedFilterCollections().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto style = styleAt(index.row());
        if (!style)
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return text(style->displayName());
        // The edit field starts from the style's own name, or empty when it has none, while the
        // list shows displayName.
        if (role == Qt::EditRole)
            return text(style->name().value_or(std::string()));
        if (role == Qt::SizeHintRole)
            return QSize(100, SharedFilterCollectionsContentView::kRowHeight);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The view's edit triggers are off, but edit() still needs this flag to open a field.
        return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
    }
    std::shared_ptr<MNFilterCollection> styleAt(int row) const
    {
        const auto& container = m_panel.filterCollectionsContainer();
        // A row left over from before a change can be out of range; it gives null, and the callers
        // then draw or do nothing.
        if (!container || row < 0 || std::size_t(row) >= container->sharedFilterCollections().size())
            return nullptr;
        return container->sharedFilterCollections()[std::size_t(row)];
    }
    void reload()
    {
        // The rows are read live from the container, so nothing has to be copied between the two
        // calls. The reset makes the view read again and drop its selection, which reloadTableView
        // then puts back.
        beginResetModel();
        endResetModel();
    }

private:
    SharedFilterCollectionsContentView& m_panel;
};

namespace {

// Paints a row from its cell; the in-place rename is a line edit over the name.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(SharedFilterCollectionsContentView& panel) : QStyledItemDelegate(&panel), m_panel(panel) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The first paint of a row creates its cell if nothing has asked for it before, so rows
        // that never come into view need none.
        auto* cell = m_panel.cellForRow(index.row());
        if (!cell)
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        QFont nameFont = option.font;
        QFont countFont = option.font;
        countFont.setPointSizeF(10);
        const int nameHeight = QFontMetrics(nameFont).height();
        const int countHeight = QFontMetrics(countFont).height();
        const auto layout = SharedFilterCollectionsContentView::CellView::layoutInBounds(option.rect, nameHeight, countHeight);
        const QImage& preview = cell->previewImage();
        if (!preview.isNull()) {
            // Scaled to fit the image view, keeping its aspect ratio, centred.
            const QSizeF size = QSizeF(preview.size()) / preview.devicePixelRatio();
            // The size is in points, not device pixels: a 400 x 200 preview at ratio 2 counts as
            // 200 x 100. In a 50 x 40 area the factor is min(1, 0.25, 0.4) = 0.25, giving 50 x 25
            // with 7.5 above and below. The 1.0 keeps small previews from being enlarged.
            const double factor = std::min({1.0, layout.preview.width() / size.width(), layout.preview.height() / size.height()});
            const QSizeF fitted = size * factor;
            const QRectF target(layout.preview.x() + (layout.preview.width() - fitted.width()) / 2,
                                layout.preview.y() + (layout.preview.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, preview);
        }
        const QColor textColor = selected ? option.palette.highlightedText().color() : option.palette.text().color();
        // The name is left out while its field is open, so that no part of it shows around the
        // field.
        const bool renaming = m_panel.isRenaming() && m_panel.tableView()->currentIndex() == index;
        if (!renaming) {
            painter->setFont(nameFont);
            painter->setPen(textColor);
            painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(nameFont).elidedText(cell->nameText(), Qt::ElideMiddle, layout.name.width()));
        }
        painter->setFont(countFont);
        QColor secondary = textColor;
        secondary.setAlphaF(0.6f);
        painter->setPen(secondary);
        painter->drawText(layout.count, Qt::AlignLeft | Qt::AlignVCenter, cell->countText());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(100, SharedFilterCollectionsContentView::kRowHeight);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* field = new QLineEdit(parent);
        // isRenaming finds open fields by this object name, so the two must stay the same.
        field->setObjectName("SharedFilterCollectionNameField");
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, PanelAppearance::opaqueBackgroundColor());
        field->setPalette(palette);
        field->setAutoFillBackground(true);
        return field;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int nameHeight = QFontMetrics(option.font).height();
        QFont countFont = option.font;
        // The count font has to match the one in paint, since layoutInBounds places the name from
        // both heights and the field must land on it.
        countFont.setPointSizeF(10);
        const auto layout = SharedFilterCollectionsContentView::CellView::layoutInBounds(option.rect, nameHeight,
                                                                                         QFontMetrics(countFont).height());
        // Over the name, a little larger, and short of the row's right edge.
        QRect frame = layout.name.adjusted(-2, -3, 2, 3);
        // setRight moves only the right edge and setHeight only the bottom, so the field keeps the
        // left and top just set and grows downwards if its size hint is taller.
        frame.setRight(option.rect.right() - 12);
        frame.setHeight(std::max(frame.height(), editor->sizeHint().height()));
        editor->setGeometry(frame);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto style = static_cast<SharedFilterCollectionsListModel*>(model)->styleAt(index.row());
        if (!style)
            return;
        const std::string name = static_cast<QLineEdit*>(editor)->text().toStdString();
        // The name goes straight to the style and not through the model's setData, so the model
        // needs no writing side.
        style->setName(name);
    }

private:
    SharedFilterCollectionsContentView& m_panel;
};

} // namespace

// --- Registration and life -----------------------------------------------------------------------

void SharedFilterCollectionsContentView::registerClasses()
{
    registerContentViewClass(kClassName, [](ContainerView& container) -> BaseContainerContentView* {
        return new SharedFilterCollectionsContentView(container);
    });
    // Only the shared styles panel hosts it; the window never offers it as a panel of its own.
    registerContentViewClass(SharedFilterCollectionsStylesContentView::kClassName,
                             [](ContainerView& container) -> BaseContainerContentView* {
                                 return new SharedFilterCollectionsStylesContentView(container);
                             });
}

SharedFilterCollectionsContentView::SharedFilterCollectionsContentView(ContainerView& containerView)
    : BaseContainerContentView(containerView), m_observer(StylesContentViewModelObserver::create())
{
    // The handlers hold a QPointer, not this, so a call that comes after the panel is gone does
    // nothing.
    QPointer<SharedFilterCollectionsContentView> self(this);
    m_observer->sharedFilterCollectionsChanged = [self](MNFilterCollectionsContainer&) {
        if (self)
            self->reloadTableView();
    };
    m_observer->usedObjectAdded = [self](MNFilterCollection&, MNBaseObject&) {
        if (self)
            self->updateButtonsInTableView();
    };
    // Adding and removing a used object both lead to the same button refresh, so they share one
    // handler.
    m_observer->usedObjectRemoved = m_observer->usedObjectAdded;
    // Its filters changed: the lower half's placeholder may change with them.
    m_observer->filterCollectionChanged = [self](MNFilterCollection&) {
        if (self && self->stylesContentView())
            self->stylesContentView()->didChangeValueForKey("placeholderString");
    };
}

SharedFilterCollectionsContentView::~SharedFilterCollectionsContentView()
{
    teardown();
}

void SharedFilterCollectionsContentView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The handlers go first so that nothing calls back into a half-dismantled panel. The observer
    // is then taken off the container and the style while their pointers are still held, and the
    // nested container is torn down before the base.
    m_observer->clearHandlers();
    if (m_container)
        m_container->removeDelegate(m_observer);
    if (m_selectedFilterCollection)
        m_selectedFilterCollection->removeDelegate(m_observer);
    m_container.reset();
    m_selectedFilterCollection.reset();
    m_cells.clear();
    if (m_stylesContainerView)
        m_stylesContainerView->teardown();
    BaseContainerContentView::teardown();
}

// --- Building and layout -------------------------------------------------------------------------

void SharedFilterCollectionsContentView::createSubviews()
{
    QWidget* host = viewForSubviews();
    m_tableView = new QListView(host);
    m_tableView->setObjectName("SharedFilterCollectionsTableView");
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keys and clicks start no rename by themselves; tableViewDoubleClicked calls edit() once its
    // checks pass.
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->viewport()->setAutoFillBackground(false);
    m_tableView->setAttribute(Qt::WA_TranslucentBackground);
    m_model = new SharedFilterCollectionsListModel(*this);
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(new CellDelegate(*this));
    // While a rename runs its field takes the clicks, so a double click there renames nothing.
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { tableViewDoubleClicked(index.row()); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one. Changes the panel makes itself are marked by
    // m_updatingSelection and ignored.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_updatingSelection)
            return;
        const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
        setSelectedFilterCollection(rows.isEmpty() ? nullptr : m_model->styleAt(rows.front().row()));
    });

    auto makeButton = [host](const char* key, const char* name) {
        auto* button = new QPushButton(text(appText(key)), host);
        button->setObjectName(name);
        button->setFont(QApplication::font("QSmallFont"));
        // The buttons are sized once here; the layout reads these sizes to break the rows and only
        // changes positions.
        button->resize(button->sizeHint());
        return button;
    };
    m_addButton = makeButton("_SharedFilterCollectionsContentView_Add", "addFilterCollection:");
    m_deleteButton = makeButton("_SharedFilterCollectionsContentView_Delete", "deleteFilterCollection:");
    m_applyButton = makeButton("_SharedFilterCollectionsContentView_ApplyToSelection", "applyFilterCollection:");
    connect(m_addButton, &QPushButton::clicked, this, [this] { addFilterCollection(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteFilterCollection(); });
    connect(m_applyButton, &QPushButton::clicked, this, [this] { applyFilterCollection(); });

    m_otherOptionsButton = new QToolButton(host);
    m_otherOptionsButton->setObjectName("otherOptions");
    m_otherOptionsButton->setText(text(appText("_SharedFilterCollectionsContentView_OtherOptions")));
    m_otherOptionsButton->setPopupMode(QToolButton::InstantPopup);
    m_otherOptionsButton->setFont(QApplication::font("QSmallFont"));
    m_otherOptionsMenu = new QMenu(m_otherOptionsButton);
    m_duplicateItem = m_otherOptionsMenu->addAction(text(appText("_SharedFilterCollectionsContentView_Duplicate")));
    m_duplicateItem->setObjectName("duplicateFilterCollection:");
    m_otherOptionsMenu->addSeparator();
    m_makeSharedItem = m_otherOptionsMenu->addAction(text(coreText("_MNFilterCollection_CopyAsSharedFilterCollection")));
    m_makeSharedItem->setObjectName("createFilterCollectionFromObject:");
    connect(m_duplicateItem, &QAction::triggered, this, [this] { duplicateFilterCollection(); });
    connect(m_makeSharedItem, &QAction::triggered, this, [this] { createFilterCollectionFromObject(); });
    // Checked again as the menu opens, because the selected object's own filters decide one of the
    // entries and may have changed since the last refresh.
    connect(m_otherOptionsMenu, &QMenu::aboutToShow, this, [this] { validateOtherOptionsMenu(); });
    m_otherOptionsButton->setMenu(m_otherOptionsMenu);
    const QSize fitting = m_otherOptionsButton->sizeHint().boundedTo(QSize(1000, 1000));
    m_otherOptionsButton->resize(fitting + QSize(16, 10));

    m_aboveButtonsSeparator = new QFrame(host);
    m_belowButtonsSeparator = new QFrame(host);
    for (QFrame* separator : {m_aboveButtonsSeparator, m_belowButtonsSeparator})
        separator->setAutoFillBackground(true);
    updateSeparatorColors();

    m_stylesContainerView = new ContainerView(host);
    m_stylesContainerView->setObjectName("SharedFilterCollectionsStylesContainerView");
    m_stylesContainerView->setVibrancyEnabled(false);
    m_stylesContainerView->resize(300, 500);
    // If there is no outer container yet, didAddToContainerView hands over the document and canvas
    // later.
    if (ContainerView* outer = containerView()) {
        m_stylesContainerView->setDocument(outer->document());
        m_stylesContainerView->setDocumentCanvasView(outer->documentCanvasView());
    }
    m_stylesContainerView->setContentViewClassNames({SharedFilterCollectionsStylesContentView::kClassName});
    updateButtonsInTableView();
}

void SharedFilterCollectionsContentView::frameDidChange()
{
    BaseContainerContentView::frameDidChange();
    if (!m_tableView)
        return;
    const QRect bounds = viewForSubviews()->rect();
    // The upper 40 percent holds the list and the buttons. At a height of 500 that is 200; if the
    // buttons need 44, the list gets 156, the lines lie at y 155 and 199, and the nested container
    // takes the 300 from y 200 down.
    const int upper = int(std::lround(bounds.height() * 0.4));
    const std::vector<QWidget*> buttons{m_addButton, m_deleteButton, m_applyButton, m_otherOptionsButton};
    const QRect band(bounds.x() + 2, bounds.y(), std::max(0, bounds.width() - 4), upper);
    // The layout takes two passes. This one only measures, because the top of the button band
    // depends on its height. The second must use the same width, or the rows could wrap
    // differently from what was measured.
    const int buttonsHeight = alignButtonsAndReturnHeightInRect(buttons, band, false);
    const QRect buttonsRect(bounds.x() + 2, bounds.y() + upper - buttonsHeight, std::max(0, bounds.width() - 4), buttonsHeight);
    alignButtonsAndReturnHeightInRect(buttons, buttonsRect, true);
    const int listHeight = std::max(0, upper - buttonsHeight);
    m_tableView->setGeometry(bounds.x(), bounds.y(), bounds.width(), listHeight);
    m_aboveButtonsSeparator->setGeometry(bounds.x(), bounds.y() + listHeight - 1, bounds.width(), 1);
    m_belowButtonsSeparator->setGeometry(bounds.x(), bounds.y() + listHeight + buttonsHeight - 1, bounds.width(), 1);
    m_stylesContainerView->setGeometry(bounds.x(), bounds.y() + upper, bounds.width(), std::max(0, bounds.height() - upper));
    updateFrameOfPlaceholder();
}

int SharedFilterCollectionsContentView::alignButtonsAndReturnHeightInRect(const std::vector<QWidget*>& buttons,
                                                                         const QRect& rect, bool reallySetFrames)
{
    // Places the buttons from left to right at their current sizes, with neighbours in a row
    // overlapping by kButtonOverlap, and returns the summed row heights, which is 0 without
    // buttons. Null entries are skipped.
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    int total = 0;
    std::vector<QWidget*> row;
    auto closeRow = [&] {
        // A row is shifted only when it is complete, since the shift depends on where its last
        // button ended.
        if (reallySetFrames && !row.empty())
            rightAlignButtonsInRect(row, rect);
        total += rowHeight;
        y += rowHeight;
        row.clear();
        rowHeight = 0;
        x = rect.x();
    };
    for (QWidget* button : buttons) {
        if (!button)
            continue;
        const QSize size = button->size();
        // With a width of 200 and an overlap of, say, 10, buttons 100, 90 and 80 wide start at 0
        // and 90; the third would end at 240 and opens a new row. The test for an empty row lets a
        // button wider than the whole band stand alone without closing an empty row first.
        if (!row.empty() && x + size.width() - kButtonOverlap > rect.right() + 1)
            closeRow();
        if (reallySetFrames)
            button->setGeometry(x, y, size.width(), size.height());
        row.push_back(button);
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() - kButtonOverlap;
    }
    if (!row.empty())
        closeRow();
    return total;
}

void SharedFilterCollectionsContentView::rightAlignButtonsInRect(const std::vector<QWidget*>& row, const QRect& rect)
{
    const QWidget* last = row.back();
    // The row must not be empty. Half the overlap is let past the edge: with an overlap of 10, a
    // last button ending at 180 in a band ending at 200 gives an end of 175 and a shift of 25, so
    // the button finishes at 205.
    const double end = last->geometry().right() + 1 - kButtonOverlap / 2.0;
    const int shift = int(std::trunc(rect.right() + 1 - end));
    for (QWidget* button : row)
        button->move(button->x() + shift, button->y());
}

void SharedFilterCollectionsContentView::updateSeparatorColors()
{
    const bool active = window() && window()->isActiveWindow();
    for (QFrame* separator : {m_aboveButtonsSeparator, m_belowButtonsSeparator}) {
        if (!separator)
            continue;
        QPalette palette = separator->palette();
        palette.setColor(QPalette::Window, PanelAppearance::secondLevelBackgroundSeparatorColor(active));
        separator->setPalette(palette);
    }
}

void SharedFilterCollectionsContentView::showEvent(QShowEvent* event)
{
    BaseContainerContentView::showEvent(event);
    // The active canvas is asked for again on showing, so a panel that was hidden catches up with
    // a change.
    followActiveCanvas();
    // Previews that waited for a window are drawn now.
    for (auto& [style, cell] : m_cells)
        cell->viewDidMoveToWindow();
}

void SharedFilterCollectionsContentView::windowStateDidChange()
{
    BaseContainerContentView::windowStateDidChange();
    updateSeparatorColors();
}

std::string SharedFilterCollectionsContentView::displayName() const
{
    return appText("_SharedFilterCollectionsContentView_Title");
}

std::optional<std::string> SharedFilterCollectionsContentView::placeholderString() const
{
    // A missing container and an empty one give the same hint, and nullopt takes it away.
    // reloadTableView announces the change through didChangeValueForKey.
    if (!m_container || m_container->sharedFilterCollections().empty())
        return appText("_SharedFilterCollectionsStylesContentView_AddSharedFilterCollectionPlaceholder");
    return std::nullopt;
}

QRect SharedFilterCollectionsContentView::rectForPlaceholderString() const
{
    return m_tableView ? m_tableView->geometry() : rect();
}

// --- Following the canvas ------------------------------------------------------------------------

std::shared_ptr<MNObjectsContainer> SharedFilterCollectionsContentView::activeCanvas() const
{
    const auto view = documentCanvasView();
    return view ? view->activeObjectsContainer() : nullptr;
}

void SharedFilterCollectionsContentView::followActiveCanvas()
{
    const auto canvas = activeCanvas();
    // Without a canvas the container becomes null, which empties the list. Several hooks can call
    // this freely, because setting the same container again returns at once.
    setFilterCollectionsContainer(canvas ? canvas->sharedFilterCollectionsContainer() : nullptr);
}

void SharedFilterCollectionsContentView::documentInContainerDidChange()
{
    BaseContainerContentView::documentInContainerDidChange();
    if (m_stylesContainerView && containerView()) {
        m_stylesContainerView->setDocument(containerView()->document());
        m_stylesContainerView->setDocumentCanvasView(containerView()->documentCanvasView());
    }
    followActiveCanvas();
}

void SharedFilterCollectionsContentView::selectedObjectsDidChange()
{
    BaseContainerContentView::selectedObjectsDidChange();
    followActiveCanvas();
    if (auto* styles = stylesContentView())
        styles->selectedObjectsDidChange();
    // An unchanged container ends followActiveCanvas early without a refresh, so the buttons are
    // updated here; whether apply and the copy entry are enabled depends on the selected objects.
    updateButtonsInTableView();
}

void SharedFilterCollectionsContentView::didAddToContainerView()
{
    BaseContainerContentView::didAddToContainerView();
    if (m_stylesContainerView && containerView()) {
        m_stylesContainerView->setDocument(containerView()->document());
        m_stylesContainerView->setDocumentCanvasView(containerView()->documentCanvasView());
    }
    followActiveCanvas();
}

void SharedFilterCollectionsContentView::setFilterCollectionsContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container)
{
    if (container == m_container)
        return;
    // The observer leaves the old container before it joins the new one, so changes on the earlier
    // canvas no longer reload this list. The nested panel gets the new container before the
    // reload, which clears a selected style that the new list does not have.
    if (m_container)
        m_container->removeDelegate(m_observer);
    m_container = container;
    if (m_container)
        m_container->addDelegate(m_observer);
    if (auto* styles = stylesContentView())
        styles->setFilterCollectionContainer(m_container);
    reloadTableView();
}

void SharedFilterCollectionsContentView::setSelectedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    if (collection != m_selectedFilterCollection) {
        if (m_selectedFilterCollection)
            m_selectedFilterCollection->removeDelegate(m_observer);
        m_selectedFilterCollection = collection;
        if (m_selectedFilterCollection)
            m_selectedFilterCollection->addDelegate(m_observer);
        if (auto* styles = stylesContentView())
            styles->setSelectedFilterCollection(m_selectedFilterCollection);
    }
    // Runs even when the style is unchanged, so that the row and the buttons are brought back into
    // step with it. If the style is not in the list, this calls back with null; that second round
    // has no style to look for and ends.
    updateSelectionAndButtonsInTableView();
}

SharedFilterCollectionsStylesContentView* SharedFilterCollectionsContentView::stylesContentView() const
{
    if (!m_stylesContainerView || m_stylesContainerView->allContentViews().empty())
        return nullptr;
    return dynamic_cast<SharedFilterCollectionsStylesContentView*>(m_stylesContainerView->allContentViews().front());
}

// --- The list ------------------------------------------------------------------------------------

void SharedFilterCollectionsContentView::reloadTableView()
{
    if (!m_model)
        return;
    // Cells of styles that left the list go with them.
    std::set<const MNFilterCollection*> present;
    if (m_container)
        for (const auto& style : m_container->sharedFilterCollections())
            present.insert(style.get());
    // The cells are keyed by the style's address. With A, B and C in the map and B gone from the
    // container, only B's cell is erased; erase returns the next position, which keeps the loop
    // valid.
    for (auto it = m_cells.begin(); it != m_cells.end();)
        it = present.count(it->first) ? std::next(it) : m_cells.erase(it);
    // A reset is not a choice by the user. The flag keeps a selection change it may cause from
    // reaching setSelectedFilterCollection, which would lose the selected style; the row is put
    // back by the update that follows.
    m_updatingSelection = true;
    m_model->reload();
    m_updatingSelection = false;
    updateSelectionAndButtonsInTableView();
    didChangeValueForKey("placeholderString");
}

void SharedFilterCollectionsContentView::updateSelectionAndButtonsInTableView()
{
    if (!m_tableView)
        return;
    // Since one branch is a temporary, the reference binds to a copy of the list, and the iterator
    // found in it does not depend on the container.
    const auto& styles = m_container ? m_container->sharedFilterCollections() : std::vector<std::shared_ptr<MNFilterCollection>>();
    if (m_selectedFilterCollection) {
        const auto found = std::find(styles.begin(), styles.end(), m_selectedFilterCollection);
        if (found == styles.end()) {
            // The selected style was removed or belongs to another canvas. It is dropped, and the
            // nested call finishes the refresh, hence the return.
            setSelectedFilterCollection(nullptr);
            return;
        }
        const int row = int(found - styles.begin());
        const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
        // A row that is already selected is left alone, so a plain refresh does not scroll the
        // list.
        if (selected.isEmpty() || selected.front().row() != row) {
            m_updatingSelection = true;
            const QModelIndex index = m_model->index(row);
            m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_tableView->scrollTo(index);
            m_updatingSelection = false;
        }
    } else if (m_tableView->selectionModel()->hasSelection()) {
        m_updatingSelection = true;
        m_tableView->selectionModel()->clearSelection();
        m_updatingSelection = false;
    }
    updateButtonsInTableView();
}

void SharedFilterCollectionsContentView::updateButtonsInTableView()
{
    if (!m_deleteButton)
        return;
    m_deleteButton->setEnabled(m_selectedFilterCollection != nullptr);
    const MNBaseObjectList selected = selectedObjects();
    m_applyButton->setEnabled(m_selectedFilterCollection && !selected.empty() &&
                              m_selectedFilterCollection->canAssignFilterCollectionToObjects(
                                  MNFilterCollection::ObjectList(selected.begin(), selected.end())));
    validateOtherOptionsMenu();
}

void SharedFilterCollectionsContentView::validateOtherOptionsMenu()
{
    if (!m_duplicateItem)
        return;
    m_duplicateItem->setEnabled(m_selectedFilterCollection != nullptr);
    const MNBaseObjectList selected = selectedObjects();
    // Only a single selected object can be the source. Its style must not be shared already and
    // must hold at least one filter.
    const auto style = selected.size() == 1 && selected.front() ? selected.front()->filterCollection() : nullptr;
    m_makeSharedItem->setEnabled(style && !style->isSharedFilterCollection() && !style->filters().empty());
}

SharedFilterCollectionsContentView::CellView* SharedFilterCollectionsContentView::cellForRow(int row)
{
    const auto style = m_model ? m_model->styleAt(row) : nullptr;
    if (!style)
        return nullptr;
    // The lookup adds an empty entry for a style seen for the first time, which is filled just
    // below; later paints get the same cell.
    auto& cell = m_cells[style.get()];
    if (!cell) {
        QPointer<SharedFilterCollectionsContentView> self(this);
        const MNFilterCollection* key = style.get();
        cell = std::make_unique<CellView>(
            [self, key] {
                if (!self || !self->m_tableView || !self->m_container)
                    return;
                // The row is looked up by address when the callback runs, because rows move. If a
                // deletion has shifted the style from row 3 to row 2, row 2 is repainted, and a
                // style that is gone repaints nothing.
                const auto& styles = self->m_container->sharedFilterCollections();
                const auto found = std::find_if(styles.begin(), styles.end(), [key](const auto& s) { return s.get() == key; });
                if (found != styles.end())
                    self->m_tableView->update(self->m_model->index(int(found - styles.begin())));
            },
            [self]() -> double {
                // A ratio of 0 stands for having no visible window to draw for; showEvent calls
                // the cells again once there is one.
                if (!self || !self->m_tableView || !self->m_tableView->window()->isVisible())
                    return 0;
                return self->m_tableView->devicePixelRatioF();
            });
        cell->setFilterCollection(style);
    }
    return cell.get();
}

SharedFilterCollectionsContentView::CellView* SharedFilterCollectionsContentView::existingCellForFilterCollection(
    const MNFilterCollection* collection) const
{
    // Unlike cellForRow this creates nothing, so a style whose cell was not needed yet gives null.
    const auto found = m_cells.find(collection);
    return found == m_cells.end() ? nullptr : found->second.get();
}

bool SharedFilterCollectionsContentView::isRenaming() const
{
    if (!m_tableView)
        return false;
    // A closed field is hidden at once and deleted later.
    for (const auto* field : m_tableView->findChildren<QLineEdit*>("SharedFilterCollectionNameField"))
        if (!field->isHidden())
            return true;
    return false;
}

void SharedFilterCollectionsContentView::tableViewDoubleClicked(int row)
{
    if (!m_tableView || isRenaming())
        return;
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    // A rename opens only on the selected row; a double click reported for another row is ignored,
    // as is one while a field is open.
    if (selected.isEmpty() || selected.front().row() != row)
        return;
    m_tableView->setCurrentIndex(selected.front());
    m_tableView->edit(selected.front());

}

// --- Actions -------------------------------------------------------------------------------------

void SharedFilterCollectionsContentView::addFilterCollection()
{
    if (!m_container)
        return;
    // The container must list the new style by the time it is returned, as selecting one that is
    // not listed clears the selection again. The same holds for duplicates and for styles made
    // from an object.
    if (const auto made = m_container->addNewSharedFilterCollectionInObjectsContainer(activeCanvas()))
        setSelectedFilterCollection(made);
}

void SharedFilterCollectionsContentView::deleteFilterCollection()
{
    // These references keep both objects alive until the question is answered, even if the panel's
    // own members are cleared meanwhile.
    const auto style = m_selectedFilterCollection;
    const auto container = m_container;
    if (!style || !container)
        return;
    // Nothing is asked when no object uses the style or it has no filters, since copying it would
    // then make no difference.
    if (style->usedInObjects().empty() || style->filters().empty()) {
        container->removeSharedFilterCollectionAndCopySharedFilterCollectionToUsedObjects(style, false);
        return;
    }
    FilterSelectWidget::Question question;
    question.messageText = appText("_SharedFilterCollectionsContentView_DeleteCopyStylesTitle");
    question.informativeText = appText("_SharedFilterCollectionsContentView_DeleteCopyStylesMessage");
    question.buttons = {appText("_SharedFilterCollectionsContentView_CopyStylesAndDeleteSharedFilterCollection"),
                        appText("_SharedFilterCollectionsContentView_JustDeleteSharedFilterCollection"),
                        coreText("_Common_Cancel")};
    question.window = window();
    question.iconName = "StylesContentView_DetachSharedStyle";
    // An answer of 1000 deletes the style and copies it to the objects using it, 1001 deletes
    // without copying, and other answers change nothing. The lambda does not touch the panel,
    // which may be gone by then.
    FilterSelectWidget::askQuestion(question, [style, container](int answer) {
        if (answer == 1000 || answer == 1001)
            container->removeSharedFilterCollectionAndCopySharedFilterCollectionToUsedObjects(style, answer == 1000);
    });
}

void SharedFilterCollectionsContentView::duplicateFilterCollection()
{
    if (!m_container || !m_selectedFilterCollection)
        return;
    if (const auto copy = m_container->duplicateSharedFilterCollection(m_selectedFilterCollection))
        setSelectedFilterCollection(copy);
}

void SharedFilterCollectionsContentView::applyFilterCollection()
{
    const MNBaseObjectList selected = selectedObjects();
    if (!m_selectedFilterCollection || selected.empty())
        return;
    // The objects are all handed the same style pointer, and null entries in the selection are
    // passed over. Whether the style may be assigned is tested in updateButtonsInTableView, which
    // enables the apply button.
    for (const auto& object : selected)
        if (object)
            object->setFilterCollection(m_selectedFilterCollection);
    updateButtonsInTableView();
}

void SharedFilterCollectionsContentView::createFilterCollectionFromObject()
{
    // If the container makes no style from the object, the current selection stays as it is.
    const auto object = representativeSelectedObject();
    if (!m_container || !object)
        return;
    if (const auto made = m_container->makeNewSharedFilterCollectionFromObjectsFilterCollection(object))
        setSelectedFilterCollection(made);
}
