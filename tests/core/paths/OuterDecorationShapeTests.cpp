// The shape each decoration adds for one placement, on the top edge of a clockwise square whose
// outward normal there is +y: grass blades and their lean, spikes and inner spikes, cracks,
// perforation holes, branches and the directions they grow in, splatter and where it is skipped.

#include "core/filters/paths/MNBranchesPathGeneratorFilter.h"
#include "core/filters/paths/MNCirclesPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNCracksPathGeneratorFilter.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSplatterPathGeneratorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using platform::Path;
using platform::PathElementType;
using platform::Point;
using platform::Rect;
using Decorations = MNBaseOuterPathDecorationPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;

namespace {

// The square 0 ... 200 walked clockwise one point at a time from its top left corner: the top
// edge runs towards +x with the filled area below it. Point 100 is (100, 200).
std::shared_ptr<MNPathDescriptorStructuredIteratorRun> squareRun()
{
    auto run = std::make_shared<MNPathDescriptorStructuredIteratorRun>();
    auto points = StructArray::create(sizeof(Point), 801);
    const Point corners[] = {{0, 200}, {200, 200}, {200, 0}, {0, 0}};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 200; ++k) {
            const Point a = corners[side], b = corners[(side + 1) % 4];
            const Point p(a.x + (b.x - a.x) * k / 200.0, a.y + (b.y - a.y) * k / 200.0);
            points->addItem(&p);
        }
    points->addItem(&corners[0]);
    run->setPointsArray(points);
    return run;
}

const Point kUp(0, 1);

Path decorate(const Decorations& filter, float scaling, std::int64_t index = 100, std::int64_t count = 1,
              const Values* values = nullptr)
{
    static const auto run = squareRun();
    const Values held = values ? *values : filter.heldValues(*filter.parameterSnapshot());
    const Decorations::PlaneList none;
    const Decorations::RepresentationPointer noRepresentation;
    const Decorations::DecorationPass pass{held, scaling, none, noRepresentation, Rect(), 800};
    platform::MutablePath path;
    filter
        .addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
            path, run->points()[index], index, index + 1, 0, 1, kUp, *run, count, pass);
    return path.path();
}

std::vector<Point> endPoints(const Path& path)
{
    std::vector<Point> points;
    for (const auto& element : path.elements())
        if (element.type != PathElementType::Close)
            points.push_back(element.endPoint());
    return points;
}

const platform::PathElement* firstOfType(const Path& path, PathElementType type)
{
    for (const auto& element : path.elements())
        if (element.type == type)
            return &element;
    return nullptr;
}

void expectNear(Point a, Point b, double tolerance = 1e-4)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace

TEST(OuterDecorationShapes, GrassBladesStandOnTheOutlineAndLeanClockwiseByTheirRotation)
{
    struct Case
    {
        const char* name;
        double rotation;
        float scaling;
        Point tip;
    };
    const double d = std::sqrt(0.5);
    const Case cases[] = {
        {"straight up", 0, 1, {100, 230}},
        {"twice the scaling, twice the length", 0, 2, {100, 260}},
        {"45 degrees turns clockwise", 45, 1, {100 + 30 * d, 200 + 30 * d}},
        {"90 degrees lays it along the outline", 90, 1, {130, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto grass = MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>();
        grass->setGrassLength(30);
        grass->setGrassWidth(4);
        grass->setGrassRotation(c.rotation);
        grass->setGrassRotationRandomnessFactor(0);
        grass->setGrassStartRotation(0);
        grass->setGrassEndRotation(0);
        const Path blade = decorate(*grass, c.scaling);
        const auto* curve = firstOfType(blade, PathElementType::Cubic);
        ASSERT_TRUE(curve);
        expectNear(curve->points[2], c.tip);
        // The base follows the outline one point inside, as wide as the blade.
        const auto* move = firstOfType(blade, PathElementType::Move);
        ASSERT_TRUE(move);
        expectNear(move->points[0], Point(100 + 2 * c.scaling, 199));
        if (c.rotation == 0) {
            // With no start rotation the curve leaves the base along the normal.
            EXPECT_NEAR(curve->points[0].x, 100 - 2 * c.scaling, 1e-9);
        }
        EXPECT_EQ(blade.elements().back().type, PathElementType::Close);
    }
    // Without a base (no width) no blade is drawn.
    auto grass = MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>();
    EXPECT_TRUE(decorate(*grass, 0).isEmpty());
}

TEST(OuterDecorationShapes, SpikesStandOutsideAndInnerSpikesReachInward)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<MNSpikesPathGeneratorFilter> filter;
        double baseY;
        Point tip;
        double outset;
    };
    const Case cases[] = {
        {"spikes", MNBaseFilter::createNewFilter<MNSpikesPathGeneratorFilter>(), 199, {100, 215}, 15},
        {"inner spikes", MNBaseFilter::createNewFilter<MNInnerSpikesPathGeneratorFilter>(), 201, {100, 185}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.filter->setSpikeLength(15);
        c.filter->setSpikeWidth(8);
        c.filter->setSpikeRotation(0);
        const auto points = endPoints(decorate(*c.filter, 1));
        ASSERT_GE(points.size(), 4u);
        expectNear(points.front(), Point(104, c.baseY));
        expectNear(points[points.size() - 2], Point(96, c.baseY));
        expectNear(points.back(), c.tip);
        EXPECT_DOUBLE_EQ(c.filter->maximumOutsetOfDecorationForValuesAndEffectsScaling(
                             c.filter->heldValues(*c.filter->parameterSnapshot()), 1),
                         c.outset);
    }
}

TEST(OuterDecorationShapes, CracksRunInwardAsWedgesOrZigzagsAndTheirCountReshufflesThem)
{
    auto cracks = MNBaseFilter::createNewFilter<MNCracksPathGeneratorFilter>();
    cracks->setCrackLength(70);
    cracks->setCrackWidth(4);
    cracks->setCrackWiggleness(0);
    cracks->setCrackLengthRandomness(0);
    cracks->setCrackWiggleCount(7);

    // A straight wedge: base one point outside, as wide as the crack, tip 70 points in.
    const auto wedge = endPoints(decorate(*cracks, 1));
    expectNear(wedge.front(), Point(102, 201));
    double deepest = 1e9;
    for (const Point& p : wedge) {
        EXPECT_LE(std::fabs(p.x - 100), 2.0 + 1e-9);
        deepest = std::min(deepest, p.y);
    }
    EXPECT_NEAR(deepest, 130, 1e-6);
    EXPECT_NEAR(endPoints(decorate(*cracks, 2)).front().x, 104, 1e-9) << "the width scales too";

    // Zigzag: one more segment takes other random turns for the same crack. The first spine
    // point lies midway between the first points of both sides (after the five base points).
    // A fixed seed: with a new filter's own, one seed in two thousand gives turns at the 21st
    // and 24th places of its sequence closer than the check can tell apart.
    cracks->setCrackWiggleness(1);
    cracks->setSeedParameter("crackWiggleRotationRandomizeSeed", 20261230);
    const auto firstHeading = [&] {
        const auto points = endPoints(decorate(*cracks, 1, 100, 3));
        const Point spine((points[5].x + points.back().x) / 2, (points[5].y + points.back().y) / 2);
        return std::atan2(spine.y - 200, spine.x - 100);
    };
    const double seven = firstHeading();
    cracks->setCrackWiggleCount(8);
    EXPECT_GT(std::fabs(firstHeading() - seven), 1e-3);

    // A count of 0 (from a document) cuts only the base; 1 a single tip without sides.
    Values values = cracks->heldValues(*cracks->parameterSnapshot());
    values.crackWiggleness = 0;
    values.crackWiggleCount = 0;
    const Path baseOnly = decorate(*cracks, 1, 100, 1, &values);
    for (const Point& p : endPoints(baseOnly))
        EXPECT_NEAR(p.y, 201, 1e-9);
    EXPECT_EQ(baseOnly.elements().back().type, PathElementType::Close);
    values.crackWiggleCount = 1;
    const auto single = endPoints(decorate(*cracks, 1, 100, 1, &values));
    EXPECT_EQ(single.size(), endPoints(baseOnly).size() + 1);
    expectNear(single.back(), Point(100, 130));
}

TEST(OuterDecorationShapes, PerforationHolesAreEllipsesCentredOnTheInsetOutline)
{
    auto circles = MNBaseFilter::createNewFilter<MNCirclesPathDecorationPathGeneratorFilter>();
    EXPECT_EQ(circles->pathTraverseMode(), 2) << "holes get their own line";
    circles->setCircleSizeX(2);
    circles->setCircleSizeY(6);
    circles->setBorderInset(5);
    const Rect box = decorate(*circles, 1).pathBoundingBox();
    // Across the outline (along +y) 2, along it (x) 6.
    EXPECT_NEAR(box.origin.x, 97, 1e-3);
    EXPECT_NEAR(box.size.width, 6, 1e-3);
    EXPECT_NEAR(box.origin.y, 199, 1e-3);
    EXPECT_NEAR(box.size.height, 2, 1e-3);
    EXPECT_NEAR(MNCirclesPathDecorationPathGeneratorFilter::directionAngleOfVector(Point(0, 0)), M_PI, 1e-9);

    // The walk follows the outline inset by the border inset times the scaling.
    const auto values = circles->heldValues(*circles->parameterSnapshot());
    const auto inset = circles->
        alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
            MNPathDescriptor::create(Path::fromRect(Rect(0, 0, 100, 80))), {}, nullptr, Rect(), values, 2);
    ASSERT_TRUE(inset);
    const Rect bounds = inset->boundsOfPath();
    EXPECT_NEAR(bounds.origin.x, 10, 0.05);
    EXPECT_NEAR(bounds.size.width, 80, 0.1);
    EXPECT_NEAR(bounds.size.height, 60, 0.1);
}

namespace {

// Records, for every placement, its normal and whether a branch grew there.
class RecordingBranches : public MNBranchesPathGeneratorFilter
{
public:
    mutable std::vector<std::pair<Point, bool>> grown;
    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t nextIndex, double from,
        double to, Point up, const Run& run, std::int64_t count, const DecorationPass& pass) const override
    {
        const std::size_t before = path.elementCount();
        MNBranchesPathGeneratorFilter::
            addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
                path, point, previousIndex, nextIndex, from, to, up, run, count, pass);
        grown.emplace_back(up, path.elementCount() > before);
    }
};

} // namespace

TEST(OuterDecorationShapes, BranchesGrowOnlyWithin110DegreesOfTheirDirectionAndLeaningForwardIsReversed)
{
    auto branches = std::make_shared<RecordingBranches>();
    branches->initForCopyOrDecoder(false);
    branches->setBranchDirection(0);
    branches->setBranchDirectionRandomnessFactor(0);
    branches->setDistanceOnPath(10);
    branches->setDistanceOnPathRandomnessFactor(0);
    auto circle = MNPathDescriptor::create(Path::fromEllipseInRect(Rect(0, 0, 400, 400)));
    circle->flattenWithFlatness(0.1);
    const auto values = branches->heldValues(*branches->parameterSnapshot());
    const Decorations::PlaneList none;
    const Decorations::RepresentationPointer noRepresentation;
    branches->decorationPathForOutline(circle, {values, 1, none, noRepresentation, Rect(), 0});
    ASSERT_GT(branches->grown.size(), 100u);
    int bare = 0;
    for (const auto& [up, grew] : branches->grown) {
        const double angle = std::acos(std::clamp(up.y, -1.0, 1.0)) * 180 / M_PI;
        if (angle > 110.5) {
            EXPECT_FALSE(grew) << angle;
        }
        if (angle < 100) {
            EXPECT_TRUE(grew) << angle;
        }
        bare += angle > 110.5;
    }
    // The lower 140 degrees of the circle, about 39 percent of its placements, stay bare.
    EXPECT_NEAR(double(bare) / double(branches->grown.size()), 140.0 / 360.0, 0.03);

    // On the top edge the walk runs towards +x: a branch towards +x leans forward and is
    // reversed (it starts with the curves), one towards -x starts along the outline.
    struct Case
    {
        double direction;
        PathElementType second;
    };
    for (const Case c : {Case{90, PathElementType::Cubic}, Case{-90, PathElementType::Line}}) {
        SCOPED_TRACE(c.direction);
        branches->setBranchDirection(c.direction);
        branches->setBranchWidthRandomnessFactor(0);
        branches->setBranchLengthRandomnessFactor(0);
        const Path branch = decorate(*branches, 1);
        ASSERT_GT(branch.elementCount(), 2u);
        EXPECT_EQ(branch.element(1).type, c.second);
    }
}

TEST(OuterDecorationShapes, SplatterSkipsSharpCornersAndScalesItsReachButNotItsArch)
{
    auto splatter = MNBaseFilter::createNewFilter<MNSplatterPathGeneratorFilter>();
    splatter->setSplatterLengthRandomnessFactor(0);
    splatter->setSplatterSizeRandomnessFactor(0);
    // One point before the square's corner: the stretch turns 90 degrees at once.
    EXPECT_TRUE(decorate(*splatter, 1, 199).isEmpty());

    for (const float scaling : {1.0f, 2.0f}) {
        SCOPED_TRACE(scaling);
        const Path blob = decorate(*splatter, scaling);
        ASSERT_FALSE(blob.isEmpty());
        const auto points = endPoints(blob);
        // The stretch runs 4 sizes along the outline, one point inside it.
        double farthest = 0;
        for (const Point& p : points)
            if (std::fabs(p.y - 199) < 1e-9)
                farthest = std::max(farthest, p.x);
        EXPECT_NEAR(farthest, 100 + 4 * 6 * scaling, 1e-6);
        // No drop reaches farther than the length beyond the arch, whose height is a third of
        // the size whatever the scaling.
        for (const Point& p : points)
            EXPECT_LE(p.y - 199, 6.0 / 3.0 + 35.0 * scaling + 1e-6);
    }
}
