// Region outlines traced on the pixel-corner grid, and the filled path objects made of them.

#include "core/vectorize/MNMeanShiftImage.h"
#include "core/vectorize/MNVectorizationPathMaker.h"
#include "core/vectorize/MNVectorizationPolygonTracer.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Label maps, small enough to work out by hand or generated from a fixed seed, go through the
// region tracer, and the resulting loops are checked against the pixels they came from. The check
// does not reuse the tracer's own reasoning: it counts edge crossings around pixel centres and
// compares areas with pixel counts. The later tests hand the same kind of map, joined with
// colours, to the path maker and inspect the path objects, their fills and finally the drawn
// picture. Those paths are made on a canvas, and both are torn down at the end, the paths first.
struct Map {
    std::int32_t width, height;
    // Row by row: the label of pixel (x, y) is at y * width + x. A label of -1 marks a pixel that
    // belongs to no region.
    std::vector<std::int64_t> labels;
};

// Rows of characters, one label per character ('.' leaves the pixel out).
Map mapOfRows(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and the rows must be equally
    // long; otherwise the number of labels would not match width * height.
    Map map{static_cast<std::int32_t>(rows.front().size()), static_cast<std::int32_t>(rows.size()), {}};
    // 'a' becomes label 0, 'b' label 1 and so on; {"a.", "aa"} gives 0, -1, 0, 0.
    for (const auto& row : rows)
        for (char c : row)
            map.labels.push_back(c == '.' ? -1 : c - 'a');
    return map;
}

// The winding number of all of a region's loops around a point.
int windingAround(const MNVectorizationRegionOutline& region, double px, double py)
{
    // A ray runs from the point towards larger x, and the vertical edges it crosses are added up
    // by direction. An outer loop contributes 1 and a hole around the same point -1, so a point
    // inside a hole ends at 0.
    int winding = 0;
    for (const auto& loop : region.loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const auto& a = loop[i];
            // The modulo joins the last corner to the first, because a loop does not repeat its
            // starting corner.
            const auto& b = loop[(i + 1) % loop.size()];
            // Skips horizontal edges, edges that do not span py, and edges at or left of the
            // point. Comparing with <= at both ends counts a corner lying exactly on the ray for
            // one of its two edges, not both.
            if (a.x != b.x || (a.y <= py) == (b.y <= py) || a.x <= px)
                continue;
            // y grows downwards. For the unit square (0,0), (1,0), (1,1), (0,1) and the point
            // (0.5, 0.5), the edge at x = 1 runs down and gives 1, while the edge at x = 0 is
            // skipped.
            winding += b.y > a.y ? 1 : -1;
        }
    }
    return winding;
}

// Every pixel centre lies inside exactly its own region's loops: outlines cover the regions
// with no gaps between neighbours and no overlaps.
void expectOutlinesCoverExactlyTheirPixels(const Map& map, const std::vector<MNVectorizationRegionOutline>& outlines)
{
    for (const auto& region : outlines) {
        // Holes have negative area and subtract themselves. For the rows "aaaa", "abba", "aaaa",
        // label 0 has an outer loop of 24 and a hole of -4, together 20, which is twice its 10
        // pixels.
        std::int64_t doubledArea = 0;
        for (const auto& loop : region.loops)
            doubledArea += MNVectorizationPolygonTracer::doubledSignedArea(loop);
        EXPECT_EQ(doubledArea, 2 * region.pixelCount) << "label " << region.label;
        for (std::int32_t y = 0; y < map.height; ++y)
            for (std::int32_t x = 0; x < map.width; ++x) {
                const bool own = map.labels[static_cast<std::size_t>(y) * map.width + x] == region.label;
                // The expected value is exactly 1, not just nonzero, so a loop traced twice (2) or
                // in the wrong direction (-1) fails too. A failed ASSERT returns from this helper,
                // not from the test that called it.
                ASSERT_EQ(windingAround(region, x + 0.5, y + 0.5), own ? 1 : 0)
                    << "label " << region.label << " pixel " << x << "," << y;
            }
    }
}

struct TracingCase {
    const char* name;
    std::vector<std::string> rows;
    // First the number of loops with positive area, then the number of the others.
    std::map<std::int64_t, std::pair<int, int>> outersAndHoles; // per label
    // Corners are counted where the outline turns, so the 3 x 2 rectangle has 4 and not one for
    // each pixel corner along its sides.
    std::map<std::int64_t, std::size_t> cornersOfFirstLoop;
};

TEST(PolygonTracing, RegionsBecomeClosedLoopsWithHolesRunningTheOtherWay)
{
    // In the diagonal case the two pixels of a label share just one grid corner. They must come
    // out as two squares of 4 corners, not as one loop that passes through the shared corner
    // twice.
    const TracingCase cases[] = {
        {"one pixel", {"a"}, {{0, {1, 0}}}, {{0, 4}}},
        {"rectangle", {"aaa", "aaa"}, {{0, {1, 0}}}, {{0, 4}}},
        {"L shape", {"a.", "aa"}, {{0, {1, 0}}}, {{0, 6}}},
        {"ring around an island", {"aaaa", "abba", "aaaa"}, {{0, {1, 1}}, {1, {1, 0}}}, {{0, 4}, {1, 4}}},
        {"diagonal touch stays two loops", {"ab", "ba"}, {{0, {2, 0}}, {1, {2, 0}}}, {{0, 4}, {1, 4}}},
        {"stripes", {"aab", "aab", "ccb"}, {{0, {1, 0}}, {1, {1, 0}}, {2, {1, 0}}}, {{0, 4}, {1, 4}, {2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Map map = mapOfRows(c.rows);
        const auto outlines = MNVectorizationPolygonTracer::traceRegions(map.labels, map.width, map.height);
        // Together with the lookups by label below, which throw for a label the case does not
        // list, equal sizes leave no room for a missing or an extra region.
        ASSERT_EQ(outlines.size(), c.outersAndHoles.size());
        for (const auto& region : outlines) {
            // The conditional below picks one of the two counters itself, and += then raises that
            // one.
            int outers = 0, holes = 0;
            for (const auto& loop : region.loops)
                (MNVectorizationPolygonTracer::doubledSignedArea(loop) > 0 ? outers : holes) += 1;
            EXPECT_EQ(std::make_pair(outers, holes), c.outersAndHoles.at(region.label)) << "label " << region.label;
            EXPECT_EQ(region.loops.front().size(), c.cornersOfFirstLoop.at(region.label)) << "label " << region.label;
        }
        expectOutlinesCoverExactlyTheirPixels(map, outlines);
    }
}

TEST(PolygonTracing, ManySmallRegionsMeetWithoutGapsAndPixelsOutsideRegionsStayOut)
{
    // Neither side is a multiple of the block size (37 = 12 * 3 + 1, 23 = 11 * 2 + 1), so blocks
    // are also cut off at the right and bottom borders.
    Map map{37, 23, {}};
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < map.height; ++y)
        for (std::int32_t x = 0; x < map.width; ++x) {
            // Unsigned arithmetic wraps around by definition, so the fixed seed gives the same map
            // on each run.
            seed = seed * 1664525u + 1013904223u;
            // Blocks of 3 x 2 with a few pixels of their neighbours' labels and some left out.
            std::int64_t label = (x / 3) * 31 + (y / 2);
            // One more is the label of the block below: pixel (4, 3) has 1 * 31 + 1 = 32 and may
            // become 33, the label of rows 4 and 5. Such strays give a label several separate
            // pieces. Column labels start 31 apart and reach at most 12 further, so columns do not
            // collide.
            if ((seed >> 24) % 5 == 0)
                label += 1;
            if ((seed >> 16) % 17 == 0)
                label = -1;
            map.labels.push_back(label);
        }
    const auto outlines = MNVectorizationPolygonTracer::traceRegions(map.labels, map.width, map.height);
    std::int64_t covered = 0, labelled = 0;
    for (const auto& region : outlines)
        covered += region.pixelCount;
    for (auto label : map.labels)
        labelled += label >= 0;
    // The helper at the end looks just at the regions it is given, so a region the tracer left out
    // entirely would show up here and not there.
    EXPECT_EQ(covered, labelled);
    // Strictly ascending labels also mean that no label has two outlines.
    for (std::size_t i = 1; i < outlines.size(); ++i)
        EXPECT_LT(outlines[i - 1].label, outlines[i].label);
    expectOutlinesCoverExactlyTheirPixels(map, outlines);
}

TEST(PolygonTracing, AMapWhoseSizeDoesNotMatchGivesNoOutlines)
{
    EXPECT_TRUE(MNVectorizationPolygonTracer::traceRegions({0, 0, 0}, 2, 2).empty());
    EXPECT_TRUE(MNVectorizationPolygonTracer::traceRegions({}, 0, 0).empty());
    // The product of the two negative sides is 1, which equals the number of labels, so comparing
    // that product with the count would not be enough to reject this map.
    EXPECT_TRUE(MNVectorizationPolygonTracer::traceRegions({0}, -1, -1).empty());
    // Here the size does match, but both pixels are left out, so there is no region to outline.
    EXPECT_TRUE(MNVectorizationPolygonTracer::traceRegions({-1, -1}, 2, 1).empty());
}

// The map is left unchanged, so a test can still compare the drawn pixels with it after the paths
// are made.
MNVectorizationLabelMap labelMapOf(const Map& map, std::map<std::int64_t, platform::Color> colors)
{
    return {map.width, map.height, map.labels, std::move(colors)};
}

TEST(VectorizationPaths, EachRegionBecomesOneFilledPathInItsColourWithItsHolesAsSubpaths)
{
    auto canvas = MNObjectsContainer::create();
    const Map map = mapOfRows({"aaaa", "abba", "aaaa"});
    const auto red = platform::Color::rgb(0.9, 0.1, 0.1, 1), blue = platform::Color::rgb(0.1, 0.2, 0.8, 1);
    // A grid corner (x, y) lands at (100 + 10x, 50 + 10y).
    const auto paths = MNVectorizationPathMaker::pathObjectsForLabelMap(labelMapOf(map, {{0, red}, {1, blue}}), canvas, 10.0,
                                                                        platform::Point(100, 50));
    ASSERT_EQ(paths.size(), 2u);
    const auto& ring = paths[0]->pathElements();
    // Four corners of the outer loop followed by four of the hole; closing a subpath adds no
    // element.
    ASSERT_EQ(ring.size(), 8u);
    int starts = 0;
    for (const auto& element : ring)
        starts += element->type() == MNPathObjectPathElement::TypeStartClosedByLine;
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ring[0]->type(), MNPathObjectPathElement::TypeStartClosedByLine);
    EXPECT_EQ(ring[0]->relativePosition(), platform::Point(100, 50));
    // The opposite corner of the 4 x 3 map: 100 + 4 * 10 and 50 + 3 * 10.
    EXPECT_EQ(ring[2]->relativePosition(), platform::Point(140, 80));
    const auto& island = paths[1]->pathElements();
    ASSERT_EQ(island.size(), 4u);
    // The island covers grid corners (1, 1) to (3, 2), which the scale and offset turn into (110,
    // 60) and (130, 70).
    EXPECT_EQ(island[0]->relativePosition(), platform::Point(110, 60));
    EXPECT_EQ(island[2]->relativePosition(), platform::Point(130, 70));
    // Indexed like the paths, which come in ascending order of label.
    const platform::Color expected[] = {red, blue};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i]->pathMode(), MNPathObject::kPathModeFill);
        std::shared_ptr<MNFillWithColorFilter> fill;
        for (const auto& filter : paths[i]->filterCollection()->filters())
            if (auto found = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                fill = found;
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->colorAfterModifiers({}), expected[i]);
    }
    for (const auto& path : paths)
        path->teardown();
    canvas->teardown();
}

TEST(VectorizationPaths, ARegionTakesTheMeanColourOfItsSegmentedPixels)
{
    // B, G, R, A: label 0 is two reds of different strength, label 1 one blue.
    const std::uint8_t bytes[] = {0, 0, 200, 255, 0, 0, 100, 255, 255, 0, 0, 255};
    MNMeanShiftImage image(bytes, 3, 1);
    image.labelIndexes = {0, 0, 1};
    const auto map = MNVectorizationPathMaker::labelMapOfMeanShiftImage(image);
    ASSERT_EQ(map.width, 3);
    ASSERT_EQ(map.colors.size(), 2u);
    const auto red = map.colors.at(0), blue = map.colors.at(1);
    // The mean of the red bytes 200 and 100 is 150.
    EXPECT_NEAR(red.red(), 150.0 / 255, 1e-9);
    EXPECT_NEAR(red.blue(), 0.0, 1e-9);
    EXPECT_NEAR(blue.blue(), 1.0, 1e-9);
    EXPECT_NEAR(blue.alpha(), 1.0, 1e-9);
    // The same pixels without label indexes belong to no region, so there is no colour to average.
    MNMeanShiftImage unlabelled(bytes, 3, 1);
    EXPECT_TRUE(MNVectorizationPathMaker::labelMapOfMeanShiftImage(unlabelled).colors.empty());
}

// A disc with a ring and a hole, on a background, drawn from its path objects, for a person to
// look at when MONDREL_TEST_PICTURES names a folder; the drawn pixels match the label map.
TEST(VectorizationPaths, DrawnPathsReproduceTheLabelMap)
{
    Map map{48, 32, {}};
    for (std::int32_t y = 0; y < map.height; ++y)
        for (std::int32_t x = 0; x < map.width; ++x) {
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 16, r = std::sqrt(dx * dx + dy * dy);
            // Label 0 is used for the middle disc and for the background from x = 12 on, so a
            // single path has to fill two separate pieces.
            map.labels.push_back(r < 4 ? 0 : r < 9 ? 1 : r < 13 ? 2 : (x < 12 ? 3 : 0));
        }
    const std::map<std::int64_t, platform::Color> colors = {{0, platform::Color::rgb(0.95, 0.9, 0.7, 1)},
                                                            {1, platform::Color::rgb(0.85, 0.25, 0.1, 1)},
                                                            {2, platform::Color::rgb(0.1, 0.35, 0.75, 1)},
                                                            {3, platform::Color::rgb(0.15, 0.6, 0.25, 1)}};
    auto canvas = MNObjectsContainer::create();
    const double scale = 8;
    const auto paths = MNVectorizationPathMaker::pathObjectsForLabelMap(labelMapOf(map, colors), canvas, scale);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(map.width * scale, map.height * scale));
    ASSERT_TRUE(context);
    // Magenta is none of the four region colours, so a pixel that no path covers is counted as
    // wrong below.
    context->setFillColor(platform::Color::rgb(1, 0, 1, 1));
    context->fillRect(platform::Rect(0, 0, map.width * scale, map.height * scale));
    for (const auto& path : paths) {
        std::shared_ptr<MNFillWithColorFilter> fill;
        for (const auto& filter : path->filterCollection()->filters())
            if (auto found = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                fill = found;
        ASSERT_TRUE(fill);
        context->setFillColor(fill->colorAfterModifiers({}));
        context->fillPath(MNPathObject::convertPathElementsToPathRef(path->pathElements()));
    }
    const platform::Image picture = context->makeImageCopy();
    if (const char* folder = std::getenv("MONDREL_TEST_PICTURES")) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile((std::filesystem::path(folder) / "vectorize-paths.png").string(), picture).ok());
    }
    // Each pixel centre shows its region's colour (B, G, R, A bytes; all opaque).
    ASSERT_EQ(picture.width(), map.width * scale);
    int wrong = 0;
    for (std::int32_t y = 0; y < map.height; ++y)
        for (std::int32_t x = 0; x < map.width; ++x) {
            const auto color = colors.at(map.labels[static_cast<std::size_t>(y) * map.width + x]);
            // Samples the middle of the 8 x 8 square drawn for a label pixel, away from smoothed
            // edges: pixel (2, 1) is read at column 20, row 12. Rows are stepped by bytesPerRow
            // because they may be padded.
            const std::uint8_t* pixel = picture.data() + static_cast<std::size_t>(y * scale + scale / 2) * picture.bytesPerRow() +
                                        static_cast<std::size_t>(x * scale + scale / 2) * 4;
            // A difference of up to 2 per channel is allowed for rounding while drawing. The
            // comparison yields 0 or 1, so a pixel counts once however many channels are off.
            wrong += std::abs(pixel[2] - static_cast<int>(color.red() * 255 + 0.5)) > 2 ||
                     std::abs(pixel[1] - static_cast<int>(color.green() * 255 + 0.5)) > 2 ||
                     std::abs(pixel[0] - static_cast<int>(color.blue() * 255 + 0.5)) > 2;
        }
    EXPECT_EQ(wrong, 0);
    for (const auto& path : paths)
        path->teardown();
    canvas->teardown();
}

} // namespace
