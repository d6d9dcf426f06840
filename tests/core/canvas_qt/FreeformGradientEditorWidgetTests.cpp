// The freeform gradient editor in a real canvas widget, entered through the fill's "Edit
// Gradient" row: handles where the points are, the selection rules, the four tools driven by real
// Qt mouse events (insert a point and drag it, extend lines), Delete and Esc, the panel's
// removals, the inspector's groups, undo; and a picture of the handles and guides for a look.

#include "CanvasWidgetTestSupport.h"

#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <filesystem>

using namespace canvasqttest;
using platform::Point;
using platform::Size;
using Adaptor = MNFreeformGradientSingleObjectToolsModeAdaptor;

namespace {

// Builds a canvas filled by one rectangle with a freeform gradient and enters the gradient's tool
// mode. Tests change the gradient through the adaptor, the view or mouse events, then read back
// handles, model and undo stack.
struct FreeformEditorWidget : DocumentCanvasWidgetTest<>
{
    std::shared_ptr<MNRectObject> shape;
    std::shared_ptr<MNFillWithFreeformGradientFilter> fill;
    std::shared_ptr<Adaptor> adaptor;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        auto undo = std::make_shared<platform::UndoManager>();
        // Without automatic grouping the tests decide where an undo step begins and ends, through
        // gesture().
        undo->setGroupsByEvent(false);
        document->setUndoManager(undo);
        canvas->setSize(Size(500, 400));
        canvas->setShowRulers(false);
        shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Maps the unit square onto the whole 500 x 400 canvas, so a relative position turns into
        // canvas coordinates by multiplying: (0.5, 0.2) is (250, 80).
        shape->setMaskTransform(platform::AffineTransform(500, 0, 0, 400, 0, 0));
        canvas->addObject(shape);
        fill = MNBaseFilter::createNewFilter<MNFillWithFreeformGradientFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
        fill->setAlignWithObjectTransform(false);
        showCanvas(Size(700, 560));
        // The adaptor is not built here but taken from the fill's property rows, where one entry
        // carries it. Rows that are not dictionaries or lack the key are skipped, and the
        // assertion below stops the test if none had it.
        for (const auto& row : fill->propertyEditDictionaries())
            if (const auto* dictionary = row.asDictionary())
                if (auto found = dictionary->find("ObjectForToolsMode"); found != dictionary->end())
                    adaptor = found->second.objectAs<Adaptor>();
        ASSERT_TRUE(adaptor);
        view->setSelectedObjects({shape});
        view->enterSingleObjectToolModeForObject(adaptor);
        settle();
        // Forgets what the setup recorded, so that canUndo() and the number of undo calls reflect
        // the test's own steps.
        document->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // Leaves the mode while document and view still exist, before the base class takes them
        // down.
        view->exitSingleObjectToolMode();
        DocumentCanvasWidgetTest::TearDown();
    }
    std::shared_ptr<MNFreeformGradient> gradient() const { return fill->gradient(); }
    std::shared_ptr<MNDocumentCanvasViewHandleProvider> provider() const
    {
        // Goes through the common object base and casts at run time, which gives null if the
        // adaptor does not provide handles. The view looks handles up by this provider.
        return std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor));
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> positionHandle(const MNFreeformGradientBaseElement& element) const
    {
        // The identifier joins a prefix, with its trailing space, to the element, so the text must
        // match the adaptor's exactly. The lookup uses the view's present handles, so call
        // updateHandles() after changing the model directly.
        return view->findHandleForIdentifierForObject(Adaptor::handleIdentifier("Position ", element), provider());
    }
    void useTool(const std::string& identifier)
    {
        // With no tools offered the loop runs over an empty list, and an unknown identifier leaves
        // the current tool as it was. The assertion catches both, but it returns only from this
        // helper, not from the calling test.
        for (const auto& tool : adaptor->availableTools().value_or(std::vector<Adaptor::Tool>()))
            if (tool->identifier() == identifier)
                view->setCurrentTool(tool);
        ASSERT_EQ(view->currentTool()->identifier(), identifier);
    }
    // One undo step per gesture, as the run loop would group them.
    void gesture(const std::function<void()>& body)
    {
        // What the body records becomes one step. A test that wants press and drag undone
        // separately calls this twice.
        document->undoManager()->beginUndoGrouping();
        body();
        document->undoManager()->endUndoGrouping();
        settle();
    }
    void click(Point canvasPoint)
    {
        gesture([&] {
            pressAt(at(canvasPoint));
            releaseAt(at(canvasPoint));
        });
    }
    // A view point where the handle takes presses (its swatch), searched around its position.
    std::optional<Point> grabPointOf(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) const
    {
        // The swatch need not lie at the handle's position, so the search tries that point first
        // and then squares growing by one view point. Inner points are tested again each round,
        // which does no harm, and the first hit is near the centre.
        const Point centre = layer()->convertObjectSpacePointToView(handle->position());
        for (int radius = 0; radius <= 40; radius += 1)
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const Point p(centre.x + dx, centre.y + dy);
                    // Asks the view which layer it finds at this point, so a place where another
                    // handle's layer is found does not count.
                    if (view->handleOfLayer(view->findLayerForPointInView(p)) == handle)
                        return p;
                }
        // Nothing within 40 view points in either direction. Callers check the result before using
        // it.
        return std::nullopt;
    }
    std::shared_ptr<MNFreeformGradientLinesGeometry> line(std::size_t index) const
    {
        // at() throws for an index past the end, while a geometry of another kind gives null.
        // Callers assert on the result.
        return std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(gradient()->gradientGeometries().at(index));
    }
};

TEST_F(FreeformEditorWidget, HandlesStandWhereThePointsAreAndABezierAddsTwoControlHandlesPerSegment)
{
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(adaptor->singleObjectToolsMode(), 3);
    EXPECT_TRUE(fill->isInSingleObjectToolMode());
    auto first = gradient()->gradientGeometries()[0];
    auto handle = positionHandle(*first);
    ASSERT_TRUE(handle);
    // The first default point is at relative (0.5, 0.2): 0.5 * 500 = 250 and 0.2 * 400 = 80.
    EXPECT_NEAR(handle->position().x, 250, 1e-9);
    EXPECT_NEAR(handle->position().y, 80, 1e-9);
    EXPECT_TRUE(handle->canBeSelected());

    // Made with true, the curve starts without points, so the three added below are all it has.
    // Lines made with false in other tests start with two.
    auto curve = gradient()->addGradientBeziersGeometry(true);
    for (int i = 0; i < 3; ++i)
        curve->addNewPoint()->setPosition(Point(0.2 + 0.3 * i, 0.5));
    settle();
    // The points were added to the model directly and not by a tool, so the handles are brought up
    // to date before they are counted.
    view->updateHandles();
    int positions = 0, controls = 0;
    for (const auto& h : view->currentHandles())
        if (h->userData().objectAs<MNFreeformGradientBaseGeometry>() == curve)
            (h->type() == 11 ? positions : controls) += 1;
    EXPECT_EQ(positions, 3);
    // Three points make two segments, and each segment has two control handles: 2 * 2 = 4.
    EXPECT_EQ(controls, 4);
    auto third = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(curve->linePoints()[2]);
    // A segment's control points are stored with its end point. Control point 1 of the third point
    // therefore belongs to the segment from the second, and its guide leads back to that second
    // point, as checked below.
    auto control = view->findHandleForIdentifierForObject(Adaptor::handleIdentifier("Control Point 1 ", *third), provider());
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->canBeSelected());
    EXPECT_EQ(control->relatedPosition(), adaptor->canvasPointForRelativePoint(curve->linePoints()[1]->position()));

    // A double click on a control handle edits its point's primary colour.
    adaptor->handleHasBeenDoubleClicked(control);
    // Called directly instead of through mouse events. The colour asked for is that of the
    // segment's end point, which owns the control.
    EXPECT_EQ(adaptor->lastColorHandleRequestedForEdit(), third->colorHandle());

    const auto picture = mondrel::test::picturePath("mondrel-freeform-editor.png");
    EXPECT_TRUE(widget->frameImage().save(QString::fromStdString(picture)));
}

TEST_F(FreeformEditorWidget, SelectionByGeometriesFollowsTheRules)
{
    auto point = gradient()->gradientGeometries()[0];
    auto polyline = gradient()->addGradientLinesGeometry(false);
    // The line starts with two points, so this makes three, and the cases below can tell the first
    // point from all of them.
    polyline->addNewPoint()->setPosition(Point(0.6, 0.6));
    settle();
    view->updateHandles();
    const auto& points = polyline->linePoints();
    struct Case
    {
        const char* what;
        Adaptor::GeometryList geometries;
        // No value leaves the choice of handles to the rules; a list names exactly the points to
        // select.
        std::optional<Adaptor::ElementList> named;
        std::vector<std::shared_ptr<MNFreeformGradientBaseElement>> expected;
    };
    // A single line is shown by one handle, but with two geometries every point counts: one for
    // the point and three for the line make four.
    const Case cases[] = {
        {"one line shows its first point", {polyline}, std::nullopt, {points[0]}},
        {"two geometries show all", {point, polyline}, std::nullopt, {point, points[0], points[1], points[2]}},
        {"a named point only itself", {polyline}, Adaptor::ElementList{points[1]}, {points[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        adaptor->setSelectedGeometriesAndSelectedSubGeometries(c.geometries, c.named);
        std::vector<std::shared_ptr<MNFreeformGradientBaseElement>> got;
        for (const auto& h : view->selectedHandles()) {
            // A line's handle carries its geometry as user data and the point itself as second
            // user data. A point geometry has no second one, so the first is used.
            auto element = h->userData2().objectAs<MNFreeformGradientBaseElement>();
            got.push_back(element ? element : h->userData().objectAs<MNFreeformGradientBaseElement>());
        }
        // Sorted by address on both sides, since the rules say which handles are selected, not in
        // what order.
        std::sort(got.begin(), got.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    // State left by the last case: one named point, from which the geometry is still found to be
    // the whole line.
    EXPECT_EQ(adaptor->selectedSubGeometriesFromHandles().size(), 1u);
    EXPECT_EQ(adaptor->selectedGeometriesFromHandles(), Adaptor::GeometryList{polyline});
}

TEST_F(FreeformEditorWidget, InsertingAPointWithTheMouseAddsSelectsDragsAsksForItsColourAndUndoes)
{
    useTool("InsertPoint");
    // Relative (0.25, 0.75) is (125, 300) on the canvas.
    const Point place = adaptor->canvasPointForRelativePoint(Point(0.25, 0.75));
    // Only the press, in a group of its own: the point is inserted before any release, and the
    // drag below becomes a second undo step.
    gesture([&] { pressAt(at(place)); });
    ASSERT_EQ(gradient()->gradientGeometries().size(), 4u);
    auto added = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(gradient()->gradientGeometries()[3]);
    ASSERT_TRUE(added);
    // Mouse positions need not hit the exact value. The tolerance of 0.005 allows 2.5 canvas units
    // across and 2 down.
    EXPECT_NEAR(added->position().x, 0.25, 0.005);
    EXPECT_NEAR(added->position().y, 0.75, 0.005);
    ASSERT_EQ(view->selectedHandles().size(), 1u);
    EXPECT_EQ(view->selectedHandles()[0]->userData().objectAs<MNFreeformGradientPointGeometry>(), added);

    gesture([&] {
        dragTo(at(Point(place.x + 25, place.y - 20)));
        dragTo(at(Point(place.x + 50, place.y - 40)));
        releaseAt(at(Point(place.x + 50, place.y - 40)));
    });
    // The drag covers 50 of 500 across and -40 of 400 down, so 0.25 + 0.1 = 0.35 and 0.75 - 0.1 =
    // 0.65.
    EXPECT_NEAR(added->position().x, 0.35, 0.005);
    EXPECT_NEAR(added->position().y, 0.65, 0.005);
    EXPECT_EQ(adaptor->lastColorHandleRequestedForEdit(), added->colorHandle()) << "the release asks to edit its colour";
    EXPECT_TRUE(view->isInSingleObjectToolMode());

    auto undo = document->undoManager();
    ASSERT_TRUE(undo->undo());
    EXPECT_NEAR(added->position().x, 0.25, 0.005) << "the drag undoes first";
    ASSERT_TRUE(undo->undo());
    // The second undo takes back the insertion, leaving the three default points, and the redo
    // brings back only that step.
    EXPECT_EQ(gradient()->gradientGeometries().size(), 3u);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(gradient()->gradientGeometries().size(), 4u);
}

TEST_F(FreeformEditorWidget, DraggingAPointHandleIsOneUndoStep)
{
    auto first = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(gradient()->gradientGeometries()[0]);
    const auto handle = positionHandle(*first);
    const auto grab = grabPointOf(handle);
    ASSERT_TRUE(grab) << "the handle's swatch answers presses";
    // A canvas point is one view point here (zoom 1), both y axes the same way.
    gesture([&] {
        // The grab point may be off the handle's centre, so the drag is measured from it. The
        // point moves by the distance dragged, 50 / 500 and 40 / 400, and does not jump to the
        // pointer.
        pressAt(toWidget(*grab));
        dragTo(toWidget(Point(grab->x + 20, grab->y + 20)));
        dragTo(toWidget(Point(grab->x + 50, grab->y + 40)));
        releaseAt(toWidget(Point(grab->x + 50, grab->y + 40)));
    });
    EXPECT_NEAR(first->position().x, 0.6, 0.005);
    EXPECT_NEAR(first->position().y, 0.3, 0.005);
    // Looked up again, so the check reads the handle the view has now: 0.6 * 500 = 300.
    EXPECT_NEAR(positionHandle(*first)->position().x, 300, 0.5);
    ASSERT_TRUE(document->undoManager()->undo());
    // Compared exactly, because undo puts the stored value back instead of moving by the opposite
    // distance.
    EXPECT_EQ(first->position(), Point(0.5, 0.2));
    // Nothing is left after one undo, so both mouse moves went into a single step.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(FreeformEditorWidget, MoveOffTheHandlesChangesNothing)
{
    // A copy, so that later changes to the gradient cannot alter what it is compared with.
    const auto before = gradient()->gradientGeometries();
    gesture([&] {
        pressAt(at(Point(60, 200)));
        dragTo(at(Point(90, 230)));
        releaseAt(at(Point(90, 230)));
    });
    EXPECT_EQ(gradient()->gradientGeometries(), before);
    EXPECT_EQ(std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(before[0])->position(), Point(0.5, 0.2));
    // gesture() opens and closes a group even here, so this also shows that an empty group leaves
    // no undo step.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(FreeformEditorWidget, InsertingLinePointsExtendsTheSelectedLineOrStartsANewOne)
{
    useTool("InsertLine");
    click(Point(100, 300));
    click(Point(200, 320));
    // Three default points and one line. The first click started the line and left its point
    // selected, so the second click added to it instead of starting another.
    ASSERT_EQ(gradient()->gradientGeometries().size(), 4u);
    auto polyline = line(3);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->linePoints().size(), 2u) << "the selected point's line grows";

    useTool("InsertBezier");
    click(Point(100, 100));
    click(Point(200, 150));
    // The selected point belongs to a plain line, which the Bezier tool does not extend, so the
    // first click starts a curve and the second adds to that.
    ASSERT_EQ(gradient()->gradientGeometries().size(), 5u);
    auto curve = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometry>(gradient()->gradientGeometries()[4]);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->linePoints().size(), 2u);
    auto second = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(curve->linePoints()[1]);
    // Read back from the model instead of computed from the clicks, so mouse rounding drops out
    // and the offsets can be checked to 1e-9.
    const Point a = curve->linePoints()[0]->position();
    const Point b = second->position();
    // Each new control point lies 0.1 up and to the left of its own end of the segment. For clicks
    // at (0.2, 0.25) and (0.4, 0.375) that gives about (0.1, 0.15) and (0.3, 0.275).
    EXPECT_NEAR(second->controlPoint1().x, a.x - 0.1, 1e-9);
    EXPECT_NEAR(second->controlPoint1().y, a.y - 0.1, 1e-9);
    EXPECT_NEAR(second->controlPoint2().x, b.x - 0.1, 1e-9);
    EXPECT_NEAR(second->controlPoint2().y, b.y - 0.1, 1e-9);
    ASSERT_EQ(view->selectedHandles().size(), 1u);
    // After adding to a curve, the new point's second control handle is the one selected, not its
    // position handle.
    EXPECT_EQ(view->selectedHandles()[0]->identifier(), Adaptor::handleIdentifier("Control Point 2 ", *second));

    // With a Bezier point selected, the line tool starts a new polyline.
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({curve}, Adaptor::ElementList{second});
    useTool("InsertLine");
    click(Point(400, 300));
    EXPECT_EQ(gradient()->gradientGeometries().size(), 6u);
    // The curve keeps its two points, so the click did not go into it as well as into the new
    // line.
    EXPECT_EQ(curve->linePoints().size(), 2u);
}

TEST_F(FreeformEditorWidget, DeleteKeepsLinesOfTwoPointsWholeAndThePanelCanGoDownToOne)
{
    auto three = gradient()->addGradientLinesGeometry(false);
    // Two points from the start and this one make three, so one can be deleted and a whole line is
    // still left.
    three->addNewPoint()->setPosition(Point(0.9, 0.1));
    auto two = gradient()->addGradientLinesGeometry(false);
    settle();
    view->updateHandles();
    auto undo = document->undoManager();

    adaptor->setSelectedGeometriesAndSelectedSubGeometries({three}, Adaptor::ElementList{three->linePoints()[1]});
    gesture([&] { view->deleteSelection(); }); // what Delete and the Edit menu's Delete do
    EXPECT_EQ(three->linePoints().size(), 2u);
    ASSERT_EQ(view->selectedHandles().size(), 1u) << "the line stays selected by its first point";
    EXPECT_EQ(view->selectedHandles()[0]->userData2().objectAs<MNFreeformGradientLinesGeometryPoint>(), three->linePoints()[0]);

    adaptor->setSelectedGeometriesAndSelectedSubGeometries({two}, Adaptor::ElementList{two->linePoints()[0]});
    gesture([&] { view->deleteSelection(); }); // what Delete and the Edit menu's Delete do
    // A reference to the gradient's own list, so the check after the undo sees the line back in
    // it. A copy would still lack it.
    const auto& geometries = gradient()->gradientGeometries();
    EXPECT_EQ(std::find(geometries.begin(), geometries.end(), two), geometries.end()) << "a two-point line goes whole";
    ASSERT_TRUE(undo->undo());
    EXPECT_NE(std::find(geometries.begin(), geometries.end(), two), geometries.end());
    // The undo brought the line back into the model, so its handles are needed again before one
    // can be selected.
    settle();
    view->updateHandles();

    // The panel's point removal takes a two-point line down to one point.
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({two}, Adaptor::ElementList{two->linePoints()[0]});
    // Unlike deleteSelection(), which removed this same two-point line as a whole, this takes out
    // just the selected point.
    adaptor->removeSelectedSubGeometries();
    EXPECT_EQ(two->linePoints().size(), 1u);

    view->setSelectedHandles({});
    // With nothing selected Esc is not used up. With a selection it answers true and clears it,
    // without leaving the tool mode here.
    EXPECT_EQ(adaptor->escKeyPressedInCanvas(*view), false);
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({three}, std::nullopt);
    EXPECT_EQ(adaptor->escKeyPressedInCanvas(*view), true);
    EXPECT_TRUE(view->selectedHandles().empty());
}

TEST_F(FreeformEditorWidget, TheInspectorGetsAColourGroupAndForLinePointsASecondaryGroup)
{
    namespace Keys = MNPropertyDescriptionKeys;
    view->setSelectedHandles({});
    // No selection gives no groups at all, not an empty list.
    EXPECT_FALSE(adaptor->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view));
    auto point = gradient()->gradientGeometries()[0];
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({point}, std::nullopt);
    auto groups = adaptor->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_TRUE(groups);
    // A point geometry has only its primary colour, so the second group is absent.
    ASSERT_EQ(groups->size(), 1u);
    const auto* colour = (*groups)[0].asDictionary();
    ASSERT_TRUE(colour);
    ASSERT_TRUE(colour->at(Keys::kIdentifier).asString());
    EXPECT_EQ(*colour->at(Keys::kIdentifier).asString(), "ColorGroup");
    const auto* rows = colour->at(Keys::kGroupValueDescriptionProperties).asArray();
    ASSERT_TRUE(rows && rows->size() == 2);
    const auto* slider = (*rows)[1].asDictionary();
    // Both values are checked for being floats before they are read through the pointers below.
    ASSERT_TRUE(slider->at(Keys::kMinValue).asFloat() && slider->at(Keys::kMaxValue).asFloat());
    EXPECT_EQ(*slider->at(Keys::kMinValue).asFloat(), 0.25f);
    EXPECT_EQ(*slider->at(Keys::kMaxValue).asFloat(), 1.0f);

    auto polyline = gradient()->addGradientLinesGeometry(false);
    settle();
    view->updateHandles();
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({polyline}, Adaptor::ElementList{polyline->linePoints()[1]});
    // Replaces the earlier result. The pointers colour, rows and slider were taken from that one
    // and must not be used from here on.
    groups = adaptor->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_TRUE(groups && groups->size() == 2);
    const auto* secondary = (*groups)[1].asDictionary();
    const auto* secondaryRows = secondary->at(Keys::kGroupValueDescriptionProperties).asArray();
    ASSERT_TRUE(secondaryRows && secondaryRows->size() == 2);
    ASSERT_TRUE((*secondaryRows)[1].asDictionary()->at(Keys::kValueEnabledKey).asString());
    EXPECT_EQ(*(*secondaryRows)[1].asDictionary()->at(Keys::kValueEnabledKey).asString(), "secondaryColorEnabled");
    // The target is the selected line point itself, not the line, so switching the secondary
    // colour affects this point alone.
    EXPECT_EQ((*secondaryRows)[1].asDictionary()->at(Keys::kValueTarget).asObject(), polyline->linePoints()[1]);

    const auto stripped = adaptor->alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
        *groups, platform::Value(), *view);
    ASSERT_TRUE(stripped);
    const auto* strippedRows = (*stripped)[1].asDictionary()->at(Keys::kGroupValueDescriptionProperties).asArray();
    // The row is still there but no longer names a target, so it is not tied to the one point it
    // was made for.
    EXPECT_EQ((*strippedRows)[1].asDictionary()->count(Keys::kValueTarget), 0u);
}

} // namespace
