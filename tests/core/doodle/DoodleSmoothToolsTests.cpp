// The smooth, straight, edge and round-edge tools: their targets (the smoothed stretch, the
// rounded corner), holding the mouse on an outline through the controller with given time
// deltas, their speed and strength, where they leave the outline alone, their settings and the
// stroke's undo step.

#include "DoodleReshapeTestSupport.h"

#include "core/doodle/MNDoodleControllerSmoothTool.h"
#include "core/doodle/MNDoodleControllerPathRunPoint.h"

#include "platform/foundation/UndoManager.h"

using namespace doodletest;
using platform::Point;

namespace {

using DoodleSmoothTools = ReshapeFixture;

// Builds the list of run points that the smoothing takes, so its result can be checked without a
// path or a stroke.
MNDoodleControllerPathRun::PointList runPoints(const std::vector<Point>& points)
{
    MNDoodleControllerPathRun::PointList list;
    for (const Point& p : points)
        list.push_back(MNDoodleControllerPathRunPoint::create(p));
    return list;
}

TEST_F(DoodleSmoothTools, TheRoundedCornerFollowsTheRadiusAndShortensItForAShortLeftLeg)
{
    const auto tool = use<MNDoodleControllerRoundEdgeTool>("RoundEdge");
    ASSERT_TRUE(tool);
    tool->setEdgeRadius(2);
    const auto corner = tool->roundEdgePointsForLeftIntersectionRightIntersectionAndMousePoint({-10, 0}, {0, 10}, {0, 0});
    // In order: the left crossing, the tangent point (-2, 0), 20 arc points, the tangent point (0,
    // 2) and the right crossing. The arc advances 4.5 degrees a step from index 2, so index 12 is
    // 45 degrees along, where x is -2 + 2 cos 45 = -0.586 and y is 2 - 2 sin 45 = 0.586.
    ASSERT_EQ(corner.size(), 24u);
    EXPECT_EQ(corner.front(), Point(-10, 0));
    EXPECT_EQ(corner.back(), Point(0, 10));
    EXPECT_NEAR(corner[1].x, -2, 1e-6);
    EXPECT_NEAR(corner[1].y, 0, 1e-6);
    for (std::size_t i = 2; i < 22; ++i)
        EXPECT_NEAR(std::hypot(corner[i].x + 2, corner[i].y - 2), 2, 1e-5) << "on the circle around (-2, 2): " << i;
    EXPECT_NEAR(corner[2].x, -2, 1e-5) << "the arc starts at its tangent point";
    EXPECT_NEAR(corner[12].x, -0.586, 1e-3);
    EXPECT_NEAR(corner[12].y, 0.586, 1e-3);
    EXPECT_NEAR(corner[22].x, 0, 1e-6);
    EXPECT_NEAR(corner[22].y, 2, 1e-6);

    struct Case {
        const char* name;
        Point left, right, mouse;
        double radius;
        bool empty;
    };
    // Collinear legs have no corner to round and a leg of length 0 has no direction, so these give
    // an empty list. In the last case the right angle puts the tangent point a full radius from
    // the corner, 5 along a leg only 1 long, so the radius drops to 1 and the arc starts at (-1,
    // 0).
    for (const Case& c : std::vector<Case>{{"collinear", {-10, 0}, {10, 0}, {0, 0}, 2, true},
                                           {"no left leg", {0, 0}, {0, 10}, {0, 0}, 2, true},
                                           {"no right leg", {-10, 0}, {0, 0}, {0, 0}, 2, true},
                                           {"a left leg shorter than the radius", {-1, 0}, {0, 10}, {0, 0}, 5, false}}) {
        SCOPED_TRACE(c.name);
        tool->setEdgeRadius(c.radius);
        const auto points = tool->roundEdgePointsForLeftIntersectionRightIntersectionAndMousePoint(c.left, c.right, c.mouse);
        EXPECT_EQ(points.empty(), c.empty);
        if (!points.empty()) {
            EXPECT_NEAR(points[1].x, c.left.x, 1e-6) << "the arc starts at L";
            EXPECT_NEAR(points[1].y, c.left.y, 1e-6);
            for (const Point& p : points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

TEST_F(DoodleSmoothTools, TheSmoothedStretchIsATentWeightedMeanThatKeepsTheCrossings)
{
    const auto tool = use<MNDoodleControllerSmoothTool>("Smooth");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->smoothness(), 1) << "a new smooth tool";
    tool->setSize(4); // a window of 4: neighbours up to a length of 2 on each side
    // Steps shorter than 1, so resampling adds nothing; a spike of 0.45 in the middle.
    const auto points = runPoints({{0.6, 0}, {1.2, 0}, {1.8, 0.45}, {2.4, 0}, {3.0, 0}});
    const auto smoothed =
        tool->smoothedPointValuesForRunPointsBetweenIntersectionsWithLeftIntersectionPointAndRightIntersection(points, {0, 0},
                                                                                                               {3.6, 0});
    // The five points and the two crossings. The crossings come back exactly as given, so that the
    // stretch still joins the rest of the run.
    ASSERT_EQ(smoothed.size(), 7u);
    EXPECT_EQ(smoothed.front(), Point(0, 0));
    EXPECT_EQ(smoothed.back(), Point(3.6, 0));
    // Weights 1, 0.625 and 0.325 on each side (lengths 0, 0.75 and 1.35 before the neighbour).
    EXPECT_NEAR(smoothed[3].y, 0.45 / 4.9, 1e-12);
    // Each weight is 1 - length / 2, and with the spike's own 1 they add up to 1 + 2 * 1.95 = 4.9,
    // the divisor above. They are the same on both sides, so x stays at 1.8.
    EXPECT_NEAR(smoothed[3].x, 1.8, 1e-12);

    // Smoothness 0, or a window under 2, is only the resampled copy.
    tool->setSmoothness(0);
    const auto copy =
        tool->smoothedPointValuesForRunPointsBetweenIntersectionsWithLeftIntersectionPointAndRightIntersection(points, {0, 0},
                                                                                                               {3.6, 0});
    ASSERT_EQ(copy.size(), 7u);
    EXPECT_EQ(copy[3], Point(1.8, 0.45));
    // A smoothness that is not a number is refused; others are limited to the editor's range.
    tool->setSmoothness(std::nan(""));
    // Refused means that the 0 set earlier stays; the value is not moved to a limit, unlike the 7
    // that follows.
    EXPECT_EQ(tool->smoothness(), 0);
    tool->setSmoothness(7);
    EXPECT_EQ(tool->smoothness(), 1);
}

// Holding each tool still on the bump of the square's bottom edge.
TEST_F(DoodleSmoothTools, HoldingStillPullsTheStretchOntoItsTargetAndTheFirstTickMovesNothing)
{
    struct Case {
        const char* tool;
        Point pointer;
        double heightAfterASecondAtMost, heightAfterASecondAtLeast;
    };
    // The bump starts 10 high. Smooth and Straight flatten it, while Edge and RoundEdge may raise
    // it towards the pointer at 20. The two limits are given with the upper one first.
    for (const Case& c : std::vector<Case>{{"Smooth", {100, 5}, 6, 2},
                                           {"Straight", {100, 5}, 0.3, 0},
                                           {"Edge", {100, 20}, 21, 17},
                                           {"RoundEdge", {100, 20}, 20, 10}}) {
        SCOPED_TRACE(c.tool);
        // A fresh controller for each tool, so that the region, the undo steps and the current
        // tool of the previous case do not carry over.
        makeController();
        setRegion({bumpedSquare()});
        const auto tool = use<MNDoodleControllerBaseShapeTool>(c.tool);
        ASSERT_TRUE(tool);
        tool->setSize(30);
        const auto before = allLocations(path());
        const auto undoSteps = controller->undoManager()->undoCount();
        down(c.pointer);
        // No time passes here yet, so the height checked next still has to be the bump's own 10.
        hold(0);
        const double first = bottomEdgeHeight(path(), 60, 140);
        EXPECT_NEAR(first, 10, 1e-9) << "the first tick only refines";
        // 100 ticks of 0.01 s make the second that the limits in the table are meant for.
        hold(100);
        const double height = bottomEdgeHeight(path(), 60, 140);
        EXPECT_LE(height, c.heightAfterASecondAtMost);
        EXPECT_GE(height, c.heightAfterASecondAtLeast);
        for (const Point& p : allLocations(path()))
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        up();
        // The stroke is one undo step that undoes and redoes.
        EXPECT_EQ(controller->undoManager()->undoCount(), undoSteps + 1);
        const auto after = allLocations(path());
        controller->undoManager()->undo();
        endOfEvent();
        // Compared exactly: undo also has to take away points that the refining added, not only
        // move the others back.
        EXPECT_EQ(allLocations(path()), before);
        controller->undoManager()->redo();
        endOfEvent();
        EXPECT_EQ(allLocations(path()).size(), after.size());
    }
}

TEST_F(DoodleSmoothTools, OnlySmoothSlowsDownWithTheStrength)
{
    // The bump's top after one tick of 0.01 s, at strength 1 and 0.1.
    const auto moved = [&](const std::string& id, double strength) {
        makeController();
        setRegion({bumpedSquare()});
        const auto tool = use<MNDoodleControllerBaseShapeTool>(id);
        tool->setSize(30);
        tool->setStrength(strength);
        // The pointer at height 5 is below the bump's top, so all four tools lower it and the
        // returned drop is positive. With the pointer at 20, as in the test above, Edge would
        // raise it instead.
        down({100, 5});
        hold(1);
        const double height = bottomEdgeHeight(path(), 60, 140);
        up();
        return 10 - height;
    };
    for (const char* id : {"Smooth", "Straight", "Edge", "RoundEdge"}) {
        SCOPED_TRACE(id);
        const double strong = moved(id, 1), weak = moved(id, 0.1);
        // Keeps the ratio below from dividing by almost nothing, and the equality from passing for
        // a tool that did not move the outline at all.
        ASSERT_GT(strong, 0.01);
        if (std::string(id) == "Smooth")
            EXPECT_NEAR(weak / strong, 0.1, 0.01);
        else
            EXPECT_NEAR(weak, strong, 1e-9);
    }
}

TEST_F(DoodleSmoothTools, TheOutlineStaysWhereTheToolHasNothingToWorkOn)
{
    struct Case {
        const char* name;
        const char* tool;
        Point pointer;
        bool squareShape;
    };
    // In the first case the square brush spans -35 to 5 on both axes and so covers (0, 0), but
    // that corner is 21.2 from the pointer, beyond the size of 20. In the last, the whole outline
    // lies within 7.1 of the pointer, so it never crosses the brush and there is no stretch
    // between two crossings.
    for (const Case& c : std::vector<Case>{
             {"a square brush over the corner but the pointer farther than the size", "Straight", {-15, -15}, true},
             {"the pointer far from every run", "Smooth", {500, 500}, false},
             {"round edge on a straight stretch: no corner", "RoundEdge", {40, 0}, false},
             {"a brush over the whole small square", "Straight", {5, 5}, false}}) {
        SCOPED_TRACE(c.name);
        makeController();
        // The region is chosen by the word small in the case's name, so renaming a case can change
        // what it tests.
        if (std::string(c.name).find("small") != std::string::npos)
            setRegion({square(0, 0, 10)});
        else
            setRegion({bumpedSquare()});
        const auto tool = use<MNDoodleControllerBaseShapeTool>(c.tool);
        tool->setSize(20);
        // The default of 45 degrees would turn the square brush off the corner in the first case:
        // it would then reach only as far as |dx| + |dy| = 28.3, and the corner is at 15 + 15 =
        // 30.
        tool->setRotation(0);
        tool->setShape(c.squareShape ? MNDoodleControllerBaseShapeTool::kShapeRect : MNDoodleControllerBaseShapeTool::kShapeRound);
        down(c.pointer);
        hold(0);
        // Taken after the first tick, because refining may already have added points; from here on
        // the locations have to stay exactly equal.
        const auto refined = allLocations(path());
        hold(50);
        EXPECT_EQ(allLocations(path()), refined);
        up();
    }
}

TEST_F(DoodleSmoothTools, ANewRoundEdgeToolReadsItsLastRadiusLimitedToTheEditorRange)
{
    auto& defaults = platform::UserDefaults::standard();
    struct Case {
        const char* name;
        platform::Value stored;
        double radius;
    };
    // Numbers outside 1 ... 50 go to the nearer end, and a text gives the default of 8 as if
    // nothing were stored. An integer is read as well as a double.
    for (const Case& c : std::vector<Case>{{"nothing stored", platform::Value(), 8},
                                           {"a radius", platform::Value(20.0), 20},
                                           {"too large", platform::Value(1000.0), 50},
                                           {"negative", platform::Value(-5.0), 1},
                                           {"a whole number", platform::Value(std::int64_t(12)), 12},
                                           {"text", platform::Value("wide"), 8}}) {
        SCOPED_TRACE(c.name);
        // A null value stands for no key at all, so the key is removed and no null is stored.
        if (c.stored.isNull())
            defaults.removeObjectForKey("DoodleTool_RoundEdge_edgeRadius");
        else
            defaults.setObjectForKey(c.stored, "DoodleTool_RoundEdge_edgeRadius");
        // The tool reads its radius when it is made, so the controller has to be built after the
        // value is stored.
        makeController();
        const auto tool = use<MNDoodleControllerRoundEdgeTool>("RoundEdge");
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->edgeRadius(), c.radius);
    }
    // Setting saves it; the next controller's tool starts there, the smooth tool at 1 again.
    use<MNDoodleControllerRoundEdgeTool>("RoundEdge")->setEdgeRadius(17);
    use<MNDoodleControllerSmoothTool>("Smooth")->setSmoothness(0.3);
    makeController();
    EXPECT_EQ(use<MNDoodleControllerRoundEdgeTool>("RoundEdge")->edgeRadius(), 17);
    EXPECT_EQ(use<MNDoodleControllerSmoothTool>("Smooth")->smoothness(), 1);

    // The settings editors after the shape's: smoothness 0 ... 1, the radius 1 ... 50.
    const auto smooth = use<MNDoodleControllerSmoothTool>("Smooth")->propertyEditDictionariesForToolSettings();
    const auto round = use<MNDoodleControllerRoundEdgeTool>("RoundEdge")->propertyEditDictionariesForToolSettings();
    ASSERT_FALSE(smooth.empty());
    ASSERT_FALSE(round.empty());
    const auto* s = smooth.back().asDictionary();
    const auto* r = round.back().asDictionary();
    // Either pointer is null if its editor is not a dictionary; the test stops here before
    // following it.
    ASSERT_TRUE(s && r);
    EXPECT_EQ(*s->at("ValueTargetKey").asString(), "smoothness");
    EXPECT_EQ(*s->at("MaxValue").asDouble(), 1);
    EXPECT_EQ(*r->at("ValueTargetKey").asString(), "edgeRadius");
    EXPECT_EQ(*r->at("MinValue").asDouble(), 1);
    EXPECT_EQ(*r->at("MaxValue").asDouble(), 50);
}

} // namespace
