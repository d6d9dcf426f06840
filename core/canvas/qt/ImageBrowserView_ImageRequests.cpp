#include "core/canvas/qt/ImageBrowserView.h"

#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include "platform/foundation/Dispatch.h"

#include <mutex>

// What a running batch shares with its browser. The generation tells a batch whether the item
// set it was started for is still current (0: the browser is gone); the query lock is held
// while a batch asks the delegate, so the browser can wait for those calls when it must.
struct ImageBrowserView::RequestState {
    std::atomic<std::int64_t> generation{0};
    std::mutex queryLock;
};

namespace {

// Generations only grow, so a renewed one never equals an old one and is never 0.
std::int64_t nextGeneration()
{
    static std::atomic<std::int64_t> counter{0};
    return ++counter;
}

} // namespace

void ImageBrowserView::initializeRequests()
{
    m_requests = std::make_shared<RequestState>();
    m_requests->generation.store(nextGeneration());
}

void ImageBrowserView::endRequests()
{
    m_requests->generation.store(0);
    waitForRunningRequests();
    m_isCurrentlyCheckingForMissingImages = false;
}

void ImageBrowserView::renewQueryGeneration()
{
    if (!m_isTornDown)
        m_requests->generation.store(nextGeneration());
}

std::int64_t ImageBrowserView::currentQueryImagesItemMagicNumber() const
{
    return m_requests->generation.load();
}

void ImageBrowserView::waitForRunningRequests()
{
    std::lock_guard<std::mutex> wait(m_requests->queryLock);
}

void ImageBrowserView::checkForMissingImages()
{
    m_itemsWithMissingImage.clear();
    m_waitingItems.clear();
    if (m_isTornDown)
        return;
    for (const auto& item : m_items) {
        auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item);
        if (thumbnail && thumbnail->imageRef().isNull() && m_waitingItems.insert(thumbnail.get()).second)
            m_itemsWithMissingImage.push_back(std::move(thumbnail));
    }
    if (!m_itemsWithMissingImage.empty())
        requestNextImages();
}

void ImageBrowserView::checkForMissingImagesBecauseFrameChanged()
{
    requestNextImages();
}

void ImageBrowserView::suspendCheckForMissingImages()
{
    m_itemsWithMissingImage.clear();
    m_waitingItems.clear();
}

void ImageBrowserView::requestNextImages()
{
    if (m_isCurrentlyCheckingForMissingImages || m_isTornDown)
        return;
    if (m_itemsWithMissingImage.empty() || !m_delegate || !isVisible())
        return;
    m_isCurrentlyCheckingForMissingImages = true;
    const QRect near = visibleRectToTestForRowsWithOutset(false).adjusted(
        -int(kImageRequestOutset), -int(kImageRequestOutset), int(kImageRequestOutset), int(kImageRequestOutset));
    std::vector<std::shared_ptr<ImageBrowserItem>> batch;
    for (auto* view : m_itemViews) {
        auto* thumbnailView = dynamic_cast<ImageBrowserItemView*>(view);
        if (!thumbnailView || !m_waitingItems.count(thumbnailView->thumbnailItem()) || !view->frame().intersects(near))
            continue;
        batch.push_back(thumbnailView->imageBrowserItem());
        m_waitingItems.erase(thumbnailView->thumbnailItem());
        if (batch.size() == kMaximumImagesPerBatch)
            break;
    }
    if (batch.empty()) {
        // Items far from the visible area wait until scrolling brings them near.
        m_isCurrentlyCheckingForMissingImages = false;
        return;
    }
    std::erase_if(m_itemsWithMissingImage, [this](const auto& item) { return !m_waitingItems.count(item.get()); });

    const std::int64_t generation = m_requests->generation.load();
    ImageBrowserViewDelegate* delegate = m_delegate;
    const double scale = backingScaleFactor();
    std::shared_ptr<RequestState> state = m_requests;
    const ImageBrowserView* browser = this;
    QPointer<ImageBrowserView> self(this);
    platform::Dispatch::globalQueue(platform::QualityOfService::Default)
        .async([state, generation, delegate, scale, browser, self, batch = std::move(batch)]() mutable {
            std::vector<platform::Image> images(batch.size());
            {
                // The browser waits on this lock before it lets the delegate or itself go, and it
                // makes the generation stale first, so a request that still finds it current may
                // use both.
                std::lock_guard<std::mutex> querying(state->queryLock);
                platform::Dispatch::apply(batch.size(), [&](std::size_t i) {
                    if (state->generation.load() != generation)
                        return;
                    images[i] = delegate->imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*browser, batch[i], scale);
                });
            }
            platform::Dispatch::mainQueue().async(
                [generation, self, batch = std::move(batch), images = std::move(images)]() mutable {
                    if (self)
                        self->finishBatch(generation, batch, std::move(images));
                });
        });
}

void ImageBrowserView::finishBatch(std::int64_t generation, const std::vector<std::shared_ptr<ImageBrowserItem>>& items,
                                   std::vector<platform::Image> images)
{
    m_isCurrentlyCheckingForMissingImages = false;
    const std::int64_t current = m_requests->generation.load();
    if (m_isTornDown || current == 0)
        return;
    if (generation == current) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (images[i].isNull())
                continue;
            items[i]->setImageRef(std::move(images[i]));
            if (auto* view = itemViewForItem(items[i].get()))
                view->update();
        }
    }
    // A stale batch's images are dropped; the collection that made it stale put its items back.
    requestNextImages();
}

void ImageBrowserView::requeryAllImages()
{
    if (m_isTornDown)
        return;
    // A running batch finds its generation stale and drops its images; nothing waits for it.
    renewQueryGeneration();
    for (const auto& item : m_items)
        if (auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item); thumbnail && !thumbnail->imageRef().isNull()) {
            thumbnail->setImageRef(platform::Image());
            if (auto* view = itemViewForItem(thumbnail.get()))
                view->update();
        }
    checkForMissingImages();
}
