// Arranging objects on a canvas (align, distribute, stacking order, the group's rotation
// centre) and the background object that takes part in none of it.

#include "ObjectsTestSupport.h"

#include "../model/PropertyDescriptionChecks.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNRectObject.h"

#include <cmath>

namespace {

using objectstest::Canvas;
using platform::AffineTransform;
using platform::Point;
using platform::Rect;
using platform::Size;

// Rectangles with plain frames go onto a canvas, the arranging calls run on them, and the result
// is read back as positions, centres or a string of names. Objects join the canvas in the order
// they are built, so building order is the starting stacking order, back to front. y grows
// upwards: the top alignment picks the larger y. A background counts for neither alignment nor
// distribution, limits how far back an object can be sent, and takes its size from the canvas. The
// group tests follow the rotation centre through turns.
class Arrange : public Canvas {
protected:
    // The mask transform maps the unit square onto the frame, with the size on the diagonal and
    // the origin as translation. Rect(10, 0, 20, 20) therefore gives an object whose position() is
    // (10, 0).
    std::shared_ptr<MNRectObject> rect(const Rect& frame, const char* name = nullptr)
    {
        auto object = make<MNRectObject>();
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        if (name)
            object->setUserName(std::string(name));
        return object;
    }
    // The square is 2 x 2, so its frame starts one unit left of and below the centre: (7, 1)
    // becomes Rect(6, 0, 2, 2).
    std::shared_ptr<MNRectObject> centredAt(Point centre)
    {
        return rect(Rect(centre.x - 1, centre.y - 1, 2, 2));
    }
    // The moment of the call decides where the background lies in the stack; called before
    // anything else is built, it is the rearmost object.
    std::shared_ptr<MNBackgroundObject> background()
    {
        auto object = MNBackgroundObject::create(canvas);
        canvas->addObject(object);
        return object;
    }
    // The list's first entry is the rearmost object, so the string reads from back to front. An
    // object without a user name adds "?".
    std::string order(const MNBaseObjectList& list) const
    {
        std::string names;
        for (const auto& object : list)
            names += object->userName().value_or("?");
        return names;
    }
    Point centre(const std::shared_ptr<MNBaseObject>& object) const
    {
        const Rect r = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
};

} // namespace

TEST_F(Arrange, AlignmentIgnoresBackgrounds)
{
    auto first = rect(Rect(10, 0, 20, 20));
    auto second = rect(Rect(40, 50, 20, 20));
    auto back = background();
    // The left edges are at 10 and 40, so both go to 10. If the background counted, its left edge
    // at 0 would win.
    canvas->alignObjectsToLeft({first, back, second});
    EXPECT_EQ(first->position(), Point(10, 0));
    EXPECT_EQ(second->position(), Point(10, 50));

    struct Case {
        const char* name;
        void (MNObjectsContainer::*align)(const MNBaseObjectList&);
        Point first, second;
    } cases[] = {
        {"right", &MNObjectsContainer::alignObjectsToRight, Point(40, 0), Point(40, 50)},
        {"top", &MNObjectsContainer::alignObjectsToTop, Point(10, 50), Point(40, 50)},
        {"bottom", &MNObjectsContainer::alignObjectsToBottom, Point(10, 0), Point(40, 0)},
        {"middle", &MNObjectsContainer::alignObjectsToMiddle, Point(10, 25), Point(40, 25)},
    };
    // Each case starts from the same two positions, because the case before has moved the objects.
    // For "right" the right edges are 30 and 60, so both origins go to 60 - 20 = 40. For "middle"
    // the centres are at y 10 and 60, the middle is 35, and the origins go to 35 - 10 = 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->setPosition(Point(10, 0));
        second->setPosition(Point(40, 50));
        (canvas.get()->*c.align)({first, second, back});
        EXPECT_EQ(first->position(), c.first);
        EXPECT_EQ(second->position(), c.second);
    }

    // Centres at x = 0, 10 and 50 all go to 20, a background in the list or not.
    auto a = centredAt(Point(0, 0));
    auto b = centredAt(Point(10, 0));
    auto c = centredAt(Point(50, 0));
    // The target is the mean of the centres, 60 / 3 = 20. The middle of their common extent, from
    // -1 to 51, would be 25.
    canvas->alignObjectsToCenter({a, back, b, c});
    for (const auto& object : {a, b, c})
        EXPECT_NEAR(centre(object).x, 20, 1e-9);
    EXPECT_EQ(back->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(0, 0, 500, 500));
    // Without the background one object is left, which is too few to align.
    EXPECT_FALSE(canvas->canAlignObjects({a, back}));
    EXPECT_TRUE(canvas->canAlignObjects({a, b}));
}

TEST_F(Arrange, DistributingEvenlyKeepsTheEndsAndStepsTheOthers)
{
    auto a = centredAt(Point(0, 0));
    auto b = centredAt(Point(7, 1));
    auto c = centredAt(Point(3, 3));
    auto d = centredAt(Point(30, 0));
    // The inner two go onto the straight line between the ends in steps of 30 / 3 = 10, which also
    // takes away their y of 1 and 3. Their order does not come from x: c starts at 3, left of b at
    // 7, and still ends up to its right.
    canvas->distributeObjectsEvenly({a, b, c, d});
    EXPECT_EQ(centre(a), Point(0, 0));
    EXPECT_NEAR(centre(b).x, 10, 1e-9);
    EXPECT_NEAR(centre(b).y, 0, 1e-9);
    EXPECT_NEAR(centre(c).x, 20, 1e-9);
    EXPECT_NEAR(centre(c).y, 0, 1e-9);
    EXPECT_EQ(centre(d), Point(30, 0));

    // Three objects are enough, but the background does not count as one of them.
    EXPECT_FALSE(canvas->canDistributeObjects({a, b, background()}));
    EXPECT_TRUE(canvas->canDistributeObjects({a, b, c}));
}

TEST_F(Arrange, OneAxisDistributionOrdersAndMovesAlongItsAxis)
{
    // Listed out of order; the horizontal distribution sorts by x and moves only x.
    auto right = centredAt(Point(90, 5));
    auto left = centredAt(Point(0, 40));
    auto middle = centredAt(Point(70, 20));
    // The outermost centres are at x 0 and 90, so the middle one goes from 70 to 45.
    canvas->distributeObjectsHorizontal({right, middle, left});
    EXPECT_NEAR(centre(middle).x, 45, 1e-9);
    EXPECT_NEAR(centre(middle).y, 20, 1e-9);

    auto low = centredAt(Point(5, 0));
    auto high = centredAt(Point(6, 100));
    auto between = centredAt(Point(7, 90));
    // Sorted by y, between lies between 0 and 100 and goes from 90 to 50. Sorted by x (5, 6, 7) it
    // would be an end, and high would be the one to move.
    canvas->distributeObjectsVertical({high, between, low});
    EXPECT_NEAR(centre(between).y, 50, 1e-9);
    EXPECT_NEAR(centre(between).x, 7, 1e-9);
}

TEST_F(Arrange, StackingOrderMovesWithinTheParentList)
{
    auto a = rect(Rect(0, 0, 1, 1), "A");
    auto b = rect(Rect(0, 0, 1, 1), "B");
    auto c = rect(Rect(0, 0, 1, 1), "C");
    auto d = rect(Rect(0, 0, 1, 1), "D");
    const MNBaseObjectList start{a, b, c, d};

    // These are plain function pointers, as the moves are static: they get no container and depend
    // on the selected objects to lead them to the right list.
    struct Case {
        const char* name;
        void (*move)(const MNBaseObjectList&);
        MNBaseObjectList selection;
        const char* expected;
    } cases[] = {
        {"one forward", &MNObjectsContainer::moveOneCloserToFront, {b, c}, "ADBC"},
        {"one backward", &MNObjectsContainer::moveOneCloserToBack, {b, c}, "BCAD"},
        {"to front", &MNObjectsContainer::bringToFront, {b, c}, "ADBC"},
        {"to back", &MNObjectsContainer::sendToBack, {c, d}, "CDAB"},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        canvas->setObjects(start);
        // A selection keeps its inner order and moves as a block. One step forward carries B and C
        // past D, giving ADBC; a B that merely swapped with its neighbour would change places with
        // C.
        step.move(step.selection);
        EXPECT_EQ(order(canvas->objects()), step.expected);
    }
    canvas->setObjects(start);
    EXPECT_FALSE(MNObjectsContainer::canBringToFront({}));
    EXPECT_FALSE(MNObjectsContainer::canSendToBack({}));
    // C and D are already the two front objects, so there is nowhere to go. In the same way A and
    // B cannot move back together, while B alone still has A behind it.
    EXPECT_FALSE(MNObjectsContainer::canBringToFront({c, d}));
    EXPECT_TRUE(MNObjectsContainer::canMoveOneCloserToBack({b}));
    EXPECT_FALSE(MNObjectsContainer::canMoveOneCloserToBack({a, b}));
}

TEST_F(Arrange, SendToBackStopsInFrontOfABackground)
{
    auto back = background();
    back->setUserName(std::string("G"));
    auto a = rect(Rect(0, 0, 1, 1), "A");
    auto b = rect(Rect(0, 0, 1, 1), "B");
    auto c = rect(Rect(0, 0, 1, 1), "C");
    // The background holds index 0, so C stops at index 1, and from then on it counts as being at
    // the back.
    MNObjectsContainer::sendToBack({c});
    EXPECT_EQ(order(canvas->objects()), "GCAB");
    EXPECT_FALSE(MNObjectsContainer::canSendToBack({c}));
    // One step backward has no such stop.
    MNObjectsContainer::moveOneCloserToBack({c});
    EXPECT_EQ(order(canvas->objects()), "CGAB");
}

TEST_F(Arrange, ReorderingStaysWithinEachCanvasAndGroup)
{
    auto other = MNObjectsContainer::create();
    auto a = rect(Rect(0, 0, 1, 1), "A");
    auto b = rect(Rect(0, 0, 1, 1), "B");
    // make() puts its objects on the fixture's canvas, so those for the second container are
    // initialised and added by hand.
    auto x = std::make_shared<MNRectObject>();
    x->initWithObjectsContainerAndUniqueIdentifierIfAvailable(other, std::nullopt);
    x->setUserName(std::string("X"));
    auto y = std::make_shared<MNRectObject>();
    y->initWithObjectsContainerAndUniqueIdentifierIfAvailable(other, std::nullopt);
    y->setUserName(std::string("Y"));
    other->addObject(x);
    other->addObject(y);
    // One call takes objects from two containers, and each moves to the front of its own list.
    MNObjectsContainer::bringToFront({a, x});
    EXPECT_EQ(order(canvas->objects()), "BA");
    EXPECT_EQ(order(other->objects()), "YX");

    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto p = rect(Rect(0, 0, 1, 1), "P");
    auto q = rect(Rect(0, 0, 1, 1), "Q");
    canvas->moveObjectToGroup(p, group);
    canvas->moveObjectToGroup(q, group);
    // The order is read rather than assumed, so the check does not depend on where
    // moveObjectToGroup inserts. Sending the last of the two members to the back must swap them.
    const std::string before = order(group->subObjects());
    MNObjectsContainer::sendToBack({group->subObjects().back()});
    const std::string swapped{before[1], before[0]};
    EXPECT_EQ(order(group->subObjects()), swapped);
    // This container was created by the test, so the test tears it down itself.
    other->teardown();
}

TEST_F(Arrange, GroupTurnsAboutTheCentreOfItsMembersInItsOwnFrame)
{
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    EXPECT_EQ(group->pointToUseAsCenterForRotation(), Point(0, 0));
    auto first = rect(Rect(10, 20, 10, 10));
    auto second = rect(Rect(40, 30, 10, 10));
    canvas->moveObjectToGroup(first, group);
    canvas->moveObjectToGroup(second, group);
    // The members span x 10 to 50 and y 20 to 40, hence (30, 30). The two squares mirror each
    // other through that point.
    EXPECT_EQ(group->pointToUseAsCenterForRotation(), Point(30, 30));
    // Turned, the centre stays the centre of the turned box.
    group->rotateByDelta(30);
    const Point turned = group->pointToUseAsCenterForRotation();
    EXPECT_NEAR(turned.x, 30, 1e-6);
    EXPECT_NEAR(turned.y, 30, 1e-6);
}

TEST_F(Arrange, GroupCentreMeasuresInTheFrameTheContentWasTurnedInto)
{
    // An L, not symmetric about its centre: measured in a frame turned the wrong way its box
    // would have another centre.
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto foot = rect(Rect(0, 0, 30, 10));
    auto leg = rect(Rect(0, 10, 10, 30));
    canvas->moveObjectToGroup(foot, group);
    canvas->moveObjectToGroup(leg, group);
    EXPECT_EQ(group->pointToUseAsCenterForRotation(), Point(15, 20));
    // The turns add up, so the group stands at 30, 75 and then 5 degrees. An axis-aligned box
    // round the L turned by 30 degrees would have its centre 5 or 7.5 units away, depending on the
    // direction of the turn.
    for (float degrees : {30.0f, 45.0f, -70.0f}) {
        SCOPED_TRACE(degrees);
        group->rotateByDelta(degrees);
        const Point centre = group->pointToUseAsCenterForRotation();
        EXPECT_NEAR(centre.x, 15, 1e-6);
        EXPECT_NEAR(centre.y, 20, 1e-6);
    }
}

// --- Background ------------------------------------------------------------------------------------

TEST_F(Arrange, BackgroundFollowsTheCanvasAndStaysOutOfGroupsAndFitting)
{
    auto back = background();
    // The number is read before the resize; the background must count as changed although only the
    // canvas was touched.
    auto content = back->contentIsDirtyMagicNumber();
    canvas->setSize(Size(800, 600));
    EXPECT_NE(back->contentIsDirtyMagicNumber(), content);
    EXPECT_EQ(back->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), Rect(0, 0, 800, 600));
    auto outline = back->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(800, 600), std::nullopt);
    ASSERT_TRUE(outline && outline->pathRef());
    EXPECT_EQ(outline->pathMode(), 0);
    EXPECT_EQ(outline->pathRef()->pathBoundingBox(), Rect(0, 0, 800, 600));

    auto group = MNGroupObject::create(canvas);
    EXPECT_FALSE(back->canBeIncludedAsSubObjectInGroup(group));
    EXPECT_FALSE(back->includeInSizeToFitOfCanvas());
    EXPECT_FALSE(back->supportsBrush());
    EXPECT_FALSE(back->supportsDistorter());
    // The background accepts its own category and a name such as "My Presets", but not a category
    // meant for another effect.
    EXPECT_TRUE(back->isCompatibleToFilterPresetCategory("Background Gradients"));
    EXPECT_TRUE(back->isCompatibleToFilterPresetCategory("My Presets"));
    EXPECT_FALSE(back->isCompatibleToFilterPresetCategory("Shadows"));
    modeltest::expectEveryDescribedKeyResolves(*back);
    EXPECT_EQ(back->displayName(), "Background");

    auto read = objectstest::roundTrip(back);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->className(), "MNBackgroundObject");
}
