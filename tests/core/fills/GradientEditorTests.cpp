// The gradient editor: direction conversions, older documents' angles, its handles on a real
// canvas view (where they stand, what a drag of each does, one undo step per drag), the step
// selection, the Delete key, the snapping lines, guarded conversions, and the end of the mode
// when its fill goes.

#include "tests/core/canvas/DocumentCanvasTestSupport.h"
#include "tests/core/fills/FillTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

using Adaptor = MNGradientSingleObjectToolsModeAdaptor;
using platform::Point;
using platform::Rect;

namespace {

// Compares the coordinates one by one, so a failure names the axis that is off. The default
// tolerance absorbs rounding from conversions between canvas and relative points; checks that need
// exact equality use EXPECT_EQ on the points instead.
void expectPoint(Point actual, Point expected, const char* what, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// An owner with a fixed rectangle, for what needs no canvas.
class RectOwner : public platform::Object, public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    Rect rect{10, 20, 100, 50};
    // Empty means that the owner offers no transform. The geometry test later sets an all-zero
    // matrix here, which has no inverse.
    std::optional<platform::AffineTransform> transform;
    std::shared_ptr<MNGradient> gradient = MNGradient::create();
    Point start{0.5, 0.5};
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const Adaptor&) const override { return gradient; }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const Adaptor&) const override { return nullptr; }
    std::optional<bool> isGradientForGradientAdaptorRadial(const Adaptor&) const override { return false; }
    std::optional<Rect> gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const override
    {
        return rect;
    }
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const override
    {
        return transform;
    }
    // A key is given for the start point alone. The geometry test relies on this: with no key for
    // the end point, the adaptor reads it as (0, 0).
    std::optional<std::string> startPointKeyForGradientAdaptor(const Adaptor&) const override { return std::string("start"); }
    platform::Value valueForKey(std::string_view key) const override
    {
        // The adaptor reaches the start point by key, through this getter and the setter below, so
        // the key string must be the same in all three methods. Other keys go on to the base
        // class.
        return key == "start" ? platform::Value(start) : platform::Object::valueForKey(key);
    }
    bool setValueForKey(const platform::Value& value, std::string_view key) override
    {
        // A value that is not a point also goes to the base class, so start changes just when a
        // real point arrives under its own key.
        if (key != "start" || !value.asPoint())
            return platform::Object::setValueForKey(value, key);
        start = *value.asPoint();
        return true;
    }
};

// A filter whose decoding asks for the conversions while a document is read.
class DirectionProbe : public MNBaseFilter, public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The static reference makes the registration run once, on the first call, and gives later
        // callers the same class info.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<DirectionProbe>("MNTestDirectionProbe", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const Adaptor&) const override { return nullptr; }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const Adaptor&) const override { return nullptr; }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        // A second owner for which no angle is remembered. Asking for it during the same read
        // shows that being inside a read is not enough: the angle belongs to the object it was
        // stored for.
        DirectionProbe other;
        convertedWithoutDirection =
            Adaptor::convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
                &other, Rect(0, 0, 10, 10), start, end);
        // The angle has to be remembered before the conversion is asked for, and for the same
        // object. The mask rect passed next is all zero, so the conversion must fall back to the
        // unit square to give points that lie apart.
        Adaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(270, this);
        converted = Adaptor::convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
            this, Rect(0, 0, 0, 0), start, end);
    }
    // Both flags start with the value the test does not expect, so a probe whose decoding never
    // ran fails the checks instead of passing them by default.
    bool convertedWithoutDirection = true;
    bool converted = false;
    Point start;
    Point end;
};

// Writes a linear fill as an older document did: an angle in place of the two points.
class OlderLinearFill : public MNFillWithGradientFilter {
public:
    // Reports the class info of the real fill, so the archive names that class and reading gives
    // back a plain MNFillWithGradientFilter, not this helper.
    const platform::ClassInfo& objectClass() const override { return MNFillWithGradientFilter::classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the encoder of MNBaseFillFilter and skips that of MNFillWithGradientFilter, so the
        // archive holds what is written here: the shared fill values, the gradient and the angle,
        // with no start or end point.
        MNBaseFillFilter::encodeWithCoder(coder);
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(gradient())), "gradient");
        coder.encodeFloat(0.0f, "direction");
    }
};

// Finds the adaptor the way an inspector could, through the fill's property rows. Rows that are
// not dictionaries or lack the key are passed over, the first match wins, and a fill without such
// a row gives null.
std::shared_ptr<Adaptor> adaptorOf(const MNBaseFilter& fill)
{
    for (const auto& row : fill.propertyEditDictionaries())
        if (const auto* dictionary = row.asDictionary())
            if (auto found = dictionary->find("ObjectForToolsMode"); found != dictionary->end())
                return found->second.objectAs<Adaptor>();
    return nullptr;
}

struct EditorCanvas : documentcanvastest::CanvasFixture {
    // The document gets its own undo manager here, because the drag test counts undo steps and
    // undoes one.
    EditorCanvas() : CanvasFixture({400, 300}) { document->setUndoManager(std::make_shared<platform::UndoManager>()); }
    // Makes a rectangle and puts a new fill with its default values on it. The rectangle is kept
    // in rect, where enter finds it, so a second call would make enter select the newer one. The
    // alignment is set after the defaults are assigned, so the value asked for stands.
    template <class Fill> std::shared_ptr<Fill> filledRect(const Rect& frame, bool aligned = false)
    {
        rect = compositortest::makeShape<MNRectObject>(canvas, frame);
        auto fill = MNBaseFilter::createNewFilter<Fill>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        fill->setAlignWithObjectTransform(aligned);
        return fill;
    }
    // Needs a prior filledRect, since it selects rect. The object is selected before the mode
    // begins, and the linear test then expects the adaptor to be associated with that same
    // rectangle.
    std::shared_ptr<Adaptor> enter(const MNBaseFilter& fill)
    {
        auto adaptor = adaptorOf(fill);
        view->setSelectedObjects({rect});
        view->enterSingleObjectToolModeForObject(adaptor);
        return adaptor;
    }
    // Goes through platform::Object to reach the handle provider side of the adaptor with a
    // checked cast.
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::shared_ptr<Adaptor>& adaptor, const std::string& identifier)
    {
        return view->findHandleForIdentifierForObject(
            identifier, std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor)));
    }
    // One drag of the handle to the canvas point, as the canvas drives it.
    void drag(const std::shared_ptr<Adaptor>& adaptor, const std::shared_ptr<MNDocumentCanvasViewHandle>& h, Point to)
    {
        // The begin and finish calls must enclose the moves: together they mark one gesture, which
        // the linear test expects to be one undo step.
        adaptor->willBeginMovingHandle(h);
        const Point from = h->position();
        for (int i = 1; i <= 3; ++i) {
            // Places the handle at one, two and three thirds of the way; the last step lands on
            // the target. The delta passed on is counted from the beginning of the drag, not from
            // the previous move. From (200, 100) to (300, 150) the last delta is (100, 50).
            h->setPosition(Point(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3));
            adaptor->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                h, Point(h->position().x - from.x, h->position().y - from.y), false, false, false);
        }
        adaptor->didFinishMovingHandle(h);
    }
    std::shared_ptr<MNRectObject> rect;
};

} // namespace

TEST(GradientDirection, AnglesOfThePointPairsAndANewDirectionAboutTheMiddle)
{
    struct Case {
        Point start;
        Point end;
        double expected;
    };
    // Each expected value is the angle of the vector from the end to the start, brought into the
    // range from 0 to 360. For (0, 0) to (1, 1) that vector is (-1, -1), so the angle is 225 and
    // not -135.
    for (const auto& c : std::vector<Case>{{{0, 0}, {1, 0}, 180}, {{1, 0}, {0, 0}, 0}, {{1, 1}, {0, 0}, 45}, {{0, 0}, {1, 1}, 225}})
        EXPECT_NEAR(Adaptor::directionOfStartPointAndEndPoint(c.start, c.end), c.expected, 1e-9)
            << c.start.x << "," << c.start.y << " " << c.end.x << "," << c.end.y;
    Point start(0, 0);
    Point end(1, 0);
    // The pair turns about its middle (0.5, 0) and keeps its length of 1. At 90 degrees the start
    // lies straight above the end, half a unit on either side of the middle.
    Adaptor::applyNewDirectionToStartPointAndEndPoint(90, start, end);
    expectPoint(start, {0.5, 0.5}, "start");
    expectPoint(end, {0.5, -0.5}, "end");
    Point same(0.2, 0.3);
    Point other(0.7, 0.9);
    // The comparison is exact on purpose. Computing the points again from angle and length could
    // shift their last digits, so an unchanged direction has to leave them alone.
    Adaptor::applyNewDirectionToStartPointAndEndPoint(Adaptor::directionOfStartPointAndEndPoint(same, other), same, other);
    EXPECT_EQ(same, Point(0.2, 0.3)) << "the direction the points have moves nothing";
    // An angle that is not a number must not reach the points, since it would turn both
    // coordinates into NaN.
    Adaptor::applyNewDirectionToStartPointAndEndPoint(NAN, same, other);
    EXPECT_EQ(same, Point(0.2, 0.3));
}

TEST(GradientDirection, AnAngleRememberedWhileReadingBecomesPointsAfterwards)
{
    // Outside a read nothing is remembered.
    Point start(9, 9);
    // The values 9 lie outside the rect passed in, so an unwanted write to the points would show.
    Point end(9, 9);
    RectOwner owner;
    EXPECT_FALSE(Adaptor::convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
        &owner, Rect(0, 0, 1, 1), start, end));
    EXPECT_EQ(start, Point(9, 9));

    // Inside a read: nothing for an owner that stored none; a zero mask rect counts as the unit
    // square.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto rect = compositortest::makeShape<MNRectObject>(document->primaryObjectsContainer(), Rect(0, 0, 10, 10));
    rect->filterCollection()->setFilters({std::make_shared<DirectionProbe>()});
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    auto probe = std::dynamic_pointer_cast<DirectionProbe>(reopened->primaryObjectsContainer()->objects()[0]->filterCollection()->filters()[0]);
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->convertedWithoutDirection);
    EXPECT_TRUE(probe->converted);
    // 270 degrees in the unit square: from left to right.
    EXPECT_NEAR(probe->start.y, probe->end.y, 1e-6);
    EXPECT_GT(std::abs(probe->start.x - probe->end.x), 0.9);
    reopened->teardown();
    document->teardown();
}

TEST(GradientDirection, AnOlderLinearFillConvertsItsAngleOnlyForAStyleOfOneObject)
{
    // Both rounds write the same angle. In the second, two rectangles use one filter collection,
    // so there is no single object whose rect could settle the points.
    for (bool shared : {false, true}) {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        auto first = compositortest::makeShape<MNRectObject>(canvas, Rect(0, 0, 200, 100));
        auto fill = std::make_shared<OlderLinearFill>();
        fill->initForCopyOrDecoder(false);
        fill->setEnabled(true);
        auto style = first->filterCollection();
        if (shared) {
            style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
            auto second = compositortest::makeShape<MNRectObject>(canvas, Rect(0, 150, 200, 100));
            second->setFilterCollection(style);
        }
        // The filter is set after the sharing is arranged, so in the second round it goes into the
        // collection that both rectangles use.
        style->setFilters({fill});
        auto bytes = MNDocument::archiveDocument(document);
        ASSERT_TRUE(bytes);
        auto read = MNDocument::readDocumentWithData(*bytes);
        ASSERT_TRUE(read) << read.error().description();
        auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
        auto readFill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(
            reopened->primaryObjectsContainer()->objects()[0]->filterCollection()->filters()[0]);
        ASSERT_TRUE(readFill);
        if (shared) {
            EXPECT_EQ(readFill->gradientRelativeStartPoint(), Point(0, 0)) << "two users: the points stay as read";
            EXPECT_EQ(readFill->gradientRelativeEndPoint(), Point(0, 0));
        } else {
            // An angle of 0 ran from the bottom to the top of the object.
            EXPECT_NEAR(readFill->gradientRelativeStartPoint().x, readFill->gradientRelativeEndPoint().x, 1e-6);
            // The points are relative to the object, so a line over the whole height of 100 has a
            // length of 1 here.
            EXPECT_NEAR(std::abs(readFill->gradientRelativeStartPoint().y - readFill->gradientRelativeEndPoint().y), 1, 1e-6);
        }
        reopened->teardown();
        document->teardown();
    }
}

TEST(GradientEditorGeometry, ConversionsGuardRectsWithoutAreaAndTransformsThatCannotBeInverted)
{
    auto owner = std::make_shared<RectOwner>();
    auto adaptor = Adaptor::initWithObjectForGradient(owner);
    expectPoint(adaptor->startPoint(), {60, 45}, "the middle of (10, 20, 100, 50)");
    // The corner (10, 20) is the origin of the rect, so it is stored as the relative point (0, 0).
    // The guarded calls below must leave exactly this value.
    adaptor->setStartPoint({10, 20});
    EXPECT_EQ(owner->start, Point(0, 0));
    EXPECT_EQ(adaptor->endPoint(), Point(0, 0)) << "no key: (0, 0)";
    // Dividing by a width of 0 would give no usable relative point, so the setter has to leave the
    // stored one.
    owner->rect = Rect(10, 20, 0, 50);
    adaptor->setStartPoint({99, 99});
    EXPECT_EQ(owner->start, Point(0, 0)) << "a rect without width keeps the value";
    // The rect gets its area back first, so the transform alone can be the reason why the next
    // call changes nothing.
    owner->rect = Rect(10, 20, 100, 50);
    owner->transform = platform::AffineTransform(0, 0, 0, 0, 0, 0);
    adaptor->setStartPoint({99, 99});
    EXPECT_EQ(owner->start, Point(0, 0)) << "a transform without inverse keeps the value";

    // The owner still has the all-zero transform, yet the expected geometry is that of the plain
    // rect: the middle (60, 45) comes first, then the left side from (10, 20) to (10, 70).
    const auto geometries = adaptor->snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
        *MNDocumentCanvasView::create({100, 100}), nullptr);
    ASSERT_TRUE(geometries);
    ASSERT_EQ(geometries->size(), 5u);
    auto midpoint = std::dynamic_pointer_cast<MNPointSnappingGeometry>(geometries->front());
    ASSERT_TRUE(midpoint);
    EXPECT_EQ(midpoint->point(), Point(60, 45));
    EXPECT_EQ(midpoint->priority(), 5);
    EXPECT_EQ(midpoint->perObjectIdentifier(), std::to_string(adaptor->serialNumber()) + "-midpoint");
    auto left = std::dynamic_pointer_cast<MNLineSnappingGeometry>((*geometries)[1]);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->startPoint(), Point(10, 20));
    EXPECT_EQ(left->endPoint(), Point(10, 70));
    EXPECT_EQ(left->priority(), 3);
    EXPECT_EQ(left->color(), platform::Color::rgb(0.5, 0.5, 0.5, 0.5));
}

TEST(GradientEditor, LinearHandlesStandOnThePointsAndStepsAndADragIsOneUndoStep)
{
    EditorCanvas editor;
    auto fill = editor.filledRect<MNFillWithGradientFilter>(Rect(100, 100, 200, 100));
    auto adaptor = editor.enter(*fill);
    ASSERT_TRUE(editor.view->isInSingleObjectToolMode());
    EXPECT_EQ(editor.view->requestedSingleObjectToolsMode(), 2);
    EXPECT_TRUE(fill->isInSingleObjectToolMode());
    EXPECT_EQ(adaptor->associatedBaseObject(), editor.rect);
    ASSERT_TRUE(adaptor->selectedGradientStep()) << "the first step is selected on entering";
    EXPECT_FLOAT_EQ(adaptor->selectedGradientStep()->position(), 0.0f);

    auto start = editor.handle(adaptor, "startPoint");
    auto end = editor.handle(adaptor, "endPoint");
    ASSERT_TRUE(start && end);
    expectPoint(start->position(), {200, 200}, "start at the top middle");
    expectPoint(end->position(), {200, 100}, "end at the bottom middle");
    EXPECT_EQ(start->type(), 8);
    EXPECT_EQ(end->type(), 9);
    // The handles face opposite ways along one line, so their rotations lie half a turn apart. The
    // end is expected at -360 as it stands, not reduced to 0.
    EXPECT_NEAR(start->rotation(), -180, 1e-3);
    EXPECT_NEAR(end->rotation(), -360, 1e-3);
    EXPECT_EQ(end->relatedPosition(), start->position());
    EXPECT_TRUE(end->showRelatedPositionConnection());
    const auto steps = fill->gradient()->gradientSteps();
    // A step handle is identified by the address of its step, written as a decimal number. The
    // local list of steps keeps the steps alive, so the address stays valid for the later lookups.
    auto stepHandle = editor.handle(adaptor, "linearGradientStep " + std::to_string(std::uintptr_t(steps[1].get())));
    ASSERT_TRUE(stepHandle);
    EXPECT_EQ(stepHandle->type(), 10);
    expectPoint(stepHandle->position(), {200, 100}, "the step at 1 lies on the end");
    EXPECT_TRUE(stepHandle->canBeSelected());
    EXPECT_FALSE(stepHandle->supportsSnapping());

    // A drag of the end point is one undo step, whatever the number of moves.
    const auto undo = editor.document->undoManager();
    // The run loop is emptied before the count is read, so work left over from the set-up cannot
    // fall into the drag's share, and again after the drag, before the new count.
    platform::RunLoop::main().runUntilIdle();
    const auto stepsBefore = undo->undoCount();
    editor.drag(adaptor, end, {300, 150});
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(undo->undoCount(), stepsBefore + 1);
    // From the origin (100, 100) and the size 200 by 100: (300 - 100) / 200 is 1, and (150 - 100)
    // / 100 is 0.5.
    expectPoint(fill->gradientRelativeEndPoint(), {1.0, 0.5}, "relative to the rect");
    ASSERT_TRUE(undo->undo());
    expectPoint(fill->gradientRelativeEndPoint(), {0.5, 0.0}, "back in one step");

    // Steps stay between the ends.
    editor.view->updateHandles();
    // The undo moved the end point back, so the handles are updated and the step's handle is
    // looked up again; drag starts from the position the handle reports.
    stepHandle = editor.handle(adaptor, "linearGradientStep " + std::to_string(std::uintptr_t(steps[1].get())));
    editor.drag(adaptor, stepHandle, {200, 40});
    EXPECT_FLOAT_EQ(steps[1]->position(), 1.0f) << "beyond the end";
    editor.drag(adaptor, stepHandle, {200, 260});
    EXPECT_FLOAT_EQ(steps[1]->position(), 0.0f) << "before the start";
    // Only the part along the line counts. It runs from y 200 down to y 100, so y 175 is a quarter
    // of the way, and the 50 points to the side change nothing.
    editor.drag(adaptor, stepHandle, {250, 175});
    EXPECT_NEAR(steps[1]->position(), 0.25, 1e-6);
}

TEST(GradientEditor, RadialHandlesMoveTheCentreAndTheRadiusAndDeleteKeepsTwoSteps)
{
    EditorCanvas editor;
    auto fill = editor.filledRect<MNFillWithRadialGradientFilter>(Rect(100, 100, 200, 100));
    auto adaptor = editor.enter(*fill);
    auto centre = editor.handle(adaptor, "centerPoint");
    auto radius = editor.handle(adaptor, "radiusPoint");
    ASSERT_TRUE(centre && radius);
    expectPoint(centre->position(), {200, 150}, "centre");
    // At a relative radius of 1 the handle stands 100 points right of the centre, half of the
    // width 200. Dragged to x 250 it is 50 points away, which gives 0.5.
    expectPoint(radius->position(), {300, 150}, "radius: half the larger side");
    EXPECT_EQ(centre->type(), 0);
    EXPECT_EQ(radius->type(), 9);
    EXPECT_NEAR(radius->rotation(), -90, 1e-6);

    editor.drag(adaptor, radius, {250, 150});
    EXPECT_NEAR(fill->relativeRadius(), 0.5, 1e-9);
    editor.drag(adaptor, radius, {150, 150});
    EXPECT_EQ(fill->relativeRadius(), 0) << "left of the centre";
    // The last drag left a radius of 0. It is set back to 1 so that the steps have a length to
    // move along.
    fill->setRelativeRadius(1);
    editor.drag(adaptor, centre, {250, 175});
    // The centre is measured from the middle of the rect in halves of its sides: 50 of 100 across
    // and 25 of 50 up, hence 0.5 for both.
    expectPoint(fill->centerRelativePoint(), {0.5, 0.5}, "centre relative to the middle");

    // Steps: clamped along the radius.
    const auto steps = fill->gradient()->gradientSteps();
    editor.view->updateHandles();
    auto stepHandle = editor.handle(adaptor, "radialGradientStep " + std::to_string(std::uintptr_t(steps[0].get())));
    ASSERT_TRUE(stepHandle);
    // With the centre at (250, 175) and a radius of 100, x 500 is 2.5 radii out and is held at 1.
    editor.drag(adaptor, stepHandle, {500, 175});
    EXPECT_FLOAT_EQ(steps[0]->position(), 1.0f);

    // Delete: refused at two steps, removes the selected third.
    adaptor->setSelectedGradientStep(steps[0]);
    // A gradient keeps at least two steps, so the key reports false and the count stays. With a
    // third step it removes the selected one and clears the selection.
    EXPECT_EQ(adaptor->deleteKeyPressedWithToolInCanvas(nullptr, *editor.view), false);
    EXPECT_EQ(fill->gradient()->gradientSteps().size(), 2u);
    auto third = fill->gradient()->addGradientStep();
    adaptor->setSelectedGradientStep(third);
    EXPECT_EQ(adaptor->deleteKeyPressedWithToolInCanvas(nullptr, *editor.view), true);
    EXPECT_EQ(fill->gradient()->gradientSteps().size(), 2u);
    EXPECT_FALSE(adaptor->selectedGradientStep());
}

TEST(GradientEditor, TheSelectedStepFollowsTheHandleSelection)
{
    EditorCanvas editor;
    auto fill = editor.filledRect<MNFillWithGradientFilter>(Rect(100, 100, 200, 100));
    auto adaptor = editor.enter(*fill);
    const auto steps = fill->gradient()->gradientSteps();
    auto second = editor.handle(adaptor, "linearGradientStep " + std::to_string(std::uintptr_t(steps[1].get())));
    ASSERT_TRUE(second);
    // The selection is tied both ways: choosing a handle in the view sets the adaptor's step,
    // setting the step on the adaptor selects its handle in place of the former one, and an empty
    // handle selection clears the step.
    editor.view->setSelectedHandles({second});
    EXPECT_EQ(adaptor->selectedGradientStep(), steps[1]);
    const auto* data = second->userData().asDictionary();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->at("platformColor").asColor());
    adaptor->setSelectedGradientStep(steps[0]);
    ASSERT_EQ(editor.view->selectedHandles().size(), 1u);
    EXPECT_EQ(editor.view->selectedHandles().front()->identifier(),
              "linearGradientStep " + std::to_string(std::uintptr_t(steps[0].get())));
    editor.view->setSelectedHandles({});
    EXPECT_FALSE(adaptor->selectedGradientStep());
}

TEST(GradientEditor, RemovingTheFillEndsTheMode)
{
    EditorCanvas editor;
    auto fill = editor.filledRect<MNFillWithGradientFilter>(Rect(100, 100, 200, 100));
    editor.enter(*fill);
    ASSERT_TRUE(editor.view->isInSingleObjectToolMode());
    editor.rect->filterCollection()->removeFilter(fill);
    // The run loop gets its turn before the checks, so an end of the mode that is put off until
    // then counts as well. Both the view and the fill must have left the mode.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(editor.view->isInSingleObjectToolMode());
    EXPECT_FALSE(fill->isInSingleObjectToolMode());
}
