/*
 * Shows canvases in a grid, handles the clicks itself and fills in thumbnails in the background.
 * The init method sets the lists that createContentView sizes the grid from; nibDidLoad then fills
 * the model and applies the first selection, and widgetDidOpen starts the rendering. The entries,
 * the model rows and the finished images share one index, so images have to be appended strictly
 * in list order. Clicks travel from the event filter to clickItemAtIndex, which changes the
 * selection and reports or commits it.
 */
#include "app/inspector/SelectObjectsContainerWidget.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <set>

namespace {

// Holds a bare pointer that owns nothing; the canvas is kept alive by m_objectsContainers.
constexpr int kObjectsContainerRole = Qt::UserRole + 1;

std::string coreString(const std::string& key)
{
    // Without the bundle the key itself is returned, so a label is still shown.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// The none item's image: the prohibition sign with 70 pixels of clear margin on every side,
// drawn in the tint's label colour like any template image.
QIcon noneItemIcon()
{
    const PlatformImage sign = HVImageHelper::platformImageFromPNGNamed("ProhibitionSign");
    const platform::Image outset = HVImageHelper::outsetImageRefByXByY(sign.primaryImage(), 70, 70);
    QImage image = MNQtColor::qImage(outset);
    if (image.isNull())
        return QIcon();
    const QColor tint = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance() ? QColor(230, 230, 230)
                                                                                        : QColor(50, 50, 50);
    QPainter painter(&image);
    // SourceIn replaces the colour but keeps the alpha of the image, so the sign takes the tint
    // and the clear margin stays clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    // The painter has to finish with the image before the image is converted to a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// A selected item is drawn as a rounded rectangle of the inverted background colour at a
// quarter of its strength behind the thumbnail and title.
class ItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class would draw its own highlight and focus frame. It gets a copy of the
        // option without those two states, so the rounded rectangle is the only sign of selection.
        QStyleOptionViewItem plain = option;
        const bool selected = option.state & QStyle::State_Selected;
        plain.state &= ~QStyle::State_Selected;
        plain.state &= ~QStyle::State_HasFocus;
        if (selected) {
            const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
            QColor fill = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
            fill.setAlphaF(0.25);
            // Saving and restoring keeps this pen, brush and render hint from leaking into the
            // drawing that follows.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 6, 6);
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// The item view's presses: the widget decides what a click does, so the list's own selection
// handling never runs.
class ClickWatcher : public QObject {
public:
    // As a child of the view the filter is deleted along with it, so m_view stays valid. The weak
    // pointer keeps the view's filter from holding the chooser alive.
    ClickWatcher(QListView* view, std::weak_ptr<BaseFloatingWidget> widget) : QObject(view), m_view(view), m_widget(widget) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        // Events other than these four, such as painting and the wheel, go on to the view
        // untouched. Returning true further down stops an event there.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseMove)
            return false;
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
            return true; // a release does nothing; a drag selects nothing
        // Only presses and double clicks get this far, and both are mouse events, so the static
        // cast holds.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        // The locked pointer keeps the chooser alive for the whole click. A press beside the items
        // has no valid index and leaves the selection as it is.
        auto widget = std::dynamic_pointer_cast<SelectObjectsContainerWidget>(m_widget.lock());
        // Qt sends a double click as a press followed by a double-click event, so the same item is
        // clicked first with count 1 and then with count 2.
        if (widget && index.isValid())
            widget->clickItemAtIndex(index.row(), type == QEvent::MouseButtonDblClick ? 2 : 1);
        return true;
    }

private:
    QListView* m_view;
    std::weak_ptr<BaseFloatingWidget> m_widget;
};

} // namespace

SelectObjectsContainerWidget::SelectObjectsContainerWidget() = default;
SelectObjectsContainerWidget::~SelectObjectsContainerWidget() = default;

// Has to run before the content view is created, because the grid's size and rows come from these
// lists.
void SelectObjectsContainerWidget::
    initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        const ObjectsContainerList& objectsContainers, const ObjectsContainerList& selectedObjectsContainers,
        const std::shared_ptr<MNDocument>& document, bool allowsMultipleSelection, bool showsNoneOption)
{
    m_document = document;
    m_objectsContainers = objectsContainers;
    m_initiallySelectedObjectContainers = selectedObjectsContainers;
    m_allowsMultiSelection = allowsMultipleSelection;
    m_showsNoneOption = showsNoneOption;
    // Copied before the none entry is inserted, so that entry is not queued for rendering.
    m_objectsContainersWithoutImage = objectsContainers;
    m_objectContainerImages.clear();
    // The none entry keeps both lists on the same indices.
    if (m_showsNoneOption) {
        // With canvases A and B the entries become none, A, B, the images start with one null
        // image and the queue holds A, B. The first rendered image then lands at index 1, which is
        // A.
        m_objectsContainers.insert(m_objectsContainers.begin(), nullptr);
        m_objectContainerImages.emplace_back();
    }
}

QWidget* SelectObjectsContainerWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("SelectObjectsContainerWidget");
    // Five entries give 3 columns and (5 + 2) / 3 = 2 rows; ten give 4 rows, cut to 3, and a
    // scroll bar. An empty list still gets a grid of one cell.
    const int columns = std::clamp(int(m_objectsContainers.size()), 1, 3);
    const int rows = std::clamp(int((m_objectsContainers.size() + std::size_t(columns) - 1) / std::size_t(columns)), 1, 3);
    m_collectionView = new QListView(content);
    // Up to three rows show whole without a scroll bar; a bar that came and went would take
    // the width of a column and wrap the grid into one.
    const bool allRowsShow = m_objectsContainers.size() <= std::size_t(columns * rows);
    m_collectionView->setVerticalScrollBarPolicy(allRowsShow ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    const int scrollBarWidth = allRowsShow ? 0 : m_collectionView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each cell has 8 points of spacing around it and the grid 4 in total: 3 columns and 2 rows
    // make 388 by 220.
    content->resize(columns * (kItemWidth + 8) + 4 + scrollBarWidth, rows * (kItemHeight + 8) + 4);
    m_collectionView->setObjectName("CollectionView");
    m_collectionView->setViewMode(QListView::IconMode);
    m_collectionView->setMovement(QListView::Static);
    m_collectionView->setResizeMode(QListView::Adjust);
    m_collectionView->setWrapping(true);
    m_collectionView->setUniformItemSizes(true);
    m_collectionView->setGridSize(QSize(kItemWidth + 8, kItemHeight + 8));
    // The 20 points taken off the height are left for the title. The render size in
    // generateNextObjectContainerImage uses the same figures, so change them together.
    m_collectionView->setIconSize(QSize(kItemWidth, kItemHeight - 20));
    m_collectionView->setSpacing(0);
    m_collectionView->setFrameShape(QFrame::NoFrame);
    m_collectionView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_collectionView->setTextElideMode(Qt::ElideMiddle);
    // A view does not take ownership of its delegate or model; making the view their parent is
    // what gets them deleted.
    m_collectionView->setItemDelegate(new ItemDelegate(m_collectionView));
    m_collectionView->setGeometry(content->rect());
    m_model = new QStandardItemModel(m_collectionView);
    m_collectionView->setModel(m_model);
    // An item view receives its mouse events on the viewport, so the filter goes there.
    // weak_from_this is empty unless a shared pointer owns the chooser, and clicks would then do
    // nothing.
    m_collectionView->viewport()->installEventFilter(new ClickWatcher(m_collectionView, weak_from_this()));
    return content;
}

void SelectObjectsContainerWidget::addBottomButtons()
{
    m_cancelButton = new QPushButton(QString::fromStdString(coreString("_Common_Cancel")));
    m_cancelButton->setObjectName("CancelButton");
    // The button is the context of the connection, so the connection ends when the button is
    // deleted.
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_cancelButton, [this] { cancel(); });
    addBottomButton(m_cancelButton);
    m_commitButton = new QPushButton(QString::fromStdString(coreString("_Common_Select")));
    m_commitButton->setObjectName("CommitButton");
    m_commitButton->setDefault(true);
    QObject::connect(m_commitButton, &QPushButton::clicked, m_commitButton, [this] { commit(); });
    addBottomButton(m_commitButton);
}

// Fills the model in the order of m_objectsContainers, so a row number is also an index into that
// list. The selection is applied after the rows exist, since selectIndex ignores rows the model
// does not have.
void SelectObjectsContainerWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    m_collectionView->setSelectionMode(m_allowsMultiSelection ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::SingleSelection);
    for (const auto& container : m_objectsContainers) {
        auto* item = new QStandardItem;
        if (container) {
            item->setText(QString::fromStdString(container->userReadableTitleOrPlaceholderInDocument(m_document.get())));
            item->setData(QVariant::fromValue<void*>(container.get()), kObjectsContainerRole);
        } else {
            item->setText(QString::fromStdString(coreString("_Common_None")));
            // Set here because the none item is not in the render queue and its place in the image
            // list holds a null image.
            item->setIcon(noneItemIcon());
        }
        item->setToolTip(item->text());
        // The whole cell from the start: with uniform sizes the view measures the first item
        // once, before any thumbnail has arrived.
        item->setSizeHint(QSize(kItemWidth, kItemHeight));
        m_model->appendRow(item);
    }
    // Thumbnails already rendered (by an earlier showing) go to their items.
    for (std::size_t i = 0; i < m_objectContainerImages.size() && i < m_objectsContainers.size(); ++i)
        if (m_objectsContainers[i] && !m_objectContainerImages[i].isNull())
            m_model->item(int(i))->setIcon(QIcon(QPixmap::fromImage(m_objectContainerImages[i])));
    bool anySelected = false;
    for (std::size_t i = 0; i < m_objectsContainers.size(); ++i) {
        const auto& container = m_objectsContainers[i];
        if (container && std::find(m_initiallySelectedObjectContainers.begin(), m_initiallySelectedObjectContainers.end(),
                                    container) != m_initiallySelectedObjectContainers.end()) {
            selectIndex(int(i), true);
            anySelected = true;
        }
    }
    // None is preselected only when the caller passed no canvas at all. If it passed one that is
    // not in the list, nothing is selected and the Select button stays disabled.
    if (!anySelected && m_initiallySelectedObjectContainers.empty() && m_showsNoneOption)
        selectIndex(0, true);
    updateCancelButtonHidden();
    updateButtons();
}

void SelectObjectsContainerWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    generateNextObjectContainerImage();
}

// Changes the selection without calling the selection-change action, so the initial selection is
// not reported as if the user had clicked.
void SelectObjectsContainerWidget::selectIndex(int index, bool selected)
{
    if (!m_collectionView || !m_model || index < 0 || index >= m_model->rowCount())
        return;
    m_collectionView->selectionModel()->select(m_model->index(index, 0),
                                               selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::vector<int> SelectObjectsContainerWidget::selectedIndexes() const
{
    std::vector<int> rows;
    if (!m_collectionView || !m_collectionView->selectionModel())
        return rows;
    for (const QModelIndex& index : m_collectionView->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection model does not promise list order. Rows picked as 4 and then 1 come out as 1,
    // 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SelectObjectsContainerWidget::clickItemAtIndex(int index, int clickCount)
{
    if (!m_collectionView || !m_model || index < 0 || index >= m_model->rowCount())
        return;
    // The action or commit may drop the last outside reference to the chooser; this one keeps it
    // alive until the method returns.
    auto keep = shared_from_this();
    const QModelIndex modelIndex = m_model->index(index, 0);
    auto* selection = m_collectionView->selectionModel();
    if (m_allowsMultiSelection) {
        selection->select(modelIndex, selection->isSelected(modelIndex) ? QItemSelectionModel::Deselect
                                                                         : QItemSelectionModel::Select);
    } else {
        // Clicking the selected item again leaves it selected, so with single selection a click
        // cannot empty the selection.
        selection->select(modelIndex, QItemSelectionModel::ClearAndSelect);
        if (clickCount == 2) {
            // Reported before the commit, so in live mode the listener has the choice before
            // commit runs. The early return keeps it from being reported a second time below.
            if (m_didChangeSelectionAction)
                m_didChangeSelectionAction(*this);
            commit();
            return;
        }
    }
    if (m_didChangeSelectionAction)
        m_didChangeSelectionAction(*this);
    updateButtons();
}

SelectObjectsContainerWidget::ObjectsContainerList SelectObjectsContainerWidget::selectedObjectsContainers() const
{
    // The null entry is skipped, so choosing None looks the same here as choosing nothing.
    // selectedIndexes tells the two apart.
    ObjectsContainerList result;
    for (int row : selectedIndexes())
        if (std::size_t(row) < m_objectsContainers.size() && m_objectsContainers[std::size_t(row)])
            result.push_back(m_objectsContainers[std::size_t(row)]);
    return result;
}

std::vector<std::string> SelectObjectsContainerWidget::selectedObjectsContainerIdentifiers() const
{
    std::vector<std::string> identifiers;
    // Canvases with an empty identifier are left out, so positions here need not match those in
    // selectedObjectsContainers.
    for (const auto& container : selectedObjectsContainers())
        if (!container->uniqueIdentifier().empty())
            identifiers.push_back(container->uniqueIdentifier());
    return identifiers;
}

void SelectObjectsContainerWidget::setDidChangeSelectionAction(SelectionAction action)
{
    m_didChangeSelectionAction = std::move(action);
    // The action may be set before or after the buttons exist; nibDidLoad applies the same rule
    // again. An empty action brings the Cancel button back.
    updateCancelButtonHidden();
}

void SelectObjectsContainerWidget::updateButtons()
{
    // Counts rows rather than canvases, so the none item is a choice that can be committed.
    if (m_commitButton)
        m_commitButton->setEnabled(!selectedIndexes().empty());
}

void SelectObjectsContainerWidget::updateCancelButtonHidden()
{
    if (m_cancelButton)
        m_cancelButton->setVisible(!m_didChangeSelectionAction);
}

// One step of the chain: it takes the first waiting canvas, renders it on a worker and returns to
// the main thread, where imageDidRender stores the result and calls this again. With one render at
// a time the images arrive in list order.
void SelectObjectsContainerWidget::generateNextObjectContainerImage()
{
    if (m_objectsContainersWithoutImage.empty()) {
        m_isGeneratingImages = false;
        return;
    }
    m_isGeneratingImages = true;
    QWidget* content = contentView();
    const double scale = content ? content->devicePixelRatioF() : qApp->devicePixelRatio();
    const platform::Size maximum(kItemWidth, kItemHeight - 20);
    const auto container = m_objectsContainersWithoutImage.front();
    // Removed before the render starts, so a canvas that gives no image is not tried again.
    m_objectsContainersWithoutImage.erase(m_objectsContainersWithoutImage.begin());
    // The worker draws a copy: the canvas itself goes on being edited, or closed, here meanwhile
    // (a document closed during the render freed what the worker was drawing).
    auto copy = container ? std::dynamic_pointer_cast<MNObjectsContainer>(container->copy()) : nullptr;
    // The chain holds the chooser until the last canvas is rendered.
    auto self = std::static_pointer_cast<SelectObjectsContainerWidget>(shared_from_this());
    // The lambda is mutable so that the copy can be moved on to the main thread. Otherwise the
    // worker's closure would keep a reference, and the last release could happen on the worker.
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInitiated).async([self, copy = std::move(copy), maximum, scale]() mutable {
        QImage image;
        auto preview = MNCompositor::
            imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                copy, maximum, scale, true, true, std::nullopt);
        if (preview) {
            image = MNQtColor::qImage(preview->createCGImageRef());
            preview->teardown();
            // Marks the pixels as dense: at a scale of 2, an image of 240 by 160 pixels is laid
            // out as 120 by 80 points.
            image.setDevicePixelRatio(scale);
        }
        // The copy goes back to be released on the main thread, like everything else of the model.
        platform::Dispatch::mainQueue().async([self, copy = std::move(copy), image = std::move(image)]() mutable {
            if (copy)
                copy->teardown();
            // Let go before the next step copies another canvas, so the chain holds no more than
            // one copy at a time.
            copy.reset();
            self->imageDidRender(std::move(image));
        });
    });
}

void SelectObjectsContainerWidget::imageDidRender(QImage image)
{
    // A null image is stored as well; skipping it would shift the later thumbnails onto the wrong
    // items.
    m_objectContainerImages.push_back(image);
    const std::size_t index = m_objectContainerImages.size() - 1;
    if (!image.isNull() && m_model && int(index) < m_model->rowCount())
        m_model->item(int(index))->setIcon(QIcon(QPixmap::fromImage(image)));
    // This only queues the next render and returns, so a long list does not nest calls.
    generateNextObjectContainerImage();
}
