/*
 * Drives an image browser inside a scroll area with real and synthetic mouse events and checks its
 * layout, its view reuse and its loading of images in the background. The browser asks a delegate
 * for images on worker threads and puts them on the items on the main thread; the delegate here
 * logs each request and can block it, so a test can stop a batch halfway and look at the state in
 * between. Tests therefore call hold() before handing over items, wait for requests, let some
 * through, and run the event loop with settle() to have images delivered. Blocked requests must be
 * released before the browser is destroyed.
 */
#include "CanvasWidgetTestSupport.h"
#include "WidgetPictures.h"

#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserGroupItemView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserItemViewNameBadge.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include "platform/foundation/Dispatch.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace canvasqttest;

namespace {

// Renders a flat image per item on workers, records what it was asked and when, and can hold
// requests back until the test lets them through.
class RecordingDelegate : public ImageBrowserViewDelegate
{
public:
    // Runs on the browser's workers. The request is logged first and then waits at the gate, so
    // waitForRequests() sees requests that are still held back. Past the gate the lock is dropped,
    // since the counting and drawing below must be able to overlap between workers.
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double scale) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::string name = item->identifier().value_or("?");
        // The ticket is the request's place in the log. With m_allowed at 5, tickets 0 ... 4 pass
        // and ticket 5 waits until more are let through.
        const int ticket = int(m_requested.size());
        m_requested.push_back(name);
        m_scales.push_back(scale);
        m_onMainThread = m_onMainThread || platform::isMainThread();
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return ticket < m_allowed; });
        lock.unlock();
        // Keeps the highest number of requests seen running together. A failed exchange reloads
        // seen, so the loop ends once this thread has stored its number or another has stored one
        // at least as high.
        const int now = ++m_running;
        int seen = m_maxRunning.load();
        while (now > seen && !m_maxRunning.compare_exchange_weak(seen, now)) {
        }
        // Stretches the work so that requests running side by side really overlap and m_maxRunning
        // can show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_workMs));
        --m_running;
        // Counted before the picture is drawn and returned, so finished() can reach its number
        // slightly before the browser has the image.
        ++m_finished;
        if (m_nullFor.count(name))
            return {};
        const platform::Size cell = view.cellSize();
        // The image is as large as the cell's inside in device pixels: a 96 wide cell without
        // padding gives 192 at scale 2 and 96 at scale 1, which lets a test tell from the width
        // which scale an image was made for. The lower bound of 1 keeps the buffer from being
        // empty when padding eats up the cell.
        const int w = std::max(1, int((cell.width - 2 * double(view.innerCellPadding())) * scale));
        const int h = std::max(1, int((cell.height - 2 * double(view.innerCellPadding())) * scale));
        std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
        // The colour comes from the identifier, so one item looks the same each time it is drawn
        // within a run. The terms below stay under 256 and do not wrap.
        const std::size_t hue = std::hash<std::string>()(name);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = std::uint8_t(80 + (hue % 150) * x / std::max(1, w));
                p[1] = std::uint8_t(60 + ((hue >> 8) % 180) * y / std::max(1, h));
                p[2] = std::uint8_t(120 + (hue >> 16) % 120);
                p[3] = 255;
            }
        return platform::Image::createBGRAFromBytes(pixels.data(), w, h);
    }
    // This and the other mouse callbacks record without the lock: they are called while the test's
    // own thread handles mouse events, not from the image workers.
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView&) override
    {
        clicks.push_back(item->identifier().value_or("?"));
    }
    void imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                      ImageBrowserItemView&) override
    {
        doubleClicks.push_back(item->identifier().value_or("?"));
    }
    // Hands out whatever the test has put into animationFrames; an empty optional means that the
    // item has no animation.
    std::optional<std::vector<platform::Image>>
    imageBrowserViewRequestsAnimationImagesForItemInView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                         ImageBrowserItemView&) override
    {
        animationRequests.push_back(item->identifier().value_or("?"));
        return animationFrames;
    }
    // The menu is made without a parent and watched through a QPointer, so lastMenu turns null
    // once the menu is deleted instead of dangling.
    QMenu* contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserView&) override
    {
        menuRequests.push_back(item->identifier().value_or("?"));
        auto* menu = new QMenu();
        menu->addAction("Reveal");
        lastMenu = menu;
        return menu;
    }

    // --- Control from the test
    void hold() { setAllowed(0); }
    // Adds to the present limit, so it belongs after hold(): the default limit is INT_MAX, and
    // adding to that would overflow.
    void letThrough(int count) { setAllowed(m_allowedValue() + count); }
    void releaseAll() { setAllowed(INT_MAX); }
    // Waits for requests that have arrived, not for finished ones, and gives false after the
    // timeout. It blocks without running the event loop, so no image is delivered meanwhile.
    bool waitForRequests(std::size_t count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requested.size() >= count; });
    }
    // Returns a copy, because workers may append to the log while the test reads it.
    std::vector<std::string> requested()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requested;
    }
    std::vector<double> scales()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_scales;
    }
    void clearRecords()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allowed -= int(m_requested.size()) * (m_allowed == INT_MAX ? 0 : 1);
        m_requested.clear();
        m_scales.clear();
    }
    int maxRunning() const { return m_maxRunning; }
    int finished() const { return m_finished; }
    bool askedOnMainThread() const { return m_onMainThread; }
    // The set is read on the workers without the lock, so names have to be added before the first
    // request. The same goes for setWorkMs().
    void returnNothingFor(std::string name) { m_nullFor.insert(std::move(name)); }
    void setWorkMs(int ms) { m_workMs = ms; }

    std::vector<std::string> clicks;
    std::vector<std::string> doubleClicks;
    std::vector<std::string> menuRequests;
    std::vector<std::string> animationRequests;
    std::optional<std::vector<platform::Image>> animationFrames;
    QPointer<QMenu> lastMenu;

private:
    int m_allowedValue()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_allowed;
    }
    // Wakes everyone: workers with different tickets and a waiting test share one condition
    // variable, and waking a single waiter could pick one whose condition still does not hold.
    void setAllowed(int allowed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allowed = allowed;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_requested;
    std::vector<double> m_scales;
    // The gate stands open unless a test calls hold(), so most tests get their images without
    // further steps.
    int m_allowed = INT_MAX;
    std::atomic<int> m_running{0};
    std::atomic<int> m_maxRunning{0};
    std::atomic<int> m_finished{0};
    std::atomic<bool> m_onMainThread{false};
    std::set<std::string> m_nullFor;
    int m_workMs = 15;
};

// A browser whose window scale the test sets.
class ScaledBrowser : public ImageBrowserView
{
public:
    // Fixed here so that image sizes and requested scales do not depend on the screen the tests
    // run on. Changing it alone does nothing; the browser notices through
    // viewDidChangeBackingProperties().
    double scale = 2;

protected:
    double backingScaleFactor() const override { return scale; }
};

// The delegate is a member of the fixture and so outlives the window that TearDown or a test
// destroys. The window owns the scroll area, which owns the browser; both raw pointers dangle once
// the window is reset.
struct ImageBrowserWidget : QtCanvasTest {
    RecordingDelegate delegate;
    std::unique_ptr<QWidget> window;
    QScrollArea* scrollArea = nullptr;
    ScaledBrowser* browser = nullptr;

    void SetUp() override
    {
        QtCanvasTest::SetUp();
        window = std::make_unique<QWidget>();
        scrollArea = new QScrollArea(window.get());
        // Without a frame and scroll bars the viewport is exactly as large as the scroll area,
        // which makes the expected coordinates plain numbers. The hidden vertical bar can still be
        // moved by its value.
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser = new ScaledBrowser();
        browser->setDelegate(&delegate);
        scrollArea->setWidget(browser);
    }
    void TearDown() override
    {
        // The order matters: the browser waits for its running requests when it goes, so one still
        // held by the delegate would block the reset for ever. Work already queued for the main
        // thread is then run before the base class tears down.
        delegate.releaseAll();
        window.reset();
        platform::RunLoop::main().runUntilIdle();
        QtCanvasTest::TearDown();
    }
    void show(int width, int height)
    {
        // Both sizes are set by hand because no layout ties the scroll area to the window.
        window->resize(width, height);
        scrollArea->setGeometry(0, 0, width, height);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    static void settle() { processPendingEvents(); }
    // Lets every request through and waits until nothing is missing that can be had.
    void loadAllImages()
    {
        // The gate stays open afterwards, so a test that wants to stop later requests has to call
        // hold() again. The loop gives up after 200 rounds without failing; the checks that follow
        // in the test then show what is missing.
        delegate.releaseAll();
        for (int i = 0; i < 200 && browser->isCurrentlyCheckingForMissingImages(); ++i) {
            settle();
            QTest::qWait(5);
        }
        settle();
    }
    // Item 3 gets the display name "item 3" and the identifier "item3"; the delegate logs the
    // identifier.
    static ImageBrowserView::ItemList makeThumbnails(int count, const std::string& prefix = "item")
    {
        ImageBrowserView::ItemList items;
        for (int i = 0; i < count; ++i) {
            const std::string number = std::to_string(i);
            std::string name = prefix;
            name.append(1, ' ').append(number);
            items.push_back(ImageBrowserItem::create(name, std::string(prefix).append(number)));
        }
        return items;
    }
    // Null for a group heading or an item without a view, since the cast only succeeds for
    // thumbnail views.
    ImageBrowserItemView* thumbnailView(const std::shared_ptr<ImageBrowserBaseItem>& item) const
    {
        return dynamic_cast<ImageBrowserItemView*>(browser->itemViewForItem(item.get()));
    }
    // Needs an item that has a thumbnail view. The result is in window coordinates because the
    // mouse events are sent to the window and find their widget from there.
    QPoint centreInWindow(const std::shared_ptr<ImageBrowserBaseItem>& item) const
    {
        return thumbnailView(item)->mapTo(window.get(), thumbnailView(item)->rect().center());
    }
};

} // namespace

TEST_F(ImageBrowserWidget, LaysOutInTheScrollAreaAndReusesViewsByItem)
{
    // Keeps images out while the bare geometry is checked; loadAllImages() opens the gate again
    // further down.
    delegate.hold();
    show(420, 300);
    EXPECT_EQ(browser->width(), 420) << "the browser takes the viewport's width";
    auto items = makeThumbnails(4);
    auto plain = ImageBrowserItem::create(std::nullopt, "plain");
    items.push_back(plain);
    browser->setItems(items);
    std::vector<QRect> frames;
    for (const auto& item : items)
        frames.push_back(browser->itemViewForItem(item.get())->frame());
    // Columns are 96 + 8 = 104 apart and rows 64 + 8 = 72. Four columns with a gap on both outer
    // sides would need 4 * 96 + 5 * 8 = 424, more than 420, so the fourth item starts a new row.
    EXPECT_EQ(frames, (std::vector<QRect>{{56, 8, 96, 64}, {160, 8, 96, 64}, {264, 8, 96, 64}, {56, 80, 96, 64}, {160, 80, 96, 64}}));
    EXPECT_EQ(browser->height(), 300) << "never shorter than the visible area";
    ASSERT_TRUE(thumbnailView(items[0])->nameBadge());
    // The badge is placed in the browser's coordinates, not the cell's: 4 in from the cell's left
    // edge at 56, and ending 2 above its bottom edge at 72.
    EXPECT_EQ(thumbnailView(items[0])->nameBadge()->geometry(), QRect(60, 50, 88, 20));
    EXPECT_FALSE(thumbnailView(plain)->nameBadge()) << "no badge without a display name";
    EXPECT_EQ(thumbnailView(plain)->imageRectForImageSize(QSizeF(192, 128)), QRectF(0, 0, 96, 64))
        << "an unnamed thumbnail's image takes the whole cell";
    // The height left for the image is 40, so an image of 3 to 2 becomes 60 wide and is centred:
    // (96 - 60) / 2 = 18.
    EXPECT_EQ(thumbnailView(items[0])->imageRectForImageSize(QSizeF(192, 128)), QRectF(18, 0, 60, 40))
        << "a named one leaves the name band free";

    loadAllImages();
    ASSERT_FALSE(std::static_pointer_cast<ImageBrowserItem>(items[0])->imageRef().isNull());
    auto* firstView = browser->itemViewForItem(items[0].get());
    auto* badge = thumbnailView(items[0])->nameBadge();
    // Counted after all images are in, so any later request could only come from setting the items
    // again.
    const auto requestsBefore = delegate.requested().size();
    // The same items again, in another order and with one listed twice: views and images stay,
    // the doubled item gets one view at its last place.
    browser->setItems({items[2], items[0], items[1], items[3], plain, items[0]});
    settle();
    EXPECT_EQ(browser->itemViewForItem(items[0].get()), firstView);
    EXPECT_EQ(thumbnailView(items[0])->nameBadge(), badge);
    EXPECT_EQ(browser->itemViews().size(), 5u);
    EXPECT_EQ(browser->itemViews().back(), firstView);
    // With its first place dropped, the doubled item is fifth: second row, middle column.
    EXPECT_EQ(firstView->frame(), QRect(160, 80, 96, 64));
    EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(items[0])->imageRef().isNull());
    EXPECT_EQ(delegate.requested().size(), requestsBefore) << "no image asked for again";

    // Lookups.
    EXPECT_EQ(browser->itemWithIdentifier("item3"), items[3]);
    EXPECT_EQ(browser->itemWithIdentifier("nothing"), nullptr);
    items[1]->setUserInfo(platform::Value("tag"));
    EXPECT_EQ(browser->itemWithUserInfoEquals(platform::Value("tag")), items[1]);
    EXPECT_EQ(browser->findItemViewAtPoint(QPoint(170, 90)), firstView);

    // An empty browser is as high as the visible area; without items its placeholder shows.
    browser->setItems({});
    EXPECT_TRUE(browser->itemViews().empty());
    EXPECT_EQ(browser->height(), 300);
    browser->setEmptyPlaceholderString("Nothing here");
    ASSERT_TRUE(browser->emptyPlaceholderLabel());
    EXPECT_EQ(browser->emptyPlaceholderLabel()->text(), "Nothing here");
    browser->setItems(items);
    EXPECT_FALSE(browser->emptyPlaceholderLabel()) << "items replace the placeholder";
}

TEST_F(ImageBrowserWidget, CellGeometryKeepsSaneValues)
{
    show(420, 300);
    browser->setItems(makeThumbnails(3));
    // Sizes that are zero, negative or not a number are refused as a whole, even if only one side
    // is bad, and the last good size stays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const platform::Size bad : {platform::Size(0, 64), platform::Size(-10, 64), platform::Size(nan, 64), platform::Size(96, nan)}) {
        browser->setCellSize(bad);
        EXPECT_EQ(browser->cellSize(), platform::Size(96, 64));
    }
    // Unlike a bad size, a negative spacing is not ignored but becomes 0.
    browser->setCellSpacing(-4);
    EXPECT_EQ(browser->cellSpacing(), 0);
    browser->setCellSpacing(8);
    // Narrower than one cell: still one column, and enlarging leaves the size alone.
    scrollArea->setGeometry(0, 0, 100, 300);
    settle();
    EXPECT_EQ(browser->width(), 100);
    browser->enlargeCellSizeForCurrentWidthToFillWidth();
    EXPECT_EQ(browser->cellSize(), platform::Size(96, 64));
    // In a single column the second item sits one row pitch below the first: 8 + 72.
    EXPECT_EQ(browser->itemViews()[1]->frame().topLeft(), QPoint(0, 80));
    // Wide enough: the columns fill the width.
    scrollArea->setGeometry(0, 0, 420, 300);
    settle();
    browser->enlargeCellSizeForCurrentWidthToFillWidth();
    // 3 * 129 + 4 * 8 = 419 still fits into 420, while cells of 130 would need 422. The number of
    // columns stays at three.
    EXPECT_EQ(browser->cellSize().width, 129);
    EXPECT_EQ(browser->requiredSizeForEverythingVisibleForWidth(420).width, 2 * 8 + 3 * (129 + 8));
    // A progress indicator goes with the next rebuild.
    QWidget* spinner = browser->showProgressIndicatorUntilRebuild(true);
    ASSERT_TRUE(spinner);
    // A second call returns the indicator already there instead of stacking another on top.
    EXPECT_EQ(browser->showProgressIndicatorUntilRebuild(true), spinner);
    EXPECT_EQ(spinner->geometry().topLeft(), QPoint((420 - 16) / 2, (browser->height() - 16) / 2));
    browser->rebuild();
    EXPECT_FALSE(browser->progressIndicator());
}

TEST_F(ImageBrowserWidget, TenThousandItemsKeepViewsOnlyNearTheVisibleRows)
{
    // Only the view hierarchy matters here, so no request is allowed to get as far as drawing.
    delegate.hold();
    show(420, 300);
    const auto items = makeThumbnails(10000);
    browser->setItems(items);
    // Picks the rows whose views are attached at the moment; detached views are still in
    // itemViews() and have to be skipped.
    auto attached = [&] {
        std::vector<int> rows;
        for (auto* view : browser->itemViews())
            if (view->hasSuperview())
                rows.push_back(view->frame().y());
        return rows;
    };
    const auto near = attached();
    ASSERT_FALSE(near.empty());
    // Visible 0 ... 300, grown by 200 up and down: rows whose tops lie below 500.
    EXPECT_LE(*std::max_element(near.begin(), near.end()), 500);
    // Row tops are 8 + 72 * n: the seventh is at 440, the eighth at 512 and so past the limit of
    // 500.
    EXPECT_EQ(near.size(), 3u * 7u) << "seven rows of three near the top";
    scrollArea->verticalScrollBar()->setValue(72 * 1000);
    settle();
    const auto later = attached();
    ASSERT_FALSE(later.empty());
    // A row that reaches into the grown area from above may start up to one row pitch before it.
    // The area is 300 + 2 * 200 = 700 high, which at 72 a row touches at most eleven rows.
    EXPECT_GE(*std::min_element(later.begin(), later.end()), 72 * 1000 - 200 - 72);
    EXPECT_LE(later.size(), 3u * 11u);
    EXPECT_EQ(browser->itemViews().size(), 10000u) << "views leave the hierarchy, not the browser";
}

TEST_F(ImageBrowserWidget, ClicksDoubleClicksAndTheContextMenuReachTheDelegate)
{
    show(420, 300);
    const auto items = makeThumbnails(6);
    browser->setItems(items);
    loadAllImages();
    const QPoint first = centreInWindow(items[0]);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(delegate.clicks, std::vector<std::string>{"item0"});
    // Outlasts the double click interval, so the next press counts as a new click and is not
    // joined to this one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);

    const QPoint second = centreInWindow(items[1]);
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(delegate.doubleClicks, std::vector<std::string>{"item1"});
    QTest::qWait(QApplication::doubleClickInterval() + 50);

    // A triple click: a click, a double click, and nothing for the third.
    delegate.clicks.clear();
    delegate.doubleClicks.clear();
    auto* view = thumbnailView(items[2]);
    const QPointF local = view->rect().center();
    // Sends straight to the view with made-up times. Going through the window, Qt would decide by
    // itself which presses are double clicks, and the result would depend on how fast the test
    // runs.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held, qulonglong time) {
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, 100000);
    send(QEvent::MouseButtonRelease, Qt::NoButton, 100010);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, 100100);
    send(QEvent::MouseButtonRelease, Qt::NoButton, 100110);
    // Qt reports the third press of a triple click as a plain press. It comes 100 ms after the
    // double click, and only that closeness tells it from a new click.
    send(QEvent::MouseButtonPress, Qt::LeftButton, 100200);
    send(QEvent::MouseButtonRelease, Qt::NoButton, 100210);
    EXPECT_EQ(delegate.clicks, std::vector<std::string>{"item2"});
    EXPECT_EQ(delegate.doubleClicks, std::vector<std::string>{"item2"});

    // A right press asks for the item's menu and shows it.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, centreInWindow(items[3]));
    EXPECT_EQ(delegate.menuRequests, std::vector<std::string>{"item3"});
    ASSERT_TRUE(delegate.lastMenu);
    // Reaching this line shows that the menu opens without blocking; a modal one would have kept
    // the mouse click from returning.
    EXPECT_TRUE(delegate.lastMenu->isVisible());
    delegate.lastMenu->close();
    settle();
}

TEST_F(ImageBrowserWidget, HoverExpandsTheBadgeOverTheRowBelowAndLeavingPutsItBack)
{
    show(420, 300);
    auto items = makeThumbnails(6);
    std::static_pointer_cast<ImageBrowserItem>(items[1])
        ->setDisplayName("A name far too long for one small cell of the browser");
    browser->setItems(items);
    loadAllImages();
    auto* view = thumbnailView(items[1]);
    auto* badge = view->nameBadge();
    ASSERT_TRUE(badge);
    const QRect normal = badge->geometry();
    // The point lies left of the first column and below the two rows. Starting from there makes
    // the next move a real entry into the item, wherever the pointer was before.
    QTest::mouseMove(window->windowHandle(), QPoint(10, 290));
    QTest::mouseMove(window->windowHandle(), centreInWindow(items[1]));
    settle();
    EXPECT_TRUE(view->isHovered());
    EXPECT_TRUE(badge->hovered());
    EXPECT_GT(badge->width(), normal.width());
    EXPECT_EQ(badge->geometry(), view->expandedRectForNameBadge());
    // The wider badge may spread over neighbouring cells but has to stay within the browser's
    // sides.
    EXPECT_GE(badge->x(), 0);
    EXPECT_LE(badge->geometry().right(), browser->width());
    QTest::mouseMove(window->windowHandle(), QPoint(10, 290));
    settle();
    EXPECT_FALSE(view->isHovered());
    EXPECT_FALSE(badge->hovered());
    EXPECT_EQ(badge->geometry(), normal);
}

TEST_F(ImageBrowserWidget, HoveringPlaysTheDelegatesFramesUntilThePointerLeaves)
{
    show(420, 300);
    const auto items = makeThumbnails(3);
    browser->setItems(items);
    loadAllImages();
    std::vector<platform::Image> frames;
    for (std::uint8_t shade : {40, 120, 200}) {
        std::vector<std::uint8_t> pixels(8 * 8 * 4, shade);
        frames.push_back(platform::Image::createBGRAFromBytes(pixels.data(), 8, 8));
    }
    delegate.animationFrames = frames;
    auto* view = thumbnailView(items[0]);
    QTest::mouseMove(window->windowHandle(), QPoint(10, 290));
    QTest::mouseMove(window->windowHandle(), centreInWindow(items[0]));
    // Checked directly after the move, before any waiting, so the start delay cannot have run out
    // in the normal case.
    EXPECT_TRUE(delegate.animationRequests.empty()) << "asked only after a short stay";
    for (int i = 0; i < 200 && delegate.animationRequests.empty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(delegate.animationRequests, std::vector<std::string>{"item0"});
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->animationImages().size(), 3u);
    std::set<std::int64_t> shown;
    // Looks twice per frame interval so that no frame is missed between looks, and stops as soon
    // as all three indices have been seen.
    for (int i = 0; i < 200 && shown.size() < 3; ++i) {
        shown.insert(view->currentAnimationImageIndex());
        QTest::qWait(ImageBrowserItemView::kAnimationFrameIntervalMs / 2);
    }
    EXPECT_EQ(shown.size(), 3u) << "the frames go round";
    QTest::mouseMove(window->windowHandle(), QPoint(10, 290));
    settle();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->animationImages().empty());
    // A delegate with no frames plays nothing.
    delegate.animationFrames.reset();
    QTest::mouseMove(window->windowHandle(), centreInWindow(items[1]));
    QTest::qWait(ImageBrowserItemView::kAnimationStartDelayMs + 60);
    EXPECT_FALSE(thumbnailView(items[1])->isAnimating());
}

TEST_F(ImageBrowserWidget, RequestsAtMostFiveVisibleImagesAtATimeInParallelAndSetsThemOnTheMainThread)
{
    delegate.hold();
    delegate.setWorkMs(40);
    show(420, 300);
    // Twelve visible items, then more far below the visible area.
    const auto items = makeThumbnails(60);
    browser->setItems(items);
    settle();
    ASSERT_TRUE(delegate.waitForRequests(5));
    // Gives a sixth request time to turn up, if the browser were to send one. The log is sorted
    // next because workers arrive in no fixed order.
    QTest::qWait(50);
    auto firstBatch = delegate.requested();
    std::sort(firstBatch.begin(), firstBatch.end());
    EXPECT_EQ(firstBatch, (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4"}))
        << "the first five in layout order, asked side by side";
    for (double scale : delegate.scales())
        EXPECT_EQ(scale, 2);
    // Opens the gate for tickets 0 ... 4 only; the next batch will be logged but held.
    delegate.letThrough(5);
    // The requests have run, but the images reach the items only on the main thread.
    for (int i = 0; i < 200 && delegate.finished() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Plain sleeping, here and in the loop above, keeps the event loop from running, so the
    // finished images cannot be delivered yet. The extra pause lets the workers get from counting
    // to returning.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::static_pointer_cast<ImageBrowserItem>(items[0])->imageRef().isNull());
    EXPECT_FALSE(delegate.askedOnMainThread());
    EXPECT_GE(delegate.maxRunning(), 2) << "one batch's requests run side by side";
    // Delivering the first batch on the main thread starts the next one.
    for (int i = 0; i < 200 && delegate.requested().size() < 10; ++i) {
        settle();
        delegate.waitForRequests(10, 5);
    }
    ASSERT_EQ(delegate.requested().size(), 10u);
    EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(items[0])->imageRef().isNull());
    EXPECT_EQ(delegate.requested().size(), 10u);

    loadAllImages();
    // Visible 0 ... 300 grown by 100: rows up to 400, that is rows at 8 ... 368: six rows.
    const auto asked = delegate.requested();
    // Six rows of three. Item 20 is in the seventh row, whose top at 440 lies beyond 400.
    EXPECT_EQ(asked.size(), 18u);
    EXPECT_TRUE(std::static_pointer_cast<ImageBrowserItem>(items[20])->imageRef().isNull());
    // Scrolling brings further rows near.
    scrollArea->verticalScrollBar()->setValue(144);
    settle();
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), 24u);
    EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(items[20])->imageRef().isNull());
}

TEST_F(ImageBrowserWidget, NewItemsDuringABatchDropItsImages)
{
    delegate.hold();
    show(420, 300);
    const auto first = makeThumbnails(3, "old");
    browser->setItems(first);
    ASSERT_TRUE(delegate.waitForRequests(3));
    // The number marks the batch that is running; a result counts only if its batch is still the
    // current one.
    const std::int64_t generation = browser->currentQueryImagesItemMagicNumber();
    EXPECT_NE(generation, 0);
    // The same item objects again (so they would accept an image) while their batch runs.
    browser->setItems(first);
    EXPECT_NE(browser->currentQueryImagesItemMagicNumber(), generation);
    // Frees just the three stale requests. Those of the new batch get tickets 3 ... 5 and stay
    // held, so an image found on an item below could only have come from the stale batch.
    delegate.letThrough(3);
    for (int i = 0; i < 200 && delegate.finished() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    settle();
    // The stale batch's images are dropped; the items are asked for again in a new batch.
    ASSERT_TRUE(delegate.waitForRequests(6));
    for (const auto& item : first)
        EXPECT_TRUE(std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull());
    loadAllImages();
    for (const auto& item : first)
        EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull());
}

TEST_F(ImageBrowserWidget, NoImageLeavesThePlaceholderUntilTheNextCollection)
{
    delegate.returnNothingFor("item1");
    show(420, 300);
    const auto items = makeThumbnails(3);
    browser->setItems(items);
    loadAllImages();
    EXPECT_TRUE(std::static_pointer_cast<ImageBrowserItem>(items[1])->imageRef().isNull());
    EXPECT_FALSE(ImageBrowserItemView::placeholderImage().isNull()) << "the placeholder resource is found";
    const auto asked = delegate.requested().size();
    scrollArea->verticalScrollBar()->setValue(1);
    settle();
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), asked) << "scrolling does not ask again";
    // Setting the items forgets that item1 came back empty. The other two still have their images,
    // which is why only one request is added.
    browser->setItems(items);
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), asked + 1) << "a new collection asks once more";
}

TEST_F(ImageBrowserWidget, AHiddenBrowserRequestsNothingUntilShown)
{
    auto items = makeThumbnails(3);
    // The gate is open here, so an empty log means that the browser itself held back.
    browser->setItems(items);
    settle();
    EXPECT_TRUE(delegate.requested().empty()) << "not in a shown window";
    show(420, 300);
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), 3u);
}

TEST_F(ImageBrowserWidget, OnlyALaterScaleChangeAsksForEveryImageAgain)
{
    browser->scale = 2;
    show(420, 300);
    EXPECT_EQ(browser->lastUsedBackingScaleFactor(), 2) << "the first check only records the scale";
    const auto items = makeThumbnails(3);
    browser->setItems(items);
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), 3u);
    // Called with the scale unchanged: the browser compares it with the one last used and keeps
    // its images.
    browser->viewDidChangeBackingProperties();
    loadAllImages();
    EXPECT_EQ(delegate.requested().size(), 3u) << "the same scale changes nothing";
    browser->scale = 1;
    browser->viewDidChangeBackingProperties();
    loadAllImages();
    // Three requests at the first scale and three at the second; the scales are logged in the
    // order asked, so the last one belongs to the new round.
    ASSERT_EQ(delegate.requested().size(), 6u);
    EXPECT_EQ(delegate.scales().back(), 1);
    EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(items[0])->imageRef().isNull());
}

TEST_F(ImageBrowserWidget, ARequeryDuringABatchNeitherWaitsNorKeepsItsImages)
{
    show(420, 300);
    const auto items = makeThumbnails(3);
    browser->setItems(items);
    loadAllImages();
    // Three requests have already passed, so a limit of 0 holds every further ticket from 3 on.
    delegate.hold();
    browser->scale = 1;
    // The new scale asks again; the first batch is held inside the delegate.
    browser->viewDidChangeBackingProperties();
    ASSERT_TRUE(delegate.waitForRequests(6));
    // A second change while that batch runs returns at once (the delegate is still held, so
    // waiting for it would never end) and makes the batch stale.
    browser->scale = 2;
    browser->viewDidChangeBackingProperties();
    EXPECT_TRUE(browser->isCurrentlyCheckingForMissingImages());
    // A scale change clears the old images at once instead of keeping them until new ones arrive.
    for (const auto& item : items)
        EXPECT_TRUE(std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull());
    loadAllImages();
    const auto scales = delegate.scales();
    // Three at first, three at scale 1 whose results are thrown away, and three more at scale 2.
    ASSERT_EQ(scales.size(), 9u);
    EXPECT_EQ(scales.back(), 2) << "asked again at the newest scale";
    for (const auto& item : items) {
        const platform::Image& image = std::static_pointer_cast<ImageBrowserItem>(item)->imageRef();
        ASSERT_FALSE(image.isNull());
        // 96 * 2 = 192; an image from the stale batch would be 96 wide.
        EXPECT_EQ(image.width(), 192) << "the stale batch's images at scale 1 were dropped";
    }
}

TEST_F(ImageBrowserWidget, GoingAwayDuringABatchWaitsForItsRequestsOnly)
{
    delegate.hold();
    show(420, 300);
    browser->setItems(makeThumbnails(5));
    ASSERT_TRUE(delegate.waitForRequests(5));
    // Let the requests end shortly; the browser goes meanwhile and must not outlive them.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        delegate.releaseAll();
    });
    window.reset();
    opener.join();
    // All five had ended by the time the reset returned. The last settle() then runs whatever they
    // left queued for the main thread, with the browser already gone.
    EXPECT_EQ(delegate.finished(), 5);
    settle();
}

TEST_F(ImageBrowserWidget, APictureWithGroupsAHoveredBadgeAndASelection)
{
    show(460, 660);
    ImageBrowserView::ItemList items;
    auto recent = ImageBrowserGroupItem::create("Recently used");
    items.push_back(recent);
    for (int i = 0; i < 12; ++i)
        items.push_back(ImageBrowserItem::create(std::string("Style ").append(std::to_string(i + 1)),
                                                 std::string("a").append(std::to_string(i))));
    auto all = ImageBrowserGroupItem::create("All styles");
    all->setUseBoldFont(true);
    items.push_back(all);
    for (int i = 0; i < 18; ++i)
        items.push_back(ImageBrowserItem::create(std::string("Preset with a longer name ").append(std::to_string(i + 1)),
                                                 std::string("b").append(std::to_string(i))));
    browser->setItems(items);
    loadAllImages();
    browser->setSelectedItems({items[6]});
    // Index 6 is "Style 6", as the heading takes index 0.
    EXPECT_TRUE(browser->isItemSelected(items[6].get()));
    EXPECT_FALSE(browser->isItemSelected(items[5].get()));
    // At width 460 four columns fit (4 * 96 + 5 * 8 = 424), so the twelve styles fill three rows
    // of 72 between the two headings; the first heading accounts for the 32.
    EXPECT_EQ(browser->itemViewForItem(all.get())->frame().y(), 32 + 3 * 72);
    // Item 15 is the second preset. Its long name makes the expanded badge visible in the picture,
    // which is taken only once the hover has been handled.
    QTest::mouseMove(window->windowHandle(), centreInWindow(items[15]));
    settle();
    ASSERT_TRUE(thumbnailView(items[15])->nameBadge()->hovered());
    writePictureIfAsked(window->grab().toImage(), "image-browser");
}
