// Focus mode: a few objects of one canvas shown and hit alone, in a layer without the canvas
// and its decorations, and left with the focused objects selected and the view as before.

#include "DocumentCanvasTestSupport.h"
#include "TwoCanvasDocument.h"

#include "core/canvas/MNDocumentCanvasViewBackgroundLayer.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewFocusModeObjectsContainerLayer.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNObjectsContainerRulerGuide.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

class FocusDelegate : public MNDocumentCanvasViewDelegate
{
public:
    // The counters start at zero and are not reset, so a test compares totals since its FocusScene
    // was built. A callback that comes twice for one change therefore shows up as a wrong number.
    int entered = 0, exited = 0, changed = 0;
    MNBaseObjectList enteredWith;
    void canvasDidEnterFocusModeForObjectContainerAndRootObjects(MNDocumentCanvasView&, const std::shared_ptr<MNObjectsContainer>&,
                                                                 const MNBaseObjectList& roots) override
    {
        ++entered;
        enteredWith = roots;
    }
    void canvasDidExitFocusModeForObjectContainer(MNDocumentCanvasView&, const std::shared_ptr<MNObjectsContainer>&) override
    {
        ++exited;
    }
    void canvasDidChangeRootLevelObjectsForFocusMode(MNDocumentCanvasView&) override { ++changed; }
};

// Members are initialised in the order they are declared, and the initialiser of first reads
// document, so document has to stay above it. group and square start null and are filled by the
// constructor body.
struct FocusScene {
    std::shared_ptr<MNDocument> document = twoCanvasDocument();
    std::shared_ptr<MNObjectsContainer> first = document->objectsContainers()[0];
    std::shared_ptr<MNGroupObject> group;
    std::shared_ptr<MNBaseObject> square;
    std::shared_ptr<MNDocumentCanvasView> view = MNDocumentCanvasView::create(Size(1000, 800));
    std::shared_ptr<FocusDelegate> delegate = std::make_shared<FocusDelegate>();

    FocusScene()
    {
        // Only the canvas's top-level objects are looked at, and the last group among them wins.
        // The square is taken from inside that group, so the tests focus an object that is not
        // itself a root of the canvas.
        for (const auto& object : first->objects()) {
            if (auto g = std::dynamic_pointer_cast<MNGroupObject>(object))
                group = g;
        }
        square = group->subObjects()[0];
        view->setIsInWindow(true);
        view->setDocument(document);
        view->setActiveObjectsContainer(first);
        view->addDelegate(delegate);
        view->forceSynchronousRelayout();
        waitForRebuilds(*view);
        // The canvases report the objects they were built with late; in focus mode such
        // reports would add them to the focused objects.
        platform::RunLoop::main().runUntilIdle();
    }
    // The body runs before any member is destroyed, so work still queued on the main run loop and
    // the teardown itself find the document, the view and the delegate alive. Draining the loop
    // comes first, while the view has not been torn down.
    ~FocusScene()
    {
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
    }
    // The cast gives null both when the canvas has no layer and when its layer is of the ordinary
    // class. A null result after leaving focus mode thus means that the focus layer has gone, even
    // though the canvas has a layer again.
    std::shared_ptr<MNDocumentCanvasViewFocusModeObjectsContainerLayer> focusLayer() const
    {
        return std::dynamic_pointer_cast<MNDocumentCanvasViewFocusModeObjectsContainerLayer>(
            view->objectsContainerLayerForObjectsContainer(first));
    }
};

// Compares pointers, so an equal copy of an object does not count as contained.
bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

TEST(FocusMode, OneObjectOfAGroupIsShownAndHitAlone)
{
    FocusScene scene;
    ASSERT_TRUE(scene.group && scene.square);
    // The same question is asked again at the end of the test, with the same object, and must then
    // be answered with no, because the view is already in focus mode.
    EXPECT_TRUE(scene.view->canEnterFocusModeForObjects({scene.square}));
    scene.view->enterFocusModeForObjects({scene.square});
    ASSERT_TRUE(scene.view->isInFocusMode());
    EXPECT_EQ(scene.delegate->entered, 1);
    EXPECT_EQ(scene.view->rootLevelObjectsForFocusMode(), MNBaseObjectList{scene.square});
    // Only the focused canvas keeps a layer, of the focus class.
    EXPECT_EQ(scene.view->objectContainerLayers().size(), 1u);
    const auto layer = scene.focusLayer();
    ASSERT_TRUE(layer);
    const auto hitObjects = layer->objectsToBeUsedForHitTest();
    EXPECT_TRUE(contains(hitObjects, scene.square));
    EXPECT_FALSE(contains(hitObjects, std::static_pointer_cast<MNBaseObject>(scene.group)));
    ASSERT_TRUE(waitForRebuilds(*scene.view));
    // The point lies 10 units in from both edges at the origin of the square's bounds (220, 170,
    // 120, 100), well away from a border. The group is the square's parent, so its absence from
    // the result shows that parents of a focused object are left out of the hit test.
    const auto hit = layer->orderedObjectsAtObjectSpacePoint({230, 180}, false, {});
    EXPECT_TRUE(contains(hit, scene.square));
    EXPECT_FALSE(contains(hit, std::static_pointer_cast<MNBaseObject>(scene.group)));
    // The shown area is the object's own bounds.
    EXPECT_EQ(layer->originalObjectsRectWithoutControlPoints(), Rect(220, 170, 120, 100));
    EXPECT_FALSE(scene.view->canEnterFocusModeForObjects({scene.square}));
}

// The square is passed first, so the result cannot come from simply keeping the first entry: the
// sub-object has to be dropped because its group is in the list too.
TEST(FocusMode, AGroupWithItsOwnSubObjectKeepsTheGroup)
{
    FocusScene scene;
    scene.view->enterFocusModeForObjects({scene.square, scene.group});
    EXPECT_EQ(scene.view->rootLevelObjectsForFocusMode(), MNBaseObjectList{scene.group});
}

TEST(FocusMode, ObjectsOfTwoCanvasesOrBackgroundsCannotBeFocused)
{
    FocusScene scene;
    const auto other = scene.document->objectsContainers()[1]->objects()[0];
    EXPECT_FALSE(scene.view->canEnterFocusModeForObjects({scene.square, other}));
    EXPECT_FALSE(scene.view->canEnterFocusModeForObjects({}));
    // Entering is tried although the question above was answered with no. The call has to refuse
    // by itself: the mode stays off, the delegate hears nothing and both canvases keep their
    // layers.
    scene.view->enterFocusModeForObjects({scene.square, other});
    EXPECT_FALSE(scene.view->isInFocusMode());
    EXPECT_EQ(scene.delegate->entered, 0);
    EXPECT_EQ(scene.view->objectContainerLayers().size(), 2u);
    scene.view->exitFocusMode(); // not in focus mode: nothing
    EXPECT_EQ(scene.delegate->exited, 0);
}

TEST(FocusMode, LeavingSelectsTheFocusedObjectsAndRestoresZoomAndScroll)
{
    FocusScene scene;
    ASSERT_TRUE(scene.view->setZoomFactor(0.75));
    scene.view->forceSynchronousRelayout();
    // Zoom and offset are read back after the layout, so the later comparison is with what the
    // view really used and not with the 0.75 that was asked for.
    const double zoom = scene.view->zoomFactor();
    const auto offset = scene.view->scrollOffset();
    scene.view->enterFocusModeForObjects({scene.square});
    EXPECT_NE(scene.view->zoomFactor(), zoom) << "the focused object fills the view";
    // Nothing is selected while focused, so the selection found after exitFocusMode must have been
    // made by leaving.
    EXPECT_TRUE(scene.view->selectedObjects().empty());
    scene.view->exitFocusMode();
    EXPECT_FALSE(scene.view->isInFocusMode());
    EXPECT_EQ(scene.delegate->exited, 1);
    EXPECT_EQ(scene.view->selectedObjects(), MNBaseObjectList{scene.square});
    // These comparisons are exact. A zoom or offset worked out anew on leaving, and off by a
    // rounding error, would fail here.
    EXPECT_EQ(scene.view->zoomFactor(), zoom);
    EXPECT_EQ(scene.view->scrollOffset(), offset);
    // Zero means that no zoom is remembered once the mode has been left.
    EXPECT_EQ(scene.view->zoomBeforeFocusModeHasBeenEntered(), 0);
    EXPECT_EQ(scene.view->objectContainerLayers().size(), 2u);
    EXPECT_FALSE(scene.focusLayer());
}

TEST(FocusMode, TheFaintBorderIsDrawnNotTheCanvasAndNothingElseDecorates)
{
    FocusScene scene;
    // The canvas is given clipping, a grid and a ruler guide before focus mode starts. Without
    // them the checks for missing decorations below would also pass on a layer that simply had
    // nothing to show.
    scene.first->setClipsToBounds(true);
    scene.first->setGrid(MNGridSmartGrid::create());
    scene.first->addRulerGuide(MNObjectsContainerRulerGuide::create(50, true));
    scene.view->forceSynchronousRelayout();
    scene.view->enterFocusModeForObjects({scene.square});
    const auto layer = scene.focusLayer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->drawCanvasLayerBackground());
    EXPECT_TRUE(layer->drawCanvasLayerFaintBorder());
    EXPECT_FALSE(layer->compositorPlanesContainerLayer()->clipsContent());
    EXPECT_FALSE(layer->topHorizontalRulerLayer());
    EXPECT_FALSE(layer->nameTextLayer());
    EXPECT_FALSE(layer->moveObjectsContainerLayer());
    EXPECT_FALSE(layer->smartGridLayer());
    EXPECT_TRUE(layer->rulerGuideLayers().empty());
    // The view's backdrop shows the focus checkerboard at the zoom's scale.
    auto background = std::make_shared<MNDocumentCanvasViewBackgroundLayer>();
    // The backdrop layer is made by hand and tied to the view, so its placement can be asked for
    // without drawing anything. It gets the view's own size of 1000 x 800.
    background->initWithView(scene.view);
    background->setFrame(Rect(0, 0, 1000, 800));
    const auto placement = background->checkerboardPlacement();
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->focusMode);
    EXPECT_EQ(placement->scale, scene.view->zoomFactor());
    background->teardown();
}

TEST(FocusMode, DelegatesHearOfAChangeOnlyWhenTheListChanged)
{
    FocusScene scene;
    // This is a copy of the canvas's list, so the indexes 0 to 2 keep naming the same objects
    // after removeObjects has shortened the original.
    auto others = scene.first->objects();
    scene.view->enterFocusModeForObjects({others[0], others[1]});
    scene.view->validateFocusMode();
    EXPECT_EQ(scene.delegate->changed, 0);
    scene.view->addToObjectFocusModeRootObjects(others[0]); // already focused
    EXPECT_EQ(scene.delegate->changed, 0);
    // Removing the object and validating afterwards must add up to one notice: the count goes from
    // 0 to 1 for the two calls together. Adding others[2] then makes it 2.
    scene.first->removeObjects({others[1]});
    scene.view->validateFocusMode();
    EXPECT_EQ(scene.delegate->changed, 1);
    EXPECT_EQ(scene.view->rootLevelObjectsForFocusMode(), MNBaseObjectList{others[0]});
    scene.view->addToObjectFocusModeRootObjects(others[2]);
    EXPECT_EQ(scene.delegate->changed, 2);
    // The last focused object's removal leaves focus mode.
    scene.first->removeObjects({others[0], others[2]});
    scene.view->validateFocusMode();
    EXPECT_FALSE(scene.view->isInFocusMode());
    EXPECT_EQ(scene.delegate->exited, 1);
}
