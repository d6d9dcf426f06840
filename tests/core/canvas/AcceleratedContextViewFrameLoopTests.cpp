/*
 * Runs a view through the main run loop and checks when it relays out, when it draws a frame and
 * which pixels it presents. Requests such as needsRedisplay wait for a pass of the loop, while the
 * forced calls act at once, and the tests compare both paths. View and layer write into one shared
 * journal, so its order shows what ran first. Pixel probes count rows from the top, whereas layer
 * frames count y from the bottom.
 */
#include "AcceleratedViewTestSupport.h"

#include "core/model/MNPreferenceController.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace canvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The view and the layer are given the journal's address, so it is declared before them: members
// are destroyed in reverse order and the journal outlives both.
struct FrameLoop : ::testing::Test {
    std::vector<std::string> journal;
    std::shared_ptr<RecordingView> view;
    std::shared_ptr<FillLayer> layer;

    void SetUp() override
    {
        // Runs whatever an earlier test left queued on the shared main loop, so that it cannot
        // land in this test.
        platform::RunLoop::main().runUntilIdle();
        view = RecordingView::make(Size(400, 300), &journal);
        layer = FillLayer::make(view, "fill", Rect(10, 10, 50, 50), &journal);
        view->rootLayer()->addSubLayer(layer);
        view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(400, 300));
        platform::RunLoop::main().runUntilIdle();
        // The setup itself asks for layout and drawing. Those are run first and their entries
        // dropped, so a journal comparison sees the test's own work alone. The frame count is not
        // reset, which is why tests compare it with a starting value.
        journal.clear();
    }
    void TearDown() override
    {
        view->teardown();
        // Callbacks still queued run here, while the fixture holds the view and the journal.
        platform::RunLoop::main().runUntilIdle();
    }
};

} // namespace

TEST_F(FrameLoop, TenRedisplayRequestsInOnePassGiveOneFrameAfterTheRelayoutOfThatPass)
{
    const auto frames = view->framesDrawnCount();
    for (int i = 0; i < 10; ++i)
        view->needsRedisplay();
    // Asked for last, yet the journal below has it first: the pass sets the order, not the
    // requests.
    view->needsRelayout();
    EXPECT_EQ(view->framesDrawnCount(), frames) << "nothing is drawn before the pass ends";
    platform::RunLoop::main().runOnePass();
    EXPECT_EQ(view->framesDrawnCount(), frames + 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"relayout", "draw fill"}));
    EXPECT_FALSE(view->isCoalescingCallbackScheduled());
    // A callback that had scheduled itself again would show up here as another frame.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->framesDrawnCount(), frames + 1) << "no second frame";
}

TEST_F(FrameLoop, ForcedRedisplayWithARelayoutPendingDrawsNowAndLeavesTheRelayoutPending)
{
    const auto frames = view->framesDrawnCount();
    view->needsRelayout();
    view->forceSynchronousRedisplay();
    EXPECT_EQ(view->framesDrawnCount(), frames + 1);
    EXPECT_TRUE(view->isRelayoutPending());
    EXPECT_TRUE(view->isCoalescingCallbackScheduled());
    EXPECT_EQ(journal, (std::vector<std::string>{"draw fill"}));
    platform::RunLoop::main().runOnePass();
    EXPECT_FALSE(view->isRelayoutPending());
    // The pass adds the relayout but no second "draw fill", since the forced frame already covered
    // the drawing.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw fill", "relayout"}));
}

TEST_F(FrameLoop, ForcedRelayoutWithoutRedisplayPendingCancelsTheScheduledCallback)
{
    // The setup drained the loop, so no redisplay is pending. Once the relayout is forced, the
    // callback has nothing left to do.
    view->needsRelayout();
    view->forceSynchronousRelayout();
    EXPECT_FALSE(view->isRelayoutPending());
    EXPECT_FALSE(view->isCoalescingCallbackScheduled());
    EXPECT_EQ(journal, (std::vector<std::string>{"relayout"}));
}

TEST_F(FrameLoop, AFrameDrawsTheLayerAtItsYUpPlaceMovedByTheScrollOffset)
{
    CountingHost host;
    view->setHost(&host);
    // Not opaque: every frame starts transparent (an opaque view leaves that to its layers).
    view->setRendersOpaqueBackground(false);
    view->forceSynchronousRedisplay();
    EXPECT_EQ(host.presented, 1);
    EXPECT_EQ(presentedPixel(*view, 200, 20).a, 0);
    // The layer spans y 10...60 from the bottom of a 300 point view: rows 240...289 from the top.
    const Pixel inside = presentedPixel(*view, 30, 260);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.a, 255);
    EXPECT_NE(presentedPixel(*view, 30, 200).r, 255);
    EXPECT_EQ(presentedPixel(*view, 45, 260).r, 255);

    view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(800, 600));
    // The layer spans x 10 to 60. An offset of 20 moves it to -10 to 40, so column 45 falls
    // outside it and column 35 stays inside.
    view->setScrollOffsetAndScrollableSize(Point(20, 0), Size(800, 600));
    view->forceSynchronousRedisplay();
    EXPECT_NE(presentedPixel(*view, 45, 260).r, 255) << "moved 20 points to the left";
    EXPECT_EQ(presentedPixel(*view, 35, 260).r, 255);
    // The host is a local of this test and TearDown runs after it is gone, so the view must let go
    // of it here.
    view->setHost(nullptr);
}

TEST_F(FrameLoop, ARatioTwoBackingGivesATwiceAsLargeDrawableAndRendersAgain)
{
    view->setBackingContentsScaleFactor(2.0);
    EXPECT_EQ(view->contentsScale(), 2.0);
    view->forceSynchronousRedisplay();
    const auto& drawable = view->innerMTKView()->metalView()->lastPresentedDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->texture()->width(), 800u);
    EXPECT_EQ(drawable->texture()->height(), 600u);
    // The probe is point (30, 260) of the one-to-one test doubled: at scale 2 the layer covers
    // columns 20 to 119 and rows 480 to 579.
    EXPECT_EQ(presentedPixel(*view, 60, 520).r, 255);
}

TEST_F(FrameLoop, UnusableSizesAndAMissingSurfaceDrawNothingAndKeepTheLastGoodState)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Size bad : {Size(0, 300), Size(-4, 300), Size(nan, 300), Size(400, std::numeric_limits<double>::infinity())}) {
        const auto frames = view->framesDrawnCount();
        EXPECT_FALSE(view->setFrameSize(bad));
        // The bounds keep the last good size, but the refused size still stops drawing until a
        // usable one arrives.
        EXPECT_EQ(view->bounds().size, Size(400, 300));
        view->forceSynchronousRedisplay();
        EXPECT_EQ(view->framesDrawnCount(), frames) << "nothing is drawn at an unusable size";
    }
    // The same size as the bounds still report, set again so that frames can be drawn once more.
    EXPECT_TRUE(view->setFrameSize(Size(400, 300)));
    view->setScrollOffsetAndScrollableSize(Point(10, 10), Size(800, 600));
    EXPECT_FALSE(view->setScrollOffsetAndScrollableSize(Point(nan, 0), Size(800, 600)));
    // The offset is usable here and the size is not. The call is refused as a whole, so the offset
    // stays (10, 10) below.
    EXPECT_FALSE(view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(nan, 600)));
    EXPECT_FALSE(view->setBackingContentsScaleFactor(nan));
    EXPECT_FALSE(view->setBackingContentsScaleFactor(0));
    EXPECT_EQ(view->scrollOffset(), Point(10, 10));
    EXPECT_EQ(view->scrollableSize(), Size(800, 600));

    CountingHost host;
    view->setHost(&host);
    view->forceSynchronousRedisplay();
    ASSERT_EQ(host.presented, 1);
    const auto shown = view->innerMTKView()->metalView()->lastPresentedDrawable();
    // No drawable this time: the frame draws nothing and what was shown stays shown.
    view->innerMTKView()->metalView()->setDrawablesAvailable(false);
    view->forceSynchronousRedisplay();
    EXPECT_EQ(host.presented, 1);
    EXPECT_EQ(view->innerMTKView()->metalView()->lastPresentedDrawable(), shown);
    // A frame that gets no drawable must not leave a command buffer counted as outstanding.
    EXPECT_EQ(view->createdButNotCompletedCommandBuffersCount(), 0);
    view->innerMTKView()->metalView()->setDrawablesAvailable(true);

    // Saving memory: requests still work, nothing is drawn, one sample is reported.
    view->removeInnerMTKViewToSaveMemory();
    const auto frames = view->framesDrawnCount();
    view->needsRedisplay();
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->framesDrawnCount(), frames);
    EXPECT_EQ(view->sampleCount(), 1u);
    view->recreateInnerMTKViewIfNecessary();
    view->forceSynchronousRedisplay();
    // One frame before the drawables were withheld and this one; the attempts between them
    // presented nothing.
    EXPECT_EQ(host.presented, 2);
    view->setHost(nullptr);
}

TEST_F(FrameLoop, NotInAWindowNoFrameAndNoCommandBuffer)
{
    view->setIsInWindow(false);
    const auto frames = view->framesDrawnCount();
    view->forceSynchronousRedisplay();
    EXPECT_EQ(view->framesDrawnCount(), frames);
    EXPECT_EQ(view->createdButNotCompletedCommandBuffersCount(), 0);
}

// Two- and four-sample smoothing are coverage at one sample, whatever the device can multisample;
// 3 is one sample and FXAA; anything else one sample, unsmoothed.
TEST(AntiAliasing, PreferenceValuesGiveCoverageOrFXAAAtOneSample)
{
    const auto all = [](std::uint32_t) { return true; };
    // A device that supports a single sample and nothing more.
    const auto none = [](std::uint32_t n) { return n == 1; };
    struct Case {
        std::int64_t value;
        std::function<bool(std::uint32_t)> supports;
        MNAcceleratedContextView::AntiAliasing expected;
    };
    // Expected values are the sample count, FXAA, then coverage. Value 2 gives {1, false, true}
    // with either device, so the device's answer does not change the result.
    const Case cases[] = {
        {0, all, {1, false, false}}, {1, all, {1, false, true}},  {1, none, {1, false, true}},
        {2, all, {1, false, true}},  {2, none, {1, false, true}}, {3, all, {1, true, false}},
        {7, all, {1, false, false}}, {-1, all, {1, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MNAcceleratedContextView::antiAliasingForValue(c.value, c.supports), c.expected) << c.value;
}

TEST_F(FrameLoop, AntiAliasingThreeGivesOneSampleAndFXAAOnlyWhileTheViewAllowsIt)
{
    // These defaults are shared beyond this test, so both keys are removed at the end. The checks
    // are EXPECT, not ASSERT, which would return before the removal.
    auto& defaults = MNPreferenceController::userDefaults();
    defaults.setIntegerForKey(2, MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    EXPECT_EQ(view->sampleCount(), 1u);
    EXPECT_TRUE(view->smoothsEdgesByCoverage());
    EXPECT_TRUE(view->drawingContext()->smoothsEdgesByCoverage());
    EXPECT_FALSE(view->usesFXAAPostProcess());
    defaults.setIntegerForKey(3, MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    EXPECT_EQ(view->sampleCount(), 1u);
    EXPECT_FALSE(view->smoothsEdgesByCoverage());
    EXPECT_FALSE(view->drawingContext()->smoothsEdgesByCoverage());
    EXPECT_TRUE(view->usesFXAAPostProcess());
    view->forceSynchronousRedisplay();
    EXPECT_TRUE(view->drawingContext()->usesFXAAPostProcess());
    // The preference is still 3; the view's own permission is enough to turn FXAA off in the next
    // frame.
    view->fxaaAllowed = false;
    view->forceSynchronousRedisplay();
    EXPECT_FALSE(view->drawingContext()->usesFXAAPostProcess());
    // The retina key counts above a backing factor of 1.
    defaults.setIntegerForKey(1, MondrelPreference_AntiAliasingMethodForRetinaScreens);
    // The other key still holds 3, which gives no coverage, so coverage here shows that the retina
    // key is the one read.
    view->setBackingContentsScaleFactor(2);
    EXPECT_EQ(view->sampleCount(), 1u);
    EXPECT_TRUE(view->smoothsEdgesByCoverage());
    defaults.removeObjectForKey(MondrelPreference_AntiAliasingMethodForRetinaScreens);
    defaults.removeObjectForKey(MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    platform::RunLoop::main().runUntilIdle();
}

TEST_F(FrameLoop, AClippingLayerLimitsItsSubtreeToItsFrameAndTransformsReachThePixels)
{
    view->setRendersOpaqueBackground(false);
    layer->removeFromSuperLayer();
    auto clip = FillLayer::make(view, "clip", Rect(100, 100, 50, 50));
    clip->color = platform::Color::rgb(0, 0, 1, 1);
    clip->setClipsContent(true);
    view->rootLayer()->addSubLayer(clip);
    // The frame is relative to the parent at (100, 100), so the child spans 0 to 300 both ways.
    // Unclipped, it would colour both outside probes below.
    auto spill = FillLayer::make(view, "spill", Rect(-100, -100, 300, 300));
    clip->addSubLayer(spill);
    // A forced redisplay leaves a pending relayout undone, so the relayout is forced first.
    view->forceSynchronousRelayout();
    view->forceSynchronousRedisplay();
    // View y 100...150 from the bottom are rows 150...199 from the top of the 300-point frame.
    EXPECT_EQ(presentedPixel(*view, 120, 170).r, 255) << "the child draws inside the clip";
    EXPECT_EQ(presentedPixel(*view, 200, 170).a, 0) << "and nowhere outside it";
    EXPECT_EQ(presentedPixel(*view, 120, 100).a, 0);

    // A sublayer transform scales the children's points before the parent's frame origin.
    clip->setClipsContent(false);
    spill->setFrame(Rect(0, 0, 10, 10));
    // The child's 10 points become 40 and then move by the parent's origin, ending at 140. Scaling
    // after the move would start it at 400, beyond the view's right edge.
    clip->setSublayersTransformForExternalCallers(platform::transformMakeScale(4, 4));
    view->forceSynchronousRedisplay();
    EXPECT_EQ(presentedPixel(*view, 135, 165).r, 255) << "10 points scaled to 40 from (100, 100)";
    EXPECT_EQ(presentedPixel(*view, 145, 165).b, 255) << "beyond 140 the parent shows";
}
