/*
 * Builds a popover that turns the shared generation history into browser items and hands a clicked
 * entry back to the sheet's controller. Opening loads the views, measures the browser and shows
 * the popover at that size. The browser then calls back through the delegate methods for images
 * and clicks. Both callbacks find the history entry through m_items, which pairs each browser item
 * with its entry.
 */
#include "artpromptkit/MLContentGenerationSheetHistoryWidget.h"

#include "artpromptkit/MLContentGenerationSheet.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// Only a weak reference is kept, so an open popover does not keep the sheet alive.
MLContentGenerationSheetHistoryWidget::MLContentGenerationSheetHistoryWidget(std::weak_ptr<HVBaseSheet> contentGenerationSheet)
    : m_contentGenerationSheet(std::move(contentGenerationSheet))
{
}

// The browser view belongs to the widget tree and can outlive this destructor body, so it must
// stop calling a delegate whose members are about to go. The QPointer is null if the view was
// never created or is already deleted.
MLContentGenerationSheetHistoryWidget::~MLContentGenerationSheetHistoryWidget()
{
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
}

// Null when the sheet has gone or is of another type, so callers check the result on each use.
std::shared_ptr<MLContentGenerationSheet> MLContentGenerationSheetHistoryWidget::sheet() const
{
    return std::dynamic_pointer_cast<MLContentGenerationSheet>(m_contentGenerationSheet.lock());
}

QWidget* MLContentGenerationSheetHistoryWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("MLContentGenerationSheetHistoryWidgetContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below makes the scroll area its owner, and the
    // QPointer only observes it.
    m_imageBrowserView = new ImageBrowserView;
    m_imageBrowserView->setObjectName("MLContentGenerationSheetHistoryImageBrowserView");
    scroll->setWidget(m_imageBrowserView);
    layout->addWidget(scroll);
    return content;
}

void MLContentGenerationSheetHistoryWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // The delegate is in place before the items are set, so the first image requests already find
    // it.
    m_imageBrowserView->setDelegate(this);
    m_imageBrowserView->setCellSize(platform::Size(96, 122));
    m_imageBrowserView->setCellSpacing(16);
    m_imageBrowserView->setInnerCellPadding(4);
    updateImageBrowserItems();
}

void MLContentGenerationSheetHistoryWidget::updateImageBrowserItems()
{
    if (!m_imageBrowserView)
        return;
    // The pairs are complete before setItems() hands the items over, because image requests look
    // entries up in m_items. Without a history the browser is given an empty list.
    m_items.clear();
    ImageBrowserView::ItemList items;
    const auto& history = MNMLContentGenerationController::historyItems();
    if (history) {
        std::size_t index = 0;
        for (const auto& entry : *history) {
            // The number restarts at 0 with each update, so the identifiers are unique within one
            // list: "MLHistoryItem 0", "MLHistoryItem 1".
            auto item = ImageBrowserItem::create(entry->prompt, "MLHistoryItem " + std::to_string(index++));
            m_items.emplace_back(item, entry);
            items.push_back(item);
        }
    }
    m_imageBrowserView->setItems(std::move(items));
}

void MLContentGenerationSheetHistoryWidget::openWithSender(QWidget* sender)
{
    // The browser view does not exist until the views are created, and the size below is measured
    // from it.
    loadNibAndCreateViewsNow();
    if (!m_imageBrowserView)
        return;
    const platform::Size required = m_imageBrowserView->requiredSizeForEverythingVisibleForWidth(kWidth);
    // A required height of 250.2 becomes 251 + 4 = 255; one of 900 is cut to 700 and the scroll
    // area reaches the rest.
    m_openedContentSize = QSize(kWidth, std::min(int(std::ceil(required.height)) + 4, kMaximumHeight));
    showAttachedToViewWithSizeAndPreferredEdge(sender, m_openedContentSize, MinYEdge);
}

// Compares addresses, so only an item from the current list is found; for others the result is
// null.
MNMLHistoryItemPointer MLContentGenerationSheetHistoryWidget::historyItemForItem(const ImageBrowserItem* item) const
{
    for (const auto& [browserItem, entry] : m_items)
        if (browserItem.get() == item)
            return entry;
    return nullptr;
}

void MLContentGenerationSheetHistoryWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&,
                                                                                  const std::shared_ptr<ImageBrowserItem>& item,
                                                                                  ImageBrowserItemView&)
{
    auto entry = historyItemForItem(item.get());
    // The locked sheet stays alive during the restore. If the sheet, its controller or the entry
    // is missing, the click just closes the popover.
    if (auto owner = sheet(); owner && entry && owner->contentGenerationController())
        owner->contentGenerationController()->restoreHistoryItem(entry);
    close();
}

platform::Image MLContentGenerationSheetHistoryWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Reads m_items without changing it; an item with no entry gets an empty image.
    auto entry = historyItemForItem(item.get());
    return entry ? entry->previewImageFittingInSize(view.cellSize(), backingScaleFactor) : platform::Image();
}
