#pragma once

// The scrolling grid of thumbnails under group headers that panels, floating widgets and sheets
// offer choices in. Put it into a QScrollArea (setWidget); it takes its width from the scroll
// area's viewport and sets its own height. Clients set the delegate, the cell geometry and the
// items (a group item starts a group; the thumbnails after it belong to it), and usually the
// selection from their click handler: the browser never selects by itself.
//
// Item views are reused by item identity, so setting the same items again keeps their views,
// images and badges. Only views near the visible area are in the view hierarchy. Missing images
// are asked of the delegate lazily: at most five items at a time, those near the visible area,
// rendered in parallel on workers and handed to the items on the main thread. Setting items,
// changing the resolution or going away marks a running batch stale: its images are dropped
// and the main thread never waits for it (going away waits for its running delegate calls).
//
// Top-down coordinates, like Qt's. Main thread only, except what the delegate says.

#include "core/canvas/ImageBrowserGridLayout.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ImageBrowserBaseItem;
class ImageBrowserBaseItemView;
class ImageBrowserItem;
class ImageBrowserViewDelegate;
class QLabel;

class ImageBrowserView : public QWidget
{
public:
    using ItemList = std::vector<std::shared_ptr<ImageBrowserBaseItem>>;
    static constexpr std::size_t kMaximumImagesPerBatch = 5;
    static constexpr double kImageRequestOutset = 100;

    explicit ImageBrowserView(QWidget* parent = nullptr);
    ~ImageBrowserView() override;

    // --- Items
    const ItemList& items() const { return m_items; }
    // Takes a copy, marks running image requests stale, and rebuilds the item views.
    void setItems(ItemList items);
    std::shared_ptr<ImageBrowserBaseItem> itemWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<ImageBrowserBaseItem> itemWithRepresentedObject(const platform::Value& object) const;
    std::shared_ptr<ImageBrowserBaseItem> itemWithUserInfo(const platform::Value& userInfo) const;
    std::shared_ptr<ImageBrowserBaseItem> itemWithUserInfoEquals(const platform::Value& userInfo) const;

    // --- Geometry. Cell sizes that are not finite and positive keep the previous size; spacing
    // and padding below 0 count as 0.
    platform::Size cellSize() const;
    void setCellSize(platform::Size size);
    std::int64_t cellSpacing() const { return m_cellSpacing; }
    void setCellSpacing(std::int64_t spacing);
    std::int64_t innerCellPadding() const { return m_innerCellPadding.load(std::memory_order_relaxed); }
    void setInnerCellPadding(std::int64_t padding);
    // 0 emphasized, 1 emphasized opaque, anything else no default cell background.
    std::int32_t itemBackgroundMode() const { return m_itemBackgroundMode; }
    void setItemBackgroundMode(std::int32_t mode) { m_itemBackgroundMode = mode; }
    void enlargeCellSizeForCurrentWidthToFillWidth();
    platform::Size requiredSizeForEverythingVisibleForWidth(std::int64_t width) const;

    // --- Delegate: not owned. Changing it while images are being rendered waits for the
    // running requests, so the old delegate is free to go afterwards.
    ImageBrowserViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImageBrowserViewDelegate* delegate);

    // --- Placeholder text shown while there are no items.
    const std::optional<std::string>& emptyPlaceholderString() const { return m_emptyPlaceholderString; }
    void setEmptyPlaceholderString(std::optional<std::string> text);
    QLabel* emptyPlaceholderLabel() const { return m_emptyPlaceholderLabel; }

    // --- Item views
    void rebuild();
    void align();
    const std::vector<ImageBrowserBaseItemView*>& itemViews() const { return m_itemViews; }
    ImageBrowserBaseItemView* itemViewForItem(const ImageBrowserBaseItem* item) const;
    ImageBrowserBaseItemView* itemViewForItemAndResortToLastInItemViewArray(const ImageBrowserBaseItem* item, bool resort);
    ImageBrowserBaseItemView* findItemViewAtPoint(QPoint point) const;
    void forceRedrawItemViews();
    void scrollItemToVisible(const ImageBrowserBaseItem* item);
    // The visible part of the browser; grown by 50 sideways and 200 up and down with the outset.
    QRect visibleRectToTestForRowsWithOutset(bool outset) const;
    void updateItemViewSuperviewsForVisibleRectChange();

    // --- Selection (by equality of the items)
    const ItemList& selectedItems() const { return m_selectedItems; }
    void setSelectedItems(ItemList items);
    bool isItemSelected(const ImageBrowserBaseItem* item) const;

    // --- Progress indicator, shown centred until the next rebuild.
    QWidget* showProgressIndicatorUntilRebuild(bool animate);
    QWidget* progressIndicator() const { return m_progressIndicator; }
    void updateProgressIndicatorFrame();
    void removeProgressIndicator();

    // --- Image requests
    void checkForMissingImages();
    void requestNextImages();
    void checkForMissingImagesBecauseFrameChanged();
    void suspendCheckForMissingImages();
    void requeryAllImages();
    const std::vector<std::shared_ptr<ImageBrowserItem>>& itemsWithMissingImage() const { return m_itemsWithMissingImage; }
    bool isCurrentlyCheckingForMissingImages() const { return m_isCurrentlyCheckingForMissingImages; }
    // The generation of the item set; never 0 while the browser is in use.
    std::int64_t currentQueryImagesItemMagicNumber() const;
    double lastUsedBackingScaleFactor() const { return m_lastUsedBackingScaleFactor; }
    // Compares the window's scale with the last one: a change after the first check asks for
    // every image again at the new resolution.
    void viewDidChangeBackingProperties();

    // --- Scroll area
    // Null while the scroll area is being destroyed: it is only a widget by then.
    QScrollArea* enclosingScrollView() const { return qobject_cast<QScrollArea*>(m_scrollView.data()); }
    void scrollViewFrameSizeChanged();
    void scrollViewDidScroll();

    void teardown();

    // Whether the widget's window draws as active: it is the active window, a tool or popup
    // window, or a dialog over the active window.
    static bool windowIsInActiveState(const QWidget* widget);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The scale images are requested at; the window's device pixel ratio.
    virtual double backingScaleFactor() const;

private:
    struct RequestState;

    ImageBrowserGridLayout gridLayout() const;
    std::vector<ImageBrowserGridLayout::Entry> layoutEntries() const;
    void updatePlaceholderLabel();
    void layoutPlaceholderLabel(const QRect& bounds);
    void attachToEnclosingScrollView();
    void detachFromScrollView();
    void initializeRequests();
    void endRequests();
    void renewQueryGeneration();
    void finishBatch(std::int64_t generation, const std::vector<std::shared_ptr<ImageBrowserItem>>& items,
                     std::vector<platform::Image> images);
    void waitForRunningRequests();
    void releaseItemView(ImageBrowserBaseItemView* view);

    ItemList m_items;
    std::vector<std::shared_ptr<ImageBrowserItem>> m_itemsWithMissingImage;
    std::unordered_set<const ImageBrowserItem*> m_waitingItems;
    std::vector<ImageBrowserBaseItemView*> m_itemViews;
    std::unordered_map<const ImageBrowserBaseItem*, ImageBrowserBaseItemView*> m_viewsByItem;
    // Where item views wait outside the hierarchy; never shown.
    QWidget* m_shelf = nullptr;
    // Read by image requests on workers.
    std::atomic<double> m_cellWidth{96};
    std::atomic<double> m_cellHeight{64};
    std::int64_t m_cellSpacing = 8;
    std::atomic<std::int64_t> m_innerCellPadding{0};
    std::optional<std::string> m_emptyPlaceholderString;
    QLabel* m_emptyPlaceholderLabel = nullptr;
    std::int32_t m_itemBackgroundMode = 0;
    ImageBrowserViewDelegate* m_delegate = nullptr;
    QWidget* m_progressIndicator = nullptr;
    bool m_isCurrentlyCheckingForMissingImages = false;
    double m_lastUsedBackingScaleFactor = 0;
    std::shared_ptr<RequestState> m_requests;
    ItemList m_selectedItems;
    // Held as plain widgets: while the scroll area is being destroyed it deletes this view as a
    // child after its own destructor has run, so a typed pointer to it would no longer be one.
    QPointer<QWidget> m_scrollView;
    QPointer<QWidget> m_scrollViewport;
    QPointer<QScrollBar> m_verticalScroller;
    QPointer<QScrollBar> m_horizontalScroller;
    // The window whose active state and screen the item views follow.
    QPointer<QWidget> m_watchedWindow;
    QPointer<QWindow> m_watchedWindowHandle;
    bool m_isTornDown = false;
};
