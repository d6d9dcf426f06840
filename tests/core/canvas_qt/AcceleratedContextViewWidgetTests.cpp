#include "CanvasWidgetTestSupport.h"

#include "core/canvas/qt/MNAcceleratedContextViewWidget.h"
#include "core/canvas/qt/OverlayScroller.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <cstdlib>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Before the application exists: every window of this executable has a pixel ratio of 2.
[[maybe_unused]] const bool scaledScreens = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

struct ViewWidget : QtCanvasTest {
    std::unique_ptr<MNAcceleratedContextViewWidget> widget;
    std::shared_ptr<ScrollingView> view;

    void SetUp() override
    {
        QtCanvasTest::SetUp();
        view = ScrollingView::make(Size(300, 200));
        auto background = std::make_shared<SolidLayer>();
        background->initWithView(view);
        background->color = platform::Color::rgb(1, 1, 1, 1);
        background->setFrame(Rect(0, 0, 1200, 800));
        background->setZOrder(-100);
        view->rootLayer()->addSubLayer(background);
        auto red = std::make_shared<SolidLayer>();
        red->initWithView(view);
        red->setFrame(Rect(0, 0, 40, 30));
        view->rootLayer()->addSubLayer(red);
        widget = std::make_unique<MNAcceleratedContextViewWidget>(view);
        widget->resize(300, 200);
        view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(1200, 800));
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        platform::RunLoop::main().runUntilIdle();
    }
    void TearDown() override
    {
        widget.reset();
        QtCanvasTest::TearDown();
    }

    void sendWheel(QPoint pixelDelta, QPoint angleDelta)
    {
        const QPointF at(150, 100);
        QWheelEvent event(at, widget->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.get(), &event);
    }
};

} // namespace

TEST_F(ViewWidget, ARatioTwoWindowGetsABufferTwiceTheSize)
{
    ASSERT_EQ(widget->devicePixelRatioF(), 2.0);
    EXPECT_EQ(view->backingContentsScaleFactor(), 2.0);
    const QImage& frame = widget->frameImage();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(600, 400));
    EXPECT_EQ(frame.devicePixelRatio(), 2.0);
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    // Wrapped, not copied: the image reads the drawable's own bytes.
    const auto& drawable = view->innerMTKView()->metalView()->lastPresentedDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(frame.constBits(), drawable->texture()->bytes());
}

TEST_F(ViewWidget, TheBlitShowsYUpLayersAtTheBottom)
{
    const QImage shown = widget->grab().toImage();
    shown.save(mondrel::test::picturePath("mondrel-accelerated-view-widget.png").c_str());
    ASSERT_EQ(shown.size(), QSize(600, 400));
    // The red layer covers x 0...40, y 0...30 points from the bottom left.
    EXPECT_EQ(QColor(shown.pixel(20, 370)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(20, 100)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(shown.pixel(100, 370)), QColor(255, 255, 255));
}

TEST_F(ViewWidget, WheelNotchesScrollTenPointsAndPixelDeltasScrollByThemselves)
{
    sendWheel(QPoint(), QPoint(0, 120));
    EXPECT_EQ(view->scrollOffset(), Point(0, 10));
    sendWheel(QPoint(0, 7), QPoint(0, 120));
    EXPECT_EQ(view->scrollOffset(), Point(0, 17));
    sendWheel(QPoint(-25, 0), QPoint());
    EXPECT_EQ(view->scrollOffset(), Point(25, 17));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_GE(widget->paintCount(), 1);
}

TEST_F(ViewWidget, ClicksOnTheScrollerTracksPageByOneKnob)
{
    OverlayScroller* vertical = widget->verticalScroller();
    OverlayScroller* horizontal = widget->horizontalScroller();
    ASSERT_TRUE(vertical && horizontal);
    ASSERT_TRUE(vertical->isVisible());
    // y-up offset 0 shows the bottom: the vertical knob sits at the bottom of its track.
    EXPECT_GT(vertical->knobRect().top(), vertical->height() / 2.0);
    EXPECT_EQ(vertical->geometry(), QRect(289, 0, 11, 189));
    EXPECT_EQ(horizontal->geometry(), QRect(0, 189, 289, 11));

    QTest::mouseClick(vertical, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Knob proportion 200 / 800: one page is (800 - 200) x 0.25 = 150 points up.
    EXPECT_DOUBLE_EQ(view->scrollOffset().y, 150);
    QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(280, 5));
    EXPECT_DOUBLE_EQ(view->scrollOffset().x, 225); // (1200 - 300) x 0.25
    QTest::mouseClick(horizontal, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    EXPECT_DOUBLE_EQ(view->scrollOffset().x, 0);
}

TEST_F(ViewWidget, OverlayScrollersPaintOnlyTheKnobAndFadeAfterTheLastChange)
{
    OverlayScroller* vertical = widget->verticalScroller();
    ASSERT_TRUE(vertical->state()->drawsOnlyKnob());
    QImage image(vertical->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    vertical->state()->forceShow();
    vertical->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.save(mondrel::test::picturePath("mondrel-overlay-scroller.png").c_str());
    const QRect knob = vertical->knobRect().toRect();
    EXPECT_GT(qAlpha(image.pixel(knob.center())), 0);
    EXPECT_EQ(qAlpha(image.pixel(knob.center().x(), 1)), 0) << "no track";

    sendWheel(QPoint(0, 30), QPoint());
    ASSERT_TRUE(vertical->state()->fadeOutBeginTime());
    const double begin = *vertical->state()->fadeOutBeginTime();
    EXPECT_NEAR(begin - OverlayScrollerState::now(), OverlayScrollerState::kFadeOutDelay, 0.1);
    QTest::qWait(1000);
    EXPECT_EQ(vertical->currentOpacity(), 0.0);
}

TEST_F(ViewWidget, ALiveResizeEnds200MillisecondsAfterTheLastResize)
{
    using Clock = std::chrono::steady_clock;
    widget->resize(320, 210);
    EXPECT_TRUE(view->viewIsLiveResizing());
    EXPECT_EQ(view->bounds().size, Size(320, 210));
    QTest::qWait(100);
    const auto lastResize = Clock::now();
    widget->resize(330, 220);
    EXPECT_TRUE(view->viewIsLiveResizing());
    // The end can only come while events are processed, so the first pass that sees it over
    // bounds when it came: never sooner than the delay after the last resize (a coarse timer
    // may fire 5 % early), however slow the machine.
    for (int i = 0; i < 1000 && view->viewIsLiveResizing(); ++i)
        QTest::qWait(10);
    const auto ended = Clock::now() - lastResize;
    ASSERT_FALSE(view->viewIsLiveResizing());
    EXPECT_GE(ended, std::chrono::milliseconds(190)) << "the debounce restarted";
    EXPECT_EQ(widget->frameImage().size(), QSize(660, 440));
}

TEST_F(ViewWidget, RequestsOfOneEventLoopPassGiveOneFrameAlsoInANestedLoop)
{
    const auto frames = view->framesDrawnCount();
    for (int i = 0; i < 10; ++i)
        view->needsRedisplay();
    QTest::qWait(30);
    EXPECT_EQ(view->framesDrawnCount(), frames + 1);

    // A modal loop (a menu, a dialog) keeps the outer pass from ending: frames still come.
    QEventLoop nested;
    QTimer::singleShot(0, &nested, [&] {
        for (int i = 0; i < 10; ++i)
            view->needsRedisplay();
    });
    QTimer::singleShot(60, &nested, &QEventLoop::quit);
    nested.exec();
    EXPECT_EQ(view->framesDrawnCount(), frames + 2);
}

// Laying out a window resizes its canvas several times before anything is shown: the resizes
// give one frame, drawn by the paint that follows, at the last size.
TEST_F(ViewWidget, SeveralResizesBeforeAPaintDrawOneFrameAtTheLastSize)
{
    const auto frames = view->framesDrawnCount();
    for (int step = 1; step <= 5; ++step)
        widget->resize(300 + 10 * step, 200 + 5 * step);
    EXPECT_EQ(view->framesDrawnCount(), frames) << "no frame is drawn for each resize";
    EXPECT_EQ(view->bounds().size, Size(350, 225));
    const int paints = widget->paintCount();
    for (int i = 0; i < 100 && widget->paintCount() == paints; ++i)
        QTest::qWait(5);
    ASSERT_GT(widget->paintCount(), paints);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->framesDrawnCount(), frames + 1);
    EXPECT_EQ(widget->frameImage().size(), QSize(700, 450));
    // The red layer is still drawn at the bottom left, above the horizontal scroller's knob.
    const QImage shown = widget->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 400)), QColor(255, 0, 0));
}
