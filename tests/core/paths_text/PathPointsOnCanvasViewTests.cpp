// Point editing on a real canvas view bound to a document: entering the tools mode picks the
// first tool and lists a handle per point; dragging two selected point handles with the
// pointer moves both and one undo reverts the drag; a click on an open run's start right
// after its last point was selected closes the run.

#include "PathTestSupport.h"
#include "tests/core/canvas/DocumentCanvasTestSupport.h"

#include "core/canvas/MNAcceleratedContextViewMTKView.h"
#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/model/MNDocument.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <fmt/format.h>

using namespace pathtest;

namespace {

// Drives point editing through a canvas view and reads the outcome from the path's elements, the
// view's handles and the undo manager. Each test builds its own PathOnView, which leaves an open
// run of three points selected and already in point editing. Pointer positions are written in
// canvas coordinates and converted on the way into the view. Handles are looked up from the
// current elements, so a test asks for them again after the path changes. The last test renders a
// picture instead of comparing numbers.
struct PathOnView
{
    documentcanvastest::CanvasFixture fixture{platform::Size(500, 500)};
    std::shared_ptr<MNPathObject> path;

    PathOnView()
    {
        fixture.document->setUndoManager(std::make_shared<platform::UndoManager>());
        path = MNPathObject::create(fixture.canvas);
        fixture.canvas->addObject(path);
        // The identity transform makes the path's local coordinates equal to canvas coordinates,
        // so an anchor such as (200, 100) can be used directly as a pointer position.
        path->setMaskTransform(platform::AffineTransform());
        // Type 0 starts an open run, so the right angle from (100, 100) to (200, 200) has no
        // closing segment until a test closes it.
        fill(path, {{0, {100, 100}}, {1, {200, 100}}, {1, {200, 200}}});
        fixture.view->setSelectedObjects({path});
        fixture.view->enterSingleObjectToolModeForObject(path);
    }
    MNDocumentCanvasView& view() const { return *fixture.view; }
    // The identifier is built from the element's number, not from its index. An index past the end
    // throws from at() instead of giving an empty handle.
    std::shared_ptr<MNDocumentCanvasViewHandle> pointHandle(std::size_t i) const
    {
        return view().findHandleForIdentifierForObject(
            fmt::format("{}-relativepoint", path->pathElements().at(i)->elementNumber()), path);
    }
    Point toView(Point p) const { return fixture.layer()->convertObjectSpacePointToView(p); }
    // Press and release happen at the same point, and the run loop is then drained so that work
    // queued by the click is done before the caller checks anything.
    void click(Point at, std::uint64_t modifiers = 0)
    {
        view().mouseDownAtPoint(toView(at), modifiers, 1, nullptr);
        view().mouseUpAtPoint(toView(at), modifiers, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();
    }
};

TEST(PathPointsOnCanvasView, EnteringListsAHandlePerPointAndPicksTheFirstTool)
{
    PathOnView scene;
    ASSERT_TRUE(scene.view().isInSingleObjectToolMode());
    EXPECT_TRUE(scene.path->isInSingleObjectToolMode());
    ASSERT_TRUE(scene.view().currentTool());
    EXPECT_EQ(scene.view().currentTool()->identifier(), "Move");
    for (std::size_t i = 0; i < 3; ++i) {
        auto handle = scene.pointHandle(i);
        ASSERT_TRUE(handle) << i;
        EXPECT_EQ(handle->position(), scene.path->pathElements()[i]->relativePosition());
    }
    EXPECT_EQ(scene.pointHandle(0)->type(), MNDocumentCanvasViewHandle::TypeSubpathStart);
    EXPECT_EQ(scene.pointHandle(1)->type(), MNDocumentCanvasViewHandle::TypePathPoint);
}

TEST(PathPointsOnCanvasView, DraggingTwoSelectedPointsMovesBothAndOneUndoRevertsIt)
{
    PathOnView scene;
    auto& v = scene.view();
    // Both handles are selected before the press, which then lands on the first of them. That is
    // what makes the second point follow.
    v.setSelectedHandles({scene.pointHandle(1), scene.pointHandle(2)});
    auto undo = scene.fixture.document->undoManager();
    // Counted just before the gesture, so steps recorded while the path was being built do not
    // matter.
    const std::size_t steps = undo->undoCount();
    v.mouseDownAtPoint(scene.toView(Point(200, 100)), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    v.mouseDraggedToPoint(scene.toView(Point(215, 110)), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    v.mouseDraggedToPoint(scene.toView(Point(230, 120)), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    v.mouseUpAtPoint(scene.toView(Point(230, 120)), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();
    const auto& e = scene.path->pathElements();
    expectNear(e[1]->relativePosition(), Point(230, 120), 1e-6);
    // The pointer goes from (200, 100) to (230, 120), a move of (30, 20). The second point was
    // never touched and gets the same move: (200, 200) becomes (230, 220).
    expectNear(e[2]->relativePosition(), Point(230, 220), 1e-6);
    EXPECT_EQ(e[0]->relativePosition(), Point(100, 100));
    // Two drag events were sent, yet the whole gesture has to add a single step.
    EXPECT_EQ(undo->undoCount(), steps + 1);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(e[1]->relativePosition(), Point(200, 100));
    EXPECT_EQ(e[2]->relativePosition(), Point(200, 200));
}

TEST(PathPointsOnCanvasView, ClickingTheStartAfterTheLastPointClosesTheRunAndSwitchesToMove)
{
    PathOnView scene;
    auto& v = scene.view();
    // Entering the mode picked Move for this path, so the editing tool has to be chosen
    // explicitly.
    v.setCurrentTool(scene.path->availableToolWithIdentifier("SmartEdit"));
    // This click leaves the last point selected, the state in which a click on the start closes
    // the run.
    scene.click(Point(200, 200));
    ASSERT_EQ(v.selectedHandles().size(), 1u);
    scene.click(Point(100, 100));
    // The start's type goes from 0, an open run, to 10, a run closed by a line. The closing
    // segment belongs to the start element.
    EXPECT_EQ(scene.path->pathElements()[0]->type(), 10);
    ASSERT_TRUE(v.currentTool());
    EXPECT_EQ(v.currentTool()->identifier(), "Move");
}

TEST(PathPointsOnCanvasView, ThePathAndThenTheMirrorModePresentTheCanvasOverlay)
{
    PathOnView scene;
    auto& v = scene.view();
    auto overlays = v.objectsPresentingCanvasOverlay();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0], std::static_pointer_cast<MNDocumentCanvasViewCanvasOverlayProvider>(scene.path));
    scene.path->makeSymetrical();
    ASSERT_TRUE(v.isInSingleObjectToolMode());
    // The cast gives null if the view holds another kind of object, so the assertion below also
    // checks which mode was entered.
    auto adaptor = std::dynamic_pointer_cast<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>(
        v.objectForSingleObjectToolMode());
    ASSERT_TRUE(adaptor);
    EXPECT_FALSE(scene.path->isInSingleObjectToolMode());
    overlays = v.objectsPresentingCanvasOverlay();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0], std::static_pointer_cast<MNDocumentCanvasViewCanvasOverlayProvider>(adaptor));
    // Its two ray handles are on the canvas once a run is chosen.
    adaptor->setSelectedRunIndexToMirror(0);
    // The handles are listed again after the run is chosen, before the ray handle is looked up.
    v.updateHandles();
    auto ray = v.findHandleForIdentifierForObject("MirrorPoint1", adaptor);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->position(), adaptor->mirrorRayPoint1());
}

TEST(PathPointsOnCanvasView, PointerAndKeysReachThePathThroughTheView)
{
    PathOnView scene;
    auto& v = scene.view();
    v.setCurrentTool(scene.path->availableToolWithIdentifier("SmartEdit"));
    const std::uint64_t command = MNDocumentCanvasView::kCommandKeyMask;
    v.mouseEnteredAtPoint(scene.toView(Point(350, 400)), nullptr);
    v.mouseMovedToPoint(scene.toView(Point(350, 400)), command, nullptr);
    // (350, 400) is 250 units from the nearest anchor, (200, 200), and far from both segments, so
    // a press there adds a point instead of touching an existing one.
    EXPECT_EQ(scene.path->proposedMouseDownAction, MNPathObject::ActionAppend);
    v.mouseDownAtPoint(scene.toView(Point(350, 400)), command, 1, nullptr);
    v.mouseUpAtPoint(scene.toView(Point(350, 400)), command, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(scene.path->pathElements().size(), 4u);
    expectNear(scene.path->pathElements()[3]->relativePosition(), Point(350, 400), 1e-6);
    // The new point is selected; the right arrow moves it one canvas unit at zoom 1.
    ASSERT_EQ(v.selectedHandles().size(), 1u);
    v.keyDown(MNDocumentCanvasView::kKeyRight, "", 0);
    expectNear(scene.path->pathElements()[3]->relativePosition(), Point(351, 400), 1e-6);
}

// A picture a person looks at: the real view at zoom 1.5 with a stroked path in point editing,
// two selected points with their control points, the segment under the pointer highlighted
// with its insertion marker, drawn by the canvas's handle and overlay layers.
TEST(PathPointsOnCanvasView, PictureOfPointEditingOnTheCanvas)
{
    PathOnView scene;
    auto& v = scene.view();
    // Point editing is left while the elements are replaced and entered again below, so the
    // handles belong to the new elements.
    v.exitSingleObjectToolMode();
    fill(scene.path, {{0, {80, 120}},
                      {2, {220, 330}, {60, 260}, {140, 340}},
                      {2, {380, 250}, {300, 320}, {390, 320}},
                      {1, {300, 120}}});
    compositortest::addFilter(
        scene.path, documentcanvastest::ToleranceFillFilter::make(platform::Color::rgb(0.85, 0.4, 0.2), 0));
    v.setZoomFactor(1.5);
    // Handles show while the pointer is over the view.
    v.mouseEnteredAtPoint(scene.toView(Point(340, 185)), nullptr);
    v.mouseMovedToPoint(scene.toView(Point(340, 185)), MNDocumentCanvasView::kCommandKeyMask, nullptr);
    v.setSelectedObjects({scene.path});
    v.enterSingleObjectToolModeForObject(scene.path);
    v.setCurrentTool(scene.path->availableToolWithIdentifier("SmartEdit"));
    v.setSelectedHandles({scene.pointHandle(1), scene.pointHandle(2)});
    v.updateHandles();
    // The earlier move through the view came before SmartEdit was chosen, so the move is repeated
    // on the path with the current tool. (340, 185) is the exact middle of the line from (380,
    // 250) to (300, 120), which makes the proposed action an insertion.
    scene.path->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        v.currentTool(), Point(340, 185), MNDocumentCanvasView::kCommandKeyMask, nullptr, v, nullptr);
    ASSERT_EQ(scene.path->proposedMouseDownAction, MNPathObject::ActionInsert);
    EXPECT_EQ(v.selectedHandles().size(), 2u);
    v.updateCanvasOverlayLayer();
    // Rebuilds have to finish before the forced redisplay, and the drawable is read after it;
    // otherwise the picture could show an earlier state.
    documentcanvastest::waitForRebuilds(v);
    v.forceSynchronousRedisplay();
    const auto& drawable = v.innerMTKView()->metalView()->lastPresentedDrawable();
    ASSERT_TRUE(drawable);
    const auto& texture = *drawable->texture();
    const auto image =
        platform::Image::createBGRAFromBytes(texture.bytes(), int(texture.width()), int(texture.height()));
    // The test checks that the file gets written; what the picture shows is left to the person
    // looking at it.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-path-editing-on-canvas.png"), image));
}

} // namespace
