// The colour mesh: which vertices are joined (convex and concave outlines, holes, islands, the
// length limit), how chords and contour lines are spread over paths, the colour variation, and
// that the grid form of the crossing test finds exactly the chords of the plain form.

#include "InnerDecorationTestSupport.h"

#include "core/filters/MNColorFillDrawModifier.h"
#include "core/filters/paths/MNColorMeshChords.h"
#include "core/filters/paths/MNColorMeshPathGeneratorFilter.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace filltest;
using namespace innertest;

namespace {

using Chord = std::pair<std::size_t, std::size_t>;
using Mesh = MNColorMeshPathGeneratorFilter;

// A closed run (last point repeating the first) in the order given.
std::vector<Point> run(std::vector<Point> points)
{
    // The list must not be empty, since front() is read. A triangle becomes four points, the
    // fourth equal to the first.
    points.push_back(points.front());
    return points;
}

// Gathers runs into one vertex list and one segment list. Indices continue from run to run: after
// an outline of four corners, a hole's first corner is vertex 4. Add every run before asking for
// chords, because chords are worked out from whatever the two lists hold at that moment.
struct Graph {
    std::vector<MNColorMeshVertex> vertices;
    std::vector<MNColorMeshSegment> segments;
    void add(const std::vector<Point>& closed)
    {
        MNColorMeshChords::fillEdgeListAndDoNotCrossLinesListForRun(vertices, segments, closed.data(),
                                                                   std::int64_t(closed.size()));
    }
    // Keeps the index pairs in the order connectVertices reports them, so comparing two results as
    // vectors compares their order too. The default length of 0 goes with the limit being off.
    std::vector<Chord> chords(bool grid = true, bool limit = false, double length = 0) const
    {
        std::vector<Chord> made;
        MNColorMeshChords::connectVertices(vertices, segments, limit, length, grid,
                                           [&](std::size_t i, std::size_t j) { made.emplace_back(i, j); });
        return made;
    }
};

// Clockwise in y-up coordinates: the filled area on the right of the direction of travel.
std::vector<Point> clockwiseRegularPolygon(Point centre, double radius, int corners)
{
    std::vector<Point> points;
    for (int i = 0; i < corners; ++i) {
        // The minus sign makes the order clockwise: four corners of radius 100 about the origin
        // run (100, 0), (0, -100), (-100, 0), (0, 100).
        const double angle = -2 * M_PI * i / corners;
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

// The lines of a path's (move, line) subpaths.
std::vector<std::pair<Point, Point>> linesOf(const Path& path)
{
    // The start changes on a move and not on a line, so a second line after the same move would be
    // reported from the old start instead of the previous line's end. Elements of other types are
    // passed over.
    std::vector<std::pair<Point, Point>> lines;
    Point start;
    for (const auto& element : path.elements()) {
        if (element.type == platform::PathElementType::Move)
            start = element.points[0];
        else if (element.type == platform::PathElementType::Line)
            lines.emplace_back(start, element.points[0]);
    }
    return lines;
}

Mesh::Values meshValues()
{
    Mesh::Values values;
    // The values store what the helper returns for a sequence of numbers between 0 and 1,
    // fractions allowed. The other fields keep their defaults, which the tests override one by
    // one.
    values.colorVariationSizeRandomnessSeed = HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        0, Mesh::kSeedSequenceLength, HVRandomRange{0, 1}, false);
    return values;
}

} // namespace

TEST(ColorMeshChords, AConvexOutlineJoinsEveryPairOfNonNeighbouringVertices)
{
    for (int corners : {4, 6, 9}) {
        SCOPED_TRACE(corners);
        Graph graph;
        graph.add(run(clockwiseRegularPolygon({0, 0}, 100, corners)));
        const auto chords = graph.chords();
        // Each corner joins all but itself and its two neighbours, and halving counts each pair
        // once: 2 chords for 4 corners, 9 for 6 and 27 for 9.
        EXPECT_EQ(chords.size(), std::size_t(corners * (corners - 3) / 2));
        // The pair of first and last corner needs its own test, since they are neighbours across
        // the point where the run closes.
        for (const auto& [i, j] : chords)
            EXPECT_FALSE(j == i + 1 || (i == 0 && j == std::size_t(corners - 1))) << "neighbours are never joined";
    }
}

TEST(ColorMeshChords, AConcaveOutlineLacksTheChordsThatLeaveTheShape)
{
    // An L: the notch's corner at (10, 10).
    const std::vector<Point> corners{{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}};
    Graph graph;
    graph.add(run(corners));
    const auto chords = graph.chords();
    const Path shape = polygon(corners);
    const std::set<Chord> joined(chords.begin(), chords.end());
    EXPECT_TRUE(joined.count({0, 3})) << "from the far corner to the notch, inside";
    // The line from (0, 20) to (20, 10) is at y = 14 when x = 12, inside the notch, where nothing
    // is filled.
    EXPECT_FALSE(joined.count({1, 4})) << "across the notch, outside";
    EXPECT_FALSE(joined.count({2, 5})) << "through the notch's edge";
    for (const auto& [i, j] : chords) {
        // A chord may graze the notch's corner, never leave the shape.
        const Point a = corners[i], b = corners[j];
        // Quarter points are sampled instead of the middle because the chord from (0, 20) to (20,
        // 0) has its middle exactly on the notch's corner. Its quarter points, (5, 15) and (15,
        // 5), lie clearly inside.
        for (double f : {0.25, 0.75})
            EXPECT_TRUE(shape.containsPoint(Point(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)))) << i << "-" << j;
    }
}

TEST(ColorMeshChords, AHolesVerticesJoinTheOuterMeshAndItsEdgesBlockChords)
{
    Graph graph;
    // The outer corners become vertices 0 to 3 and the hole's corners 4 to 7, which the pairs
    // looked up below depend on.
    graph.add(run({{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    // The hole runs the other way round, keeping the filled area on its right.
    graph.add(run({{40, 40}, {60, 40}, {60, 60}, {40, 60}}));
    const auto chords = graph.chords();
    std::set<Chord> joined(chords.begin(), chords.end());
    EXPECT_FALSE(joined.count({0, 2})) << "the diagonal runs through the hole";
    EXPECT_TRUE(joined.count({0, 4})) << "outer corner to the hole's nearest corner";
    for (const auto& [i, j] : chords) {
        const Point a = graph.vertices[i].point, b = graph.vertices[j].point;
        const Point middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        // A chord between opposite corners of the hole, vertices 4 and 6, would have its middle at
        // (50, 50) and fail here.
        EXPECT_FALSE(middle.x > 40 && middle.x < 60 && middle.y > 40 && middle.y < 60) << "no chord inside the hole";
    }
}

TEST(ColorMeshChords, ARunOfFewerThanFourPointsAddsNothing)
{
    Graph graph;
    // Two points close to a run of three, one below the limit. No segments may stay behind either,
    // as they would block chords of other runs.
    graph.add(run({{0, 0}, {0, 10}}));
    EXPECT_TRUE(graph.vertices.empty());
    EXPECT_TRUE(graph.segments.empty());
    graph.add(run({{0, 0}, {0, 10}, {10, 0}}));
    EXPECT_EQ(graph.vertices.size(), 3u) << "four points, the last repeating the first";
}

TEST(ColorMeshChords, TheGridFindsExactlyThePlainChords)
{
    // A fixed engine seed gives the same shapes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.6, 1.0);
    for (int shape = 0; shape < 6; ++shape) {
        SCOPED_TRACE(shape);
        std::vector<Point> outer;
        const int corners = 60 + shape * 40;
        for (int i = 0; i < corners; ++i) {
            const double angle = -2 * M_PI * i / corners;
            // Corners alternate between a radius of 120 to 200 and one of 72 to 120, which makes a
            // spiky outline with many chords to reject.
            const double r = (i % 2 ? 120 : 200) * jitter(random);
            outer.emplace_back(r * std::cos(angle), r * std::sin(angle));
        }
        Graph graph;
        graph.add(run(outer));
        std::vector<Point> hole;
        for (int i = 0; i < 24; ++i) {
            const double angle = 2 * M_PI * i / 24;
            // The hole reaches at most about 41 from the origin, well inside the innermost outer
            // corner at 72, so the two runs never cross. Its positive angle runs it against the
            // outline's direction.
            hole.emplace_back(30 * std::cos(angle) + 10, 30 * std::sin(angle) - 5);
        }
        graph.add(run(hole));
        for (bool limit : {false, true}) {
            const auto plain = graph.chords(false, limit, 150);
            // Vector equality asks for the same chords in the same order, not merely the same set.
            EXPECT_EQ(graph.chords(true, limit, 150), plain);
            // Keeps the comparison from passing on two empty or nearly empty results.
            EXPECT_GT(plain.size(), std::size_t(corners));
        }
    }
}

TEST(ColorMesh, AnIslandInAHoleGetsAMeshOfItsOwn)
{
    platform::MutablePath path;
    path.addRect(Rect(0, 0, 300, 300));
    // Reversing the middle square keeps the filled area on the right of its edges, as for the
    // outer square and the island, which both run in the usual direction.
    path.addPath(HVPathsHelper::reversePath(Path::fromRect(Rect(80, 80, 140, 140))));
    path.addRect(Rect(120, 120, 60, 60));
    const auto mesh = Mesh::meshForOutline(path.path(), Rect(0, 0, 300, 300), meshValues());
    // One point wider than the island on each side, so that vertices lying on its edge count as
    // inside. The hole's edge is another 39 points away, so none of its vertices are caught.
    const Rect island(119, 119, 62, 62);
    int islandChords = 0;
    for (const auto& meshPath : mesh.meshPaths)
        for (const auto& [a, b] : linesOf(meshPath.path())) {
            const bool aIn = platform::rectContainsPoint(island, a);
            const bool bIn = platform::rectContainsPoint(island, b);
            EXPECT_EQ(aIn, bIn) << "no chord joins the island to the outer mesh";
            islandChords += aIn && bIn;
        }
    // Without this, a mesh that left the island out altogether would pass the check above.
    EXPECT_GT(islandChords, 0);
}

TEST(ColorMesh, SpreadsChordsAndContourLinesOverPaths)
{
    struct Case {
        const char* name;
        Path outline;
        Rect bounds;
        double contourWidth;
        // The exact number of paths expected, or 0 where at least four are asked for instead.
        std::size_t paths;
        bool contours;
    };
    const Case cases[] = {
        {"a small square: fewer than 120 points", Path::fromRect(Rect(0, 0, 100, 100)), Rect(0, 0, 100, 100), 2.5, 3,
         true},
        {"contour width 0: no contour lines", Path::fromRect(Rect(0, 0, 100, 100)), Rect(0, 0, 100, 100), 0, 3, false},
        {"a star with a hole: many points", starWithHole({200, 200}, 190, 90, 40, 40), Rect(10, 10, 380, 380), 2.5, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto values = meshValues();
        values.contourLineWidth = c.contourWidth;
        values.precision = 1.5;
        const auto mesh = Mesh::meshForOutline(c.outline, c.bounds, values);
        // The two lists run in parallel. With contour width 0 there are still three contour paths,
        // all of them empty.
        ASSERT_EQ(mesh.meshPaths.size(), mesh.contourPaths.size());
        if (c.paths) {
            EXPECT_EQ(mesh.meshPaths.size(), c.paths);
        } else {
            EXPECT_GE(mesh.meshPaths.size(), 4u);
        }
        bool anyContour = false;
        for (const auto& contour : mesh.contourPaths)
            anyContour = anyContour || !contour.isEmpty();
        EXPECT_EQ(anyContour, c.contours);
        EXPECT_FALSE(mesh.meshPaths.front().isEmpty());
    }
}

TEST(ColorMesh, NoChordIsLongerThanTheLimit)
{
    auto values = meshValues();
    values.limitLength = true;
    values.lengthLimitation = 120;
    const auto mesh = Mesh::meshForOutline(starWithHole({200, 200}, 190, 90, 7, 40), Rect(10, 10, 380, 380), values);
    int chords = 0;
    for (const auto& path : mesh.meshPaths)
        for (const auto& [a, b] : linesOf(path.path())) {
            // The tiny allowance covers rounding in the length of a chord that sits right at the
            // limit.
            EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), 120 + 1e-9);
            ++chords;
        }
    // The limit must thin the mesh without emptying it, or the loop above would have nothing to
    // check.
    EXPECT_GT(chords, 20);
}

TEST(ColorMesh, AnExtremePrecisionIsHeldToItsRangeAndAMeshToItsVertexCap)
{
    auto mesh = MNBaseFilter::createNewFilter<Mesh>();
    struct Case {
        double precision;
        double used;
    };
    // The usable range is 0.5 to 1.5. Zero, negative numbers and NaN end at the lower bound, 1e30
    // at the upper one, and 1.2 passes through unchanged.
    for (const Case& c : {Case{0, 0.5}, Case{double(NAN), 0.5}, Case{1e30, 1.5}, Case{-3, 0.5}, Case{1.2, 1.2}}) {
        Mesh::Values values;
        values.precision = c.precision;
        EXPECT_EQ(mesh->usableValues(values).precision, c.used) << c.precision;
    }
    // A comb of 400 teeth: thousands of points after simplification, meshed with at most the cap's
    // vertices all the same.
    std::vector<Point> comb{{0, 0}, {0, 110}};
    // Each tooth adds four points, so with the three others the outline has 1603 corners before
    // any subdivision. The long flanks, 100 points high, are there to be subdivided.
    for (int tooth = 0; tooth < 400; ++tooth) {
        const double x = 2.0 * tooth;
        comb.insert(comb.end(), {{x + 1, 110}, {x + 1, 10}, {x + 2, 10}, {x + 2, 110}});
    }
    comb.push_back({801, 0});
    Mesh::Values fine;
    fine.precision = 1.5;
    const auto made = Mesh::meshForOutline(polygon(comb), Rect(0, 0, 801, 110), mesh->usableValues(fine));
    {
        // Without the cap the walk's own thresholds keep far more.
        auto walk = MNPathDescriptorStructuredIterator::create(polygon(comb));
        // The thresholds scale with d, the width plus the height of the bounds (801 + 110), and
        // with the precision. The subdivision length comes to about 40, shorter than a flank. They
        // have to be set before buildRuns, which does the walk.
        const double d = 911, p = 1.5;
        walk->setDeltaDifferenceThresholdForDroppingPoints(0.5 / p);
        walk->setDeltaLengthThresholdForDroppingPoints(0.02 * d / p);
        walk->setDeltaLengthThresholdForSubdivision(0.1 * d / (p * p));
        walk->setMaximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints(0.125 * d / p);
        walk->buildRuns();
        // One closed outline gives one run; this must hold before runs()[0] is read.
        ASSERT_EQ(walk->runs().size(), 1u);
        // Shows that the outline really exceeds the cap, by more than 500 points, so the count
        // further down is held by the cap and not by a simple shape.
        EXPECT_GT(walk->runs()[0]->pointCount(), Mesh::kMaximumMeshVertices + 500);
        walk->teardown();
    }
    // Counts distinct starting points of the contour lines. Each vertex of a closed outline begins
    // one line, so this recovers the mesh's vertices without looking inside it, and the set drops
    // repeats.
    std::set<std::pair<double, double>> vertices;
    for (const auto& contour : made.contourPaths)
        for (const auto& [a, b] : linesOf(contour.path()))
            vertices.insert({a.x, a.y});
    EXPECT_LE(std::int64_t(vertices.size()), Mesh::kMaximumMeshVertices);
    // The cap must thin the vertices, not throw the outline away.
    EXPECT_GT(vertices.size(), 100u);
}

TEST(ColorMesh, VariationTurnsOnlyTheHueOfColouredPlanes)
{
    const std::int64_t seed = meshValues().colorVariationSizeRandomnessSeed;
    const Mesh::Components blue{0, 0, 1, 0.8};
    const Mesh::Components grey{0.4, 0.4, 0.4, 1};
    for (std::int64_t index : {0, 3, 10000, 10002}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Mesh::variedColor(blue, 0, seed, index), platform::Color::rgb(0, 0, 1, 0.8)) << "variation 0";
        // Grey has no saturation, so turning its hue changes nothing even at full variation.
        EXPECT_EQ(Mesh::variedColor(grey, 1, seed, index), platform::Color::rgb(0.4, 0.4, 0.4, 1)) << "grey stays grey";
    }
    int turned = 0;
    for (std::int64_t index = 0; index < 20; ++index) {
        const auto varied = Mesh::variedColor(blue, 1, seed, index);
        double h, s, b, a;
        varied.getHSB(&h, &s, &b, &a);
        // Saturation, brightness and alpha must come back as they went in: 1, 1 and 0.8 for this
        // blue.
        EXPECT_NEAR(s, 1, 1e-9);
        EXPECT_NEAR(b, 1, 1e-9);
        EXPECT_NEAR(a, 0.8, 1e-9);
        // Pure blue has the hue 2/3; a plane counts as turned once it has moved by more than a
        // thousandth.
        turned += std::abs(h - 2.0 / 3.0) > 1e-3;
    }
    // Not all 20 are required, because a drawn turn may happen to be close to zero.
    EXPECT_GT(turned, 15);
}

TEST(ColorMesh, PlanesAreStrokedInTheMeshAndContourColours)
{
    Canvas canvas({300, 300});
    auto star = placePath(canvas, starWithHole({150, 150}, 130, 70, 6, 35));
    auto mesh = MNBaseFilter::createNewFilter<Mesh>();
    addAsAPersonDoes(star, mesh);
    // With variation off, each mesh plane must carry the mesh colour itself, which allows the
    // exact comparison below.
    mesh->setMeshColorVariation(0);
    auto compositor = canvas.compositor();
    // The second pass rebuilds with nothing changed, and the planes must come out with the same
    // colours and stroke mode.
    for (const char* pass : {"dirty", "clean"}) {
        SCOPED_TRACE(pass);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = pathPlanesOfFilter(*representationOf(*compositor, star), *mesh);
        int meshPlanes = 0, contourPlanes = 0;
        for (const auto& plane : planes) {
            ASSERT_TRUE(plane->pathDescriptor());
            EXPECT_EQ(plane->pathDescriptor()->pathMode(), MNPathDescriptor::kPathModeStroke);
            std::shared_ptr<MNColorFillDrawModifier> fill;
            // Takes the first colour fill among the modifiers; once one is found, the rest are
            // skipped.
            for (const auto& modifier : plane->pathDrawModifiers())
                if (!fill)
                    fill = std::dynamic_pointer_cast<MNColorFillDrawModifier>(modifier);
            ASSERT_TRUE(fill);
            const auto color = fill->colorHandle()->color()->platformColor();
            // The type flags tell the two kinds of plane apart; any plane without the mesh bits is
            // taken as a contour plane and must have the darker blue.
            if (plane->typeFlags() & Mesh::kMeshPlaneTypeFlags) {
                ++meshPlanes;
                EXPECT_EQ(color, platform::Color::rgb(0, 0, 1, 1));
            } else {
                ++contourPlanes;
                EXPECT_EQ(color, platform::Color::rgb(0, 0, 0.5, 1));
            }
        }
        // Counted afresh in each pass, so neither kind may vanish when the clean pass runs.
        EXPECT_GE(meshPlanes, 3);
        EXPECT_GE(contourPlanes, 3);
    }
    compositor->teardown();
}
