// The shape every brush-like doodle tool acts through: its settings (limits, storage per tool,
// undo, the scroll wheel, stored values limited when read), its transform, outline and polygon,
// the segment test the path's densifying asks, the falloff, and the hit-test outline shared by
// many threads.

#include "DoodleControllerTestSupport.h"

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

using platform::Point;

namespace {

class TestShapeTool : public MNDoodleControllerBaseShapeTool {
public:
    std::string id = "TestShape";
    std::string identifier() const override { return id; }
};

struct CountingDelegate : MNDoodleControllerBaseToolDelegate {
    int changes = 0;
    void configurationOfToolHasBeenChanged(MNDoodleControllerBaseTool&) override { ++changes; }
};

// The settings live in the process-wide defaults, so SetUp removes the five keys before it makes
// the tool, which reads them while it is set up. A new stored setting needs its key in that list.
struct DoodleShapeTool : ::testing::Test {
    std::shared_ptr<TestShapeTool> tool;
    void SetUp() override
    {
        for (const char* key : {"shape", "size", "strength", "aspectRatio", "rotation"})
            platform::UserDefaults::standard().removeObjectForKey(std::string("DoodleTool_TestShape_") + key);
        tool = make();
    }
    static std::shared_ptr<TestShapeTool> make()
    {
        auto t = std::make_shared<TestShapeTool>();
        t->initWithDoodleController(nullptr);
        return t;
    }
};

TEST_F(DoodleShapeTool, ANewToolHasTheDefaultsAndSettersLimitSaveAndNotifyOnlyOnChange)
{
    EXPECT_EQ(tool->shape(), 0);
    EXPECT_EQ(tool->size(), 20);
    EXPECT_EQ(tool->strength(), 1);
    EXPECT_EQ(tool->aspectRatio(), 1);
    EXPECT_EQ(tool->rotation(), 45);
    auto delegate = std::make_shared<CountingDelegate>();
    tool->addDelegate(delegate);
    struct Case {
        double in, out;
    };
    // Size is limited to 1 ... 50, and a value that is not a number ends at the lower limit
    // instead of keeping the 50 set just before. The last case leaves 12.5 in place, which the
    // checks below rely on.
    for (const Case& c : std::vector<Case>{{0, 1}, {80, 50}, {std::nan(""), 1}, {12.5, 12.5}}) {
        tool->setSize(c.in);
        EXPECT_EQ(tool->size(), c.out) << c.in;
    }
    for (const Case& c : std::vector<Case>{{0.05, 0.1}, {2, 1}, {0.4, 0.4}}) {
        tool->setStrength(c.in);
        EXPECT_EQ(tool->strength(), c.out) << c.in;
    }
    const int changes = delegate->changes;
    tool->setSize(12.5);
    tool->setStrength(0.4);
    EXPECT_EQ(delegate->changes, changes);
    EXPECT_EQ(*tool->valueForKeyInUserDefaults("size").asDouble(), 12.5);
    // Another tool of the same class reads what was stored.
    const auto again = make();
    EXPECT_EQ(again->size(), 12.5);
    EXPECT_EQ(again->strength(), 0.4);
}

TEST_F(DoodleShapeTool, StoredSettingsOutOfRangeAreLimitedWhenRead)
{
    auto& defaults = platform::UserDefaults::standard();
    // Written straight to the defaults, past the setters' limits, so only the reading can limit
    // them. Finite numbers out of range go to the nearest limit (1e12 to 50, -5 to 0.1), while an
    // infinite rotation and a text for the shape give the defaults, 45 and 0.
    defaults.setDoubleForKey(1e12, "DoodleTool_TestShape_size");
    defaults.setDoubleForKey(-5, "DoodleTool_TestShape_strength");
    defaults.setDoubleForKey(std::nan(""), "DoodleTool_TestShape_aspectRatio");
    defaults.setDoubleForKey(std::numeric_limits<double>::infinity(), "DoodleTool_TestShape_rotation");
    defaults.setStringForKey("round", "DoodleTool_TestShape_shape");
    // The tool from SetUp read its settings before these values were stored, so a new one is
    // needed.
    const auto read = make();
    EXPECT_EQ(read->size(), 50);
    EXPECT_EQ(read->strength(), 0.1);
    EXPECT_EQ(read->aspectRatio(), 1);
    EXPECT_EQ(read->rotation(), 45);
    EXPECT_EQ(read->shape(), 0);
    EXPECT_TRUE(read->pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector({0, 0}, 1, 1e300, {0, 1}));
}

TEST_F(DoodleShapeTool, SavedStateUndoesTheFiveSettingsAndShiftScrollChangesSizeAndStrength)
{
    auto undo = platform::UndoManager::create();
    undo->beginUndoGrouping();
    // Has to come before the setters, because undo brings back the state at this call. The
    // explicit group makes the five changes one step.
    tool->saveStateToUndoManager(undo);
    tool->setShape(1);
    tool->setSize(30);
    tool->setStrength(0.5);
    tool->setAspectRatio(0.5);
    tool->setRotation(10);
    undo->endUndoGrouping();
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(tool->shape(), 0);
    EXPECT_EQ(tool->size(), 20);
    EXPECT_EQ(tool->strength(), 1);
    EXPECT_EQ(tool->aspectRatio(), 1);
    EXPECT_EQ(tool->rotation(), 45);

    EXPECT_FALSE(tool->scrollWheelChangedWithDeltaWithModifiersInCanvas({0, 10}, 0, nullptr));
    EXPECT_EQ(tool->size(), 20);
    const auto shift = MNDocumentCanvasViewServices::kShiftKeyMask;
    // A vertical delta of 10 adds 1 to the size, and the horizontal delta of 30 below takes 0.1
    // off the strength. Both start from the values that the undo above brought back.
    EXPECT_TRUE(tool->scrollWheelChangedWithDeltaWithModifiersInCanvas({0, 10}, shift, nullptr));
    EXPECT_DOUBLE_EQ(tool->size(), 21);
    EXPECT_TRUE(tool->scrollWheelChangedWithDeltaWithModifiersInCanvas({30, 0}, shift, nullptr));
    EXPECT_NEAR(tool->strength(), 0.9, 1e-12);

    // The inspector's editors, in order, each bound to the tool.
    const auto settings = tool->propertyEditDictionariesForToolSettings();
    std::vector<std::string> keys;
    for (const auto& d : settings)
        keys.push_back(*d.asDictionary()->at(MNPropertyDescriptionKeys::kValueTargetKey).asString());
    EXPECT_EQ(keys, (std::vector<std::string>{"shape", "size", "strength", "aspectRatio", "rotation"}));
    EXPECT_EQ(*settings[1].asDictionary()->at("MaxValue").asDouble(), 50);
}

TEST_F(DoodleShapeTool, PolygonsTransformsAndFalloff)
{
    using Pen = MNDoodleControllerBaseShapeTool;
    // Round polygons: 2 pi e / f points, at least 6 (else 5).
    auto polygon = [&](double modifier, double flatness) {
        return tool->geometryAnalysisStateForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVectorFlatness(
            {0, 0}, modifier, Pen::kNoAltitude, {0, 0}, flatness);
    };
    tool->setSize(1);
    // The extent e is size times modifier: 2 pi * 1 / 0.5 is 12.57, cut to 12, while a modifier of
    // 0.3 gives 3.77, which is under 6 and so becomes 5.
    EXPECT_EQ(polygon(1, 0.5)->pointCount(), 12);
    EXPECT_EQ(polygon(0.3, 0.5)->pointCount(), 5);
    // An extent of 0 gives no state at all, whereas the unknown shape 7 below gives a state
    // without points, so a caller has to be ready for both.
    EXPECT_FALSE(polygon(0, 0.5));
    EXPECT_TRUE(polygon(1, 0.5)->isClosedRun());
    tool->setShape(1);
    tool->setRotation(0);
    ASSERT_EQ(polygon(1, 0.5)->pointCount(), 4);
    EXPECT_NEAR(polygon(1, 0.5)->pointAtIndex(0)->x, 1, 1e-12);
    tool->setShape(7);
    EXPECT_EQ(polygon(1, 0.5)->pointCount(), 0);
    EXPECT_FALSE(tool->pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector({0, 0}, 1, Pen::kNoAltitude, {0, 0}));

    // An upright pen leaves the shape as it is, whatever the azimuth.
    for (const Point azimuth : {Point(1, 0), Point(0, 1), Point(-0.6, 0.8)}) {
        const auto t = tool->transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector(
            {5, 5}, std::numbers::pi / 2, azimuth);
        EXPECT_TRUE(platform::transformIsIdentity(t)) << azimuth.x;
    }
    // Without a pen: aspect ratio, then rotation about the centre.
    tool->setAspectRatio(0.5);
    // The point lies 2 to the right of the centre; the ratio makes that 1 and the quarter turn
    // puts it at (5, 6). Turning first would leave the length at 2 and give (5, 7), so the result
    // pins the order.
    tool->setRotation(90);
    const auto t = tool->transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector({5, 5}, Pen::kNoAltitude, {0, 0});
    const Point moved = platform::pointApplyTransform({7, 5}, t);
    EXPECT_NEAR(moved.x, 5, 1e-12);
    EXPECT_NEAR(moved.y, 6, 1e-12);

    // Falloff: linear from the centre, ignoring rotation and aspect ratio.
    tool->setSize(10);
    tool->setShape(0);
    EXPECT_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({3, 3}, {3, 3}), 1);
    // A distance of 5 at size 10 gives 1 - 5 / 10. From the edge outwards the result stays 0 and
    // does not turn negative, even at a distance of 27.
    EXPECT_DOUBLE_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({8, 3}, {3, 3}), 0.5);
    EXPECT_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({13, 3}, {3, 3}), 0);
    EXPECT_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({30, 3}, {3, 3}), 0);
    tool->setShape(1);
    // The square goes by the larger of the two offsets: 5 and 4 give 1 - 5 / 10, where the
    // straight distance of 6.4 would give 0.36.
    EXPECT_DOUBLE_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({8, 7}, {3, 3}), 0.5);
    EXPECT_EQ(tool->shapeFalloffForPointInsideShapeWithCenterPoint({13, 3}, {3, 3}), 0); // the right edge is outside
}

TEST_F(DoodleShapeTool, SegmentsTouchTheShapeThroughItsOutlineReadByManyThreads)
{
    tool->setSize(10);
    tool->setAspectRatio(1);
    struct Case {
        const char* name;
        Point a, b;
        bool touches;
    };
    // The second segment has both ends outside, so testing the ends alone would miss it. The
    // fourth runs along x + y = 21, about 14.8 from the centre, yet its bounding box overlaps the
    // shape's box, which ends at 10, so comparing boxes would not be enough.
    const std::vector<Case> cases{
        {"both ends left of the box", {-30, -5}, {-12, 5}, false},
        {"through the middle, ends outside", {-30, 0}, {30, 0}, true},
        {"one end inside", {5, 0}, {40, 40}, true},
        {"past the circle inside the box's corner", {9, 12}, {12, 9}, false},
    };
    // The outline is kept for a shape at (0, 0), so a centre elsewhere checks that the offset is
    // taken into account; the threads below use (0, 0) itself.
    const Point centre(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool->isLineFromPointToPointInsideShapeAtPoint({c.a.x + centre.x, c.a.y + centre.y},
                                                                 {c.b.x + centre.x, c.b.y + centre.y}, centre),
                  c.touches);
    }
    // One outline for every reader, made once under the lock while eight threads ask at once.
    tool->setSize(11);
    // The new size dropped the outline made in the loop above, so the threads start without one.
    // The expected answers also hold at radius 11: the first segment stops at x = -12 and the
    // fourth stays 14.8 away.
    std::atomic<int> wrong{0};
    // Sized up front, so each thread writes only its own slot and the vector never grows under
    // them. The count of wrong answers is shared by the threads and therefore atomic.
    std::vector<std::shared_ptr<MNPathDescriptor>> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            seen[std::size_t(i)] = tool->flattenedPathDescriptorForIntersectionTestsAtPointZero();
            for (int k = 0; k < 2000; ++k)
                for (const Case& c : cases)
                    if (tool->isLineFromPointToPointInsideShapeAtPoint(c.a, c.b, {0, 0}) != c.touches)
                        ++wrong;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (const auto& outline : seen)
        EXPECT_EQ(outline, seen[0]);
    ASSERT_TRUE(seen[0]);
    tool->setSize(12); // a setter drops it
    // seen[0] still holds the old outline, so a new one cannot be made at the same address and
    // comparing the pointers is meaningful.
    EXPECT_NE(tool->flattenedPathDescriptorForIntersectionTestsAtPointZero(), seen[0]);
}

} // namespace
