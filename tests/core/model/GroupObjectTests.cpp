// The group: edits of its sub-object list with undo, copy, both archive forms, transforming
// its content, its rects and its plane answers.

#include "GeometryTestShapes.h"
#include "ModelTestSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
using modeltest::RectShape;
using platform::Point;
using platform::Rect;
using List = MNBaseObjectList;

// Compares each component with a tolerance, since turning and scaling leave rounding errors that
// an exact comparison of rectangles would report.
void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// Writes whatever it is told under the group's class name: the older archive form and damaged
// files that the current writer never produces.
class GroupArchiveWriter : public MNGroupObject {
public:
    // Has to be set before the object is archived: calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the base object's encoding and passes over the group's own, so the archive holds
        // no group keys except those that `write` adds.
        MNBaseObject::encodeWithCoder(coder);
        write(coder);
    }
};

// The result has no canvas and no members in memory. What a reader will find as members is decided
// by `write` alone.
std::shared_ptr<GroupArchiveWriter> writer(std::function<void(platform::KeyedArchiver&)> write)
{
    auto group = std::make_shared<GroupArchiveWriter>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    group->write = std::move(write);
    return group;
}

std::shared_ptr<GroupArchiveWriter> olderForm(std::shared_ptr<MNBaseObject> root, List combined, std::int32_t type)
{
    // Captures by value, so the function itself keeps the root and the combined objects alive
    // until the archive is written. They are not added to any group here, so their enclosing group
    // is not set.
    return writer([root, combined, type](platform::KeyedArchiver& coder) {
        coder.encodeInt32(type, "type");
        coder.encodeObject(platform::Value(root), "rootObject");
        coder.encodeObjects(combined, "combineObjects");
    });
}

// A failure to write and a failure to read come back the same way. A test that expects a failure
// cannot tell the two apart unless it looks at the error.
platform::Result<platform::Value> roundTrip(const std::shared_ptr<platform::Object>& root)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(root));
    if (!bytes)
        return bytes.error();
    // Names the group class as the one expected at the root; the tests still expect plain base
    // objects to be read as members.
    return platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNGroupObject"});
}

// Each test gets a canvas with an undo manager, a recording delegate and one empty group already
// on the canvas. Edits go through the group; the tests then look at its list, at the members'
// links back to group and canvas, and at what can be undone.
class GroupObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas = MNObjectsContainer::create();
        undo = platform::UndoManager::create();
        // Undo steps must not depend on a turn of the run loop: the tests undo straight after an
        // edit and count the steps.
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->addDelegate(delegate);
        group = MNGroupObject::create(canvas);
        canvas->addObject(group);
    }
    void TearDown() override
    {
        // The canvas goes first, so that anything its teardown might record is cleared along with
        // the rest.
        canvas->teardown();
        undo->removeAllActions();
    }
    // Shapes added to the group, bottom first.
    std::vector<std::shared_ptr<RectShape>> fill(std::vector<Rect> rects)
    {
        std::vector<std::shared_ptr<RectShape>> shapes;
        for (const auto& rect : rects) {
            shapes.push_back(RectShape::make(canvas, rect));
            group->addSubObject(shapes.back());
        }
        // Clears the whole undo history, not only the additions above, so call this before the
        // edits whose undo is tested.
        undo->removeAllActions();
        return shapes;
    }
    // Turns everything that `edit` does into one undo step, however many changes it makes.
    void step(const std::function<void()>& edit)
    {
        undo->beginUndoGrouping();
        edit();
        undo->endUndoGrouping();
    }

    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<modeltest::RecordingDelegate> delegate = std::make_shared<modeltest::RecordingDelegate>();
    std::shared_ptr<MNGroupObject> group;
};
} // namespace

TEST_F(GroupObject, ReorderAnswersWhetherTheObjectMovedUp)
{
    // `object` and the numbers in `order` are positions in the original list of three shapes,
    // bottom first; `index` is the target passed to the group.
    struct Case {
        int object;
        std::int64_t index;
        std::vector<int> order;
        bool answer;
    };
    // The target index counts positions before the object is taken out. Moving 0 to 2 therefore
    // gives {1, 0, 2}, and only 3 brings it to the top. For the same reason, moving 1 to 1 or to 2
    // changes nothing. Indexes out of range are clamped: 99 acts as 3 and -4 as 0.
    const Case cases[] = {
        {0, 3, {1, 2, 0}, true},  {0, 2, {1, 0, 2}, true},  {2, 0, {2, 0, 1}, false}, {0, 99, {1, 2, 0}, true},
        {1, 1, {0, 1, 2}, false}, {1, 2, {0, 1, 2}, false}, {2, -4, {2, 0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " to " + std::to_string(c.index));
        // Empties the group from the previous case; the undo step this may leave is cleared by the
        // `fill` that follows.
        group->setSubObjects({});
        auto shapes = fill({Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3)});
        EXPECT_EQ(group->reorderSubObjectToIndex(shapes[c.object], c.index), c.answer);
        List expected;
        for (int i : c.order)
            expected.push_back(shapes[i]);
        EXPECT_EQ(group->subObjects(), expected);
        // A reorder that moves nothing leaves no undo step behind.
        EXPECT_EQ(undo->canUndo(), expected != List(shapes.begin(), shapes.end()));
    }
    // An object that is not a member is answered with false, even though it is on the same canvas.
    EXPECT_FALSE(group->reorderSubObjectToIndex(RectShape::make(canvas, Rect(0, 0, 1, 1)), 0));
}

TEST_F(GroupObject, StepwiseMovesStopAtTheEnds)
{
    auto shapes = fill({Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3)});
    const List original = group->subObjects();
    // The top member cannot go further up nor the bottom one further down. Both calls must leave
    // the order alone and record nothing.
    group->moveSubObjectOneStepToFront(shapes[2]);
    group->moveSubObjectOneStepToBack(shapes[0]);
    EXPECT_EQ(group->subObjects(), original);
    EXPECT_FALSE(undo->canUndo());

    group->moveSubObjectOneStepToFront(shapes[0]);
    EXPECT_EQ(group->subObjects(), (List{shapes[1], shapes[0], shapes[2]}));
    group->moveSubObjectOneStepToBack(shapes[2]);
    EXPECT_EQ(group->subObjects(), (List{shapes[1], shapes[2], shapes[0]}));
    // Starts from {1, 2, 0}: sending 0 to the back gives {0, 1, 2}, and bringing 1 to the front
    // gives {0, 2, 1}.
    group->sendSubObjectToBack(shapes[0]);
    group->bringSubObjectToFront(shapes[1]);
    EXPECT_EQ(group->subObjects(), (List{shapes[0], shapes[2], shapes[1]}));
}

TEST_F(GroupObject, AddingAtAnIndexClampsResetsTheCombineModeAndTellsTheCanvas)
{
    auto shapes = fill({Rect(0, 0, 1, 1)});
    // Hands over the notices still waiting from the setup before the record is cleared; otherwise
    // they would arrive later and be mistaken for the ones under test.
    modeltest::deliver();
    delegate->addedDeliveries.clear();

    // Made without a canvas, so the container and undo manager checked below can only have come
    // from the group.
    auto arriving = RectShape::make(nullptr, Rect(0, 0, 5, 5));
    arriving->setEnclosingGroupObjectCombineMode(2);
    // The index -7 is clamped to 0, which puts the object at the bottom, and its combine mode of 2
    // is reset.
    group->addSubObjectAtIndex(arriving, -7);
    EXPECT_EQ(group->subObjects().front(), arriving);
    EXPECT_EQ(arriving->enclosingGroupObjectCombineMode(), 0);
    EXPECT_EQ(arriving->enclosingGroupObject(), group);
    EXPECT_EQ(arriving->objectsContainer(), canvas);
    EXPECT_EQ(arriving->undoManager(), undo);
    // The bottom member has nothing below it to combine with and may not take a mode. The older
    // shape has just moved up to second place and gained that right; the new one at the bottom
    // lacks it.
    EXPECT_TRUE(shapes[0]->canAssignEnclosingGroupObjectCombineMode());
    EXPECT_FALSE(arriving->canAssignEnclosingGroupObjectCombineMode());

    auto top = RectShape::make(nullptr, Rect(0, 0, 5, 5));
    group->addSubObjectAtIndex(top, 99);
    EXPECT_EQ(group->subObjects().back(), top);
    modeltest::deliver();
    ASSERT_FALSE(delegate->addedDeliveries.empty());
    EXPECT_TRUE(delegate->addedDeliveries.front().count(arriving));

    // Nothing for members, the group itself or a group holding this one.
    const List before = group->subObjects();
    // Makes `outer` an encloser of the group, so that adding it below would close a cycle.
    auto outer = MNGroupObject::create(canvas);
    outer->addSubObject(group);
    group->addSubObject(top);
    group->addSubObject(group);
    group->addSubObject(outer);
    // The refused objects are left out while the rest of the list still takes effect: of the three
    // only `top` remains, and the two other members are removed.
    group->setSubObjects({outer, group, top});
    EXPECT_EQ(group->subObjects(), List{top});
    // Brings back the two members that the call before dropped, in their old order.
    group->setSubObjects(before);
    EXPECT_EQ(group->subObjects(), before);
    // Undoes the nesting made for this test, so the group no longer sits in a local group when the
    // canvas is torn down.
    outer->removeSubObjectForMove(group);
}

TEST_F(GroupObject, RemovingDetachesAndOneUndoPutsItBack)
{
    auto shapes = fill({Rect(0, 0, 1, 1), Rect(0, 0, 2, 2)});
    // Removal cuts both links, to the group and to the canvas, and the undo below has to restore
    // both.
    step([&] { group->removeSubObject(shapes[0]); });
    EXPECT_EQ(group->subObjects(), List{shapes[1]});
    EXPECT_EQ(shapes[0]->enclosingGroupObject(), nullptr);
    EXPECT_EQ(shapes[0]->objectsContainer(), nullptr);
    // The remaining shape is now the bottom one and loses the right to a combine mode.
    EXPECT_FALSE(shapes[1]->canAssignEnclosingGroupObjectCombineMode());

    ASSERT_TRUE(undo->undo());
    // The shape returns to its old place at the bottom, not to the top where a plain addition
    // would put it.
    EXPECT_EQ(group->subObjects(), (List{shapes[0], shapes[1]}));
    EXPECT_EQ(shapes[0]->enclosingGroupObject(), group);
    EXPECT_EQ(shapes[0]->objectsContainer(), canvas);

    // Removing a stranger changes nothing and records nothing.
    undo->removeAllActions();
    group->removeSubObject(RectShape::make(canvas, Rect(0, 0, 1, 1)));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(GroupObject, ManyMembersAddedOneAtATimeOrInOneBatchUndoAndRedoExactly)
{
    // Beyond the size at which the group indexes its members, with members taken away in
    // between, so that the index is kept up to date by additions and removals alike.
    auto first = fill({Rect(0, 0, 1, 1)});
    std::vector<std::shared_ptr<RectShape>> single, batch;
    for (int i = 0; i < 60; ++i)
        single.push_back(RectShape::make(canvas, Rect(0, 0, 1, 1)));
    // Unlike the single shapes, these begin without a canvas, so they are new to it when the batch
    // arrives.
    for (int i = 0; i < 50; ++i)
        batch.push_back(RectShape::make(nullptr, Rect(0, 0, 2, 2)));
    const List before = group->subObjects();
    // All of this is one undo step. Sixty shapes join, every third leaves (20 in all), and the
    // last loop adds all sixty again: 40 are still members and keep their places, the 20 others
    // are appended.
    step([&] {
        for (const auto& shape : single)
            group->addSubObject(shape);
        for (int i = 0; i < 60; i += 3)
            group->removeSubObject(single[i]);
        for (const auto& shape : single)
            group->addSubObject(shape); // members again: nothing; the removed ones come back on top
    });
    // Builds the same order by hand: the first member, then the 40 that stayed, then the 20 that
    // came back, 61 in all.
    List expected = before;
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0)
            expected.push_back(single[i]);
    for (int i = 0; i < 60; i += 3)
        expected.push_back(single[i]);
    ASSERT_EQ(group->subObjects(), expected);

    // The list has 53 entries, of which 50 may join. The second mention of a shape, the existing
    // member and the group itself have to be skipped without upsetting the order of the others.
    List joining(batch.begin(), batch.end());
    joining.push_back(batch.front()); // twice
    joining.push_back(single[1]);     // a member already
    joining.push_back(group);         // the group itself
    modeltest::deliver();
    delegate->addedDeliveries.clear();
    step([&] { group->addSubObjects(joining); });
    List withBatch = expected;
    withBatch.insert(withBatch.end(), batch.begin(), batch.end());
    ASSERT_EQ(group->subObjects(), withBatch);
    for (const auto& shape : batch) {
        EXPECT_EQ(shape->enclosingGroupObject(), group);
        EXPECT_EQ(shape->objectsContainer(), canvas);
    }
    modeltest::deliver();
    ASSERT_EQ(delegate->addedDeliveries.size(), 1u);
    EXPECT_EQ(delegate->addedDeliveries.front().size(), batch.size()); // told once, of those it did not know

    // The first undo takes back the batch alone, the second the whole mixed step, down to the one
    // member there was before. The two redos then go through the same lists in the opposite
    // direction.
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(group->subObjects(), expected);
    EXPECT_EQ(batch.front()->enclosingGroupObject(), nullptr);
    EXPECT_EQ(batch.front()->objectsContainer(), nullptr);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(group->subObjects(), before);
    // Number 5 was never taken out in between, so its link to the group is cleared by undoing its
    // addition.
    EXPECT_EQ(single[5]->enclosingGroupObject(), nullptr);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(group->subObjects(), expected);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(group->subObjects(), withBatch);
    // The first member alone cannot take a combine mode; the rest can.
    EXPECT_FALSE(first[0]->canAssignEnclosingGroupObjectCombineMode());
    EXPECT_TRUE(batch.back()->canAssignEnclosingGroupObjectCombineMode());
}

TEST_F(GroupObject, CopyKeepsCombineModesAndHasNoCanvas)
{
    auto shapes = fill({Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)});
    // Set on the second member, because the bottom one may not take a mode.
    shapes[1]->setEnclosingGroupObjectCombineMode(1);
    group->setRotationForHandles(-30);
    group->setIsAntiAliasingGroup(true);
    group->setIsCollapsed(true);
    auto copy = platform::copyAs<MNGroupObject>(group);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->subObjects().size(), 2u);
    // The members are copied too, not shared: the copy has objects of its own, whose enclosing
    // group is the copy.
    EXPECT_NE(copy->subObjects()[0], shapes[0]);
    EXPECT_EQ(copy->subObjects()[1]->enclosingGroupObjectCombineMode(), 1);
    for (const auto& sub : copy->subObjects()) {
        EXPECT_EQ(sub->objectsContainer(), nullptr);
        EXPECT_EQ(sub->enclosingGroupObject(), copy);
    }
    EXPECT_EQ(copy->objectsContainer(), nullptr);
    EXPECT_EQ(copy->rotationForHandles(), -30.0f);
    EXPECT_TRUE(copy->isAntiAliasingGroup());
    EXPECT_TRUE(copy->isCollapsed());
    // The source is untouched.
    EXPECT_EQ(group->subObjects(), (List{shapes[0], shapes[1]}));
}

TEST_F(GroupObject, TooComplexToPreviewAboveOneHundredObjectsAtAnyDepth)
{
    auto inner = MNGroupObject::create(canvas);
    group->addSubObject(inner);
    // The nested group counts as well, so 99 objects in it make 100, which is still allowed. One
    // more gives 101 and crosses the limit, while the inner group, holding exactly 100, stays
    // within it.
    for (int i = 0; i < 99; ++i)
        inner->addSubObject(MNBaseObject::create(canvas));
    EXPECT_EQ(group->recursiveCountOfAllSubObjects(), 100);
    EXPECT_FALSE(group->contentIsTooComplexToPreview());
    inner->addSubObject(MNBaseObject::create(canvas));
    EXPECT_EQ(group->recursiveCountOfAllSubObjects(), 101);
    EXPECT_TRUE(group->contentIsTooComplexToPreview());
    EXPECT_FALSE(inner->contentIsTooComplexToPreview());
    EXPECT_TRUE(group->checkIfObjectIsSubObjectRecursively(inner->subObjects().back()));
    // A nested group is listed ahead of its own members.
    EXPECT_EQ(group->collectAllSubObjectsRecursively().front(), inner);
}

TEST_F(GroupObject, PreviewStateFollowsVisibleMembers)
{
    EXPECT_FALSE(group->hasAnyContentToPreview());
    auto shapes = fill({Rect(0, 0, 10, 10)});
    // The cached answer must follow changes: it is true here, and has to be false once the only
    // member is disabled, without anyone resetting it.
    EXPECT_TRUE(group->cachedHasAnyContentToPreview());
    shapes[0]->setEnabled(false);
    EXPECT_FALSE(group->hasAnyContentToPreview());
    EXPECT_FALSE(group->cachedHasAnyContentToPreview());
}

TEST_F(GroupObject, RotatingByNinetyAndOneUndoRestoresEverything)
{
    auto shapes = fill({Rect(0, 0, 100, 50), Rect(100, 0, 20, 50)});
    // The extent of both shapes is (0, 0, 120, 50), whose middle is (60, 25).
    EXPECT_EQ(group->pointToUseAsCenterForRotation(), Point(60, 25));
    step([&] { group->rotateByDelta(90.0f); });
    // Around (60, 25) a turn by 90 takes (x, y) to (85 - y, x - 35). The first shape's x range 0
    // to 100 becomes y from -35 to 65, and its y range 0 to 50 becomes x from 35 to 85.
    expectRectNear(shapes[0]->rect, Rect(35, -35, 50, 100));
    expectRectNear(shapes[1]->rect, Rect(35, 65, 50, 20));
    EXPECT_EQ(group->rotationForHandles(), -90.0f);
    expectRectNear(group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(35, -35, 50, 120));

    // The marker is the unrotated extent turned with the content.
    platform::AffineTransform marker;
    // The size stays 120 x 50 although the content now covers 50 x 120 on the canvas; the turn is
    // in the transform. That transform takes the old corner (0, 0) to (85, -35).
    const platform::Size size = group->sizeInCanvasForSelectionMarkerWithReturnTransform(&marker);
    EXPECT_NEAR(size.width, 120, 1e-9);
    EXPECT_NEAR(size.height, 50, 1e-9);
    const Point corner = platform::pointApplyTransform(Point(0, 0), marker);
    EXPECT_NEAR(corner.x, 85, 1e-9);
    EXPECT_NEAR(corner.y, -35, 1e-9);

    // One undo has to restore the handle rotation along with the shapes; otherwise the frame would
    // stay turned around content that is upright again.
    ASSERT_TRUE(undo->undo());
    expectRectNear(shapes[0]->rect, Rect(0, 0, 100, 50));
    expectRectNear(shapes[1]->rect, Rect(100, 0, 20, 50));
    EXPECT_EQ(group->rotationForHandles(), 0.0f);
    expectRectNear(group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(0, 0, 120, 50));
}

TEST_F(GroupObject, ScalingWorksInTheGroupsRotatedFrame)
{
    auto shapes = fill({Rect(0, 0, 10, 10)});
    // Sets the angle of the frame without turning the content, so the shape is still 10 x 10 at
    // the origin. With the frame at a right angle, the factor 2 for its x axis acts on the canvas
    // y axis and the height becomes 20.
    group->setRotationForHandles(-90);
    group->scaleByDeltaWithReferencePoint(2, 1, Point(0, 0));
    expectRectNear(shapes[0]->rect, Rect(0, 0, 10, 20));

    group->setRotationForHandles(0);
    shapes[0]->setRect(Rect(10, 20, 10, 10));
    group->scaleByDelta(3, 2); // the corner with the smallest x and y stays
    expectRectNear(shapes[0]->rect, Rect(10, 20, 30, 20));
}

TEST_F(GroupObject, MovingByZeroStillMarksAndAMoveIsOneUndoStep)
{
    auto shapes = fill({Rect(0, 0, 10, 10)});
    // A move by nothing still has to change this number, so code that compares it sees the content
    // as changed.
    const auto magic = group->contentIsDirtyMagicNumber();
    group->moveByDelta(0, 0);
    EXPECT_NE(group->contentIsDirtyMagicNumber(), magic);

    group->moveByDelta(5, 10);
    expectRectNear(shapes[0]->rect, Rect(5, 10, 10, 10));
    ASSERT_TRUE(undo->undo());
    expectRectNear(shapes[0]->rect, Rect(0, 0, 10, 10));
    // The single undo took back the real move, and nothing is left: the move by zero has added no
    // step of its own.
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(GroupObject, NestedGroupsAlignFiltersWithTheSumOfTheirRotations)
{
    auto inner = MNGroupObject::create(canvas);
    group->addSubObject(inner);
    inner->addSubObject(RectShape::make(canvas, Rect(-10, -10, 20, 20)));
    group->rotateByDelta(20.0f);
    inner->rotateByDelta(10.0f);
    // The inner group turned by 10 and the outer by 20, with the sign reversed for handles: -10 -
    // 20 = -30. Turning the outer group must not change the inner group's own value, or the 20
    // would count twice and give -50.
    EXPECT_DOUBLE_EQ(inner->cummulativeRotationForHandlesFromSelfAndAllEnclosingGroupObjects(), -30.0);
    const platform::AffineTransform align = inner->maskTransformToAlignFiltersToObject();
    // The alignment turns by the opposite of that sum, +30 degrees, hence the positive sine in
    // `b`.
    EXPECT_NEAR(align.a, std::cos(std::numbers::pi / 6), 1e-6);
    EXPECT_NEAR(align.b, std::sin(std::numbers::pi / 6), 1e-6);
}

TEST_F(GroupObject, SubtractingMembersNeverGrowTheExtentExcludingOnesDo)
{
    auto square = RectShape::make(canvas, Rect(0, 0, 100, 100));
    auto circle = RectShape::make(canvas, Rect(50, 50, 100, 100), true);
    group->addSubObject(square);
    group->addSubObject(circle);
    struct Case {
        std::int32_t mode;
        Rect expected;
    };
    // Modes 1 and 2 leave the extent at that of the square, while 3 and 0 take in the second shape
    // and reach 150. The approximate rectangle with filters must agree with the mask rectangle, as
    // there are no filters here.
    for (const auto& c : {Case{1, Rect(0, 0, 100, 100)}, Case{2, Rect(0, 0, 100, 100)},
                          Case{3, Rect(0, 0, 150, 150)}, Case{0, Rect(0, 0, 150, 150)}}) {
        circle->setEnclosingGroupObjectCombineMode(c.mode);
        expectRectNear(group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), c.expected, 1e-3);
        expectRectNear(group->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt),
                       c.expected, 1e-3);
    }
    // An invisible or invalid member does not count; an empty group has no extent.
    circle->setEnabled(false);
    expectRectNear(group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(0, 0, 100, 100), 1e-3);
    // A width of 20000 makes the square invalid. With the other shape disabled no member counts
    // any more, so the extent is the empty rectangle and the mask rectangle is not valid.
    square->setRect(Rect(0, 0, 20000, 10));
    EXPECT_EQ(group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect());
    EXPECT_FALSE(group->hasValidMaskRect());
    EXPECT_EQ(MNGroupObject::create(nullptr)->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect());
}

TEST_F(GroupObject, GroupFiltersGrowTheMembersRectWithFilters)
{
    auto shapes = fill({Rect(0, 0, 100, 100)});
    auto memberFilter = std::make_shared<modeltest::GrowingFilter>();
    memberFilter->filterGrowth = 5;
    shapes[0]->filterCollection()->setFilters({memberFilter});
    auto groupFilter = std::make_shared<modeltest::GrowingFilter>();
    groupFilter->maskGrowth = 10;
    group->filterCollection()->setFilters({groupFilter});
    // The member's filter adds 5 on each side, giving (-5, -5, 110, 110). The group's filter works
    // on that result and adds 10 more, giving (-15, -15, 130, 130).
    expectRectNear(group->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt),
                   Rect(-15, -15, 130, 130));
}

TEST_F(GroupObject, PlaneAnswersComeFromTheMembers)
{
    auto shapes = fill({Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)});
    EXPECT_TRUE(group->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    EXPECT_TRUE(group->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    EXPECT_TRUE(group->supportsDistorter());
    EXPECT_FALSE(group->supportsBrush());

    // Half opacity is enough to end the pure path answer, while the wider question about path or
    // combine planes now depends on the group's filter.
    group->setOpacity(0.5f);
    EXPECT_FALSE(group->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    // Not pure path any more: a group filter that turns combine planes into bitmaps refuses.
    auto groupFilter = std::make_shared<modeltest::GrowingFilter>();
    group->filterCollection()->setFilters({groupFilter});
    EXPECT_FALSE(group->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    groupFilter->convertsCombinePlanes = false;
    EXPECT_TRUE(group->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    // With full opacity and a filter that leaves combine planes alone, the refusal below can only
    // come from the new member.
    group->setOpacity(1.0f);

    // A member that is no path at all decides for the group, enabled or not for the distorter.
    auto bitmap = MNBaseObject::create(canvas);
    group->addSubObject(bitmap);
    EXPECT_FALSE(group->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    bitmap->setEnabled(false);
    EXPECT_TRUE(group->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    // The disabled member is passed over for the planes but still counts here, so the two answers
    // differ.
    EXPECT_FALSE(group->supportsDistorter());
}

TEST_F(GroupObject, GroupOfGroupsRoundTripsThroughTheArchive)
{
    auto inner = MNGroupObject::create(nullptr);
    auto a = MNBaseObject::create(nullptr);
    auto b = MNBaseObject::create(nullptr);
    inner->addSubObject(a);
    inner->addSubObject(b);
    // Has to follow both additions: joining a group resets the mode to 0.
    b->setEnclosingGroupObjectCombineMode(3);
    inner->setRotationForHandles(12.5);
    auto outer = MNGroupObject::create(nullptr);
    auto c = MNBaseObject::create(nullptr);
    outer->addSubObject(inner);
    outer->addSubObject(c);
    c->setEnclosingGroupObjectCombineMode(1);
    outer->setIsAntiAliasingGroup(true);
    outer->setIsCollapsed(true);

    auto read = roundTrip(outer);
    ASSERT_TRUE(read) << read.error().description();
    auto readOuter = read->objectAs<MNGroupObject>();
    ASSERT_TRUE(readOuter);
    // The test finishes loading by hand, the outer group first and then the inner one, before it
    // checks the links and modes.
    readOuter->postProcessAfterLoadingFromFile();
    ASSERT_EQ(readOuter->subObjects().size(), 2u);
    auto readInner = std::dynamic_pointer_cast<MNGroupObject>(readOuter->subObjects()[0]);
    ASSERT_TRUE(readInner);
    readInner->postProcessAfterLoadingFromFile();
    EXPECT_EQ(readInner->enclosingGroupObject(), readOuter);
    EXPECT_EQ(readOuter->subObjects()[1]->enclosingGroupObject(), readOuter);
    EXPECT_EQ(readOuter->subObjects()[1]->enclosingGroupObjectCombineMode(), 1);
    ASSERT_EQ(readInner->subObjects().size(), 2u);
    // The identifier written with the member must come back, so a member can be recognised after
    // loading.
    EXPECT_EQ(readInner->subObjects()[1]->uniqueIdentifier(), b->uniqueIdentifier());
    EXPECT_EQ(readInner->subObjects()[1]->enclosingGroupObjectCombineMode(), 3);
    EXPECT_EQ(readInner->subObjects()[0]->enclosingGroupObject(), readInner);
    EXPECT_EQ(readInner->rotationForHandles(), 12.5f);
    EXPECT_TRUE(readOuter->isAntiAliasingGroup());
    EXPECT_TRUE(readOuter->isCollapsed());
    // The outer group's flags must not spread to the inner one.
    EXPECT_FALSE(readInner->isAntiAliasingGroup());
    // Counts the inner group, its two members and `c`.
    EXPECT_EQ(readOuter->recursiveCountOfAllSubObjects(), 4);
}

TEST_F(GroupObject, OlderCombineObjectsFormReadsAsGroups)
{
    // `type` is the number stored in the older form, and `memberMode` is the combine mode that the
    // combined objects must have after reading.
    struct Case {
        std::int32_t type;
        std::int32_t memberMode;
    };
    // Type 0 reads as mode 1 and type 1 as mode 3; 7, a number with no meaning of its own here, is
    // treated like 0.
    for (const auto& c : {Case{0, 1}, Case{1, 3}, Case{7, 1}}) {
        auto root = MNBaseObject::create(nullptr);
        auto member = MNBaseObject::create(nullptr);
        // This mode must not survive the reading: the group's stored type decides, so types 0 and
        // 7 still give 1.
        member->setEnclosingGroupObjectCombineMode(3);
        auto innerRoot = MNBaseObject::create(nullptr);
        // Nests the old form through its root: the inner group becomes the outer one's root
        // object. On reading, the root object comes first with mode 0 and the combined objects
        // follow.
        auto inner = olderForm(innerRoot, {root}, c.type);
        auto outer = olderForm(inner, {member}, c.type);

        auto read = roundTrip(outer);
        ASSERT_TRUE(read) << read.error().description();
        auto group = read->objectAs<MNGroupObject>();
        ASSERT_TRUE(group);
        ASSERT_EQ(group->subObjects().size(), 2u);
        auto readInner = std::dynamic_pointer_cast<MNGroupObject>(group->subObjects()[0]);
        ASSERT_TRUE(readInner);
        EXPECT_EQ(readInner->enclosingGroupObject(), group);
        EXPECT_EQ(readInner->enclosingGroupObjectCombineMode(), 0);
        EXPECT_EQ(group->subObjects()[1]->enclosingGroupObject(), group);
        EXPECT_EQ(group->subObjects()[1]->enclosingGroupObjectCombineMode(), c.memberMode);
        ASSERT_EQ(readInner->subObjects().size(), 2u);
        EXPECT_EQ(readInner->subObjects()[0]->uniqueIdentifier(), innerRoot->uniqueIdentifier());
        EXPECT_EQ(readInner->subObjects()[1]->enclosingGroupObject(), readInner);
    }
    // Without a root object the combined objects alone form the group.
    auto read = roundTrip(olderForm(nullptr, {MNBaseObject::create(nullptr)}, 0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectAs<MNGroupObject>()->subObjects().size(), 1u);
}

TEST_F(GroupObject, ArchivesWithCyclesOrSharedMembersFailToRead)
{
    // A group that lists itself.
    std::shared_ptr<GroupArchiveWriter> selfish;
    // Captures by reference because the pointer is still null at this point; a copy would write
    // null instead of the group itself. By the time the archive is written the variable is set.
    selfish = writer([&selfish](platform::KeyedArchiver& coder) {
        coder.encodeObjects(List{MNBaseObject::create(nullptr), selfish}, "subObjects");
    });
    auto read = roundTrip(selfish);
    // Reading has to end with an error, neither running in circles nor giving back a part of the
    // group.
    EXPECT_FALSE(read);
    // The function refers to a local variable, so it is dropped as soon as it has done its work.
    selfish->write = nullptr;

    // Two groups that hold each other.
    std::shared_ptr<GroupArchiveWriter> first, second;
    // `second` is filled only by the next statement; the reference makes sure the list holds the
    // finished object when it is written.
    first = writer([&second](platform::KeyedArchiver& coder) { coder.encodeObjects(List{second}, "subObjects"); });
    second = writer([&first](platform::KeyedArchiver& coder) { coder.encodeObjects(List{first}, "subObjects"); });
    EXPECT_FALSE(roundTrip(first));
    first->write = nullptr;
    second->write = nullptr;

    // One member in two groups.
    auto shared = MNBaseObject::create(nullptr);
    // Here a copy of the pointer will do, since the member exists already. Both groups list the
    // same object, and a member can have only one enclosing group.
    auto left = writer([shared](platform::KeyedArchiver& coder) { coder.encodeObjects(List{shared}, "subObjects"); });
    auto right = writer([shared](platform::KeyedArchiver& coder) { coder.encodeObjects(List{shared}, "subObjects"); });
    auto parent = writer([left, right](platform::KeyedArchiver& coder) {
        coder.encodeObjects(List{left, right}, "subObjects");
    });
    auto failed = roundTrip(parent);
    // Must be fatal, because the next line reads the error, which exists only if the reading
    // failed.
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().localizedDescription.find("group"), std::string::npos);
}

// One refusal among willing objects is enough to forbid the group.
TEST(GroupObjectGrouping, EveryObjectMustAllowIt)
{
    EXPECT_TRUE(MNGroupObject::canCreateGroupFromObjects({MNBaseObject::create(nullptr), MNBaseObject::create(nullptr)}));
    struct Refusing : MNBaseObject {
        // Refuses whatever group it is asked about.
        bool canBeIncludedAsSubObjectInGroup(const std::shared_ptr<MNGroupObject>&) const override { return false; }
    };
    // Created directly and then initialised by hand, as `create` would give a plain base object
    // without the override.
    auto refusing = std::make_shared<Refusing>();
    refusing->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    EXPECT_FALSE(MNGroupObject::canCreateGroupFromObjects({MNBaseObject::create(nullptr), refusing}));
}
