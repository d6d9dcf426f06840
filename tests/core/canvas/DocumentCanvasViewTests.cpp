// The canvas view: the canvases' place in the scrollable space, the active and directly
// selected canvas following the document, delegates and memory saving.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/NotificationCenter.h"

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Maps the canvas's own middle, given in object space, through its layer into view coordinates.
// The answer depends on the current zoom, scroll and insets, so a test that changes one of them
// has to relayout before it asks.
Point canvasCentreInView(const CanvasFixture& fixture)
{
    const auto size = fixture.canvas->size();
    return fixture.layer()->convertObjectSpacePointToView(Point(size.width / 2, size.height / 2));
}

} // namespace

TEST(DocumentCanvasViewLayout, SmallCanvasIsCentredAndInsetsMoveTheCentre)
{
    // The canvas size comes first and the view size second. The canvas fits inside the view, and
    // the scrollable size is then the view's size and not the smaller canvas size.
    CanvasFixture fixture(Size(500, 500), Size(1000, 800));
    EXPECT_EQ(fixture.view->scrollableSize(), Size(1000, 800));
    EXPECT_EQ(canvasCentreInView(fixture), Point(500, 400));

    // The insets shrink the area the canvas is centred in. With 50 on the left the free width is
    // 950, so the centre lies at 50 + 475 = 525.
    fixture.view->setAdditionalEdgeInsets({0, 0, 50, 0});
    fixture.view->forceSynchronousRelayout();
    EXPECT_EQ(canvasCentreInView(fixture), Point(525, 400));
    // The new insets replace the old ones, so x returns to 500. View y grows upwards here: taking
    // 40 off the top leaves 760, and half of that is 380.
    fixture.view->setAdditionalEdgeInsets({40, 0, 0, 0}); // top
    fixture.view->forceSynchronousRelayout();
    EXPECT_EQ(canvasCentreInView(fixture), Point(500, 380));
}

TEST(DocumentCanvasViewLayout, AResizeKeepsTheContentPointAtTheCentre)
{
    CanvasFixture fixture(Size(500, 500), Size(600, 400));
    fixture.view->setZoomFactor(2);
    fixture.view->forceSynchronousRelayout();
    // The canvas is 1000 wide at zoom 2, so a larger scrollable width means there is margin around
    // it. An offset of 300 is a real scroll position only if the space is larger than the 600 wide
    // view.
    ASSERT_GT(fixture.view->scrollableSize().width, 1000);
    fixture.view->setScrollOffsetAndScrollableSize(Point(300, 250), fixture.view->scrollableSize());
    auto layer = fixture.layer();
    // (300, 200) is the middle of the 600 by 400 view. After the resize to 800 by 500 the middle
    // is (400, 250), so the two readings name different view points that must show the same
    // content.
    const auto before = layer->convertViewPointToObjectContainerSpace(Point(300, 200));
    ASSERT_TRUE(fixture.view->setFrameSize(Size(800, 500)));
    fixture.view->forceSynchronousRelayout();
    const auto after = layer->convertViewPointToObjectContainerSpace(Point(400, 250));
    // One unit of tolerance leaves room for rounding of the scroll offset.
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    waitForRebuilds(*fixture.view);
}

TEST(DocumentCanvasViewLayout, TwoCanvasesSitSideBySideAtTheirDocumentPlaces)
{
    CanvasFixture fixture(Size(300, 200), Size(1000, 800));
    auto second = MNObjectsContainer::create();
    second->setSize(Size(300, 200));
    fixture.document->addObjectsContainerAndFindFreeSpaceForObjectContainer(second, true);
    fixture.view->forceSynchronousRelayout();
    auto firstLayer = fixture.layer();
    auto secondLayer = fixture.view->objectsContainerLayerForObjectsContainer(second);
    ASSERT_TRUE(firstLayer && secondLayer);
    const auto a = firstLayer->convertObjectSpacePointToView(Point(0, 0));
    const auto b = secondLayer->convertObjectSpacePointToView(Point(0, 0));
    // The document chose the free place itself, so the expected distance is read back from it and
    // not written as fixed numbers.
    const auto origins = second->originOnCanvas();
    // Comparing differences cancels the centring and scroll offset that both canvases share. No
    // zoom is set, so a distance in the view equals the distance in the document.
    EXPECT_NEAR(b.x - a.x, origins.x - fixture.canvas->originOnCanvas().x, 1);
    EXPECT_NEAR(b.y - a.y, origins.y - fixture.canvas->originOnCanvas().y, 1);
    // The view point over each canvas finds that canvas's layer.
    EXPECT_EQ(fixture.view->objectContainerLayerAtViewPoint(Point(a.x + 10, a.y + 10), false), firstLayer);
    // Ten units in from the converted origin is well within a 300 by 200 canvas, so rounding at
    // the edge cannot decide which layer is found.
    EXPECT_EQ(fixture.view->objectContainerLayerAtViewPoint(Point(b.x + 10, b.y + 10), false), secondLayer);
}

TEST(DocumentCanvasViewCanvases, AddingAndRemovingCanvasesMovesTheActiveOne)
{
    CanvasFixture fixture(Size(300, 200));
    auto shape = fixture.addShape<MNRectObject>(Rect(10, 10, 40, 40));
    // Gives the first canvas a selection, so that the empty selection after the second canvas is
    // added shows a real change.
    fixture.view->setSelectedObjects({shape});
    EXPECT_EQ(fixture.view->activeObjectsContainer(), fixture.canvas);

    auto second = MNObjectsContainer::create();
    second->setSize(Size(100, 100));
    fixture.document->addObjectsContainerAndFindFreeSpaceForObjectContainer(second, true);
    // The view follows the document during the add itself; no relayout is needed before the new
    // canvas is active and its layer exists.
    EXPECT_EQ(fixture.view->activeObjectsContainer(), second);
    EXPECT_EQ(fixture.view->directlySelectedObjectsContainer(), second);
    EXPECT_TRUE(fixture.view->selectedObjects().empty());
    EXPECT_EQ(fixture.view->objectContainerLayers().size(), 2u);

    fixture.document->removeObjectsContainer(second);
    // Removal hands the active role back to the canvas that is left, but not the direct selection:
    // that ends up empty, as if no canvas had been picked.
    EXPECT_EQ(fixture.view->activeObjectsContainer(), fixture.canvas);
    EXPECT_FALSE(fixture.view->directlySelectedObjectsContainer());
    EXPECT_EQ(fixture.view->objectContainerLayers().size(), 1u);

    // A disabled canvas loses its layer; a canvas without an identifier never gets one.
    auto third = MNObjectsContainer::create();
    third->setSize(Size(100, 100));
    third->setUniqueIdentifier("");
    fixture.document->addObjectsContainerAndFindFreeSpaceForObjectContainer(third, true);
    EXPECT_FALSE(fixture.view->objectsContainerLayerForObjectsContainer(third));
    // Disabling takes effect at once, so the layer lookup gives null without a relayout. Code that
    // holds on to a canvas has to expect this.
    fixture.canvas->setEnabled(false);
    EXPECT_FALSE(fixture.layer());
}

TEST(DocumentCanvasViewDelegates, FirstVetoWinsAndNotAllowedTwice)
{
    // A delegate with a settable opinion. An empty answer means it has none, which is different
    // from allowing; the counter shows how often the view reported a selection change.
    struct Answering : MNDocumentCanvasViewDelegate {
        std::optional<bool> answer;
        int selectionChanges = 0;
        std::optional<bool> canvasShouldHandleEvent(MNDocumentCanvasView&,
                                                    const MNDocumentCanvasViewInputEvent&) override
        {
            return answer;
        }
        void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&) override { ++selectionChanges; }
    };
    CanvasFixture fixture(Size(300, 200));
    // With nobody to ask, the event is allowed.
    EXPECT_TRUE(fixture.view->delegatesAllowEvent(MNDocumentCanvasViewInputEvent{}));
    auto yes = std::make_shared<Answering>();
    yes->answer = true;
    auto no = std::make_shared<Answering>();
    no->answer = false;
    auto silent = std::make_shared<Answering>();
    fixture.view->addDelegate(yes);
    fixture.view->addDelegate(silent);
    // One delegate says true and one says nothing. Silence does not count as a refusal, so the
    // event still passes.
    EXPECT_TRUE(fixture.view->delegatesAllowEvent(MNDocumentCanvasViewInputEvent{}));
    fixture.view->addDelegate(no);
    // Adding a delegate that is already in the list is ignored: four calls leave three entries. A
    // second entry would also make it receive each notification twice, which the count of 1 below
    // rules out.
    fixture.view->addDelegate(yes);
    EXPECT_EQ(fixture.view->delegates().size(), 3u);
    // One false is enough, even though another delegate that was added earlier answers true.
    EXPECT_FALSE(fixture.view->delegatesAllowEvent(MNDocumentCanvasViewInputEvent{}));

    fixture.view->setSelectedObjects({fixture.addShape<MNRectObject>(Rect(10, 10, 20, 20))});
    EXPECT_EQ(yes->selectionChanges, 1);
    EXPECT_EQ(no->selectionChanges, 1);
    fixture.view->removeDelegate(no);
    // The refusal came only from the removed delegate; the remaining answers are true and none.
    EXPECT_TRUE(fixture.view->delegatesAllowEvent(MNDocumentCanvasViewInputEvent{}));
}

TEST(DocumentCanvasViewMemory, NestedSavingNeedsAsManyReleases)
{
    CanvasFixture fixture(Size(300, 200));
    fixture.addShape<MNRectObject>(Rect(10, 10, 40, 40));
    // Fetched before saving begins, so that the same compositor can be asked while memory is being
    // saved and again afterwards.
    auto compositor = fixture.layer()->compositor();
    ASSERT_TRUE(fixture.view->innerMTKView());
    // Requests are counted, so independent callers can each ask and release without knowing of one
    // another. Two calls here need two releases.
    fixture.view->preserveAsMuchMemoryAsPossible();
    fixture.view->preserveAsMuchMemoryAsPossible();
    EXPECT_FALSE(fixture.view->innerMTKView());
    // Besides dropping the inner Metal view, saving makes the compositor treat the canvas as
    // empty, although it still holds the shape added above.
    EXPECT_TRUE(compositor->presumeObjectsContainerIsEmptyToSaveMemory());
    // The count goes from 2 to 1, so the view stays in saving mode.
    fixture.view->noLongerNeedsToPreserveMemory();
    EXPECT_FALSE(fixture.view->innerMTKView());
    EXPECT_TRUE(fixture.view->isCurrentlyPreservingMemory());
    // The count reaches 0 here, which brings the inner view back and lets the compositor see the
    // objects again.
    fixture.view->noLongerNeedsToPreserveMemory();
    EXPECT_TRUE(fixture.view->innerMTKView());
    EXPECT_FALSE(compositor->presumeObjectsContainerIsEmptyToSaveMemory());
    // An extra release does not go below zero.
    fixture.view->noLongerNeedsToPreserveMemory();
    // If the extra release had taken the count to -1, this request would only bring it back to 0
    // and the inner view would stay alive.
    fixture.view->preserveAsMuchMemoryAsPossible();
    EXPECT_FALSE(fixture.view->innerMTKView());
    fixture.view->noLongerNeedsToPreserveMemory();
}

TEST(DocumentCanvasViewBinding, TeardownLeavesTheDocumentsDelegatesAndAViewWithoutDocumentIsEmpty)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto view = MNDocumentCanvasView::create(Size(400, 300));
    view->forceSynchronousRelayout();
    EXPECT_TRUE(view->objectContainerLayers().empty());
    // No canvas has a layer to convert through while the view has no document, so the answer is
    // the zero point and not an error.
    EXPECT_EQ(view->convertObjectContainerSpacePointToViewBounds(Point(5, 5), document->primaryObjectsContainer()), Point(0, 0));
    view->setDocument(document);
    // The view registers itself with the document as its only delegate here, and teardown has to
    // undo that registration.
    EXPECT_EQ(document->delegates().size(), 1u);
    view->teardown();
    EXPECT_TRUE(document->delegates().empty());
}

TEST(DocumentCanvasViewBinding, ShouldSelectNotificationSelectsOnlyForItsOwnCanvases)
{
    CanvasFixture fixture(Size(300, 200));
    auto shape = fixture.addShape<MNRectObject>(Rect(10, 10, 40, 40));
    auto other = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // The payload holds the objects as an array under one key, each wrapped as a pointer to the
    // common base class.
    const platform::ValueDictionary info{
        {"objects", platform::Value(platform::ValueArray{platform::Value(std::shared_ptr<platform::Object>(shape))})}};
    auto& center = platform::NotificationCenter::defaultCenter();

    // The canvas sent with the notification decides who reacts. The payload is the same one that
    // works below, so only the foreign canvas can be the reason for the empty selection.
    center.post(MNDocumentCanvasView_ShouldSelectObjectsNotification, other->primaryObjectsContainer(), info);
    EXPECT_TRUE(fixture.view->selectedObjects().empty());
    // The right canvas without any payload must leave the selection as it is.
    center.post(MNDocumentCanvasView_ShouldSelectObjectsNotification, fixture.canvas, {});
    EXPECT_TRUE(fixture.view->selectedObjects().empty());
    center.post(MNDocumentCanvasView_ShouldSelectObjectsNotification, fixture.canvas, info);
    ASSERT_EQ(fixture.view->selectedObjects().size(), 1u);
    EXPECT_EQ(fixture.view->selectedObjects().front(), shape);
    // The fixture knows nothing of this second document, so the test tears it down itself.
    other->teardown();
}
