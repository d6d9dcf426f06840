// A group's handles (resize and rotate), its snapping geometry, and the delayed refresh of its
// editors.

#include "GeometryTestShapes.h"
#include "SnappingTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNGroupObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace snaptest;

namespace {
// The view shows the group alone, and the group holds a single shape, so the group's frame starts
// out as the rectangle passed in and expected sizes can be worked out from it directly.
struct Fixture {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<MNGroupObject> group;
    std::shared_ptr<modeltest::RectShape> shape;
    SnapView view;

    explicit Fixture(platform::Rect rect)
    {
        canvas->setUndoManager(undo);
        group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        shape = modeltest::RectShape::make(canvas, rect);
        group->addSubObject(shape);
        view.container = canvas;
        view.presented = {group};
        // Must stay last: whatever the setup recorded is dropped, so a test that finds nothing
        // left to undo is speaking of its own edits only.
        undo->removeAllActions();
    }

    // Asks the group for its handles anew on each call and gives null for an identifier that is
    // not in the list, as with a side handle on a small group. Tests that use the result directly
    // must pick a handle that the frame's size allows.
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::string& identifier)
    {
        for (const auto& h : group->handlesForCanvas(view))
            if (h->identifier() == identifier)
                return h;
        return nullptr;
    }

    // One whole drag of a handle by `delta`.
    void drag(const std::string& identifier, platform::Point delta, bool proportional = false, bool noSnapping = false)
    {
        auto h = handle(identifier);
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with the group as it was.
        ASSERT_TRUE(h) << identifier;
        group->willBeginMovingHandle(h);
        // The delta is the whole way from the start of the drag, not the way since the last call.
        group->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            h, delta, proportional, false, noSnapping);
        group->didFinishMovingHandle(h);
    }

    // Measures in the group's own axes, around the centre it turns about. Width and height
    // therefore keep their meaning for a turned group, where a box along the canvas axes would mix
    // them.
    platform::Rect frame() const
    {
        return group->unrotatedRectOfSubObjectsWithCenter(group->pointToUseAsCenterForRotation());
    }
};

std::vector<std::string> identifiers(const MNDocumentCanvasViewHandleProvider::HandleList& handles)
{
    std::vector<std::string> out;
    for (const auto& h : handles)
        out.push_back(h->identifier());
    return out;
}

// An object with one edge at 30 degrees.
class SlantedEdge : public MNBaseObject {
public:
    bool objectIsValid(std::string*) const override { return true; }
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override
    {
        auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
        // The line runs from (300, 300) to about (386.6, 350), well away from the group near the
        // origin, so it matters to the tests by its direction and not by being close.
        return {line(300, 300, 300 + 100 * std::cos(M_PI / 6), 300 + 100 * std::sin(M_PI / 6), self, "Edge")};
    }
};

// Where the rotation handle has to be for a wanted handle rotation (degrees); the frame turns
// by minus the handle rotation, so the handle above the centre moves clockwise.
platform::Point rotationHandleFor(platform::Point center, double degrees)
{
    // Turns a handle rotation into an angle from the x axis: 0 gives 90 degrees and the point (x,
    // y + 50), while 90 gives 0 degrees and the point (x + 50, y).
    const double r = (90 - degrees) * M_PI / 180;
    return {center.x + 50 * std::cos(r), center.y + 50 * std::sin(r)};
}
} // namespace

TEST(GroupHandles, SideHandlesNeedRoom)
{
    struct Case {
        double width, height;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> corners{"GroupRect-TopLeft", "GroupRect-BottomLeft", "GroupRect-TopRight",
                                           "GroupRect-BottomRight"};
    // Each side pair depends on its own dimension: 40 of width brings the top and bottom handles,
    // 40 of height the left and right ones, and 30 is too little for either. The lists are
    // compared whole, so the order of the handles is checked too.
    const Case cases[] = {
        {30, 30, {corners[0], corners[1], corners[2], corners[3], "Rotate"}},
        {40, 30,
         {corners[0], corners[1], corners[2], corners[3], "GroupRectSide-Top", "GroupRectSide-Bottom", "Rotate"}},
        {40, 40,
         {corners[0], corners[1], corners[2], corners[3], "GroupRectSide-Top", "GroupRectSide-Bottom",
          "GroupRectSide-Left", "GroupRectSide-Right", "Rotate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Fixture f(platform::Rect(10, 20, c.width, c.height));
        EXPECT_EQ(identifiers(f.group->handlesForCanvas(f.view)), c.expected);
    }
}

TEST(GroupHandles, PositionsTypesAndTheRotationHandle)
{
    Fixture f(platform::Rect(0, 0, 100, 50));
    f.view.zoom = 2;
    // The bottom corner has the larger y, so y grows from the top handles to the bottom ones. The
    // rotation handle, expected at y = 60, is 10 beyond the edge at y = 50 at this zoom.
    EXPECT_EQ(f.handle("GroupRect-BottomRight")->position(), platform::Point(100, 50));
    EXPECT_EQ(f.handle("GroupRect-BottomRight")->type(), MNDocumentCanvasViewHandle::TypeCorner);
    EXPECT_FLOAT_EQ(f.handle("GroupRect-TopLeft")->rotation(), 270.0f);
    EXPECT_EQ(f.handle("GroupRectSide-Left")->type(), MNDocumentCanvasViewHandle::TypeSide);
    auto rotate = f.handle("Rotate");
    EXPECT_EQ(rotate->position(), platform::Point(50, 60));
    EXPECT_EQ(rotate->type(), MNDocumentCanvasViewHandle::TypeRotate);
    EXPECT_FALSE(rotate->supportsSnapping());
    EXPECT_FALSE(rotate->supportsAxisAlignedDrag());
    // Compares pointers: two calls build two lists, yet both must contain the same handle object.
    // A drag relies on this, since it keeps one handle while the lists are rebuilt.
    EXPECT_EQ(f.handle("GroupRect-TopLeft"), f.handle("GroupRect-TopLeft")) << "handles live across rebuilds";

    f.view.singleObjectToolMode = true;
    EXPECT_TRUE(f.group->handlesForCanvas(f.view).empty());
    f.view.singleObjectToolMode = false;
    auto empty = MNGroupObject::create(f.canvas);
    EXPECT_TRUE(empty->handlesForCanvas(f.view).empty());
}

TEST(GroupHandles, ResizeDrags)
{
    struct Case {
        const char* name;
        platform::Rect start;
        float rho;
        const char* handle;
        platform::Point delta;
        bool proportional;
        platform::Size size;
        platform::Point fixedCorner; // a corner of the result that must not move (unturned frame)
    };
    // The first case asks for 50 - 100 = -50 and is held at 4, leaving the frame at (46, 46). In
    // the second the height doubles from 50 to 100 and the width follows to 200. The side handles
    // use one component only: the 99 in both deltas must have no effect.
    const Case cases[] = {
        {"top-left stops at 4 x 4", {0, 0, 50, 50}, 0, "GroupRect-TopLeft", {100, 100}, false, {4, 4}, {50, 50}},
        {"proportional bottom-right", {0, 0, 100, 50}, 0, "GroupRect-BottomRight", {0, 50}, true, {200, 100}, {0, 0}},
        {"free bottom-right", {0, 0, 100, 50}, 0, "GroupRect-BottomRight", {10, 5}, false, {110, 55}, {0, 0}},
        {"right side", {0, 0, 100, 50}, 0, "GroupRectSide-Right", {-30, 99}, false, {70, 50}, {0, 0}},
        {"top side", {0, 0, 100, 50}, 0, "GroupRectSide-Top", {99, -10}, false, {100, 60}, {0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.start);
        f.drag(c.handle, c.delta, c.proportional);
        const platform::Rect r = f.frame();
        EXPECT_NEAR(r.size.width, c.size.width, 1e-6);
        EXPECT_NEAR(r.size.height, c.size.height, 1e-6);
        // Accepts the fixed point as any corner of the result, testing x and y separately. After
        // the 4 x 4 case the origin is at 46, and the match comes from 46 + 4 = 50.
        const bool keepsCorner =
            (std::fabs(r.origin.x - c.fixedCorner.x) < 1e-6 || std::fabs(r.origin.x + r.size.width - c.fixedCorner.x) < 1e-6) &&
            (std::fabs(r.origin.y - c.fixedCorner.y) < 1e-6 || std::fabs(r.origin.y + r.size.height - c.fixedCorner.y) < 1e-6);
        EXPECT_TRUE(keepsCorner) << r.origin.x << ", " << r.origin.y;
    }
}

TEST(GroupHandles, ATurnedFrameTurnsTheDelta)
{
    Fixture f(platform::Rect(0, 0, 100, 50));
    f.group->rotateByDelta(-90);
    // The handle rotation has the opposite sign of the turn: content turned by -90 reads as 90.
    ASSERT_FLOAT_EQ(f.group->rotationForHandles(), 90.0f);
    const platform::Rect before = f.frame();
    // In the turned frame the height lies along the canvas x axis, so a move of 10 in x makes the
    // group 10 higher and leaves its width alone.
    f.drag("GroupRectSide-Bottom", {10, 0});
    const platform::Rect after = f.frame();
    EXPECT_NEAR(after.size.height, before.size.height + 10, 1e-6);
    EXPECT_NEAR(after.size.width, before.size.width, 1e-6);
}

TEST(GroupHandles, OneDragIsOneUndoStep)
{
    Fixture f(platform::Rect(0, 0, 100, 50));
    auto h = f.handle("GroupRect-BottomRight");
    f.group->willBeginMovingHandle(h);
    EXPECT_TRUE(f.group->isCurrentlyMovingHandle());
    // The deltas are 10, 20, 30, 40 and 50, each counted from the start of the drag. If they were
    // added up, the width would end at 250 instead of 150.
    for (double step = 1; step <= 5; ++step)
        f.group->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            h, {10 * step, 0}, false, false, false);
    f.group->didFinishMovingHandle(h);
    EXPECT_FALSE(f.group->isCurrentlyMovingHandle());
    EXPECT_NEAR(f.frame().size.width, 150, 1e-6) << "each step brings the group to the size the whole drag asks for";
    ASSERT_TRUE(f.undo->canUndo());
    // A single undo has to take back all five steps and leave nothing behind it.
    f.undo->undo();
    EXPECT_NEAR(f.frame().size.width, 100, 1e-6);
    EXPECT_FALSE(f.undo->canUndo());
}

TEST(GroupHandles, RotatingFollowsTheMouseOrSnaps)
{
    struct Case {
        const char* name;
        double wanted;
        bool noSnapping;
        double result;
        // Guide lines belong to a snap to another object's geometry; the snap to 45 degrees
        // happens without them.
        bool showsLines;
    };
    const Case cases[] = {
        {"snapping off follows the mouse", 44, true, 44, false},
        {"snaps to 45", 44, false, 45, false},
        // The content turns by minus the handle rotation: -31 puts the frame's edges at 31
        // degrees, next to the other object's edge at 30.
        {"snaps to another object's edge", -31, false, -30, true},
        {"nothing near", 20, false, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(platform::Rect(0, 0, 100, 50));
        auto slanted = std::make_shared<SlantedEdge>();
        slanted->initWithObjectsContainerAndUniqueIdentifierIfAvailable(f.canvas, std::nullopt);
        f.canvas->addObject(slanted);
        // The slanted object is presented in every case, so the cases differ only in the wanted
        // angle and the modifier.
        f.view.presented = {f.group, slanted};
        auto h = f.handle("Rotate");
        f.group->willBeginMovingHandle(h);
        // Comes after the drag has begun, because the centre is the one noted at its start. The
        // rotation is read from the handle's position, which is why the delta passed next can be
        // zero.
        h->setPosition(rotationHandleFor(f.group->handleDragStartCenterPoint(), c.wanted));
        f.group->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            h, {0, 0}, false, false, c.noSnapping);
        EXPECT_NEAR(f.group->rotationForHandles(), c.result, 1e-4);
        // The geometry is collected whenever snapping is on, even if nothing turns out to be near,
        // and is dropped when the drag ends.
        EXPECT_EQ(f.group->cachedSnappingGeometryForCurrentRotate().empty(), c.noSnapping);
        ASSERT_FALSE(f.view.shown.empty());
        // Both a missing value and an empty list count as showing no lines.
        EXPECT_EQ(f.view.shown.back().has_value() && !f.view.shown.back()->empty(), c.showsLines);
        f.group->didFinishMovingHandle(h);
        EXPECT_TRUE(f.group->cachedSnappingGeometryForCurrentRotate().empty());
    }
}

TEST(GroupHandles, SnappingGeometryFollowsTheTurnedFrame)
{
    Fixture f(platform::Rect(0, 0, 100, 50));
    auto geometry = f.group->snappingGeometry();
    // The checks below go by index, so the order of the eleven entries matters as well as their
    // number.
    ASSERT_EQ(geometry.size(), 11u);
    EXPECT_EQ(geometry[0]->perObjectIdentifier(), "Top");
    EXPECT_FLOAT_EQ(geometry[4]->priority(), 1.5f);
    EXPECT_FLOAT_EQ(geometry[8]->priority(), 1.25f);
    EXPECT_TRUE(geometry[0]->supportsDistanceBasedSnapping());

    f.group->rotateByDelta(90);
    geometry = f.group->snappingGeometry();
    // The cast is unchecked and relies on entry 0 being a line. Turned by 90, the top edge keeps
    // its length of 100 but runs along y.
    const auto& top = static_cast<const MNLineSnappingGeometry&>(*geometry[0]);
    EXPECT_NEAR(top.startPoint().x, top.endPoint().x, 1e-9) << "the top edge of a group turned by 90 is upright";
    EXPECT_NEAR(std::fabs(top.endPoint().y - top.startPoint().y), 100, 1e-9);

    auto empty = MNGroupObject::create(f.canvas);
    EXPECT_TRUE(empty->snappingGeometry().empty());
}

TEST(GroupHandles, ManyMemberChangesGiveOneEditorRefresh)
{
    Fixture f(platform::Rect(0, 0, 100, 50));
    int notices = 0;
    auto owner = std::make_shared<int>(0);
    auto token = f.group->addObserver(owner, "scaleForProperties", platform::ObservingOptions::None,
                                      [&](const platform::ObservedChange&) { ++notices; });
    // Lets any refresh that the setup has scheduled run out first; only then is the counter set to
    // zero.
    platform::RunLoop::main().runFor(0.15);
    notices = 0;
    for (int i = 0; i < 5; ++i)
        f.shape->setRect(platform::Rect(0, 0, 100 + i, 50));
    EXPECT_TRUE(f.group->hasPendingPropertiesUpdate());
    // Notices sent at once during the changes are counted apart, so that the last check sees just
    // the delayed refresh: one for five changes.
    const int direct = notices;
    platform::RunLoop::main().runFor(0.2);
    EXPECT_FALSE(f.group->hasPendingPropertiesUpdate());
    EXPECT_EQ(notices - direct, 1);
}
