// Affine objects: the transform and its derived properties, archiving with the retired
// layouts, dirty marking, refused values, dragging, and the rotate and frame handles.

#include "ObjectsTestSupport.h"

#include "../model/PropertyDescriptionChecks.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

namespace {

using objectstest::Canvas;
using objectstest::View;
using platform::AffineTransform;
using platform::Point;
using platform::Rect;
using platform::Size;

// Tests an object whose placement is one affine transform that maps the unit square onto the
// canvas; position, scale, rotation and shear are read out of that transform and written back into
// it. The fixture places an object on a frame and then empties the undo stack and the recorded
// reports, so the counts in a test cover the test's own steps. Handle tests run a drag in a fixed
// order: build the handles for a view, look one up by identifier, begin, set the handle's
// position, report the move, finish. The y axis points up and positive rotation turns
// counter-clockwise.
class AffineObjects : public Canvas {
protected:
    // Width and height become the a and d entries and the origin the translation. For Rect(50, 80,
    // 200, 100) the unit corner (1, 1) lands on (250, 180). The undo stack and reports are cleared
    // last, after the steps that would fill them.
    std::shared_ptr<MNBaseAffineTransformRectObject> placed(const Rect& frame)
    {
        auto object = make<MNBaseAffineTransformRectObject>();
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        undo->removeAllActions();
        reports->seen.clear();
        return object;
    }
};

// Writes the retired layout: "frame" or "position" with "rotation", and no "maskTransform".
class RetiredLayoutObject : public MNBaseAffineTransformRectObject {
public:
    // The static reference makes the registration run once, on the first call; later calls return
    // the same ClassInfo.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<RetiredLayoutObject>("MNTestRetiredLayoutObject",
                                                        MNBaseAffineTransformRectObject::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    // Without this override the object would report the class of its base, not the one registered
    // above.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Left empty, these two optionals write no key at all, so a test picks the layout by filling
    // one of them.
    std::optional<Rect> frame;
    std::optional<Point> retiredPosition;
    float retiredRotation = 0;
    // Calls MNBaseObject directly and passes over the affine class between them, whose own
    // encoding would not give the retired layout. Reading is not overridden, so the affine class
    // has to cope with these keys itself.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseObject::encodeWithCoder(coder);
        if (frame)
            coder.encodeRect(*frame, "frame");
        if (retiredPosition)
            coder.encodePoint(*retiredPosition, "position");
        // Written even when zero, so the layout with a bare position also carries a rotation.
        coder.encodeFloat(retiredRotation, "rotation");
    }
};

class AspectTwoObject : public MNBaseAffineTransformRectObject {
public:
    // Width over height: a ratio of 2 means an object twice as wide as it is high.
    float proposedAspectRatio() const override { return 2.0f; }
};

} // namespace

TEST_F(AffineObjects, TransformRoundTripsAtSinglePrecision)
{
    auto object = make<MNBaseAffineTransformRectObject>(false);
    // 0.1, 1.05 and 2.1 have no exact binary form, so their float and double versions differ. That
    // makes the exact comparisons below able to tell which precision the archive kept.
    object->setMaskTransform(AffineTransform(0.1, 0, 0, 0.1, 1.05, 2.1));
    auto read = objectstest::roundTrip(object);
    ASSERT_TRUE(read);
    const AffineTransform t = read->maskTransform();
    EXPECT_EQ(t.a, static_cast<double>(0.1f));
    EXPECT_EQ(t.d, static_cast<double>(0.1f));
    EXPECT_EQ(t.tx, static_cast<double>(1.05f));
    EXPECT_EQ(t.ty, static_cast<double>(2.1f));
    EXPECT_EQ(t.b, 0.0);
    EXPECT_EQ(t.c, 0.0);
}

TEST_F(AffineObjects, RetiredLayoutsOpenAsTheirTransform)
{
    // Registers the test class before the first archive names it.
    RetiredLayoutObject::classInfo();
    auto framed = std::make_shared<RetiredLayoutObject>();
    framed->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    framed->frame = Rect(10, 20, 100, 50);
    framed->retiredRotation = 90;
    auto read = objectstest::roundTrip(framed);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->scale().width, 100, 1e-9);
    EXPECT_NEAR(read->scale().height, 50, 1e-9);
    // The sign turns over on reading: a stored 90 comes back as -90.
    EXPECT_NEAR(read->rotation(), -90, 1e-4);
    // The middle of the unit square lands on the middle of the frame, (10 + 50, 20 + 25), so the
    // old rotation was applied about the centre and not about the origin corner.
    const Point centre = platform::pointApplyTransform(Point(0.5, 0.5), read->maskTransform());
    EXPECT_NEAR(centre.x, 60, 1e-9);
    EXPECT_NEAR(centre.y, 45, 1e-9);

    auto positioned = std::make_shared<RetiredLayoutObject>();
    positioned->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    positioned->retiredPosition = Point(5, 5);
    auto moved = objectstest::roundTrip(positioned);
    ASSERT_TRUE(moved);
    // No size was stored, so the scale is 1 in both directions and the point becomes the
    // translation.
    EXPECT_EQ(moved->maskTransform(), AffineTransform(1, 0, 0, 1, 5, 5));
}

TEST_F(AffineObjects, DerivedPropertiesReadTheDecomposition)
{
    auto object = placed(Rect(50, 80, 200, 100));
    EXPECT_EQ(object->position(), Point(50, 80));
    EXPECT_EQ(object->scale(), Size(200, 100));
    // The top edge measured from the top of the 500-high canvas.
    EXPECT_EQ(object->flippedPosition(), Point(50, 500 - 180));
    // The setter inverts the reading above: 500 - 20 - 100 gives a y of 380.
    object->setFlippedPosition(Point(10, 20));
    EXPECT_EQ(object->position(), Point(10, 380));
    object->setRotation(30);
    EXPECT_NEAR(object->rotation(), 30, 1e-4);
    object->setShearX(0.5f);
    EXPECT_NEAR(object->shearX(), 0.5, 1e-5);
    // Setting the shear must leave the rotation alone, although both are packed into the same four
    // matrix entries.
    EXPECT_NEAR(object->rotation(), 30, 1e-4);
    object->setScale(Size(40, 20));
    EXPECT_NEAR(object->scale().width, 40, 1e-9);
    EXPECT_NEAR(object->scale().height, 20, 1e-9);

    // A turn of half a thousandth of a radian reads as no rotation.
    object->setMaskTransform(AffineTransform(std::cos(0.0005), std::sin(0.0005), -std::sin(0.0005), std::cos(0.0005), 0, 0));
    // Half a thousandth of a radian is about 0.029 degrees. The comparison is exact because the
    // getter must return plain zero, not a small remainder.
    EXPECT_EQ(object->rotation(), 0.0f);
}

TEST_F(AffineObjects, RequestsBeyondTheLimitsChangeNothing)
{
    auto object = placed(Rect(0, 0, 100, 50));
    const AffineTransform before = object->maskTransform();
    // One side beyond the limit refuses the whole scale, even though the height of 50 is the
    // current one.
    object->setScale(Size(200000, 50));
    EXPECT_EQ(object->maskTransform(), before);
    object->setPosition(Point(200000, 50));
    // Here the coordinates are judged separately: x stays 0 because 200000 is refused, while y
    // still moves from 0 to 50.
    EXPECT_EQ(object->position(), Point(0, 50));
    // A zero scale is degenerate: refused after the undo registration, so undo restores the same.
    object->setScale(Size(0, 0));
    // Compares the scale and not the whole transform, since the position changed in the step
    // before.
    EXPECT_EQ(object->scale(), Size(100, 50));
}

TEST_F(AffineObjects, SameTransformTwiceIsOneUndoStepAndOneReport)
{
    auto object = placed(Rect(0, 0, 10, 10));
    const AffineTransform t(20, 0, 0, 20, 5, 5);
    object->setMaskTransform(t);
    // An equal transform must return before it registers undo or notifies; otherwise both counts
    // below would be 2.
    object->setMaskTransform(t);
    EXPECT_EQ(undo->undoCount(), 1u);
    EXPECT_EQ(reports->count("did maskTransform"), 1u);
    undo->undo();
    EXPECT_EQ(object->maskTransform(), AffineTransform(10, 0, 0, 10, 0, 0));
}

TEST_F(AffineObjects, MoveMarksGeometryAndRotationMarksContent)
{
    auto object = placed(Rect(0, 0, 10, 10));
    auto content = object->contentIsDirtyMagicNumber();
    auto geometry = object->geometryIsDirtyMagicNumber();
    object->moveByDelta(5, 7);
    // The dirty numbers have meaning only by comparison with an earlier reading. A move leaves the
    // drawn content as it was, so its number must stay the same while the geometry number changes.
    EXPECT_EQ(object->contentIsDirtyMagicNumber(), content);
    EXPECT_NE(object->geometryIsDirtyMagicNumber(), geometry);
    object->rotateByDelta(10);
    EXPECT_NE(object->contentIsDirtyMagicNumber(), content);
    // Read again after the rotation, so the last check sees the effect of the scaling alone.
    content = object->contentIsDirtyMagicNumber();
    object->scaleByDelta(2, 2);
    EXPECT_NE(object->contentIsDirtyMagicNumber(), content);
}

TEST_F(AffineObjects, AMoveIsOneUndoStep)
{
    auto object = placed(Rect(0, 0, 10, 10));
    object->moveByDelta(20, 30);
    EXPECT_EQ(object->position(), Point(20, 30));
    // Both axes move in one transform change, so a single undo takes back x and y together.
    EXPECT_EQ(undo->undoCount(), 1u);
    undo->undo();
    EXPECT_EQ(object->position(), Point(0, 0));
}

TEST_F(AffineObjects, InspectorRowsAndBoundingPoints)
{
    auto object = placed(Rect(0, 0, 100, 50));
    auto keys = modeltest::expectEveryDescribedKeyResolves(*object);
    for (const char* key : {"flippedPosition", "scaleForUserPresentation", "rotation", "shearX"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    auto points = object->boundingPointsToUseForGroupScaling();
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 4u);
    // The corners run counter-clockwise from the origin corner; the indexes below depend on that
    // order.
    EXPECT_EQ((*points)[0], Point(0, 0));
    EXPECT_EQ((*points)[1], Point(100, 0));
    EXPECT_EQ((*points)[2], Point(100, 50));
    EXPECT_EQ((*points)[3], Point(0, 50));
}

// --- Handles -----------------------------------------------------------------------------------

namespace {
// One row of the modifier table; the two flags are passed on to the handle's move call as they
// stand.
struct CornerDrag {
    const char* name;
    bool proportional;
    bool secondary;
    Rect expected; // canvas bounds of the result
};
} // namespace

TEST_F(AffineObjects, TopRightCornerDragWithEachModifierSet)
{
    // The corner goes from (100, 50) to (150, 100). Free, the size follows it. Proportional, the
    // factors are 1.5 and 2 and the larger one wins, giving 200 x 100. With both flags the centre
    // (50, 25) stays put: the pointer is 100 to the right of it and 75 above, so the size is 200 x
    // 150, and each axis has its own factor.
    const CornerDrag cases[] = {
        {"free", false, false, Rect(0, 0, 150, 100)},
        {"proportional", true, false, Rect(0, 0, 200, 100)},
        {"about the centre", true, true, Rect(-50, -50, 200, 150)},
    };
    for (const CornerDrag& drag : cases) {
        SCOPED_TRACE(drag.name);
        // A fresh object per case also empties the undo stack, which is why the count below is 1
        // in each round.
        auto object = placed(Rect(0, 0, 100, 50));
        View view;
        object->handlesForCanvas(view);
        auto handle = view.findHandleForIdentifierForObject("ObjectRect_TopRight", object);
        ASSERT_TRUE(handle);
        object->willBeginMovingHandle(handle);
        handle->setPosition(Point(150, 100));
        object->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, Point(50, 50), drag.proportional, drag.secondary, false);
        object->didFinishMovingHandle(handle);
        const Rect bounds = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        EXPECT_NEAR(bounds.origin.x, drag.expected.origin.x, 1e-6);
        EXPECT_NEAR(bounds.origin.y, drag.expected.origin.y, 1e-6);
        EXPECT_NEAR(bounds.size.width, drag.expected.size.width, 1e-4);
        EXPECT_NEAR(bounds.size.height, drag.expected.size.height, 1e-4);
        EXPECT_EQ(undo->undoCount(), 1u);
        // Finishing the drag must clear the remembered starting scale, so nothing of it reaches
        // the next drag.
        EXPECT_EQ(object->handleDragStartScale(), Point());
    }
}

TEST_F(AffineObjects, SideHandlesChangeOneAxisAndCornersPastThePivotMirror)
{
    // A side handle ignores the other coordinate: the right side dragged to (180, 10) changes the
    // width and leaves the height at 50. The corner dragged to x = -100 passes the pivot at x = 0
    // and mirrors the object.
    struct SideDrag {
        const char* identifier;
        Point to;
        Size expectedScale;
    } drags[] = {
        {"ObjectRectSide_Right", Point(180, 10), Size(180, 50)},
        {"ObjectRectSide_Top", Point(10, 80), Size(100, 80)},
        {"ObjectRect_TopRight", Point(-100, 50), Size(100, -50)},
    };
    for (const SideDrag& drag : drags) {
        SCOPED_TRACE(drag.identifier);
        auto object = placed(Rect(0, 0, 100, 50));
        View view;
        object->handlesForCanvas(view);
        auto handle = view.findHandleForIdentifierForObject(drag.identifier, object);
        ASSERT_TRUE(handle);
        object->willBeginMovingHandle(handle);
        handle->setPosition(drag.to);
        // The delta is zero here and the sizes still change, so the result comes from the handle's
        // position.
        object->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, Point(), false, false, false);
        object->didFinishMovingHandle(handle);
        // A mirror in x equals a half turn plus a mirror in y, so the decomposition may carry the
        // flip in the height. The width is compared without its sign, the height with it.
        EXPECT_NEAR(std::fabs(object->scale().width), std::fabs(drag.expectedScale.width), 1e-6);
        EXPECT_NEAR(object->scale().height, drag.expectedScale.height, 1e-6);
    }
}

TEST_F(AffineObjects, HandleSetDependsOnZoomExtentAndToolMode)
{
    // The object is deliberately narrow: 30 wide is too little for the top and bottom side handles
    // at the starting zoom, while its height of 100 leaves room for the left and right ones.
    auto object = placed(Rect(0, 0, 30, 100));
    View view;
    auto identifiers = [&] {
        std::vector<std::string> names;
        for (const auto& handle : object->handlesForCanvas(view))
            names.push_back(handle->identifier());
        return names;
    };
    auto names = identifiers();
    EXPECT_EQ(names, (std::vector<std::string>{"Rotate", "ObjectRect_TopRight", "ObjectRect_BottomRight",
                                               "ObjectRect_TopLeft", "ObjectRect_BottomLeft", "ObjectRectSide_Left",
                                               "ObjectRectSide_Right"}));
    view.zoom = 2;
    // At zoom 2 the width covers 60 screen points and the two missing side handles appear: one
    // rotate handle, four corners and four sides.
    EXPECT_EQ(identifiers().size(), 9u);
    view.singleObjectToolMode = true;
    EXPECT_TRUE(identifiers().empty());

    // The rotate handle sits 20 screen points above the middle of the top edge.
    view.singleObjectToolMode = false;
    view.zoom = 1;
    // The handles are built again because the zoom and tool mode have changed since the last call.
    object->handlesForCanvas(view);
    auto rotate = view.findHandleForIdentifierForObject("Rotate", object);
    EXPECT_NEAR(rotate->position().x, 15, 1e-9);
    // The top edge is at 100 and, at zoom 1, 20 screen points are 20 canvas units.
    EXPECT_NEAR(rotate->position().y, 120, 1e-9);
    EXPECT_EQ(rotate->type(), MNDocumentCanvasViewHandle::TypeRotate);
    EXPECT_FALSE(rotate->supportsSnapping());
}

TEST_F(AffineObjects, RotateHandleWithoutSnappingFollowsThePointer)
{
    // Centred on the origin, so a quarter turn of a point is simply (x, y) to (-y, x).
    auto object = placed(Rect(-50, -50, 100, 100));
    View view;
    object->handlesForCanvas(view);
    auto handle = view.findHandleForIdentifierForObject("Rotate", object);
    ASSERT_TRUE(handle);
    object->willBeginMovingHandle(handle);
    // From straight above the centre to straight left of it: a quarter turn counter-clockwise.
    const Point start = handle->position();
    const Point end(-start.y, start.x);
    handle->setPosition(end);
    // The rotate drag gets its step through the handle, while the delta argument stays zero. At
    // zoom 1 the handle goes from (0, 70) to (-70, 0), a step of (-70, -70).
    handle->setLastDraggingDelta(Point(end.x - start.x, end.y - start.y));
    object->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        handle, Point(), false, false, true);
    // Checked before the drag is finished: with snapping disabled, no geometry may be cached even
    // while the handle moves.
    EXPECT_FALSE(object->hasCachedSnappingGeometryForCurrentRotate());
    object->didFinishMovingHandle(handle);
    EXPECT_NEAR(object->rotation(), 90, 1e-3);
    EXPECT_EQ(undo->undoCount(), 1u);
}

TEST_F(AffineObjects, StandardSizeFitsTheProposedAspectRatio)
{
    auto object = make<AspectTwoObject>();
    object->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, Rect(0, 0, 300, 300));
    const Rect bounds = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The full width of 300 at ratio 2 gives a height of 150, and the 150 left over is split into
    // 75 below and 75 above.
    EXPECT_EQ(bounds, Rect(0, 75, 300, 150));
}

namespace {
// Runs one complete drag of the rotate handle by the given angle. ASSERT_TRUE leaves this function
// alone, so after a missing handle the caller still goes on to its own checks.
void turnRotateHandle(MNBaseAffineTransformRectObject& object, View& view, double degrees, bool snappingDisabled)
{
    // shared_from_this needs an object already owned by a shared_ptr, as those from placed are.
    auto self = std::static_pointer_cast<MNBaseAffineTransformRectObject>(object.shared_from_this());
    object.handlesForCanvas(view);
    auto handle = view.findHandleForIdentifierForObject("Rotate", self);
    ASSERT_TRUE(handle);
    const Rect bounds = object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const Point c(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2);
    const Point start = handle->position();
    const double radians = degrees * M_PI / 180;
    const Point v(start.x - c.x, start.y - c.y);
    // Turns the vector from the centre to the handle, so the distance stays the same and positive
    // degrees run counter-clockwise: at 90 degrees (0, 70) becomes (-70, 0).
    const Point end(c.x + v.x * std::cos(radians) - v.y * std::sin(radians), c.y + v.x * std::sin(radians) + v.y * std::cos(radians));
    object.willBeginMovingHandle(handle);
    handle->setPosition(end);
    handle->setLastDraggingDelta(Point(end.x - start.x, end.y - start.y));
    object.handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        handle, Point(), false, false, snappingDisabled);
    object.didFinishMovingHandle(handle);
}
} // namespace

TEST_F(AffineObjects, RotateHandleSnapsToTheCanvasesDirections)
{
    // 1 degree is pulled to 0 and 44 to 45, but 10 is too far from a direction and stays. The
    // second row repeats the first with snapping disabled and keeps its 1 degree.
    struct Turn {
        double degrees;
        bool snappingDisabled;
        double expected;
    } turns[] = {{1, false, 0}, {1, true, 1}, {10, false, 10}, {44, false, 45}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.degrees);
        auto object = placed(Rect(-50, -50, 100, 100));
        View view;
        turnRotateHandle(*object, view, turn.degrees, turn.snappingDisabled);
        EXPECT_NEAR(object->rotation(), turn.expected, 1e-3);
        EXPECT_FALSE(object->hasCachedSnappingGeometryForCurrentRotate());
        // Takes the object off the shared canvas, so the next turn does not find it there.
        canvas->removeObject(object);
    }
}

TEST_F(AffineObjects, FrameSnappingGeometryFollowsTheTransform)
{
    auto object = placed(Rect(10, 20, 100, 50));
    auto geometry = object->snappingGeometry();
    ASSERT_EQ(geometry.size(), 11u);
    // The order is part of the check: edges, corners, the two middle lines, then the centre. The
    // indexes 0, 8 and 10 below rely on it.
    const char* names[] = {"Top", "Right", "Bottom", "Left", "TopLeft", "TopRight", "BottomLeft", "BottomRight",
                           "MidX", "MidY", "Mid"};
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(geometry[i]->perObjectIdentifier(), names[i]);
    auto top = std::dynamic_pointer_cast<MNLineSnappingGeometry>(geometry[0]);
    ASSERT_TRUE(top);
    // Top is the edge at y = 20, where the frame has its origin, and not the one at y = 70.
    EXPECT_EQ(top->startPoint(), Point(10, 20));
    EXPECT_EQ(top->endPoint(), Point(110, 20));
    auto mid = std::dynamic_pointer_cast<MNPointSnappingGeometry>(geometry[10]);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->point(), Point(60, 45));
    // The centre point ranks above the middle lines that cross in it, 1.5 against 1.25.
    EXPECT_EQ(geometry[10]->priority(), 1.5f);
    EXPECT_EQ(geometry[8]->priority(), 1.25f);
}

TEST_F(AffineObjects, MirroredObjectsTurnTheirHandleOrientations)
{
    // Degrees are compared as they come, without reduction to one turn, so 360 and 450 are not the
    // same as 0 and 90. Mirroring shifts the corners by 90 either way and the top and bottom sides
    // by 180; the rotate, left and right handles keep their value.
    struct Orientation {
        const char* identifier;
        float plain;
        float mirrored;
    } orientations[] = {
        {"Rotate", 0, 0},
        {"ObjectRect_TopRight", 90, 180},
        {"ObjectRect_BottomRight", 180, 90},
        {"ObjectRect_TopLeft", 0, -90},
        {"ObjectRect_BottomLeft", 270, 360},
        {"ObjectRectSide_Top", 90, 270},
        {"ObjectRectSide_Bottom", 270, 450},
        {"ObjectRectSide_Left", 0, 0},
        {"ObjectRectSide_Right", 180, 180},
    };
    auto plain = placed(Rect(0, 0, 100, 50));
    auto mirrored = placed(Rect(0, 0, 100, 50));
    // The height is negative and the translation of 50 makes up for it: y = 0 maps to 50 and y = 1
    // to 0, so this object covers the same area as the plain one.
    mirrored->setMaskTransform(AffineTransform(100, 0, 0, -50, 0, 50));
    EXPECT_LT(mirrored->scale().height, 0);
    View view;
    plain->handlesForCanvas(view);
    mirrored->handlesForCanvas(view);
    for (const Orientation& o : orientations) {
        SCOPED_TRACE(o.identifier);
        // Both objects have handles with the same identifiers in one view, so the lookup needs the
        // object as well.
        auto a = view.findHandleForIdentifierForObject(o.identifier, plain);
        auto b = view.findHandleForIdentifierForObject(o.identifier, mirrored);
        ASSERT_TRUE(a && b);
        EXPECT_FLOAT_EQ(a->rotation(), o.plain);
        EXPECT_FLOAT_EQ(b->rotation(), o.mirrored);
    }
}
