// The freeform distorter: the rectangle-to-quad transform and its point mapping (also as other
// callers use them), the corner validation that keeps the quad convex, reset, and the filter as
// the canvas's editor in tools mode 9: its four handles, their drags and the inspector group.

#include "DistorterTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Point;
using platform::Rect;
using platform::Value;
using Freeform = MNFreeformPathDistorterFilter;

namespace {

// The quad is given row by row: left top, right top, left bottom, right bottom. That differs from
// the order of the canvas handles, which go round the quad. The transform is narrowed to single
// precision before use, so callers compare with a tolerance of about 1e-3.
Point mapped(const Rect& rect, const std::array<Point, 4>& quad, Point p)
{
    const auto transform = MNFreeformTransformSinglePrecision::fromTransform(
        Freeform::rectToQuadQuadTLXQuadTLYQuadTRXQuadTRYQuadBLXQuadBLYQuadBRXQuadBRY(
            rect, quad[0].x, quad[0].y, quad[1].x, quad[1].y, quad[2].x, quad[2].y, quad[3].x, quad[3].y));
    return Freeform::convertPointWithTransform(p, transform);
}

void expectNear(Point a, Point b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// A filter can start with corners already pulled; the canvas test below finds the left top one at
// (-0.5, -0.5). Resetting sets all four offsets to zero, so the quad equals the frame and a test
// moves just the corners it names.
std::shared_ptr<Freeform> flatFreeform()
{
    auto filter = MNBaseFilter::createNewFilter<Freeform>();
    filter->reset();
    return filter;
}

} // namespace

TEST(FreeformTransform, CarriesTheRectanglesCornersOntoTheQuad)
{
    const Rect frame(10, 20, 100, 50);
    // The unchanged rectangle maps every point onto itself.
    const std::array<Point, 4> same{Point(10, 20), Point(110, 20), Point(10, 70), Point(110, 70)};
    // Two opposite corners, the centre (60, 45) and a point with no symmetry, so that swapped axes
    // or a mixed-up corner would show.
    for (const Point p : {Point(10, 20), Point(60, 45), Point(110, 70), Point(33, 61)})
        expectNear(mapped(frame, same, p), p, 1e-3);

    // Any quad: the corners land on the quad's corners, the centre inside it.
    const std::array<Point, 4> quad{Point(0, 0), Point(140, 30), Point(20, 90), Point(100, 120)};
    expectNear(mapped(frame, quad, Point(10, 20)), quad[0], 1e-3);
    expectNear(mapped(frame, quad, Point(110, 20)), quad[1], 1e-3);
    expectNear(mapped(frame, quad, Point(10, 70)), quad[2], 1e-3);
    expectNear(mapped(frame, quad, Point(110, 70)), quad[3], 1e-3);

    // Where the divisor vanishes the point stays.
    MNFreeformTransformSinglePrecision flat;
    // The other entries keep their initial values, which make the divisor zero for this point. The
    // point comes back exactly, not as infinity or NaN.
    flat.columns[0] = 1;
    EXPECT_EQ(Freeform::convertPointWithTransform(Point(3, 4), flat), Point(3, 4));
}

TEST(FreeformDistorter, PullsOneCornerAndLeavesTheOthers)
{
    auto filter = flatFreeform();
    auto square = MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 0, 100, 100)));
    // The filter is captured by reference and read anew on each call, so one lambda serves both
    // before and after the offset is set.
    const auto walk = [&] {
        return filter
            ->alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
                square, nullptr, Rect(0, 0, 100, 100), 0, nullptr);
    };
    auto same = walk();
    ASSERT_TRUE(same && same->pathRef());
    ASSERT_EQ(same->pathRef()->elementCount(), square->pathRef()->elementCount());
    // The last element closes the path and has no point to compare, so the loop stops one short of
    // it.
    for (std::size_t e = 0; e + 1 < same->pathRef()->elementCount(); ++e)
        expectNear(same->pathRef()->element(e).points[0], square->pathRef()->element(e).points[0], 1e-4);

    // Offsets are fractions of the frame's size: 0.5 of 100 on each axis moves the corner from
    // (100, 100) to (150, 150).
    filter->setRightBottomPointRelativeOffset(Point(0.5, 0.5));
    auto pulled = walk();
    ASSERT_TRUE(pulled && pulled->pathRef());
    std::vector<Point> corners;
    // Moves and lines carry one point and the close carries none, so this gathers the corners
    // alone. A count of four also means that no side was split by an extra point.
    for (const auto& element : pulled->pathRef()->elements())
        if (element.pointCount() == 1)
            corners.push_back(element.points[0]);
    ASSERT_EQ(corners.size(), 4u);
    const std::vector<Point> expected{Point(0, 0), Point(100, 0), Point(150, 150), Point(0, 100)};
    // Each expected corner is searched for anywhere in the list, so neither the starting corner
    // nor the winding of the result matters.
    for (const Point want : expected) {
        bool found = false;
        for (const Point got : corners)
            found = found || (std::fabs(got.x - want.x) < 1e-3 && std::fabs(got.y - want.y) < 1e-3);
        EXPECT_TRUE(found) << want.x << ", " << want.y;
    }

    // A frame without area leaves the outline as it is.
    auto flatFrame =
        filter->alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
            square, nullptr, Rect(0, 0, 0, 100), 0, nullptr);
    // A width of zero offers nothing to scale by. The outline has to come back exactly equal,
    // although the filter still holds the offset set above.
    ASSERT_TRUE(flatFrame && flatFrame->pathRef());
    EXPECT_TRUE(*flatFrame->pathRef() == *square->pathRef());
}

TEST(FreeformDistorter, ADraggedCornerKeepsTheQuadConvex)
{
    struct Case
    {
        const char* name;
        Point proposed;
        Point stored;
    };
    // In units of the frame, the other three corners lie at (1, 0), (0, 1) and (1, 1), and the
    // lines through them are x + y = 1, x = 1 and y = 1. The point (0.3, 0.3) sums to 0.6 and is
    // kept. The point (0.8, 0.8) sums to 1.6 and is brought back to just short of (0.5, 0.5). The
    // point (1.5, 1.5) lies beyond all three lines and ends on the same spot.
    const Case cases[] = {
        {"inside: kept", Point(0.3, 0.3), Point(0.3, 0.3)},
        {"across the diagonal: onto it", Point(0.8, 0.8), Point(0.49993, 0.49993)},
        {"across all three lines: back round them", Point(1.5, 1.5), Point(0.49993, 0.49993)},
        {"outward: kept", Point(-0.4, -0.2), Point(-0.4, -0.2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter for each case, because a corner is judged against where the other corners
        // lie at that moment.
        auto filter = flatFreeform();
        filter->setLeftTopPointRelativeOffset(c.proposed);
        expectNear(filter->leftTopPointRelativeOffset(), c.stored, 1e-5);
    }

    // Two neighbours on one spot leave no side to keep to: the corner stays.
    auto filter = flatFreeform();
    // The right top corner moves a full width to the left and lands on the left top one.
    // Validation would refuse such a quad, so it has to be skipped to set the case up.
    filter->setRightTopPointRelativeOffsetSkippingValidation(Point(-1, 0), true);
    filter->setLeftBottomPointRelativeOffset(Point(0.2, 0.1));
    EXPECT_EQ(filter->leftBottomPointRelativeOffset(), Point(0, 0));
    // Skipping stores what it is given, and so do copies and archives.
    filter->setLeftBottomPointRelativeOffsetSkippingValidation(Point(2, -3), true);
    EXPECT_EQ(filter->leftBottomPointRelativeOffset(), Point(2, -3));
    EXPECT_EQ(platform::copyAs<Freeform>(std::static_pointer_cast<platform::Object>(filter))
                  ->leftBottomPointRelativeOffset(),
              Point(2, -3));
    // A point that is not a number changes nothing.
    filter->setLeftTopPointRelativeOffset(Point(std::nan(""), 0));
    // Only x is NaN, yet the point is refused as a whole: y is not taken over on its own.
    EXPECT_EQ(filter->leftTopPointRelativeOffset(), Point(0, 0));
}

namespace {

struct FreeformOnCanvas : ::testing::Test
{
    // Has to stay above canvas, since members are initialised in the order of their declaration
    // and canvas is fetched from the document.
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::shared_ptr<MNDocumentCanvasView> view;
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<Freeform> filter;

    void SetUp() override
    {
        // The undo manager is in place before the first edit, so the drag and the reset are
        // recorded with it.
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(platform::Size(400, 300));
        view = MNDocumentCanvasView::create(platform::Size(800, 600));
        view->setIsInWindow(true);
        view->setDocument(document);
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Scales the unit square by 200 and 100 and moves it by (100, 100), which gives the frame
        // x 100 to 300 and y 100 to 200. The handle positions and the drag offsets below are
        // worked out from it.
        rect->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 100, 100));
        canvas->addObject(rect);
        filter = MNBaseFilter::createNewFilter<Freeform>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter,
                                                                                                    rect);
        view->setSelectedObjects({rect});
        view->enterSingleObjectToolModeForObject(filter);
        // Drops the steps recorded during the setup. The drag test needs an empty stack, because
        // it concludes from canUndo() being false that the whole drag was one step.
        document->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // Tools mode is left first, then the work still waiting in the run loop is carried out,
        // and only then is the view torn down, so that this work still finds a live view.
        view->exitSingleObjectToolMode();
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
    }
};

} // namespace

TEST_F(FreeformOnCanvas, FourHandlesDrawTheQuadThroughTheirRelatedPositions)
{
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(filter->singleObjectToolsMode(), 9);
    // The handles come in order round the quad. On a frame 200 by 100 the default left top offset
    // (-0.5, -0.5) moves (100, 100) to (0, 50), and the right top offset (1, 0) moves (300, 100)
    // to (500, 100). The two bottom corners have no offset.
    const auto handles = filter->handlesForCanvas(*view);
    ASSERT_EQ(handles.size(), 4u);
    // The default quad on the frame (100, 100, 200, 100).
    const std::vector<std::pair<std::string, Point>> expected{{"LeftTop", Point(0, 50)},
                                                              {"RightTop", Point(500, 100)},
                                                              {"RightBottom", Point(300, 200)},
                                                              {"LeftBottom", Point(100, 200)}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(handles[i]->identifier(), expected[i].first);
        expectNear(handles[i]->position(), expected[i].second, 1e-9);
        EXPECT_TRUE(handles[i]->showRelatedPositionConnection());
        // Each handle is joined to the one before it, and (i + 3) % 4 wraps round: handle 0 is
        // joined to handle 3. The four connections together close the quad.
        expectNear(handles[i]->relatedPosition(), expected[(i + 3) % 4].second, 1e-9);
    }
    // Starts as false, so finding it true afterwards proves that the call wrote to it.
    bool outside = false;
    EXPECT_TRUE(filter->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(*view, &outside));
    EXPECT_TRUE(outside);
    // A filter in no style has no object to place them on.
    EXPECT_TRUE(MNBaseFilter::createNewFilter<Freeform>()->handlesForCanvas(*view).empty());
}

TEST_F(FreeformOnCanvas, ADragIsOneNamedUndoStepAndResetUndoes)
{
    // A press on the right-bottom corner, three drags and a release, through the view as the
    // window sends them.
    auto handles = filter->handlesForCanvas(*view);
    auto rightBottom = handles.at(2);
    const Point start = rightBottom->position();
    // The layout is brought up to date and the run loop emptied before the layer is fetched,
    // because the mouse positions below are converted through that layer.
    view->forceSynchronousRelayout();
    platform::RunLoop::main().runUntilIdle();
    const auto layer = view->objectsContainerLayerForObjectsContainer(canvas);
    ASSERT_TRUE(layer);
    // The mouse events take view coordinates while the handles are placed in canvas coordinates,
    // so every position sent has to pass through this conversion.
    const auto toView = [&](Point canvasPoint) { return layer->convertObjectSpacePointToView(canvasPoint); };
    view->mouseDownAtPoint(toView(start), 0, 1, nullptr);
    for (const double step : {10.0, 20.0, 30.0})
        view->mouseDraggedToPoint(toView(Point(start.x + step, start.y + step)), 0, 1, nullptr);
    view->mouseUpAtPoint(toView(Point(start.x + 30, start.y + 30)), 0, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();
    // The drag covers 30 canvas units on each axis, stored as fractions of the frame: 30 / 200 =
    // 0.15 and 30 / 100 = 0.3. The frame is not square, so swapped axes would be noticed.
    expectNear(filter->rightBottomPointRelativeOffset(), Point(30.0 / 200, 30.0 / 100), 1e-6);
    auto& undo = *document->undoManager();
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Move Handle");
    undo.undo();
    EXPECT_EQ(filter->rightBottomPointRelativeOffset(), Point(0, 0));
    EXPECT_FALSE(undo.canUndo()) << "the whole drag was one step";

    // Clears all four offsets, including the two that are not zero by default. A single undo then
    // has to bring back both of those, which shows that the reset is also one step.
    filter->reset();
    for (std::int32_t corner = 0; corner < 4; ++corner)
        EXPECT_EQ(filter->cornerOffset(corner), Point(0, 0));
    undo.undo();
    EXPECT_EQ(filter->leftTopPointRelativeOffset(), Point(-0.5, -0.5));
    EXPECT_EQ(filter->rightTopPointRelativeOffset(), Point(1, 0));
}

TEST_F(FreeformOnCanvas, TheToolsModeGroupListsThePointsAndReset)
{
    namespace Keys = MNPropertyDescriptionKeys;
    const auto group = filter->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 1u);
    // The group is dereferenced without a further check, so its size is asserted to be one
    // beforehand.
    const auto& g = *(*group)[0].asDictionary();
    EXPECT_EQ(g.at(Keys::kPropertyEditorClassName).stringValue(), "GroupValueEditor");
    EXPECT_EQ(g.at(Keys::kIdentifier).stringValue(), "PathPoint");
    EXPECT_EQ(g.at(Keys::kOrder).int64Value(), 100000);
    const auto& entries = *g.at(Keys::kGroupValueDescriptionProperties).asArray();
    ASSERT_EQ(entries.size(), 5u);
    // The order of the rows in the inspector, bottom corners first. It is a third order, next to
    // those of the handles and of the transform.
    const std::vector<std::string> keys{"leftBottomPointRelativeOffset", "rightBottomPointRelativeOffset",
                                        "leftTopPointRelativeOffset", "rightTopPointRelativeOffset"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& entry = *entries[i].asDictionary();
        EXPECT_EQ(entry.at(Keys::kPropertyEditorClassName).stringValue(), "PointValueEditor");
        EXPECT_EQ(entry.at(Keys::kValueTargetKey).stringValue(), keys[i]);
        EXPECT_EQ(entry.at(Keys::kUsageIdentifier).stringValue(), "Scale");
        EXPECT_EQ(entry.at(Keys::kValueTarget).asObject(), filter);
        // The row refers to the property by name only, so a key the filter does not answer to
        // would leave the editor with nothing to read or write.
        EXPECT_TRUE(filter->respondsToKey(keys[i]));
    }
    const auto& reset = *entries[4].asDictionary();
    EXPECT_EQ(reset.at(Keys::kPropertyEditorClassName).stringValue(), "ButtonValueEditor");
    EXPECT_EQ(reset.at(Keys::kAction).stringValue(), "reset");
    ASSERT_TRUE(filter->respondsToAction("reset"));
    // The button too is bound by name. The left top corner starts at (-0.5, -0.5), so finding it
    // at zero shows that the action reached reset().
    filter->performAction("reset");
    EXPECT_EQ(filter->leftTopPointRelativeOffset(), Point(0, 0));

    // The style's editor row is the button that enters this mode with the filter.
    bool found = false;
    // Rows that are no dictionary or lack the key are passed over, and the count is checked first
    // because at() throws on a missing key. If several rows had the key, the last would decide.
    for (const auto& row : filter->propertyEditDictionaries())
        if (const auto* d = row.asDictionary(); d && d->count(Keys::kObjectForToolsMode))
            found = d->at(Keys::kObjectForToolsMode).asObject() == filter;
    EXPECT_TRUE(found);
}
