// What a finished stroke is taken for: too short to be anything, a circle closing at its
// crossing, ends near enough to close, a drawn rectangle and oval guessed, a scribble drawn as it
// is, a guess that no longer fits falling back, and the plain stroke's adjusted points.

#include "DoodleBrushTestSupport.h"
#include "DoodleTestSupport.h"

#include <gtest/gtest.h>

using namespace doodletest;
using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;

namespace {

struct DoodleShapeGuessing : ::testing::Test {
    std::shared_ptr<TestBrushTool> tool = std::make_shared<TestBrushTool>();
    void SetUp() override
    {
        forgetBrushDefaults();
        tool->initWithDoodleController(nullptr);
    }
    void TearDown() override
    {
        tool->teardown();
        forgetBrushDefaults();
    }
    static std::vector<Sample> arc(Point centre, Point radii, double fromDegrees, double toDegrees, int count)
    {
        std::vector<Sample> samples;
        for (int i = 0; i < count; ++i) {
            const double t = (fromDegrees + (toDegrees - fromDegrees) * i / (count - 1)) * M_PI / 180;
            samples.push_back({{centre.x + radii.x * std::cos(t), centre.y + radii.y * std::sin(t)}});
        }
        return samples;
    }
    void setTryToClose(bool on)
    {
        platform::UserDefaults::standard().setObjectForKey(platform::Value(on), "DoodleInProgressBrush_adjustPointsTryToClosePath");
    }
};

TEST_F(DoodleShapeGuessing, ShortStrokesAreOpenAndStayAsDrawn)
{
    for (const auto& samples : std::vector<std::vector<Sample>>{{{{5, 5}}}, {{{5, 5}}, {{5, 5}}, {{30, 5}}}}) {
        auto brush = finishedStroke(tool, samples);
        EXPECT_FALSE(brush->unalteredState()->isClosedRun());
        EXPECT_TRUE(brush->bestEdgeInformations().empty());
        EXPECT_TRUE(brush->straightLineInformations().empty() || samples.size() > 1);
        EXPECT_FALSE(brush->guessedRectangleState());
        EXPECT_FALSE(brush->guessedEllipseState());
        EXPECT_EQ(brush->selectedShapeGuessType(), 0);
    }
}

TEST_F(DoodleShapeGuessing, NearlyClosedStrokesCloseByTheirCrossingOrTheirGap)
{
    // A circle of radius 100 drawn round 370 degrees: closed at the crossing, the overlap cut.
    auto circle = finishedStroke(tool, arc({0, 0}, {100, 100}, 0, 370, 186));
    ASSERT_TRUE(circle->unalteredState()->isClosedRun());
    const auto points = circle->unalteredState()->pointsVector();
    EXPECT_EQ(points.front(), points.back());
    EXPECT_LT(MNGeometryAnalysis::lengthOfPointsInStateInRange(circle->unalteredState(), 0, std::int64_t(points.size())),
              2 * M_PI * 100 + 5)
        << "the tails are gone";

    // An open stroke of length about 400 (three sides of a square of 133) whose ends lie 8 or 15
    // apart.
    struct Case {
        double gap;
        bool tryToClose, closes;
    };
    for (const Case& c : std::vector<Case>{{8, false, true}, {8, true, true}, {15, false, false}, {15, true, true}}) {
        SCOPED_TRACE(std::to_string(c.gap) + (c.tryToClose ? " with try-to-close" : " without"));
        setTryToClose(c.tryToClose);
        std::vector<Sample> u;
        const double side = (400 - c.gap) / 3;
        const std::vector<Point> corners{{0, 0}, {side, 0}, {side, side}, {c.gap, side}};
        for (std::size_t k = 0; k + 1 < corners.size(); ++k)
            for (int i = 0; i < 40; ++i) {
                const double t = i / 40.0;
                u.push_back({{corners[k].x + t * (corners[k + 1].x - corners[k].x), corners[k].y + t * (corners[k + 1].y - corners[k].y)}});
            }
        u.push_back({corners.back()});
        // Bring the end to the gap: the last side runs back along y towards the start.
        u.push_back({{c.gap, side / 2}});
        u.push_back({{c.gap, 0}});
        auto brush = finishedStroke(tool, u);
        EXPECT_EQ(brush->unalteredState()->isClosedRun(), c.closes);
    }
}

TEST_F(DoodleShapeGuessing, ADrawnRectangleAndADrawnOvalAreGuessed)
{
    auto rectangle = finishedStroke(tool, wobblyRectangle({10, 10}, 200, 120));
    EXPECT_EQ(rectangle->bestEdgeInformations().size(), 4u);
    ASSERT_TRUE(rectangle->guessedRectangleState());
    EXPECT_GT(rectangle->guessedRectangleStateConfidence(), 0.4);
    EXPECT_EQ(rectangle->selectedShapeGuessType(), Brush::kShapeGuessTypeRectangle);
    const auto& adjusted = *rectangle->adjustedBrushPoints();
    ASSERT_FALSE(adjusted.empty());
    for (const auto& p : adjusted) {
        const bool onSide = std::fabs(p->location.x - 10) < 2 || std::fabs(p->location.x - 210) < 2 ||
                            std::fabs(p->location.y - 10) < 2 || std::fabs(p->location.y - 130) < 2;
        EXPECT_TRUE(onSide) << p->location.x << ", " << p->location.y;
    }

    // An oval from its right end, counter-clockwise.
    auto oval = finishedStroke(tool, arc({0, 0}, {150, 80}, 0, 360, 120));
    ASSERT_TRUE(oval->guessedEllipseState());
    EXPECT_EQ(oval->selectedShapeGuessType(), Brush::kShapeGuessTypeEllipse);
    const auto ellipse = oval->guessedEllipseState()->pointsVector();
    ASSERT_EQ(ellipse.size(), 361u);
    EXPECT_LT(std::hypot(ellipse.front().x - 150, ellipse.front().y), 5) << "starts by the stroke's first point";
    EXPECT_GT(ellipse[20].y, 0) << "and runs the stroke's way";
}

TEST_F(DoodleShapeGuessing, AScribbleIsDrawnAsItIsAndAGuessThatNoLongerFitsFallsBack)
{
    // A zig-zag over itself: many crossings.
    std::vector<Sample> scribble;
    for (int i = 0; i < 40; ++i) {
        scribble.push_back({{0.0 + (i % 2) * 3, i * 2.0}});
        scribble.push_back({{100.0 - (i % 2) * 3, 40.0 - i * 1.0}});
    }
    auto brush = finishedStroke(tool, scribble);
    EXPECT_GE(brush->intersectionInformations().size(), 31u);
    EXPECT_EQ(brush->selectedShapeGuessType(), 0);
    EXPECT_EQ(brush->smoothing(), 0);
    EXPECT_FALSE(brush->adjustPointsTryToClosePath());
    EXPECT_TRUE(platform::UserDefaults::standard().objectForKey("DoodleInProgressBrush_smoothing").isNull())
        << "only this brush changed";

    // A rectangle guess is lost when the stroke no longer closes: the type falls back.
    // Drawn from the middle of a side round to 20 units before the start: four corners either way.
    const std::vector<Sample> whole = wobblyRectangle({0, 0}, 200, 120);
    std::vector<Sample> open(whole.begin() + 25, whole.end() - 1);
    open.insert(open.end(), whole.begin(), whole.begin() + 20);
    auto rectangle = finishedStroke(tool, open);
    ASSERT_EQ(rectangle->selectedShapeGuessType(), Brush::kShapeGuessTypeRectangle);
    rectangle->setAdjustPointsTryToClosePath(false);
    EXPECT_FALSE(rectangle->unalteredState()->isClosedRun());
    EXPECT_EQ(rectangle->selectedShapeGuessType(), 0);
}

TEST_F(DoodleShapeGuessing, WithoutSmoothingTheFreeStrokeIsTheWindowTwoAverage)
{
    platform::UserDefaults::standard().setObjectForKey(platform::Value(0.0), "DoodleInProgressBrush_smoothing");
    platform::UserDefaults::standard().setObjectForKey(platform::Value(false), "DoodleInProgressBrush_automaticallyGuessShapes");
    const std::vector<Sample> samples{{{0, 0}}, {{10, 0}}, {{20, 10}}, {{30, 0}}, {{40, 0}}, {{50, 10}}, {{60, 0}}};
    auto brush = finishedStroke(tool, samples);
    auto expected = state({{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 0}, {50, 10}, {60, 0}});
    MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(expected, 2);
    std::vector<Point> adjusted;
    for (const auto& p : *brush->adjustedBrushPoints())
        adjusted.push_back(p->location);
    expectPointsNear(adjusted, expected->pointsVector(), 1e-9);
}

} // namespace
