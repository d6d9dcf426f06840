// Multi-step gradients of shaded regions and their merging, and the grouping of the paths by
// colour and containment.

#include "VectorizationTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/vectorize/MNVectorizationGradients.h"
#include "core/vectorize/MNVectorizationHierarchyNode.h"
#include "core/vectorize/MNVectorizationTracing.h"

#include <gtest/gtest.h>

using namespace vectorizationtest;

namespace {

// A segmented picture (flat regions) over a source picture; the regions labelled.
struct Shaded {
    int width, height;
    // Both hold four bytes per pixel. They are separate pictures because the regions come from one
    // and the colours a gradient is fitted to come from the other.
    std::vector<std::uint8_t> segmented, source;
    MNVectorizationTracing tracing;
    // Each callback gets x, y and a pointer to that pixel's bytes. The labels are computed here,
    // from the flat picture, so a test can look up regions before any gradient pass has run.
    Shaded(int w, int h, const std::function<void(int, int, std::uint8_t*)>& flat, const std::function<void(int, int, std::uint8_t*)>& shade)
        : width(w), height(h), segmented(bytesOf(w, h, flat)), source(bytesOf(w, h, shade)), tracing(w, h)
    {
        tracing.calculatePixelLabels(segmented.data());
    }
    // Works on the same tracing each time, so a test can run it again after merging and have the
    // gradients fitted to the joined pixels.
    void pass(bool reduce) { vectorization::calculateGradientsForPolygons(tracing, source.data(), segmented.data(), reduce); }
};

// The value is narrowed to a byte, so callers have to keep it within 0 to 255 or it wraps.
void grey(std::uint8_t* p, int value)
{
    p[0] = p[1] = p[2] = std::uint8_t(value);
    p[3] = 255;
}

} // namespace

TEST(VectorizationGradients, OnlyRegionsOfMoreThanAHundredPixelsGetOne)
{
    // The two sizes sit on either side of the limit: 100 pixels get no gradient, 101 do.
    for (const int pixels : {100, 101}) {
        // A strip of `pixels` pixels on a background that never shades.
        Shaded s(
            120, 3, [&](int x, int y, std::uint8_t* p) { grey(p, y == 1 && x < pixels ? 100 : 200); },
            [&](int x, int y, std::uint8_t* p) { grey(p, y == 1 && x < pixels ? 60 + x * 80 / pixels : 200); });
        s.pass(false);
        // Regions are numbered in scan order. Row 0 is all background, so the background takes
        // index 0 and the strip in row 1 takes index 1; the pixel count below confirms it.
        const auto& strip = s.tracing.polygons[1];
        ASSERT_EQ(strip.pixelCount, pixels);
        EXPECT_EQ(strip.hasGradient, pixels > 100) << pixels;
    }
}

TEST(VectorizationGradients, ARampGetsTwentyStepsReducedToItsEnds)
{
    // A row of 200 pixels shading from 40 to 199 over a segment of 120 (every pixel within 99 of it).
    auto flat = [](int, int, std::uint8_t* p) { grey(p, 120); };
    // Integer division gives 40 at x = 0 and 40 + 796 / 5 = 199 at x = 199, at most 80 away from
    // the flat 120.
    auto ramp = [](int x, int, std::uint8_t* p) { grey(p, 40 + x * 4 / 5); };
    Shaded full(200, 1, flat, ramp);
    full.pass(false);
    const auto& region = full.tracing.polygons[0];
    ASSERT_TRUE(region.hasGradient);
    EXPECT_EQ(region.gradientStepPositions.size(), 20u) << "21 steps clamped to 20";
    // The axis may point either way along the row, hence the absolute value. The pixels span 199
    // columns, so the gradient has to cover nearly all of them.
    EXPECT_GT(std::fabs(region.gradientEnd.x - region.gradientStart.x), 190);

    Shaded reduced(200, 1, flat, ramp);
    reduced.pass(true);
    const auto& ends = reduced.tracing.polygons[0];
    ASSERT_TRUE(ends.hasGradient);
    ASSERT_EQ(ends.gradientStepPositions.size(), 2u);
    // Which end comes first depends on the direction of the axis, so the two are sorted by
    // brightness before comparing.
    const auto dark = std::min(ends.gradientStepColors[0][0], ends.gradientStepColors[1][0]);
    const auto light = std::max(ends.gradientStepColors[0][0], ends.gradientStepColors[1][0]);
    // The ramp begins 40, 40, 41 and finishes 197, 198, 199, so a tolerance of 1 leaves room for
    // an end step that averages several pixels.
    EXPECT_NEAR(dark, 40.5, 1);
    EXPECT_NEAR(light, 198.5, 1);
    EXPECT_EQ(ends.gradientStepColors[0][3], 255);
}

TEST(VectorizationGradients, AFlatRegionEndsWithoutOne)
{
    // With 1600 pixels the region is well over the size limit, so it is the lack of shading that
    // denies it a gradient. The source differs from the flat colour by a constant 2, which is an
    // offset and not a ramp.
    Shaded s(
        40, 40, [](int, int, std::uint8_t* p) { grey(p, 90); }, [](int, int, std::uint8_t* p) { grey(p, 92); });
    s.pass(true);
    EXPECT_FALSE(s.tracing.polygons[0].hasGradient);
    EXPECT_TRUE(s.tracing.polygons[0].gradientStepPositions.empty());
}

TEST(VectorizationGradients, TwoBandsOfOneRampMergeIntoOneRegionWithOneGradient)
{
    // Segmentation cut the ramp along its direction: both bands shade alike across their width.
    Shaded s(
        200, 20, [](int, int y, std::uint8_t* p) { grey(p, y < 10 ? 120 : 160); },
        [](int x, int, std::uint8_t* p) { grey(p, 100 + x * 2 / 5); });
    ASSERT_EQ(s.tracing.polygons.size(), 2u);
    // Merging is handed only the tracing and neither picture, so whatever it compares must already
    // be stored there. This pass has to come first, and it keeps the full steps.
    s.pass(false);
    vectorization::mergePolygonsIfPossible(s.tracing);
    // The second pass fits one gradient to all 4000 pixels of the joined region.
    s.pass(true);
    EXPECT_FALSE(s.tracing.polygons[0].merged);
    // An absorbed region stays in the list and is only flagged, so the indices of the others do
    // not shift.
    EXPECT_TRUE(s.tracing.polygons[1].merged);
    const auto& merged = s.tracing.polygons[0];
    EXPECT_EQ(merged.pixelCount, 4000);
    EXPECT_TRUE(merged.hasGradient);
    // Labels count from 1, so label 1 belongs to polygons[0]; the pixels of the second band must
    // have been relabelled.
    for (const auto label : s.tracing.labels)
        ASSERT_EQ(label, 1);
    // Traced afterwards, only the merged region has an outline.
    s.tracing.tracePolygons([] { return false; }, [](std::size_t, std::size_t) {});
    // The outline has a corner at each unit step of the grid, which makes 440 for a 200 by 20
    // rectangle. The 200 pixel border between the bands must not add to it.
    EXPECT_EQ(merged.outerCorners.size(), 2u * (200 + 20));
    EXPECT_TRUE(s.tracing.polygons[1].outerCorners.empty());
}

TEST(VectorizationGradients, AStepWithoutSamplesTakesTheRegionsColour)
{
    // Two pixel columns far apart: the steps between them see no pixel.
    std::vector<std::array<std::int32_t, 2>> points;
    // The columns lie at x = 0 and x = 99, with 60 points each. Their mean is (49.5, 29.5), the
    // point passed to the fit below.
    for (int y = 0; y < 60; ++y) {
        points.push_back({0, y});
        points.push_back({99, y});
    }
    const auto flat = bytesOf(100, 60, [](int, int, std::uint8_t* p) { grey(p, 100); });
    const auto source = bytesOf(100, 60, [](int x, int, std::uint8_t* p) { grey(p, x == 0 ? 80 : 120); });
    MultiStepGradientInfoStruct gradient;
    double error = 0;
    ASSERT_TRUE(vectorization::testMultiStepGradient({1, 0}, {49.5, 29.5}, 10, points, source.data(), flat.data(), 100, {7, 8, 9, 255},
                                                     gradient, error));
    // Steps 0 and 10 fall on the two columns, which leaves steps 1 to 9 without a sample.
    ASSERT_EQ(gradient.stepCount(), 11);
    EXPECT_EQ(gradient.stepColors[0][0], 80);
    EXPECT_EQ(gradient.stepColors[10][0], 120);
    // The region's colour 7, 8, 9 is far from both 80 and 120, so a step interpolated between the
    // columns could not pass for it.
    for (std::size_t k = 1; k < 10; ++k) {
        EXPECT_EQ(gradient.stepColors[k][0], 7) << k;
        EXPECT_EQ(gradient.stepColors[k][2], 9) << k;
    }
    // Averaging over a step with no samples would divide zero by zero, and the resulting NaN would
    // spread into the error.
    EXPECT_TRUE(std::isfinite(error));
}

namespace {

// Regions of given colours and neighbours as paths in a root group.
struct Grouping {
    // Members are initialised in the order they are declared: the container comes from the
    // document and the root from the container, so these lines cannot be swapped.
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> container = document->primaryObjectsContainer();
    std::shared_ptr<MNGroupObject> root = MNGroupObject::create(container);
    // Runs parallel to the wrappers: entry i of both describes the same region, whose label is i +
    // 1.
    std::vector<MNVectorizationGroupingRegion> regions;
    std::vector<std::shared_ptr<MNVectorizationHierarchyPathWrapper>> wrappers;

    // Neighbours are given as labels counting from 1 and may name regions added later. The tests
    // list each contact from both sides.
    void add(std::array<float, 3> rgb, std::int64_t pixels, std::vector<std::int32_t> outer, std::vector<std::int32_t> inner = {})
    {
        // Must come before the wrapper is filled in, because the name and label are taken from the
        // new size: the first call yields "p1" and label 1.
        regions.push_back({rgb[0], rgb[1], rgb[2], std::move(outer), std::move(inner)});
        auto wrapper = std::make_shared<MNVectorizationHierarchyPathWrapper>();
        wrapper->pathObject = MNPathObject::create(container);
        wrapper->pathObject->setUserName("p" + std::to_string(regions.size()));
        wrapper->pixelsInPath = pixels;
        wrapper->label = std::int64_t(regions.size());
        wrappers.push_back(wrapper);
    }
    void group() { MNVectorizationHierarchy::groupPathWrappers(wrappers, regions, root); }
};

// The tree as text: paths by name, groups in brackets ("c" marks a collapsed group).
std::string shape(const std::shared_ptr<MNBaseObject>& object)
{
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object)) {
        std::string text = group->isCollapsed() ? "c[" : "[";
        // Sub-objects are written in stored order, so the text also pins down the stacking, with
        // the bottom one first.
        for (std::size_t i = 0; i < group->subObjects().size(); ++i)
            text += (i ? " " : "") + shape(group->subObjects()[i]);
        return text + "]";
    }
    return object->userName().value_or("?");
}

} // namespace

TEST(VectorizationGrouping, TouchingRegionsGroupByHueAndLightness)
{
    struct Case {
        const char* name;
        std::array<float, 3> a, b;
        const char* expected;
    };
    // The second pair shares a hue and differs in lightness, the third differs in hue. Greys have
    // no meaningful hue, so the last pair has to match without one.
    const Case cases[] = {
        {"similar reds", {0.8f, 0.1f, 0.1f}, {0.7f, 0.1f, 0.1f}, "[c[p1 p2]]"},
        {"lightness 30 apart", {0.9f, 0.2f, 0.2f}, {0.35f, 0.05f, 0.05f}, "[p1 p2]"},
        {"other hue", {0.8f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.8f}, "[p1 p2]"},
        {"greys (no chroma)", {0.5f, 0.5f, 0.5f}, {0.55f, 0.55f, 0.55f}, "[c[p1 p2]]"},
    };
    for (const auto& c : cases) {
        Grouping g;
        g.add(c.a, 50, {2});
        g.add(c.b, 40, {1});
        g.group();
        // The outermost brackets are the root itself. "[p1 p2]" therefore means that both paths
        // lie directly in it with no group made.
        EXPECT_EQ(shape(g.root), c.expected) << c.name;
    }
}

TEST(VectorizationGrouping, AChainOfNeighboursAlikeInTurnIsOneGroup)
{
    Grouping g;
    // Lab hues 0, 10 and 20 degrees at one lightness and chroma: A like B, B like C, A unlike C.
    g.add({0.7911f, 0.3838f, 0.5225f}, 90, {2});
    g.add({0.8007f, 0.3838f, 0.4707f}, 60, {1, 3});
    g.add({0.8011f, 0.3896f, 0.4202f}, 30, {2});
    // These checks secure the premise: if the first and last colours matched directly, the single
    // group would say nothing about chaining through the middle one.
    ASSERT_TRUE(MNVectorizationHierarchy::colorsMatch(g.regions[0], g.regions[1]));
    ASSERT_TRUE(MNVectorizationHierarchy::colorsMatch(g.regions[1], g.regions[2]));
    ASSERT_FALSE(MNVectorizationHierarchy::colorsMatch(g.regions[0], g.regions[2]));
    g.group();
    EXPECT_EQ(shape(g.root), "[c[p1 p2 p3]]");
}

TEST(VectorizationGrouping, ARegionAndWhatItEnclosesFormOneCollapsedGroup)
{
    Grouping g;
    // Yellow and blue do not match in hue, so only the enclosure, given as the inner neighbour 2,
    // can bring the two together.
    g.add({0.9f, 0.9f, 0.1f}, 500, {}, {2});
    g.add({0.1f, 0.1f, 0.9f}, 40, {1});
    g.group();
    EXPECT_EQ(shape(g.root), "[c[p1 p2]]");
}

TEST(VectorizationGrouping, LoosePathsBesideGroupsFormTheBottomGroup)
{
    Grouping g;
    g.add({0.8f, 0.1f, 0.1f}, 300, {2, 3});
    g.add({0.75f, 0.1f, 0.1f}, 200, {1, 3});
    // Green touches both reds but matches neither, so it is left over once they have formed their
    // group.
    g.add({0.1f, 0.8f, 0.1f}, 100, {1, 2});
    g.group();
    // Sub-groups come from the last sub-node to the first: the loose path's group is at the bottom.
    EXPECT_EQ(shape(g.root), "[c[p3] c[p1 p2]]");
}
