/*
 * Checks that the scroll offset, the root layer's size and the two scrollers stay in step,
 * whichever of them starts the change. Tests set the offset directly, click a scroller, turn the
 * wheel or ask for a rectangle, then read the offset back. Offsets grow upwards, so the vertical
 * scroller's value runs against them: 1 at offset 0 and 0 at the far end. The last test uses the
 * scroller state on its own and passes times in as plain numbers, so it needs neither view nor
 * clock.
 */
#include "AcceleratedViewTestSupport.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

using namespace canvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The view gets the bare address of host, which the fixture owns, so TearDown ends the view while
// the host still exists.
struct Scrolling : ::testing::Test {
    std::shared_ptr<RecordingView> view;
    CountingHost host;

    void SetUp() override
    {
        view = RecordingView::make(Size(400, 300));
        view->setHost(&host);
    }
    void TearDown() override
    {
        view->teardown();
        platform::RunLoop::main().runUntilIdle();
    }
};

} // namespace

TEST_F(Scrolling, OffsetsAreClampedIntoTheScrollableRange)
{
    struct Case {
        Point offset;
        Size size;
        Point expected;
    };
    // The largest offset is the scrollable size less the view: 800 - 400 = 400 across and 600 -
    // 300 = 300 up. So 1000 becomes 300, 500 becomes 400 and negatives become 0. Offsets within
    // the range keep their fractions.
    const Case cases[] = {
        {{-5, 1000}, {800, 600}, {0, 300}},
        {{500, -1}, {800, 600}, {400, 0}},
        {{30, 30}, {200, 100}, {0, 0}}, // content smaller than the view
        {{120.5, 80.25}, {800, 600}, {120.5, 80.25}},
    };
    for (const auto& c : cases) {
        view->setScrollOffsetAndScrollableSize(c.offset, c.size);
        EXPECT_EQ(view->scrollOffset(), c.expected) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(view->scrollableSize(), c.size);
    }
}

TEST_F(Scrolling, AChangedSizeAsksForARelayoutThatSizesTheRootLayer)
{
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(800, 600));
    EXPECT_TRUE(view->isRelayoutPending());
    // One pass is enough for the pending relayout, which gives the root layer the scrollable size
    // and not that of the view.
    platform::RunLoop::main().runOnePass();
    EXPECT_EQ(view->rootLayer()->frame(), Rect(0, 0, 800, 600));
    view->setScrollOffsetAndScrollableSize(Point(10, 0), Size(800, 600));
    EXPECT_FALSE(view->isRelayoutPending()) << "an offset alone needs only a redisplay";
    EXPECT_TRUE(view->isRedisplayPending());
}

TEST_F(Scrolling, ScrollableSizeEqualToTheBoundsHidesBothScrollers)
{
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(800, 600));
    // Makes sure the scrollers were on before, so the checks below prove that they are switched
    // off.
    ASSERT_TRUE(view->verticalScroller()->isEnabled());
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(400, 300));
    for (const auto& scroller : {view->horizontalScroller(), view->verticalScroller()}) {
        EXPECT_FALSE(scroller->isEnabled());
        EXPECT_TRUE(scroller->isHidden());
        EXPECT_EQ(scroller->knobProportion(), 1.0);
    }
}

TEST_F(Scrolling, ScrollerStateAndFramesFollowTheOffset)
{
    view->setScrollOffsetAndScrollableSize(Point(100, 0), Size(800, 600));
    // References to the live scrollers, so the check after the second scroll sees their new state.
    const auto& h = *view->horizontalScroller();
    const auto& v = *view->verticalScroller();
    // The proportion is 400 / 800 and the value 100 / (800 - 400). Vertically the value is 1 -
    // offset / 300, hence 1 at offset 0 and 0 at offset 300.
    EXPECT_DOUBLE_EQ(h.knobProportion(), 0.5);
    EXPECT_DOUBLE_EQ(h.doubleValue(), 0.25);
    EXPECT_DOUBLE_EQ(v.knobProportion(), 0.5);
    EXPECT_DOUBLE_EQ(v.doubleValue(), 1.0) << "offset 0 shows the vertical knob at the bottom";
    // Scroller width 11: the vertical one stands on the horizontal one at the right edge.
    EXPECT_EQ(v.frame(), Rect(389, 11, 11, 289));
    EXPECT_EQ(h.frame(), Rect(0, 0, 389, 11));
    EXPECT_GT(host.scrollerChanges, 0);
    view->setScrollOffsetAndScrollableSize(Point(100, 300), Size(800, 600));
    EXPECT_DOUBLE_EQ(v.doubleValue(), 0.0);
}

TEST_F(Scrolling, PageClicksMoveByOneKnobProportion)
{
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(1600, 1200));
    auto& v = *view->verticalScroller();
    auto& h = *view->horizontalScroller();
    // A decrement of the vertical value raises the offset, since the two run in opposite
    // directions.
    v.performActionForHitPart(OverlayScrollerState::kHitPartDecrementPage);
    // Knob proportion 0.25: value 1 -> 0.75, offset (1200 - 300) x 0.25.
    EXPECT_DOUBLE_EQ(view->scrollOffset().y, 225);
    // Horizontally the proportion is 400 / 1600 = 0.25 of a range of 1200, so one page is 300.
    h.performActionForHitPart(OverlayScrollerState::kHitPartIncrementPage);
    EXPECT_DOUBLE_EQ(view->scrollOffset().x, 300);
    // A knob hit carries its value along and jumps there directly, here to the end of the range.
    h.performActionForHitPart(OverlayScrollerState::kHitPartKnob, 1.0);
    EXPECT_DOUBLE_EQ(view->scrollOffset().x, 1200);
    h.performActionForHitPart(OverlayScrollerState::kHitPartIncrementPage);
    EXPECT_DOUBLE_EQ(view->scrollOffset().x, 1200) << "values stay within 0 ... 1";
}

TEST_F(Scrolling, ScrollingARectangleIntoViewMovesOnlyWhenOneSideOverhangs)
{
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(2000, 2000));
    struct Case {
        Rect rect;
        Point expected;
    };
    // All cases start from offset 0, where 0 to 400 and 0 to 300 are visible. The rectangle from
    // 350 to 450 needs 50 points. The one from 100 to 700 cannot fit, so the move stops at 100,
    // before its left edge would leave the view.
    const Case cases[] = {
        {{50, 50, 100, 100}, {0, 0}},       // already visible
        {{100, 20, 600, 50}, {100, 0}},     // wider than the view, overhanging right: left edges meet
        {{350, 20, 100, 50}, {50, 0}},      // overhangs right: right edges meet
        {{-50, -50, 600, 500}, {0, 0}},     // overhangs on both sides
        {{20, 250, 50, 100}, {0, 50}},      // overhangs the top
    };
    for (const auto& c : cases) {
        view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(2000, 2000));
        view->scrollRectInRootLayerToVisible(c.rect);
        EXPECT_EQ(view->scrollOffset(), c.expected) << platform::stringFromRect(c.rect);
    }
    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(2000, 2000));
    // The inset of 20 ends the visible area at 380. The rectangle ends at 390, so 10 points are
    // missing.
    view->scrollRectInRootLayerToVisibleWithInsets(Rect(350, 20, 40, 40), 0, 0, 0, 20);
    EXPECT_EQ(view->scrollOffset(), Point(10, 0)) << "the right inset narrows the visible area";
}

TEST_F(Scrolling, WheelNotchesScrollTenPointsAndPreciseDeltasScrollByThemselves)
{
    view->setScrollOffsetAndScrollableSize(Point(100, 100), Size(800, 600));
    // A notch, marked by false as the last argument, counts ten points, and the first wheel event
    // also starts the live scroll.
    view->scrollWheel(0, 1, false);
    EXPECT_EQ(view->scrollOffset(), Point(100, 110));
    EXPECT_TRUE(view->isCurrentlyLiveScrolling());
    // Precise deltas are taken as they are, with opposite signs per axis: x is subtracted (100 -
    // 3) and y is added (110 - 7).
    view->scrollWheel(3, -7, true);
    EXPECT_EQ(view->scrollOffset(), Point(97, 103));
    platform::RunLoop::main().runFor(0.35);
    EXPECT_FALSE(view->isCurrentlyLiveScrolling()) << "a live scroll ends 0.25 s after the last wheel event";
}

TEST_F(Scrolling, ViewAndRootLayerPointsDifferByTheOffset)
{
    view->setScrollOffsetAndScrollableSize(Point(30, 40), Size(800, 600));
    EXPECT_EQ(view->convertViewPointToRootLayer(Point(1, 2)), Point(31, 42));
    EXPECT_EQ(view->convertRootLayerPointToView(Point(31, 42)), Point(1, 2));
}

TEST(OverlayScroller, FadesOutSixTenthsOfASecondAfterTheLastKnobChange)
{
    OverlayScrollerState scroller(true);
    scroller.setIsOverlayScroller(true);
    // Each new knob position sets the fade to begin 0.6 s after the time passed in.
    scroller.setFloatValue(0.3, 10.0);
    ASSERT_TRUE(scroller.fadeOutBeginTime());
    EXPECT_DOUBLE_EQ(*scroller.fadeOutBeginTime(), 10.6);
    scroller.setFloatValue(0.4, 10.3);
    EXPECT_DOUBLE_EQ(*scroller.fadeOutBeginTime(), 10.9) << "each change schedules anew";
    scroller.setFloatValue(0.4, 10.5);
    EXPECT_DOUBLE_EQ(*scroller.fadeOutBeginTime(), 10.9) << "the same position leaves the fade alone";
    EXPECT_DOUBLE_EQ(scroller.opacityAtTime(10.85), 1.0);
    // The fade began at 10.9, so this is 0.125 s into it, with half the opacity left.
    EXPECT_NEAR(scroller.opacityAtTime(11.025), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(scroller.opacityAtTime(11.5), 0.0);

    // Entering drops the fade that was already scheduled; leaving schedules a new one from the
    // time of exit, 13.0 + 0.6.
    scroller.mouseEntered();
    EXPECT_FALSE(scroller.fadeOutBeginTime());
    scroller.setFloatValue(0.5, 12.0);
    EXPECT_FALSE(scroller.fadeOutBeginTime()) << "no fade while the pointer is inside";
    scroller.mouseExited(13.0);
    EXPECT_DOUBLE_EQ(*scroller.fadeOutBeginTime(), 13.6);

    OverlayScrollerState legacy(false);
    legacy.setFloatValue(0.5, 1.0);
    EXPECT_FALSE(legacy.fadeOutBeginTime()) << "only overlay scrollers fade";
    EXPECT_FALSE(legacy.drawsOnlyKnob());
}
