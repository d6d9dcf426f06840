/*
 * Keeps a view for each thumbnail or group item, lays the views out in a grid and holds those near
 * the visible area as children, while the others wait on a shelf widget that is not shown. New
 * items go through rebuild(), which reuses views by item pointer and ends in align(); a new cell
 * size or viewport size needs align() alone, and scrolling only moves views between shelf and
 * browser. Image requests run beside this, so changing the items or the delegate first makes
 * running queries stale. After teardown() the main entry points return early.
 */
#include "core/canvas/qt/ImageBrowserView.h"

#include "core/canvas/ImageBrowserBaseItem.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/ImageBrowserGroupItemView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVGeometryHelper.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The spinning wheel shown while a client computes its items.
class ImageBrowserSpinner : public QWidget
{
public:
    explicit ImageBrowserSpinner(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer = new QTimer(this);
        m_timer->setInterval(80);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in 960 ms.
            m_step = (m_step + 1) % 12;
            update();
        });
    }
    void startAnimation() { m_timer->start(); }
    void stopAnimation() { m_timer->stop(); }
    // The spokes end 7 from the centre and their round caps add 0.8, so they just fit into the
    // half size of 8.
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const QColor base = MNQtColor::qColor(MNAppearanceHelper::sharedAppearanceHelper()->opaqueLabelColor());
        for (int i = 0; i < 12; ++i) {
            QColor color = base;
            // The spoke before m_step is opaque and the one at m_step the faintest. At step 3,
            // spoke 2 gets (2 + 12 - 3) % 12 = 11 and alpha 1.0, while spoke 3 gets 0 and alpha
            // 0.15. Adding 12 keeps the remainder from going negative.
            color.setAlphaF(float(0.15 + 0.85 * double((i + 12 - m_step) % 12) / 11.0));
            painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -3.5), QPointF(0, -7));
            painter.rotate(30);
        }
    }

private:
    QTimer* m_timer;
    int m_step = 0;
};

// Two null pointers count as the same item, one null pointer and an item do not. Distinct objects
// are compared with isEqual(), so a selection can match an item that was created anew.
bool sameItem(const ImageBrowserBaseItem* a, const ImageBrowserBaseItem* b)
{
    return a == b || (a && b && a->isEqual(*b));
}

} // namespace

ImageBrowserView::ImageBrowserView(QWidget* parent) : QWidget(parent)
{
    // Without a parent the shelf is not deleted along with the browser's children, so the
    // destructor has to do it.
    m_shelf = new QWidget(nullptr);
    m_shelf->setObjectName("ImageBrowserViewShelf");
    initializeRequests();
}

ImageBrowserView::~ImageBrowserView()
{
    // Must run before the shelf is deleted, because releasing the item views moves them there.
    teardown();
    delete m_shelf;
}

bool ImageBrowserView::windowIsInActiveState(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    if (window->isActiveWindow())
        return true;
    // Tool and popup windows count as active even when another window has the focus.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Tool || type == Qt::Popup)
        return true;
    // A dialog takes over the state of the window it belongs to. Only one level is followed: for a
    // dialog opened from another dialog, that other dialog has to be the active window.
    if (qobject_cast<const QDialog*>(window) && window->parentWidget())
        return window->parentWidget()->window()->isActiveWindow();
    return false;
}

// --- Items

void ImageBrowserView::setItems(ItemList items)
{
    if (m_isTornDown)
        return;
    m_items = std::move(items);
    // Comes before rebuild(), which ends with a check for missing images; that check then belongs
    // to the new generation and not to the one just made stale.
    renewQueryGeneration();
    rebuild();
}

std::shared_ptr<ImageBrowserBaseItem> ImageBrowserView::itemWithIdentifier(const std::string& identifier) const
{
    // Returns the first match in item order. Null items and items without an identifier are passed
    // over.
    for (const auto& item : m_items)
        if (item && item->identifier() && *item->identifier() == identifier)
            return item;
    return nullptr;
}

std::shared_ptr<ImageBrowserBaseItem> ImageBrowserView::itemWithRepresentedObject(const platform::Value& object) const
{
    for (const auto& item : m_items)
        if (item && ImageBrowserBaseItem::isSameValue(item->representedObject(), object))
            return item;
    return nullptr;
}

std::shared_ptr<ImageBrowserBaseItem> ImageBrowserView::itemWithUserInfo(const platform::Value& userInfo) const
{
    for (const auto& item : m_items)
        if (item && ImageBrowserBaseItem::isSameValue(item->userInfo(), userInfo))
            return item;
    return nullptr;
}

std::shared_ptr<ImageBrowserBaseItem> ImageBrowserView::itemWithUserInfoEquals(const platform::Value& userInfo) const
{
    // Compares with ==, where itemWithUserInfo() asks isSameValue().
    for (const auto& item : m_items)
        if (item && item->userInfo() == userInfo)
            return item;
    return nullptr;
}

// --- Geometry

platform::Size ImageBrowserView::cellSize() const
{
    return platform::Size(m_cellWidth.load(std::memory_order_relaxed), m_cellHeight.load(std::memory_order_relaxed));
}

void ImageBrowserView::setCellSize(platform::Size size)
{
    // An unacceptable size is dropped silently and the old one stays in force.
    if (!ImageBrowserGridLayout::isAcceptableCellSize(size))
        return;
    m_cellWidth.store(size.width, std::memory_order_relaxed);
    m_cellHeight.store(size.height, std::memory_order_relaxed);
    align();
}

void ImageBrowserView::setCellSpacing(std::int64_t spacing)
{
    // A spacing of -3 becomes 0 and one of 25000 becomes 10000.
    m_cellSpacing = std::clamp<std::int64_t>(spacing, 0, 10000);
    align();
}

void ImageBrowserView::setInnerCellPadding(std::int64_t padding)
{
    m_innerCellPadding.store(std::clamp<std::int64_t>(padding, 0, 10000), std::memory_order_relaxed);
    // The padding is no input of gridLayout(). rebuild() is used instead of align(), so missing
    // images are checked as well.
    rebuild();
}

ImageBrowserGridLayout ImageBrowserView::gridLayout() const
{
    return ImageBrowserGridLayout(cellSize(), m_cellSpacing);
}

std::vector<ImageBrowserGridLayout::Entry> ImageBrowserView::layoutEntries() const
{
    std::vector<ImageBrowserGridLayout::Entry> entries;
    entries.reserve(m_itemViews.size());
    // Makes one entry per view, in the same order, even for kinds it does not know. align() relies
    // on this when it pairs frames and views by index.
    for (const auto* view : m_itemViews) {
        ImageBrowserGridLayout::Entry entry;
        if (dynamic_cast<const ImageBrowserItemView*>(view)) {
            entry.kind = ImageBrowserGridLayout::EntryKind::Thumbnail;
        } else if (const auto* header = dynamic_cast<const ImageBrowserGroupItemView*>(view)) {
            entry.kind = ImageBrowserGridLayout::EntryKind::Header;
            entry.headerHeight = header->groupItem()->headerHeight();
        } else {
            entry.kind = ImageBrowserGridLayout::EntryKind::Other;
        }
        entries.push_back(entry);
    }
    return entries;
}

void ImageBrowserView::enlargeCellSizeForCurrentWidthToFillWidth()
{
    // When the layout offers no enlarged size, the cells stay as they are.
    if (const auto size = gridLayout().enlargedCellSizeForWidth(width()))
        setCellSize(*size);
}

platform::Size ImageBrowserView::requiredSizeForEverythingVisibleForWidth(std::int64_t width) const
{
    // Only computes: neither the browser nor its views are resized. The answer covers the items of
    // the last rebuild.
    return gridLayout().requiredSizeForWidth(width, layoutEntries());
}

void ImageBrowserView::setDelegate(ImageBrowserViewDelegate* delegate)
{
    if (delegate == m_delegate)
        return;
    if (m_isCurrentlyCheckingForMissingImages) {
        // The running batch holds the old delegate: make it stale and let its calls end.
        renewQueryGeneration();
        waitForRunningRequests();
    }
    // Stored after the wait, so a running batch does not see the delegate change midway. This
    // method starts no new check itself; the next rebuild, scroll or show does.
    m_delegate = delegate;
}

// --- Placeholder

void ImageBrowserView::setEmptyPlaceholderString(std::optional<std::string> text)
{
    if (text == m_emptyPlaceholderString)
        return;
    m_emptyPlaceholderString = std::move(text);
    updatePlaceholderLabel();
}

void ImageBrowserView::updatePlaceholderLabel()
{
    // An item list that holds only null pointers is not empty here, so it hides the placeholder
    // too.
    const bool wanted = m_emptyPlaceholderString && !m_emptyPlaceholderString->empty() && m_items.empty();
    if (!wanted) {
        delete m_emptyPlaceholderLabel;
        m_emptyPlaceholderLabel = nullptr;
        return;
    }
    if (!m_emptyPlaceholderLabel) {
        m_emptyPlaceholderLabel = new QLabel(this);
        m_emptyPlaceholderLabel->setAlignment(Qt::AlignCenter);
        m_emptyPlaceholderLabel->setWordWrap(true);
        m_emptyPlaceholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = m_emptyPlaceholderLabel->palette();
        palette.setColor(QPalette::WindowText,
                         MNQtColor::qColor(MNAppearanceHelper::sharedAppearanceHelper()->vibrantTertiaryLabelColor()));
        m_emptyPlaceholderLabel->setPalette(palette);
        m_emptyPlaceholderLabel->show();
    }
    m_emptyPlaceholderLabel->setText(QString::fromStdString(*m_emptyPlaceholderString));
    // The label has no geometry of its own yet, and a new text may wrap to another height; align()
    // places it.
    align();
}

void ImageBrowserView::layoutPlaceholderLabel(const QRect& bounds)
{
    if (!m_emptyPlaceholderLabel)
        return;
    // Uses 80 percent of the width, so 400 gives 320, and at least 1 for an empty browser.
    const int w = std::max(1, int(bounds.width() * 0.8));
    const int h = m_emptyPlaceholderLabel->heightForWidth(w);
    // heightForWidth() returns -1 when it has no answer, and then the size hint's height is used.
    // Text higher than the bounds is limited to them.
    const QSize needed(w, std::min(bounds.height(), h > 0 ? h : m_emptyPlaceholderLabel->sizeHint().height()));
    const platform::Rect fitted = HVGeometryHelper::fittedRectInBoundsSize(
        platform::Rect(bounds.x(), bounds.y(), bounds.width(), bounds.height()), platform::Size(needed.width(), needed.height()));
    m_emptyPlaceholderLabel->setGeometry(
        QRectF(fitted.origin.x, fitted.origin.y, fitted.size.width, fitted.size.height).toAlignedRect());
}

// --- Item views

ImageBrowserBaseItemView* ImageBrowserView::itemViewForItem(const ImageBrowserBaseItem* item) const
{
    // Looks up by address: an equal item held in another object has no view here, although
    // isItemSelected() may accept it.
    const auto found = m_viewsByItem.find(item);
    return found == m_viewsByItem.end() ? nullptr : found->second;
}

ImageBrowserBaseItemView* ImageBrowserView::itemViewForItemAndResortToLastInItemViewArray(const ImageBrowserBaseItem* item,
                                                                                       bool resort)
{
    ImageBrowserBaseItemView* view = itemViewForItem(item);
    if (view && resort) {
        // The order of m_itemViews is the layout order, so this moves the view to the last cell.
        // The frames change only at the next align().
        const auto at = std::find(m_itemViews.begin(), m_itemViews.end(), view);
        if (at != m_itemViews.end()) {
            m_itemViews.erase(at);
            m_itemViews.push_back(view);
        }
    }
    return view;
}

void ImageBrowserView::releaseItemView(ImageBrowserBaseItemView* view)
{
    // The key is taken from the view's own item, so this has to happen while the view still holds
    // it. m_itemViews is left alone; the callers replace or clear it.
    m_viewsByItem.erase(view->item().get());
    view->moveToSuperview(m_shelf);
    // The view lives on until the event loop deletes it, so its link to the browser is cut now.
    view->setView(nullptr);
    view->hide();
    // A click handler of this very view may be what rebuilt the browser.
    view->deleteLater();
}

void ImageBrowserView::rebuild()
{
    if (m_isTornDown)
        return;
    // Any rebuild ends the spinner, including one caused by a new inner padding.
    removeProgressIndicator();
    // Every view used moves behind the ones placed before it; an item listed twice therefore
    // ends up at its last place.
    std::vector<ImageBrowserBaseItemView*> order;
    // Maps each view to its index in order. Replaced slots are set to null and removed after the
    // loop, because erasing at once would shift the indices stored here.
    std::unordered_map<ImageBrowserBaseItemView*, std::size_t> placed;
    order.reserve(m_items.size());
    placed.reserve(m_items.size());
    for (const auto& item : m_items) {
        if (!item)
            continue;
        ImageBrowserBaseItemView* view = itemViewForItem(item.get());
        // New views start on the shelf and become children when align() finds them near the
        // visible area. Items that are neither thumbnails nor groups get no view.
        if (!view) {
            if (auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item))
                view = new ImageBrowserItemView(std::move(thumbnail), this, m_shelf);
            else if (auto group = std::dynamic_pointer_cast<ImageBrowserGroupItem>(item))
                view = new ImageBrowserGroupItemView(std::move(group), this, m_shelf);
            else
                continue;
            m_viewsByItem.emplace(item.get(), view);
        }
        // For the items A, B, A, the first A sits at 0 and B at 1; the second A clears slot 0 and
        // goes to 2, which leaves B, A.
        if (const auto was = placed.find(view); was != placed.end())
            order[was->second] = nullptr;
        placed[view] = order.size();
        order.push_back(view);
    }
    std::erase(order, nullptr);
    // Needs the old list, so it runs before m_itemViews is replaced.
    for (auto* view : m_itemViews)
        if (!placed.count(view))
            releaseItemView(view);
    // Has to be in place before updatePlaceholderLabel(), which may itself call align() and so
    // read this list.
    m_itemViews = std::move(order);
    updatePlaceholderLabel();
    align();
    update();
    checkForMissingImages();
}

void ImageBrowserView::align()
{
    if (m_isTornDown)
        return;
    const QRect boundsBefore = rect();
    const ImageBrowserGridLayout::Result layout = gridLayout().layoutForWidth(width(), layoutEntries());
    for (std::size_t i = 0; i < m_itemViews.size(); ++i) {
        const platform::Rect& f = layout.frames[i];
        // A null frame means that the layout gave this view no place; it then keeps the frame it
        // had.
        if (!f.isNull())
            m_itemViews[i]->setFrame(QRect(int(f.origin.x), int(f.origin.y), int(f.size.width), int(f.size.height)));
    }
    double height = layout.contentHeight;
    // The browser fills at least the viewport: content 310 high in a viewport of 500 gives 500,
    // while content of 812.4 is rounded up to 813.
    if (auto* scrollView = enclosingScrollView(); scrollView && scrollView->viewport())
        height = std::max(height, double(scrollView->viewport()->height()));
    // 16777215 is the largest size Qt allows for a widget.
    const int newHeight = int(std::ceil(std::max(0.0, std::min(height, 16777215.0))));
    if (newHeight != this->height())
        resize(width(), newHeight);
    // Follows the frames and the resize, since the visible rectangle is cut to the browser's
    // current bounds.
    updateItemViewSuperviewsForVisibleRectChange();
    layoutPlaceholderLabel(boundsBefore);
}

ImageBrowserBaseItemView* ImageBrowserView::findItemViewAtPoint(QPoint point) const
{
    // Tests the stored frames and not the child widgets, so views on the shelf are found as well.
    // A point between cells gives null.
    for (auto* view : m_itemViews)
        if (view->frame().contains(point))
            return view;
    return nullptr;
}

void ImageBrowserView::forceRedrawItemViews()
{
    for (auto* view : m_itemViews)
        view->update();
}

void ImageBrowserView::scrollItemToVisible(const ImageBrowserBaseItem* item)
{
    auto* scrollView = enclosingScrollView();
    if (!item || !scrollView)
        return;
    ImageBrowserBaseItemView* view = itemViewForItem(item);
    if (!view)
        return;
    const QRect frame = view->frame().adjusted(-16, -16, 16, 16);
    // ensureVisible() takes a centre and margins around it. A 100 by 80 cell grows by 16 on each
    // side to 132 by 112, which gives margins of 66 and 56. This also works for a view on the
    // shelf, as the scrolling then brings it in.
    scrollView->ensureVisible(frame.center().x(), frame.center().y(), frame.width() / 2, frame.height() / 2);
}

QRect ImageBrowserView::visibleRectToTestForRowsWithOutset(bool outset) const
{
    QRect visible = rect();
    // Maps the viewport's corner into browser coordinates: after scrolling down by 300 the
    // rectangle starts at y = 300. Without a scroll area the whole browser counts as visible.
    if (auto* scrollView = enclosingScrollView(); scrollView && scrollView->viewport())
        visible = QRect(mapFrom(scrollView->viewport(), QPoint(0, 0)), scrollView->viewport()->size()).intersected(rect());
    if (!outset)
        return visible;
    // Added after the cut to the bounds, so the result may reach beyond the browser.
    return visible.adjusted(-int(ImageBrowserGridLayout::kVisibleOutsetX), -int(ImageBrowserGridLayout::kVisibleOutsetY),
                            int(ImageBrowserGridLayout::kVisibleOutsetX), int(ImageBrowserGridLayout::kVisibleOutsetY));
}

void ImageBrowserView::updateItemViewSuperviewsForVisibleRectChange()
{
    // The outset brings views in a little before they scroll into sight. Testing hasSuperview()
    // below avoids moving a view that is already in the right place.
    const QRect near = visibleRectToTestForRowsWithOutset(true);
    for (auto* view : m_itemViews) {
        const bool wanted = view->frame().intersects(near);
        if (wanted && !view->hasSuperview())
            view->moveToSuperview(this);
        else if (!wanted && view->hasSuperview())
            view->moveToSuperview(m_shelf);
    }
}

// --- Selection

void ImageBrowserView::setSelectedItems(ItemList items)
{
    ItemList old = std::move(m_selectedItems);
    m_selectedItems = std::move(items);
    // Both lists are redrawn: the old items may lose their highlight and the new ones gain it.
    // m_selectedItems is already replaced by then, so painting sees the new state.
    for (const auto* list : {&old, &m_selectedItems})
        for (const auto& item : *list)
            if (auto* view = itemViewForItem(item.get()))
                view->update();
}

bool ImageBrowserView::isItemSelected(const ImageBrowserBaseItem* item) const
{
    return std::any_of(m_selectedItems.begin(), m_selectedItems.end(),
                       [item](const auto& selected) { return sameItem(selected.get(), item); });
}

// --- Progress indicator

QWidget* ImageBrowserView::showProgressIndicatorUntilRebuild(bool animate)
{
    // A second call returns the spinner already shown and ignores animate.
    if (m_progressIndicator)
        return m_progressIndicator;
    auto* spinner = new ImageBrowserSpinner(this);
    spinner->resize(spinner->sizeHint());
    m_progressIndicator = spinner;
    // Reads m_progressIndicator, so it must follow the assignment; it precedes show() so that the
    // spinner first appears in the centre.
    updateProgressIndicatorFrame();
    spinner->show();
    spinner->raise();
    if (animate)
        spinner->startAnimation();
    return spinner;
}

void ImageBrowserView::updateProgressIndicatorFrame()
{
    if (!m_progressIndicator)
        return;
    const QSize size = m_progressIndicator->size();
    // Centred in the whole browser, not in the viewport. A width of 301 and a spinner of 16 give
    // 142.5, rounded to 143.
    m_progressIndicator->move(int(std::round((width() - size.width()) / 2.0)), int(std::round((height() - size.height()) / 2.0)));
}

void ImageBrowserView::removeProgressIndicator()
{
    if (!m_progressIndicator)
        return;
    // The cast holds because showProgressIndicatorUntilRebuild() stores an ImageBrowserSpinner.
    // Another widget type stored there would break it.
    static_cast<ImageBrowserSpinner*>(m_progressIndicator)->stopAnimation();
    m_progressIndicator->hide();
    m_progressIndicator->deleteLater();
    m_progressIndicator = nullptr;
}

// --- Scroll area and window

void ImageBrowserView::attachToEnclosingScrollView()
{
    // A scroll area's content is a child of its viewport, so the area itself is the grandparent.
    // With other parents the result is null, and the browser only lets go of its former scroll
    // area.
    QWidget* viewport = parentWidget();
    auto* scrollView = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (scrollView == m_scrollView)
        return;
    detachFromScrollView();
    m_scrollView = scrollView;
    if (!scrollView)
        return;
    m_scrollViewport = scrollView->viewport();
    m_verticalScroller = scrollView->verticalScrollBar();
    m_horizontalScroller = scrollView->horizontalScrollBar();
    // The browser sets its own size, the width from the viewport and the height from the layout; a
    // resizable content widget would be resized by the scroll area as well.
    scrollView->setWidgetResizable(false);
    scrollView->viewport()->installEventFilter(this);
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
    connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
    // Takes over the viewport's width at once instead of waiting for its next resize.
    scrollViewFrameSizeChanged();
}

void ImageBrowserView::detachFromScrollView()
{
    if (m_scrollViewport)
        m_scrollViewport->removeEventFilter(this);
    if (m_verticalScroller)
        m_verticalScroller->disconnect(this);
    if (m_horizontalScroller)
        m_horizontalScroller->disconnect(this);
    m_scrollView = nullptr;
    m_scrollViewport = nullptr;
    m_verticalScroller = nullptr;
    m_horizontalScroller = nullptr;
}

void ImageBrowserView::scrollViewFrameSizeChanged()
{
    auto* scrollView = enclosingScrollView();
    if (!scrollView || m_isTornDown)
        return;
    const int viewportWidth = scrollView->viewport()->width();
    // The width must be set before align(), which reads it to lay out the cells.
    if (viewportWidth != width())
        resize(viewportWidth, height());
    align();
    checkForMissingImagesBecauseFrameChanged();
    // Comes after align(), which may have changed the height the spinner is centred in.
    updateProgressIndicatorFrame();
}

void ImageBrowserView::scrollViewDidScroll()
{
    if (m_isTornDown)
        return;
    // Scrolling leaves the frames as they are, so no new layout is needed.
    updateItemViewSuperviewsForVisibleRectChange();
    checkForMissingImagesBecauseFrameChanged();
}

bool ImageBrowserView::event(QEvent* event)
{
    // Qt sends this event after the change, so parentWidget() already gives the new parent.
    if (event->type() == QEvent::ParentChange)
        attachToEnclosingScrollView();
    return QWidget::event(event);
}

bool ImageBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::ActivationChange)
        forceRedrawItemViews();
    if (m_scrollViewport && watched == m_scrollViewport && event->type() == QEvent::Resize)
        scrollViewFrameSizeChanged();
    // Both events are only observed; they still reach the widget they were meant for.
    return QWidget::eventFilter(watched, event);
}

void ImageBrowserView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Cell backgrounds depend on whether the window is active.
    if (QWidget* top = window(); top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // A browser that is its own window puts no event filter on itself.
        if (top != this)
            top->installEventFilter(this);
    }
    // The window handle is tracked apart from the widget. The connection to a former handle is
    // dropped, so a screen change of a window the browser has left no longer matters.
    if (QWindow* handle = window()->windowHandle(); handle && handle != m_watchedWindowHandle) {
        if (m_watchedWindowHandle)
            disconnect(m_watchedWindowHandle, nullptr, this, nullptr);
        m_watchedWindowHandle = handle;
        connect(handle, &QWindow::screenChanged, this, [this] { viewDidChangeBackingProperties(); });
    }
    viewDidChangeBackingProperties();
    checkForMissingImages();
}

double ImageBrowserView::backingScaleFactor() const
{
    return devicePixelRatioF();
}

void ImageBrowserView::viewDidChangeBackingProperties()
{
    const double factor = backingScaleFactor();
    if (factor == m_lastUsedBackingScaleFactor)
        return;
    // A stored 0 means that no factor was recorded yet. Going from 0 to 2 only stores the factor,
    // while a later change from 2 to 1 queries all images again.
    const bool firstCheck = m_lastUsedBackingScaleFactor == 0;
    m_lastUsedBackingScaleFactor = factor;
    if (!firstCheck)
        requeryAllImages();
}

void ImageBrowserView::teardown()
{
    if (m_isTornDown)
        return;
    // Set first, so that rebuild(), align() and the scroll handlers return early if a step below
    // leads back to them. It also makes a second call, such as the destructor's, do nothing.
    m_isTornDown = true;
    endRequests();
    m_items.clear();
    m_itemsWithMissingImage.clear();
    m_waitingItems.clear();
    // releaseItemView() does not change m_itemViews, so the loop stays valid and the list is
    // cleared afterwards.
    for (auto* view : m_itemViews)
        releaseItemView(view);
    m_itemViews.clear();
    m_viewsByItem.clear();
    m_emptyPlaceholderString.reset();
    delete m_emptyPlaceholderLabel;
    m_emptyPlaceholderLabel = nullptr;
    m_selectedItems.clear();
    removeProgressIndicator();
    detachFromScrollView();
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = nullptr;
}
