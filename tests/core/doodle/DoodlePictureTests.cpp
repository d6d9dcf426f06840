// Pictures a person looks at: a doodle region with two holes, an island and a filled hole, drawn
// through the drawing context with its smoothed Bezier outline stroked over it; and a scribble
// with what the analysis finds in it (crossings, corners, straight stretches) marked.

#include "DoodleTestSupport.h"

#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/helpers/HVImageHelper.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include <cmath>
#include <cstdio>

using namespace doodletest;

namespace {

// Draws two pictures on a square bitmap and writes them out as PNG files, checking the results
// behind them on the way. Each test builds its points, runs the region or analysis code on them,
// and then paints in layers where later calls cover earlier ones. A Canvas serves one picture: its
// constructor begins the drawing on a white ground, and finish() ends it, so nothing can be drawn
// afterwards. The region test reads pixels back from the finished image, while the scribble test
// checks the analysis before it draws and leaves the picture to the eye.
constexpr int kSide = 500;

struct Canvas {
    std::shared_ptr<MNDrawingContextProvider> provider = MNDrawingContextProvider::create();
    // Initialised from provider, which must therefore stay declared above it. The scale of 1 makes
    // one canvas unit one pixel, and colourAt relies on that.
    std::shared_ptr<MNImageDescriptorCoreGraphicsDrawingContext> context =
        std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
            provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kSide, kSide, 1));

    Canvas()
    {
        context->beginDrawingToImageDescriptor();
        // The white ground gives places nothing is drawn on a known colour, 255 in each channel,
        // for the pixel checks.
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect(0, 0, kSide, kSide),
                                                                                   platform::Color::white(), 1, 0);
    }
    platform::Image finish(const std::string& fileName)
    {
        auto descriptor = context->endDrawingToImageDescriptor();
        platform::Image image = descriptor->createCGImageRef();
        const auto bytes = HVImageHelper::pngDataFromCGImageRef(image);
        FILE* file = std::fopen(picturePath(fileName).c_str(), "wb");
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // If the file does not open, the failure is recorded and the context is still torn down
        // and the image returned.
        EXPECT_TRUE(file);
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        context->teardown();
        return image;
    }
};

// The colour at canvas point (x, y) (y up; the image's rows run from the top).
std::array<int, 3> colourAt(const platform::Image& image, int x, int y)
{
    // In an image 500 high, y = 400 is row 99. The step between rows comes from bytesPerRow, as
    // rows may be padded. The point must lie inside the image; nothing here checks it.
    const std::uint8_t* px = image.data() + (image.height() - 1 - y) * image.bytesPerRow() + 4 * x;
    // The bytes are stored blue, green, red, and are returned as red, green, blue.
    return {px[2], px[1], px[0]};
}

std::shared_ptr<MNPathDescriptor> disc(Point c, double r)
{
    platform::MutablePath path;
    path.addEllipseInRect(platform::Rect(c.x - r, c.y - r, 2 * r, 2 * r));
    return MNPathDescriptor::create(path.path());
}

// Scales each point's distance from the centre by 1 + wobble * sin(5t), which gives five bulges
// and closes without a jump. A radius of 200 with a wobble of 0.06 runs between 188 and 212. With
// a wobble below 1 the factor stays positive, so the direction of the circle is kept.
std::vector<Point> wobblyCircle(Point c, double r, int count, bool counterClockwise, double wobble)
{
    std::vector<Point> points = circle(c, r, count, counterClockwise);
    for (int i = 0; i < count; ++i) {
        const double t = 2 * M_PI * i / count;
        const double k = 1 + wobble * std::sin(5 * t);
        points[i] = Point(c.x + (points[i].x - c.x) * k, c.y + (points[i].y - c.y) * k);
    }
    return points;
}

TEST(DoodlePictures, ARegionWithHolesAnIslandAndAFilledHole)
{
    // The outer contour runs counter-clockwise and the two holes clockwise. Even at their widest,
    // the holes stay inside the outer contour and clear of each other: the first reaches 85 + 77 =
    // 162 from the centre, and the outer radius never falls below 188.
    auto region = regionOf({wobblyCircle({250, 250}, 200, 160, true, 0.06),
                            wobblyCircle({165, 250}, 70, 80, false, 0.1),  // hole with an island
                            circle({165, 250}, 28, 40),                    // the island
                            wobblyCircle({345, 235}, 55, 70, false, 0.08)}); // the filled hole
    ASSERT_EQ(region->runs().size(), 4u);
    MNDoodleControllerPathRunPointer filledHole;
    // Finds the hole by position, so the order of the runs does not matter. The outer contour
    // contains the point too, which is why isHole() is also asked.
    for (const auto& run : region->runs())
        if (run->isHole() && run->containsPointEvenOdd({345, 235}))
            filledHole = run;
    ASSERT_TRUE(filledHole);
    auto marker = MNDoodleControllerLayerFillMarker::create();
    marker->setPlatformColor(platform::Color::rgb(0.9, 0.25, 0.2, 1));
    marker->setCurrentlyAssociatedPathRun(filledHole);

    Canvas canvas;
    // The fill goes down first, then the region, then the outline, so the region's edge and the
    // outline lie over the fill.
    region->drawFilledHolesInContextInCanvas(*canvas.context, nullptr);
    region->drawInContextInCanvasWithPlatformColor(*canvas.context, nullptr, platform::Color::rgb(0.15, 0.45, 0.55, 1));
    auto outline = region->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(2, 4);
    ASSERT_TRUE(outline);
    canvas.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        outline, 2.5, platform::Color::rgb(0.95, 0.65, 0.1, 1), 1, 0);
    const platform::Image image = canvas.finish("doodle-region-holes-island.png");

    // The region's colour, the open hole, the island, the filled hole, the outside.
    auto near = [](std::array<int, 3> c, int r, int g, int b) {
        // The tolerance absorbs rounding: 0.15, 0.45 and 0.55 times 255 are 38.25, 114.75 and
        // 140.25, compared with 38, 115 and 140.
        return std::abs(c[0] - r) < 10 && std::abs(c[1] - g) < 10 && std::abs(c[2] - b) < 10;
    };
    EXPECT_TRUE(near(colourAt(image, 250, 400), 38, 115, 140));
    // 50 units left of the hole's centre, which is between the island's edge at 28 and the hole's
    // own edge at 63 or more.
    EXPECT_TRUE(near(colourAt(image, 115, 250), 255, 255, 255));
    EXPECT_TRUE(near(colourAt(image, 165, 250), 38, 115, 140));
    EXPECT_TRUE(near(colourAt(image, 345, 235), 230, 64, 51));
    EXPECT_TRUE(near(colourAt(image, 5, 5), 255, 255, 255));
    marker->teardown();
}

// A hand-drawn stroke: three straight sides meeting at corners, a half loop, and a final
// stretch that leaves the loop at a corner and crosses the first side; sampled about 2 units
// apart with a little hand tremor.
std::vector<Point> handDrawnStroke()
{
    std::vector<Point> points;
    // At most 0.55 units either way. The index i runs on through all sections, so the tremor does
    // not restart at the corners.
    auto tremor = [](int i) { return 0.35 * std::sin(i * 1.7) + 0.2 * std::cos(i * 3.1); };
    int i = 0;
    for (double x = 60; x < 330; x += 2, ++i)
        points.emplace_back(x, 90 + tremor(i));
    for (double y = 90; y < 330; y += 2, ++i)
        points.emplace_back(330 + tremor(i), y);
    for (double x = 330; x > 170; x -= 2, ++i)
        points.emplace_back(x, 330 + tremor(i));
    // Half a turn around (170, 255) with radius 75, from (170, 330) through the leftmost point
    // (95, 255) to (170, 180).
    for (int k = 0; k <= 90; ++k, ++i) {
        const double t = M_PI / 2 + M_PI * k / 90;
        points.emplace_back(170 + 75 * std::cos(t) + tremor(i), 255 + 75 * std::sin(t));
    }
    // Starts at k = 1 because the loop already ended at (170, 180). The line runs to (280, 30) and
    // meets the first side, y = 90, at s = 0.6, near x = 236.
    for (int k = 1; k <= 120; ++k, ++i) {
        const double s = k / 120.0;
        points.emplace_back(170 + 110 * s + tremor(i), 180 - 150 * s);
    }
    return points;
}

TEST(DoodlePictures, AScribbleWithItsCrossingsCornersAndStraights)
{
    auto analysis = MNGeometryAnalysis::create();
    auto stroke = state(handDrawnStroke());
    // Smooths the state in place, so it has to come before the count is read and before any
    // analysis.
    MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(stroke, 2);
    const std::int64_t n = stroke->pointCount();

    // Corners as the brush picks them: candidates everywhere, the best of each neighbourhood.
    std::vector<MNGeometryAnalysisEdgeInformation> candidates;
    MNGeometryAnalysisEdgeInformationMap map;
    for (std::int64_t i = 0; i < n; ++i)
        if (auto edge = analysis->findPossibleEdgeAtPointIndexInState(i, stroke)) {
            candidates.push_back(*edge);
            // The key is one above the point index, and the survival check below is given the map
            // in this numbering.
            map[i + 1] = *edge;
        }
    std::vector<MNGeometryAnalysisEdgeInformation> corners;
    // A second pass, since a candidate can only be judged against its neighbours once all of them
    // are known.
    for (const auto& edge : candidates)
        if (analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&edge, candidates, map, stroke))
            corners.push_back(edge);
    // Straight stretches between the ends and the corners.
    std::vector<std::int64_t> ends{0};
    for (const auto& c : corners)
        ends.push_back(c.pointIndex);
    ends.push_back(n - 1);
    std::vector<std::pair<std::int64_t, std::int64_t>> straights;
    for (std::size_t k = 1; k < ends.size(); ++k)
        if (analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(ends[k - 1], ends[k], stroke) <= 0.02)
            straights.emplace_back(ends[k - 1], ends[k]);
    // The stroke is tested against itself, so its one crossing is reported from both segments,
    // giving two entries. The limit of 40 is far above that and does not cut the search short.
    const auto crossings = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(stroke, stroke, 40);

    // The corners at (330, 90) and (330, 330) survive; the first two sides are straight; the last
    // stretch crosses the first side (two informations).
    auto cornerNear = [&](Point q) {
        for (const auto& c : corners)
            if (std::hypot(c.point.x - q.x, c.point.y - q.y) < 4)
                return true;
        return false;
    };
    EXPECT_TRUE(cornerNear({330, 90}));
    EXPECT_TRUE(cornerNear({330, 330}));
    EXPECT_GE(straights.size(), 2u);
    EXPECT_EQ(crossings.size(), 2u);

    Canvas canvas;
    auto& context = *canvas.context;
    const Point* p = stroke->points();
    for (std::int64_t i = 1; i < n; ++i)
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            p[i - 1], p[i], 2, platform::Color::rgb(0.45, 0.45, 0.45, 1), 1, 0);
    // Each straight stretch is drawn as one chord between its ends, wider than the grey stroke and
    // partly transparent, so the samples remain visible beneath it and any deviation shows.
    for (const auto& [from, to] : straights)
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            p[from], p[to], 6, platform::Color::rgb(0.2, 0.7, 0.3, 0.7), 1, 0);
    for (const auto& c : corners) {
        context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(c.point.x - 6, c.point.y - 6, 12, 12), platform::Color::rgb(0.15, 0.3, 0.85, 1), 1, 0);
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            c.point, c.leftRayEndPoint, 1, platform::Color::rgb(0.15, 0.3, 0.85, 1), 1, 0);
        context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            c.point, c.rightRayEndPoint, 1, platform::Color::rgb(0.15, 0.3, 0.85, 1), 1, 0);
    }
    for (const auto& x : crossings)
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(disc(x.intersectionPoint, 7),
                                                                                  platform::Color::rgb(0.9, 0.1, 0.1, 0.8), 1, 0);
    canvas.finish("doodle-scribble-analysis.png");
    analysis->teardown();
}

} // namespace
