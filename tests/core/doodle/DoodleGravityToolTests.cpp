// The gravity tool: a click refining the touched runs and moving nothing, the pull of a track
// segment by strength and pressure (hand-computed: a bottom edge under a track 10 above it), a
// track going back over the same place pulling harder, the nearest-points option keeping the
// far side of a shape and other runs in place, each run refined once per stroke, the same result
// on one worker and on many, and no point ever becoming NaN.

#include "DoodleReshapeToolFixture.h"

#include "core/doodle/MNDoodleControllerGravityTool.h"
#include "core/doodle/MNDoodleParallelPoints.h"

using doodletest::DoodleReshapeTool;
using platform::Point;

namespace {

struct DoodleGravity : DoodleReshapeTool {
    std::shared_ptr<MNDoodleControllerGravityTool> gravity;
    void SetUp() override
    {
        DoodleReshapeTool::SetUp();
        gravity = use<MNDoodleControllerGravityTool>("Gravity");
        ASSERT_TRUE(gravity);
        gravity->setShape(MNDoodleControllerBaseShapeTool::kShapeRound);
        gravity->setSize(20);
        gravity->setStrength(1);
    }
    void TearDown() override
    {
        mndoodleparallel::setMaximumWorkers(0);
        DoodleReshapeTool::TearDown();
    }
    // The heights of the square's bottom-edge points with x in [from, to].
    std::vector<double> bottomHeights(double from, double to) const
    {
        std::vector<double> heights;
        for (const auto& p : allPoints())
            if (p.x >= from && p.x <= to && p.y < 30)
                heights.push_back(p.y);
        return heights;
    }
};

TEST_F(DoodleGravity, ANewToolHasItsOwnSizesAndTheOptionOff)
{
    auto fresh = std::make_shared<MNDoodleControllerGravityTool>();
    doodletest::forgetToolDefaults("Gravity");
    fresh->initWithDoodleController(controller);
    EXPECT_EQ(fresh->maximumSize(), 100);
    EXPECT_EQ(fresh->size(), 50);
    EXPECT_FALSE(fresh->onlyAffectNearestPoints());
    fresh->setOnlyAffectNearestPoints(true);
    fresh->teardown();
    auto again = std::make_shared<MNDoodleControllerGravityTool>();
    again->initWithDoodleController(controller);
    EXPECT_TRUE(again->onlyAffectNearestPoints()) << "the option is stored";
    again->teardown();
}

TEST_F(DoodleGravity, AClickRefinesTheTouchedRunToSpacingTwoAndMovesNothing)
{
    setRegion({denseSquare(0, 0, 100), denseSquare(300, 0, 100)});
    down({50, 5});
    const auto& affected = gravity->affectedRunsAlreadyIncreasedInResolution();
    ASSERT_TRUE(affected);
    ASSERT_EQ(affected->size(), 1u) << "only the run under the brush";
    up({50, 5});
    ASSERT_EQ(region()->runs().size(), 2u);
    for (const auto& run : region()->runs()) {
        const auto points = run->pointLocations();
        const bool touched = run->boundingBoxOfPoints().origin.x < 200;
        double longest = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            longest = std::max(longest, distance(points[i - 1], points[i]));
        if (touched) {
            EXPECT_LE(longest, 2.0 + 1e-9);
        } else {
            EXPECT_GT(longest, 4.9) << "an untouched run keeps its points";
        }
        for (const auto& p : points) {
            const double x = p.x - (touched ? 0 : 300);
            const bool onOutline = std::fabs(x) < 3e-3 || std::fabs(x - 100) < 3e-3 || std::fabs(p.y) < 3e-3
                || std::fabs(p.y - 100) < 3e-3;
            EXPECT_TRUE(onOutline) << p.x << ", " << p.y;
        }
    }
}

// The track from (40, 10) to (60, 10) over the bottom edge y = 0 of a square, a round brush of
// size 20: for a point of the edge under the track, H is 10 straight above it, the falloff
// 1 - 10/20 = 1/2, the segment 20 long, q = 1/2 + pressure/2, so g = q/2 and the point rises by
// strength * g * 10.
TEST_F(DoodleGravity, ATrackSegmentPullsByStrengthAndPressureAsTheRuleSays)
{
    struct Case {
        double strength, pressure, rise;
    };
    const Case cases[] = {{1, 1, 5}, {0.5, 1, 2.5}, {0.1, 1, 0.5}, {1, 0, 2.5}, {1, 0.5, 3.75}};
    for (const auto& c : cases) {
        setRegion({denseSquare(0, 0, 100)});
        gravity->setStrength(c.strength);
        stroke({{40, 10}, {60, 10}}, pen(c.pressure));
        const auto heights = bottomHeights(43, 57);
        ASSERT_FALSE(heights.empty());
        for (const double y : heights)
            EXPECT_NEAR(y, c.rise, 6e-3) << "strength " << c.strength << " pressure " << c.pressure;
        EXPECT_TRUE(allFinite(allPoints()));
    }
    // Full pressure pulls twice as hard as none (q from 1/2 to 1).
    EXPECT_DOUBLE_EQ(cases[0].rise / cases[3].rise, 2);
}

TEST_F(DoodleGravity, GoingBackOverAPlaceStrengthensThePull)
{
    // Out along y = 10 from x 0 to 100 in steps of 2, then back. The smoothing keeps a straight
    // track straight, so away from the turn the way back repeats the way out segment by segment;
    // each pull multiplies the remaining distance to the track by (1 - g), so the extra pulls of
    // the way back can only add.
    std::vector<Point> out, outAndBack;
    for (int x = 0; x <= 100; x += 2)
        out.emplace_back(x, 10);
    outAndBack = out;
    for (int x = 98; x >= 0; x -= 2)
        outAndBack.emplace_back(x, 10);
    setRegion({denseSquare(0, 0, 100)});
    stroke(out);
    const auto once = bottomHeights(20, 70);
    setRegion({denseSquare(0, 0, 100)});
    stroke(outAndBack);
    const auto twice = bottomHeights(20, 70);
    ASSERT_FALSE(once.empty());
    ASSERT_FALSE(twice.empty());
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (const double x : v)
            sum += x;
        return sum / double(v.size());
    };
    EXPECT_GT(mean(once), 1);
    EXPECT_GT(mean(twice), mean(once) + 0.5);
    for (const double y : twice)
        EXPECT_LT(y, 10) << "never past the track";
}

TEST_F(DoodleGravity, WithTheOptionTheFarSideOfTheShapeAndOtherRunsStay)
{
    struct Case {
        bool option;
        bool farSideMoves, otherRunMoves;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, false}}) {
        // A square 0 ... 60, another below the track at y -100 ... -40; a brush reaching both.
        setRegion({denseSquare(0, 0, 60), denseSquare(0, -100, 60)});
        gravity->setSize(100);
        gravity->setOnlyAffectNearestPoints(c.option);
        stroke({{20, -10}, {30, -10}, {40, -10}});
        bool farMoved = false, otherMoved = false, nearMoved = false;
        for (const auto& p : allPoints()) {
            if (p.x > 10 && p.x < 50 && p.y > 55)
                farMoved |= std::fabs(p.y - 60) > 1e-2;
            if (p.x > 10 && p.x < 50 && p.y < -30 && p.y > -60)
                otherMoved |= std::fabs(p.y + 40) > 1e-2;
            if (p.x > 25 && p.x < 35 && std::fabs(p.y) < 10)
                nearMoved |= std::fabs(p.y) > 1e-2;
        }
        EXPECT_TRUE(nearMoved) << c.option;
        EXPECT_EQ(farMoved, c.farSideMoves) << c.option;
        EXPECT_EQ(otherMoved, c.otherRunMoves) << c.option;
    }
}

TEST_F(DoodleGravity, ARunLeftAndReenteredIsRefinedOncePerStroke)
{
    setRegion({denseSquare(0, 0, 100)});
    down({50, 5});
    const auto count = gravity->originalPathAtMouseDown()->runs().front()->points().size();
    dragTo({50, -200}); // away from every run
    dragTo({52, 4});    // back
    EXPECT_EQ(gravity->affectedRunsAlreadyIncreasedInResolution()->size(), 1u);
    EXPECT_EQ(gravity->originalPathAtMouseDown()->runs().front()->points().size(), count);
    up({52, 4});
    EXPECT_FALSE(gravity->recordedPoints()) << "the stroke's state is released";
}

TEST_F(DoodleGravity, OneWorkerAndManyGiveTheSamePoints)
{
    std::vector<std::vector<Point>> results;
    for (const std::size_t workers : {1u, 6u}) {
        mndoodleparallel::setMaximumWorkers(workers);
        setRegion({doodletest::circle({0, 0}, 150, 300)});
        gravity->setSize(60);
        std::vector<Point> track;
        for (int i = 0; i <= 40; ++i)
            track.emplace_back(-160 + 8.0 * i, 140 + 20 * std::sin(i * 0.3));
        stroke(track);
        results.push_back(allPoints());
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(DoodleGravity, APressureThatIsNotANumberCountsAsFullAndNoPointBecomesNaN)
{
    setRegion({denseSquare(0, 0, 100)});
    stroke({{40, 10}, {60, 10}}, pen(std::nan("")));
    EXPECT_TRUE(allFinite(allPoints()));
    for (const double y : bottomHeights(43, 57))
        EXPECT_NEAR(y, 5, 6e-3);
    // A track standing still: segments of no length pull nothing.
    setRegion({denseSquare(0, 0, 100)});
    const auto before = allPoints().size();
    stroke({{50, 10}, {50, 10}, {50, 10}});
    for (const double y : bottomHeights(1, 99))
        EXPECT_NEAR(y, 0, 3e-3);
    EXPECT_GE(allPoints().size(), before);
}

} // namespace
