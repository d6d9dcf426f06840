// The point mappings of the path distorters and the walk that sends a path through one: the
// formulas at points whose images are known, what the walk keeps and drops, the frame it falls
// back on, and the cap on how finely a long outline is cut.

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"

#include "PathKernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using platform::MutablePath;
using platform::Path;
using platform::PathElementType;
using platform::Point;
using platform::Rect;
using platform::Value;
using platform::ValueDictionary;

namespace {

using Callback = Point (*)(const ValueDictionary&, Point);

// One row of the mapping table: a distorter, its settings, and one point with the image it must
// have. The same distorter appears twice, as a function pointer and as a string, because the test
// calls it directly and then lets the walk look it up by name. The two must denote the same
// function, or the second half of the check compares different mappings.
struct MappingCase
{
    const char* name;
    Callback callback;
    const char* callbackName;
    // Holds the frame under "bounds" next to the distorter's own settings, so one dictionary
    // serves both the direct call and the walk.
    ValueDictionary info;
    Point from;
    Point to;
};

// Writes the frame into its own by-value copy of the settings, so a shared dictionary such as wave
// can be combined with several frames and still be used without one. An existing "bounds" entry
// would be replaced.
ValueDictionary with(Rect bounds, ValueDictionary info)
{
    info["bounds"] = Value(bounds);
    return info;
}

// The frames start at the origin and are given as x, y, width, height. Wide and half have unequal
// sides, so a mapping that mixed up the axes would miss its expected point: with a strength of
// 0.5, a shear in the half frame moves a corner by 50 along y but by 25 along x.
const Rect kWide(0, 0, 200, 100);
const Rect kSquare(0, 0, 100, 100);
const Rect kHalf(0, 0, 100, 50);

// Builds the rows afresh on each call. Expected points are worked out by hand from the frame and
// strength, so changing a frame constant means recomputing the rows that use it. For example, the
// edge pinch drops its corner by 0.6 * 100 = 60, from 100 to 40, while the pinch moves the top
// left corner in by 0.3 * 100 / 2 = 15.
std::vector<MappingCase> mappingCases()
{
    // Narrows to float so that the table can use plain double literals while the stored value has
    // the same type as the 0.5f settings in the tests below.
    const auto f = [](double v) { return Value(float(v)); };
    // Side, edge and direction settings are stored as 32-bit integers, apart from the float
    // strengths.
    const auto i = [](std::int32_t v) { return Value(v); };
    // The expected points fit an offset of 10 * sin(10 * (t - 0.5)), with t the fraction of the
    // way across the frame. At x = 0 of 200 that is 10 * sin(-5) = 9.589243, a quarter in it is 10
    // * sin(-2.5) = -5.984721, and in the middle it is 0. Direction 1 moves y according to x;
    // direction 0 moves x according to y.
    const ValueDictionary wave{{"direction", i(1)}, {"strength", f(10)}, {"length", f(1)}, {"phase", f(0)}};
    // The expected points lie on a half circle about (50, -50) with radius 50 + y: the bottom left
    // corner lands at radius 50 on (0, -50), and the top right one at radius 100 on (150, -50).
    // The inverted row bends about (50, 100) instead, where the bottom edge is the outer one with
    // radius 100.
    const ValueDictionary circle{{"angle", f(180)}, {"width", f(50)}, {"inverted", Value(false)}};
    // Some rows tell similar shapes apart. At strength 0.5 the barrel stretches by 1.5 from the
    // centre line, 50 + 50 * 1.5 = 125, but the side barrel from the bottom edge, 100 * 1.5 = 150.
    // The diamond slope climbs one unit per unit, from 75 at x = 0 to 85 at x = 10; a straight
    // ramp up to the middle would give 80.
    return {
        {"wave keeps the middle",
         HVPathsHelper::waveCallbackFunctionForPoint,
         "waveCallbackFunctionForPoint",
         with(kWide, wave),
         {100, 50},
         {100, 50}},
        {"wave at the left edge",
         HVPathsHelper::waveCallbackFunctionForPoint,
         "waveCallbackFunctionForPoint",
         with(kWide, wave),
         {0, 50},
         {0, 59.589243}},
        {"wave a quarter in",
         HVPathsHelper::waveCallbackFunctionForPoint,
         "waveCallbackFunctionForPoint",
         with(kWide, wave),
         {50, 50},
         {50, 44.015279}},
        {"vertical wave moves x",
         HVPathsHelper::waveCallbackFunctionForPoint,
         "waveCallbackFunctionForPoint",
         with(kWide, {{"direction", i(0)}, {"strength", f(10)}, {"length", f(1)}, {"phase", f(0)}}),
         {7, 0},
         {7 + 9.589243, 0}},
        {"circle left corner",
         HVPathsHelper::circleCallbackFunctionForPoint,
         "circleCallbackFunctionForPoint",
         with(kHalf, circle),
         {0, 0},
         {0, -50}},
        {"circle top middle",
         HVPathsHelper::circleCallbackFunctionForPoint,
         "circleCallbackFunctionForPoint",
         with(kHalf, circle),
         {50, 50},
         {50, 50}},
        {"circle right top",
         HVPathsHelper::circleCallbackFunctionForPoint,
         "circleCallbackFunctionForPoint",
         with(kHalf, circle),
         {100, 50},
         {150, -50}},
        {"inverted circle bends the other way",
         HVPathsHelper::circleCallbackFunctionForPoint,
         "circleCallbackFunctionForPoint",
         with(kHalf, {{"angle", f(180)}, {"width", f(50)}, {"inverted", Value(true)}}),
         {100, 0},
         {150, 100}},
        {"bridge keeps a side",
         HVPathsHelper::bridgeCallbackFunctionForPoint,
         "bridgeCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}}),
         {0, 0},
         {0, 0}},
        {"bridge lifts the middle",
         HVPathsHelper::bridgeCallbackFunctionForPoint,
         "bridgeCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}}),
         {50, 0},
         {50, 50}},
        {"barrel swells the middle",
         HVPathsHelper::barrelCallbackFunctionForPoint,
         "barrelCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}, {"direction", i(1)}}),
         {50, 100},
         {50, 125}},
        {"barrel keeps a corner",
         HVPathsHelper::barrelCallbackFunctionForPoint,
         "barrelCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}, {"direction", i(1)}}),
         {0, 100},
         {0, 100}},
        {"side barrel swells the top",
         HVPathsHelper::sideBarrelCallbackFunctionForPoint,
         "sideBarrelCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}, {"side", i(0)}}),
         {50, 100},
         {50, 150}},
        {"side barrel keeps the edge it grows from",
         HVPathsHelper::sideBarrelCallbackFunctionForPoint,
         "sideBarrelCallbackFunctionForPoint",
         with(kSquare, {{"strength", f(0.5)}, {"side", i(0)}}),
         {50, 0},
         {50, 0}},
        {"diamond end",
         HVPathsHelper::diamondCallbackFunctionForPoint,
         "diamondCallbackFunctionForPoint",
         with(kSquare, {{"verticalStrength", f(0.5)}, {"horizontalStrength", f(0.5)}}),
         {0, 100},
         {0, 75}},
        {"diamond slope",
         HVPathsHelper::diamondCallbackFunctionForPoint,
         "diamondCallbackFunctionForPoint",
         with(kSquare, {{"verticalStrength", f(0.5)}, {"horizontalStrength", f(0.5)}}),
         {10, 100},
         {10, 85}},
        {"diamond middle",
         HVPathsHelper::diamondCallbackFunctionForPoint,
         "diamondCallbackFunctionForPoint",
         with(kSquare, {{"verticalStrength", f(0.5)}, {"horizontalStrength", f(0.5)}}),
         {50, 100},
         {50, 100}},
        {"edge pinch pulls its corner",
         HVPathsHelper::trapezoidEdgePinchCallbackFunctionForPoint,
         "trapezoidEdgePinchCallbackFunctionForPoint",
         with(kSquare, {{"edge", i(1)}, {"strength", f(0.6)}}),
         {100, 100},
         {100, 40}},
        {"edge pinch keeps the other corner",
         HVPathsHelper::trapezoidEdgePinchCallbackFunctionForPoint,
         "trapezoidEdgePinchCallbackFunctionForPoint",
         with(kSquare, {{"edge", i(1)}, {"strength", f(0.6)}}),
         {0, 100},
         {0, 100}},
        {"pinch narrows the top",
         HVPathsHelper::trapezoidPinchCallbackFunctionForPoint,
         "trapezoidPinchCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.3)}}),
         {0, 100},
         {15, 100}},
        {"pinch keeps the bottom",
         HVPathsHelper::trapezoidPinchCallbackFunctionForPoint,
         "trapezoidPinchCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.3)}}),
         {0, 0},
         {0, 0}},
        {"roof lowers the eaves",
         HVPathsHelper::roofCallbackFunctionForPoint,
         "roofCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.5)}}),
         {0, 100},
         {0, 50}},
        {"roof keeps the ridge",
         HVPathsHelper::roofCallbackFunctionForPoint,
         "roofCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.5)}}),
         {50, 100},
         {50, 100}},
        {"inverted roof keeps the eaves",
         HVPathsHelper::invertedRoofCallbackFunctionForPoint,
         "invertedRoofCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.5)}}),
         {0, 100},
         {0, 100}},
        {"inverted roof lowers the middle",
         HVPathsHelper::invertedRoofCallbackFunctionForPoint,
         "invertedRoofCallbackFunctionForPoint",
         with(kSquare, {{"side", i(0)}, {"strength", f(0.5)}}),
         {50, 100},
         {50, 50}},
        {"shear side 2 lifts the right",
         HVPathsHelper::sheerCallbackFunctionForPoint,
         "sheerCallbackFunctionForPoint",
         with(kHalf, {{"side", i(2)}, {"strength", f(0.5)}}),
         {100, 0},
         {100, 50}},
        {"shear side 0 pushes the top",
         HVPathsHelper::sheerCallbackFunctionForPoint,
         "sheerCallbackFunctionForPoint",
         with(kHalf, {{"side", i(0)}, {"strength", f(0.5)}}),
         {0, 50},
         {25, 50}},
    };
}

} // namespace

TEST(PathDistortMappings, SendKnownPointsWhereTheyBelongBothOneByOneAndInAWalk)
{
    for (const auto& c : mappingCases()) {
        SCOPED_TRACE(c.name);
        const Point mapped = c.callback(c.info, c.from);
        // The tolerance covers the expected values rounded to six decimals and strengths such as
        // 0.3 and 0.6, which a float can't hold exactly: 0.6f * 100 is off by about 2e-6.
        EXPECT_NEAR(mapped.x, c.to.x, 1e-5);
        EXPECT_NEAR(mapped.y, c.to.y, 1e-5);

        // The walk resolves the same mapping by name and gives the same point.
        MutablePath one;
        // A lone move is the shortest path that carries a point through the walk, and it keeps
        // curves and closes out of this comparison.
        one.moveTo(c.from);
        const Path walked = HVPathsHelper::applySelectorOfTargetToPathWithInfo(
            c.callbackName, HVPathsHelper::kDistortTarget, one.path(), c.info);
        // Stops here if the point was dropped, since the next line reads element 0.
        ASSERT_EQ(walked.elementCount(), 1u);
        // Compared exactly, unlike the checks above: the walk has to store what the callback
        // returned without rounding or adjusting it.
        EXPECT_EQ(walked.element(0).points[0], mapped);
    }
}

TEST(PathDistortMappings, EveryNameInTheTableIsAMappingAndNothingElseIs)
{
    const auto names = HVPathsHelper::distortCallbackNames();
    // Matches the eleven distinct distorters in the mapping table. A new distorter changes this
    // count and needs rows of its own there.
    EXPECT_EQ(names.size(), 11u);
    MutablePath line;
    line.moveTo({10, 10});
    line.lineTo({90, 40});
    // Strength is the one setting given, so the loop also requires that a mapping still yields
    // usable points when its other settings, such as side, direction or angle, are absent. A lost
    // point would leave fewer than two elements.
    const ValueDictionary info = with(kSquare, {{"strength", Value(0.5f)}});
    for (const auto name : names)
        EXPECT_EQ(HVPathsHelper::applySelectorOfTargetToPathWithInfo(name, HVPathsHelper::kDistortTarget,
                                                                     line.path(), info)
                      .elementCount(),
                  2u)
            << name;

    // A name that is not in the table, or another target, runs nothing and says so.
    std::vector<std::string> lines;
    // The sink captures lines by reference, so the previous sink has to be put back before lines
    // goes out of scope. The checks in between are EXPECT rather than ASSERT, because a fatal
    // failure would return early and skip that.
    auto previous = HelperLog::setSink([&](HelperLog::Channel, std::string_view, int,
                                           std::string_view message) { lines.emplace_back(message); });
    EXPECT_TRUE(HVPathsHelper::applySelectorOfTargetToPathWithInfo("system", HVPathsHelper::kDistortTarget,
                                                                   line.path(), info)
                    .isEmpty());
    // The name is a valid one here, so the target alone must cause the refusal.
    EXPECT_TRUE(HVPathsHelper::applySelectorOfTargetToPathWithInfo("waveCallbackFunctionForPoint",
                                                                   "MNDocument", line.path(), info)
                    .isEmpty());
    HelperLog::setSink(previous);
    // One message for each of the two refused calls, and none from elsewhere in between.
    EXPECT_EQ(lines.size(), 2u);
}

TEST(PathDistortWalk, KeepsMovesLinesAndClosesAndDropsCurvesAndLostPoints)
{
    MutablePath path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    path.cubicTo({120, 10}, {120, 40}, {100, 50});
    path.quadTo({50, 70}, {0, 50});
    path.close();
    // With side 2 and strength 0.5, y grows by half of x: (0, 0) stays put and (100, 0) becomes
    // (100, 50).
    const ValueDictionary info = with(kHalf, {{"side", Value(std::int32_t(2))}, {"strength", Value(0.5f)}});
    const Path walked = HVPathsHelper::applySelectorOfTargetToPathWithInfo(
        "sheerCallbackFunctionForPoint", HVPathsHelper::kDistortTarget, path.path(), info);
    ASSERT_EQ(walked.elementCount(), 3u) << "the two curves are left out";
    EXPECT_EQ(walked.element(0).type, PathElementType::Move);
    EXPECT_EQ(walked.element(1).type, PathElementType::Line);
    EXPECT_EQ(walked.element(1).points[0], Point(100, 50));
    EXPECT_EQ(walked.element(2).type, PathElementType::Close);

    // Every point lost (a strength that is not a number): nothing, not even a leading close.
    const ValueDictionary lost = with(kHalf, {{"side", Value(std::int32_t(2))},
                                              {"strength", Value(std::numeric_limits<float>::quiet_NaN())}});
    // NaN spoils the result even at x = 0, since 0 * NaN is NaN, so no corner of the square
    // survives.
    const Path none = HVPathsHelper::applySelectorOfTargetToPathWithInfo(
        "sheerCallbackFunctionForPoint", HVPathsHelper::kDistortTarget, pathkernel_test::square(0, 0, 50),
        lost);
    EXPECT_TRUE(none.isEmpty());
}

TEST(PathDistortWalk, FallsBackOnTheControlPointBoxAndLeavesADegenerateFrameAlone)
{
    // Without "bounds" the frame is the box of every point, control points included: here
    // (0, -50, 100, 100), so the wave's middle is x = 50 and the left edge is x = 0.
    MutablePath path;
    path.moveTo({0, 0});
    path.lineTo({50, 0});
    path.quadTo({100, 50}, {100, 0});
    // This last move pulls the bottom of the box down to -50. As a move it is kept by the walk,
    // which makes three elements with the first move and the line; the quad is dropped.
    path.moveTo({0, -50});
    const ValueDictionary wave{{"direction", Value(std::int32_t(1))},
                               {"strength", Value(10.0f)},
                               {"length", Value(1.0f)},
                               {"phase", Value(0.0f)}};
    const Path walked = HVPathsHelper::applySelectorOfTargetToPathWithInfo(
        "waveCallbackFunctionForPoint", HVPathsHelper::kDistortTarget, path.path(), wave);
    ASSERT_EQ(walked.elementCount(), 3u);
    EXPECT_NEAR(walked.element(0).points[0].y, 9.589243, 1e-5) << "the left edge of the control-point box";
    EXPECT_NEAR(walked.element(1).points[0].y, 0, 1e-5) << "the middle of the control-point box";

    // A frame without width or height leaves every point where it was.
    for (const Rect frame :
         {Rect(0, 0, 0, 100), Rect(0, 0, 100, 0), Rect(0, 0, std::numeric_limits<double>::infinity(), 10)}) {
        // An infinite width counts as degenerate, just like a zero one. A zero height does too,
        // although this wave's offset varies along x.
        const Path same = HVPathsHelper::applySelectorOfTargetToPathWithInfo(
            "waveCallbackFunctionForPoint", HVPathsHelper::kDistortTarget, pathkernel_test::square(0, 0, 50),
            with(frame, wave));
        EXPECT_TRUE(same == pathkernel_test::square(0, 0, 50));
        // The mapping must leave the point alone when called directly as well, not just through
        // the walk.
        EXPECT_EQ(HVPathsHelper::waveCallbackFunctionForPoint(with(frame, wave), Point(3, 4)), Point(3, 4));
    }
}

TEST(PathDistortWalk, ALongOutlineIsCutNoFinerThanTheElementCap)
{
    // The outline is about 4,000,000 long, so cutting it at the asked threshold of 1 would take
    // about four million pieces, four times the cap. The threshold therefore has to rise to about
    // 4.
    const Path hugeSquare = pathkernel_test::square(0, 0, 1.0e6);
    const float threshold = HVPathsHelper::subdivisionThresholdForPathWithThresholdAndMaximumElementCount(
        hugeSquare, 1.0f, 1000000);
    EXPECT_GT(threshold, 1.0f);
    const Path cut = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(hugeSquare, threshold);
    EXPECT_LE(cut.elementCount(), 1000000u);
    // The lower bound matters because a far too coarse threshold would also stay under the cap.
    EXPECT_GT(cut.elementCount(), 900000u) << "as fine as the cap allows";

    // A short outline keeps the asked threshold.
    EXPECT_EQ(HVPathsHelper::subdivisionThresholdForPathWithThresholdAndMaximumElementCount(
                  pathkernel_test::square(0, 0, 100), 1.0f, 1000000),
              1.0f);
}
