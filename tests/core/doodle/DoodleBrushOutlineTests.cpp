// The area a brush stroke covers: a lone point is its tip, a straight stroke a stadium, sharp
// turns and unjoined tips are stamped, a tip without pressure is a point, a tip inside its
// neighbour is passed over, duplicates count once, the radius profile narrows the stroke, square
// tips leave no gaps; the distortion corners move the stroke. The merged outline in the
// background: a result for points that changed meanwhile is dropped, a request during a rebuild
// waits for it, the timer retries, a torn-down brush lives until its union ends, the generation
// never repeats. Pictures of three strokes as preview and merged outline.

#include "DoodleBrushTestSupport.h"
#include "DoodleTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>

using namespace doodletest;
using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;

namespace {

// Brush settings are forgotten before and after each test, so no stored value leaks into the next
// one. The usual path is samples through stroke() to a finished brush, then either its separate
// pieces through outline() or its merged path.
struct DoodleBrushOutline : ::testing::Test {
    std::shared_ptr<TestBrushTool> tool;
    void SetUp() override
    {
        forgetBrushDefaults();
        tool = std::make_shared<TestBrushTool>();
        tool->initWithDoodleController(nullptr);
        tool->setSize(10);
    }
    void TearDown() override
    {
        tool->teardown();
        forgetBrushDefaults();
    }
    // The brush with no extra smoothing of pressure, so each sample keeps its own.
    MNDoodleControllerInProgressBrushPointer stroke(const std::vector<Sample>& samples, double pressureSmoothing = 0)
    {
        // Written before the brush is made, since the value is passed through the stored settings
        // and not as an argument of finishedStroke.
        platform::UserDefaults::standard().setObjectForKey(platform::Value(pressureSmoothing),
                                                           "DoodleInProgressBrush_penPressureAndOrientationSmoothing");
        return finishedStroke(tool, samples);
    }
    // Evenly spaced samples with both ends included. The count must be at least 2, because a
    // single sample would divide zero by zero. 41 samples over 200 units lie 5 apart.
    static std::vector<Sample> line(Point from, Point to, int count, double pressure = 1)
    {
        std::vector<Sample> samples;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / (count - 1);
            samples.push_back({{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}, pressure});
        }
        return samples;
    }
    // The outline before merging: the main path along the tangents and, apart from it, the tips
    // stamped at ends and turns.
    struct Outline {
        std::optional<platform::Path> main;
        std::vector<platform::Path> pieces;
    };
    static Outline outline(const MNDoodleControllerInProgressBrushPointer& brush)
    {
        Outline o;
        o.main = brush->createPathRefAndReturnAuxilliaryPathRefs(&o.pieces, false);
        return o;
    }
    // Collects the end points of Move and Line elements and ignores other kinds, which suits
    // outlines made of straight segments.
    static std::vector<Point> vertices(const platform::Path& path)
    {
        std::vector<Point> points;
        path.forEachElement([&](const platform::PathElement& e) {
            if (e.type == platform::PathElementType::Move || e.type == platform::PathElementType::Line)
                points.push_back(e.points[0]);
        });
        return points;
    }
};

TEST_F(DoodleBrushOutline, APointIsItsTipAndAStraightStrokeIsAStadium)
{
    auto dot = stroke({{{50, 50}}});
    const Outline single = outline(dot);
    ASSERT_TRUE(single.main);
    EXPECT_TRUE(vertices(*single.main).empty()) << "no tangents: the main outline has no segments";
    // Also protects the access to the first piece below.
    ASSERT_EQ(single.pieces.size(), 1u);
    EXPECT_EQ(vertices(single.pieces[0]).size(), 157u) << "the fine tip";
    // Size 10 acts as the radius, so the area is close to 314; the tolerance leaves room for a
    // circle made of straight pieces.
    EXPECT_NEAR(pathArea(dot->finalPathDescriptorToApplyToStrokePath()), M_PI * 100, 1.0);

    auto straight = stroke(line({0, 0}, {200, 0}, 41));
    const Outline bar = outline(straight);
    EXPECT_EQ(bar.pieces.size(), 2u) << "only both ends are stamped";
    const auto merged = straight->finalPathDescriptorToApplyToStrokePath();
    // A rectangle of 200 by 20 plus two half circles of radius 10: 4000 + 314.
    EXPECT_NEAR(pathArea(merged), 200 * 20 + M_PI * 100, 8);
    // The round ends add 10 on each side: x runs from -10 to 210, which makes the width 220.
    const platform::Rect box = merged->boundsOfPath();
    EXPECT_NEAR(box.origin.x, -10, 0.01);
    EXPECT_NEAR(box.size.width, 220, 0.02);
    EXPECT_NEAR(box.size.height, 20, 0.02);
    for (const Point p : {Point(100, 9.9), Point(100, -9.9), Point(-9.9, 0), Point(209.9, 0)})
        EXPECT_TRUE(covers(merged, p)) << p.x << ", " << p.y;
    // This point is 5 beyond the last sample and 9 to the side, about 10.3 from it. It lies inside
    // the bounds but outside the round end, so a square end would fail here.
    EXPECT_FALSE(covers(merged, {205, 9}));
}

TEST_F(DoodleBrushOutline, SharpTurnsAreStampedAndTipsWithoutPressureArePoints)
{
    // A right angle with samples 50 apart: the turn keeps more than 10 degrees after smoothing.
    auto corner = stroke({{{0, 0}}, {{50, 0}}, {{100, 0}}, {{100, 50}}, {{100, 100}}});
    const Outline bent = outline(corner);
    // Two for the ends and at least one for the turn.
    EXPECT_GE(bent.pieces.size(), 3u);
    bool stampAtTurn = false;
    for (const auto& piece : bent.pieces) {
        const auto points = vertices(piece);
        double cx = 0, cy = 0;
        for (const Point& p : points) {
            // The mean of a piece's vertices stands for its centre; dividing each term by the
            // count avoids a separate step and leaves 0, 0 for a piece without vertices.
            cx += p.x / double(points.size());
            cy += p.y / double(points.size());
        }
        // Smoothing may shift the corner, so any stamp centred within 40 of (100, 0) counts. Both
        // ends of the stroke are 100 away from it and can't be mistaken for the turn.
        stampAtTurn |= std::hypot(cx - 100, cy) < 40 && std::hypot(cx - 100, cy - 100) > 1;
    }
    EXPECT_TRUE(stampAtTurn);

    // Pressure 0 at the start with the full pressure factor: no tip there, the outline starts at
    // the point itself.
    auto pointed = stroke({{{0, 0}, 0}, {{20, 0}, 1}, {{40, 0}, 1}});
    const Outline cone = outline(pointed);
    ASSERT_TRUE(cone.main);
    const auto points = vertices(*cone.main);
    ASSERT_FALSE(points.empty());
    // A tip with a radius would start the outline off to the side of the first sample; with none,
    // both sides meet in the sample itself.
    EXPECT_NEAR(points.front().x, 0, 1e-9);
    EXPECT_NEAR(points.front().y, 0, 1e-9);
}

TEST_F(DoodleBrushOutline, ATipInsideItsNeighbourIsPassedOverAndDuplicatesCountOnce)
{
    // A light sample amid full ones: its small tip lies inside its predecessor's, so the chains
    // pass it over and join the next tip to the earlier one; no waist where it lies.
    std::vector<Sample> dip = line({0, 0}, {10, 0}, 11);
    // The samples are 1 apart and a full tip has radius 10, so the reduced tip at (5, 0) lies well
    // within its neighbours.
    dip[5].pressure = 0.1;
    auto skip = stroke(dip);
    const auto merged = skip->finalPathDescriptorToApplyToStrokePath();
    EXPECT_TRUE(covers(merged, {5, 9.5}));
    EXPECT_TRUE(covers(merged, {5, -9.5}));
    // The same area as a stroke with even pressure, 200 + 314: the light sample leaves no trace.
    EXPECT_NEAR(pathArea(merged), 10 * 20 + M_PI * 100, 3);

    auto twice = stroke({{{0, 0}}, {{0, 0}}, {{20, 0}}});
    auto once = stroke({{{0, 0}}, {{20, 0}}});
    // Two equal points have no direction between them. The repeated sample must therefore neither
    // add a stamp nor change the area.
    EXPECT_EQ(outline(twice).pieces.size(), outline(once).pieces.size());
    EXPECT_NEAR(pathArea(twice->finalPathDescriptorToApplyToStrokePath()),
                pathArea(once->finalPathDescriptorToApplyToStrokePath()), 1e-6);
}

TEST_F(DoodleBrushOutline, TheRadiusProfileNarrowsTheStrokeToHalfAtHalfLength)
{
    // Set before the stroke is made, so that the profile is in force when its outline is built.
    tool->setMiddleRadiusFactor(0.5);
    // 81 samples lie 2.5 apart, which puts one exactly at each probed position.
    auto waist = stroke(line({0, 0}, {200, 0}, 81));
    const auto merged = waist->finalPathDescriptorToApplyToStrokePath();
    struct Probe {
        double x, halfWidth;
    };
    // The factor runs 1 -> 0.5 -> 1: radius 10 at the ends, 5 in the middle, 7.5 at a quarter.
    for (const Probe& p : std::vector<Probe>{{100, 5}, {50, 7.5}, {150, 7.5}}) {
        SCOPED_TRACE(p.x);
        // The two checks bracket the edge. At x = 100 the stroke must cover 4.7 and leave out 5.3.
        EXPECT_TRUE(covers(merged, {p.x, p.halfWidth - 0.3}));
        EXPECT_FALSE(covers(merged, {p.x, p.halfWidth + 0.3}));
    }
    tool->setMiddleRadiusFactor(1);
}

// Every tip swept along the stroke lies inside the merged outline: no gap at joints or corners.
TEST_F(DoodleBrushOutline, SquareAndRoundTipsFillTheirJointsWithoutGaps)
{
    // The first three turns are 90 degrees; the last, into the vertical leg, is 135 degrees.
    const std::vector<Sample> zigzag{{{0, 0}}, {{40, 40}}, {{80, 0}}, {{120, 40}}, {{160, 0}}, {{160, 60}}};
    for (const std::int32_t shape : {MNDoodleControllerBaseShapeTool::kShapeRect, MNDoodleControllerBaseShapeTool::kShapeRound}) {
        SCOPED_TRACE(shape);
        tool->setShape(shape);
        auto brush = stroke(zigzag);
        const auto merged = brush->finalPathDescriptorToApplyToStrokePath();
        ASSERT_TRUE(merged);
        // The adjusted points are used and not the samples, since smoothing can move them and the
        // merged outline follows the moved ones.
        const auto& points = *brush->adjustedBrushPoints();
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 0; k <= 10; ++k) {
                // Eleven positions for each segment, both ends included, so that joints are tested
                // from either side.
                const double t = k / 10.0;
                const Point c(points[i - 1]->location.x + t * (points[i]->location.x - points[i - 1]->location.x),
                              points[i - 1]->location.y + t * (points[i]->location.y - points[i - 1]->location.y));
                const auto tip = tool->geometryAnalysisStateForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVectorFlatness(
                    c, 1, MNDoodleControllerBaseShapeTool::kNoAltitude, {}, 0.4);
                for (const Point& q : tip->pointsVector()) {
                    // Pulled 3% towards the centre, so that rounding right on the edge doesn't
                    // count as a gap. For a point 10 from the centre that is 0.3.
                    const Point inner(c.x + 0.97 * (q.x - c.x), c.y + 0.97 * (q.y - c.y));
                    ASSERT_TRUE(covers(merged, inner)) << "segment " << i << " at " << t << ": " << inner.x << ", " << inner.y;
                }
            }
    }
}

TEST_F(DoodleBrushOutline, MovedCornersDistortTheStroke)
{
    auto brush = stroke(line({0, 0}, {100, 0}, 21));
    // Measured before the corners move, because the same call gives the distorted path afterwards.
    const double before = brush->finalPathDescriptorToApplyToStrokePath()->boundsOfPath().size.height;
    // The points' bounds (0, 0, 100, 1) onto a quad twice as tall on the right.
    brush->setDistortionQuadrilateral(platform::Rect(0, 0, 100, 1), {0, 0}, {100, -40}, {0, 1}, {100, 41});
    const auto moved = brush->finalPathDescriptorToApplyToStrokePath();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(before, 20, 0.05);
    // The right end moves to y = -40 and its tip reaches further out from there, so the bounds
    // must go past -45.
    EXPECT_LT(moved->boundsOfPath().origin.y, -45);
    EXPECT_TRUE(covers(moved, {100, -40})) << "the right end is carried down with the top-right corner";
    // The old right end is 40 from the new one and far from the slanted stroke, so it is covered
    // only if the distortion did not happen.
    EXPECT_FALSE(covers(moved, {100, 0}));
    EXPECT_TRUE(covers(moved, {0, 0})) << "the left end stays";
}

// --- The merged outline in the background -----------------------------------------------------

// A union that waits until the test opens the gate, counting its calls.
struct SlowUnion {
    // Both members are atomic because the union runs on a background thread while the test reads
    // and sets them.
    std::atomic<bool> open {false};
    std::atomic<int> calls {0};
    Brush::UnionFunction function()
    {
        // Captures this, so the SlowUnion must outlive any union still running. The tests declare
        // it before the brush.
        return [this](const Brush::PathDescriptorPointer& main, const Brush::PathDescriptorList& pieces) {
            // Counted before the wait: a count of 1 tells the test that a union has started and is
            // held at the gate.
            ++calls;
            while (!open.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Once let through it does the real work, so the tests can check the resulting shape
            // as well.
            return Brush::finalPathDescriptorToApplyToStrokePathFromPathDescriptorAndAuxilliaryPathDescriptors(main, pieces);
        };
    }
};

TEST_F(DoodleBrushOutline, ARebuildForPointsThatChangedMeanwhileStoresNothing)
{
    SlowUnion slow;
    auto brush = Brush::initWithBrushTool(tool);
    brush->setUnionFunctionForTesting(slow.function());
    brush->beginLiveUpdates();
    for (const Sample& s : line({0, 0}, {100, 0}, 11))
        brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample(s.at), false);
    brush->endLiveUpdates();
    EXPECT_TRUE(brush->hasPendingFinalPathTimer()) << "the union waits until changes settle";
    EXPECT_FALSE(brush->currentCachedFinalPathDescriptor());
    // Fires the timer by hand, so the test does not depend on real waiting time.
    brush->finalPathTimerFired();
    EXPECT_FALSE(brush->hasPendingFinalPathTimer());
    // The change below must fall while the union is running. Without this wait it could come
    // first, and no outdated result would arise.
    ASSERT_TRUE(waitUntil([&] { return slow.calls.load() == 1; }));
    EXPECT_TRUE(brush->isCurrentlyRebuildingCachedFinalPathDescriptor());
    brush->addInitialBrushPoint(sample({100, 50}));
    // Makes the added point take effect and the running union outdated. The gate opens only after
    // this.
    brush->rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    slow.open = true;
    ASSERT_TRUE(waitUntil([&] { return !brush->isCurrentlyRebuildingCachedFinalPathDescriptor(); }));
    EXPECT_FALSE(brush->currentCachedFinalPathDescriptor()) << "a result for older points is dropped";
    // Nothing is cached, so this call has to build the outline itself. The gate is already open,
    // so it does not hang.
    const auto current = brush->finalPathDescriptorToApplyToStrokePath();
    ASSERT_TRUE(current);
    // One union whose result was dropped and one for the present points.
    EXPECT_EQ(slow.calls.load(), 2);
    EXPECT_TRUE(covers(current, {100, 45})) << "the new point is in it";
    brush->teardown();
}

TEST_F(DoodleBrushOutline, ARequestDuringARebuildWaitsForItAndTheTimerRetries)
{
    SlowUnion slow;
    auto brush = finishedStroke(tool, line({0, 0}, {100, 0}, 11));
    brush->setUnionFunctionForTesting(slow.function());
    // The brush was finished with the ordinary union function, so an outline made by that must not
    // be left to answer the requests below.
    brush->invalidateCachedPaths();
    brush->updateCachedFinalPathDescriptorToApplyToStrokePath(true);
    brush->finalPathTimerFired();
    ASSERT_TRUE(waitUntil([&] { return slow.calls.load() == 1; }));
    // The timer while the union runs: a retry 0.2 s later, no second union.
    brush->finalPathTimerFired();
    EXPECT_TRUE(brush->hasPendingFinalPathTimer());
    EXPECT_EQ(slow.calls.load(), 1);
    // The request below blocks this thread until the union ends, so another thread has to open the
    // gate. The delay gives the request time to start waiting.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        slow.open = true;
    });
    const auto merged = brush->finalPathDescriptorToApplyToStrokePath();
    // Joined before the next ASSERT, which may leave the function: destroying a thread that is
    // still joinable ends the program.
    opener.join();
    ASSERT_TRUE(merged);
    EXPECT_EQ(slow.calls.load(), 1) << "the running rebuild was current: nothing built again";
    EXPECT_NEAR(pathArea(merged), 100 * 20 + M_PI * 100, 8);
    // With the outline current the retry stops without building.
    brush->finalPathTimerFired();
    EXPECT_FALSE(brush->hasPendingFinalPathTimer());
    EXPECT_EQ(slow.calls.load(), 1);
    brush->teardown();
}

TEST_F(DoodleBrushOutline, ATornDownBrushLivesUntilItsBackgroundUnionEnds)
{
    SlowUnion slow;
    // Observes the brush without keeping it alive. The inner block drops the test's own reference,
    // so whatever still holds the brush afterwards is the running union.
    std::weak_ptr<Brush> weak;
    {
        auto brush = finishedStroke(tool, line({0, 0}, {100, 0}, 11));
        brush->setUnionFunctionForTesting(slow.function());
        brush->finalPathTimerFired();
        // The union must be running before teardown, or nothing would be left to keep the brush
        // alive.
        ASSERT_TRUE(waitUntil([&] { return slow.calls.load() == 1; }));
        brush->teardown();
        weak = brush;
    }
    EXPECT_FALSE(weak.expired()) << "the union holds the brush";
    slow.open = true;
    // The last reference goes away on the background thread some time after the gate opens, so the
    // test polls instead of checking once.
    EXPECT_TRUE(waitUntil([&] { return weak.expired(); }));
}

TEST_F(DoodleBrushOutline, TheGenerationChangesWithEveryInvalidationAndNeverRepeats)
{
    auto brush = Brush::initWithBrushTool(tool);
    // The number before the first invalidation is included, so a return to the starting value is
    // caught too.
    std::set<std::int64_t> seen{brush->currentInvalidateMagicNumberForFinalPath()};
    for (int i = 0; i < 5000; ++i) {
        brush->invalidateCachedPaths();
        // insert() reports false for a number already in the set. With the starting number, 5001
        // distinct values are expected.
        EXPECT_TRUE(seen.insert(brush->currentInvalidateMagicNumberForFinalPath()).second);
    }
}

// --- Pictures ---------------------------------------------------------------------------------

constexpr int kWidth = 560, kHeight = 280;

// Draws one brush twice, side by side, and writes a PNG for people to look at. Nothing about the
// look is checked; a failed ASSERT leaves just this helper.
void writeStrokePicture(const MNDoodleControllerInProgressBrushPointer& brush, const std::string& fileName)
{
    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kWidth, kHeight, 1));
    ASSERT_TRUE(context);
    context->beginDrawingToImageDescriptor();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect(0, 0, kWidth, kHeight),
                                                                               platform::Color::white(), 1, 0);
    // Left: the preview as drawn after the stroke; right: the merged outline, outlined in black.
    brush->drawInContextInCanvas(*context, nullptr);
    // The path is copied because the shift below changes it in place and would otherwise move the
    // brush's own outline.
    auto merged = std::static_pointer_cast<MNPathDescriptor>(brush->finalPathDescriptorToApplyToStrokePath()->copy());
    // 280 is half the picture's width, which puts the merged outline in the right half.
    merged->transformPathWithAffineTransform(platform::transformMakeTranslation(280, 0));
    context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(merged, platform::Color::rgb(0.2, 0.4, 0.8, 1), 1, 0);
    context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        merged, 1, platform::Color::rgb(0, 0, 0, 1), 1, 0);
    // Drawing has to be ended to obtain the image that is encoded as PNG.
    auto descriptor = context->endDrawingToImageDescriptor();
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(descriptor->createCGImageRef());
    FILE* file = std::fopen(picturePath(fileName).c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    context->teardown();
}

TEST_F(DoodleBrushOutline, PicturesOfATaperedStrokeASquareZigZagAndADistortedStroke)
{
    tool->setSize(24);
    std::vector<Sample> tapered;
    for (int i = 0; i <= 120; ++i) {
        const double t = i / 120.0;
        // One sine wave from x = 30 to 250, within the left half. The pressure starts at 0.05,
        // peaks near 0.63 at t = 0.6 and falls to 0.37 at the end.
        tapered.push_back({{30 + 220 * t, 140 + 70 * std::sin(t * 2 * M_PI)}, std::min(1.0, 0.05 + 1.6 * t * (1.2 - t))});
    }
    auto round = stroke(tapered, 0.5);
    writeStrokePicture(round, "doodle-brush-pressure-tapered.png");

    tool->setShape(MNDoodleControllerBaseShapeTool::kShapeRect);
    tool->setSize(12);
    tool->setRotation(0);
    std::vector<Sample> zigzag;
    for (int k = 0; k < 5; ++k) {
        const auto leg = line({40.0 + 45 * k, k % 2 ? 220.0 : 60.0}, {85.0 + 45 * k, k % 2 ? 60.0 : 220.0}, 12);
        // Each leg after the first leaves out its first sample, which equals the last one of the
        // leg before: both are (85, 220) for the first pair. The total is 12 + 4 x 11 = 56
        // samples.
        zigzag.insert(zigzag.end(), leg.begin() + (k ? 1 : 0), leg.end());
    }
    writeStrokePicture(stroke(zigzag), "doodle-brush-square-zigzag.png");

    // Undoes the square tip and size of the zigzag, since all three pictures share one tool.
    tool->setShape(MNDoodleControllerBaseShapeTool::kShapeRound);
    tool->setSize(14);
    auto wave = stroke(tapered, 0.5);
    const auto& points = *wave->adjustedBrushPoints();
    // Starts from reversed extremes, so the first point sets all four bounds. They enclose the
    // stroke's points, not the edges of its tips, and serve as the source rectangle for the
    // distortion.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& p : points) {
        minX = std::min(minX, p->location.x), maxX = std::max(maxX, p->location.x);
        minY = std::min(minY, p->location.y), maxY = std::max(maxY, p->location.y);
    }
    // The top-right corner dragged up and out, the bottom-left one in.
    wave->setDistortionQuadrilateral(platform::Rect(minX, minY, maxX - minX, maxY - minY), {minX + 40, minY + 20},
                                     {maxX, minY}, {minX, maxY}, {maxX + 20, maxY + 50});
    writeStrokePicture(wave, "doodle-brush-distorted.png");
}

} // namespace
