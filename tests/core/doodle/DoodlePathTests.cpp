// A doodle layer's region: runs built from the polygon tree with holes and islands, unions and
// differences with strokes, copies, the archive, and what outside input must not break.

#include "DoodleTestSupport.h"

#include "core/doodle/MNDoodleControllerLayerFillMarker.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <set>

using namespace doodletest;
using Run = MNDoodleControllerPathRun;

namespace {

// Checks a region's life from polygons to runs and back: building, nesting, unions and
// differences, copying, archiving, bad coordinates, caches, fill markers and the smoothed outline.
// Most tests build a region with regionOf, change it through a descriptor or by moving run points,
// and then look at runs() and hierarchicalRuns(). Points moved directly, and runs that were copied
// or decoded, need pathPointsHaveBeenChanged before hole flags and parents can be relied on. That
// rebuild replaces the runs, so the tests fetch them again from the region afterwards.
std::vector<Point> locations(const MNDoodleControllerPathRunPointer& run)
{
    return run->pointLocations();
}

// --- Building -----------------------------------------------------------------------------

TEST(DoodlePath, ASquareIsOneClosedTopLevelRun)
{
    auto region = regionOf({square(0, 0, 10)});
    ASSERT_EQ(region->runs().size(), 1u);
    ASSERT_EQ(region->hierarchicalRuns().size(), 1u);
    const auto run = region->runs()[0];
    EXPECT_EQ(run, region->hierarchicalRuns()[0]);
    EXPECT_FALSE(run->isHole());
    EXPECT_FALSE(run->parentRun());
    const std::vector<Point> p = locations(run);
    // Four corners plus a closing point that repeats the first.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.back(), p.front());
    using Corners = std::set<std::pair<double, double>>;
    // A set, because the corner a run starts at is not part of the promise.
    const Corners corners{{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
    EXPECT_EQ(corners, (Corners{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Built from the tree's outer contour reversed: clockwise in y-up coordinates.
    double area = 0;
    // The shoelace sum gives twice the signed area, so this square yields -200 when clockwise and
    // 200 otherwise. The closing point supplies the last side, so no wrap-around term is needed.
    for (std::size_t i = 1; i < p.size(); ++i)
        area += p[i - 1].x * p[i].y - p[i].x * p[i - 1].y;
    EXPECT_LT(area, 0);
}

TEST(DoodlePath, HolesAndIslandsNestUnderTheirRuns)
{
    // The squares span 0 to 100, 10 to 90 and 30 to 50, each strictly inside the one before, and
    // the false marks the middle one as the hole.
    auto region = regionOf({square(0, 0, 100), square(10, 10, 80, false), square(30, 30, 20)});
    ASSERT_EQ(region->runs().size(), 3u);
    const auto outer = region->runs()[0];
    const auto hole = region->runs()[1];
    const auto island = region->runs()[2];
    EXPECT_FALSE(outer->isHole());
    EXPECT_TRUE(hole->isHole());
    EXPECT_FALSE(island->isHole());
    EXPECT_EQ(hole->parentRun(), outer);
    EXPECT_EQ(island->parentRun(), hole);
    // Only the hole is a direct child of the outer run. The island hangs under the hole, so the
    // top level below holds one run although runs() lists three.
    ASSERT_EQ(outer->childRuns().size(), 1u);
    EXPECT_EQ(outer->childRuns()[0], hole);
    ASSERT_EQ(region->hierarchicalRuns().size(), 1u);

    // The deepest run that contains the point wins: {40, 40} lies inside all three squares and
    // gives the island, while {15, 15} is outside the island and gives the hole.
    EXPECT_EQ(region->findBestRunAtPoint({5, 5}), outer);
    EXPECT_EQ(region->findBestRunAtPoint({15, 15}), hole);
    EXPECT_EQ(region->findBestRunAtPoint({40, 40}), island);
    EXPECT_EQ(region->findBestRunAtPoint({150, 40}), nullptr);
    // Given the flat list, the search answers with the outer run for the same point, so the choice
    // of list matters: it does not go down to the deepest run here.
    EXPECT_EQ(region->findBestRunAtPointInRuns({40, 40}, region->runs()), outer);
}

TEST(DoodlePath, DegenerateRunsVanishAndGridCellsCollapse)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> polygons;
        std::size_t runs;
    };
    // The triangle's sides are 0.9 and about 0.83 twice, all under 1. The sliver is thinner than
    // that but 30 long, so being narrow in one direction is not enough to vanish.
    for (const Case& c : std::vector<Case>{
             {"a triangle with sides under 1 goes", {{{0, 0}, {0.9, 0}, {0.45, 0.7}}}, 0},
             {"a 0.5 x 30 sliver stays", {{{0, 0}, {0.5, 0}, {0.5, 30}, {0, 30}}}, 1},
             {"two points are no run", {{{0, 0}, {10, 10}}}, 0},
             {"an empty path", {}, 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regionOf(c.polygons)->runs().size(), c.runs);
    }
    // Consecutive points in one cell of the 0.0001 grid become one integer point.
    auto region = regionOf({{{0, 0}, {0.00003, 0.00005}, {10, 0}, {10, 10}, {0, 10}}});
    // Four corners and the closing point make five; a sixth would mean the two points near the
    // origin had stayed apart.
    ASSERT_EQ(region->runs().size(), 1u);
    EXPECT_EQ(region->runs()[0]->points().size(), 5u);
}

TEST(DoodlePath, UnionsAndDifferencesRebuildTheRuns)
{
    auto region = regionOf({square(0, 0, 20)});
    region->addPathDescriptor(polygonDescriptor({square(50, 50, 10)}));
    EXPECT_EQ(region->hierarchicalRuns().size(), 2u);
    EXPECT_EQ(region->runs().size(), 2u);

    // Overlapping: one run again, covering both.
    region->addPathDescriptor(polygonDescriptor({{{15, 15}, {55, 15}, {55, 55}, {15, 55}}}));
    // The new square runs from 15 to 55 and so overlaps the corner of the first (0 to 20) and of
    // the second (50 to 60), joining all three.
    ASSERT_EQ(region->runs().size(), 1u);
    const platform::Rect box = region->boundingBoxOfRuns();
    EXPECT_EQ(box, platform::Rect(0, 0, 60, 60));

    // A band across the square splits it.
    auto split = regionOf({square(0, 0, 30)});
    // The band reaches 5 past both sides, so no thin bridge is left at the edges; what remains is
    // y from 0 to 10 and from 20 to 30.
    split->subtractPathDescriptor(polygonDescriptor({{{-5, 10}, {35, 10}, {35, 20}, {-5, 20}}}));
    ASSERT_EQ(split->runs().size(), 2u);
    EXPECT_EQ(split->hierarchicalRuns().size(), 2u);
    // A hole cut into the middle.
    auto holed = regionOf({square(0, 0, 30)});
    holed->subtractPathDescriptor(polygonDescriptor({square(10, 10, 10)}));
    ASSERT_EQ(holed->runs().size(), 2u);
    // The hole follows the run it was cut from in runs(), which is why it is looked up at index 1.
    EXPECT_TRUE(holed->runs()[1]->isHole());

    // A missing stroke changes nothing; a stroked (not filled) descriptor counts by its outline.
    holed->addPathDescriptor(nullptr);
    EXPECT_EQ(holed->runs().size(), 2u);
    // A bare line encloses no area, so filled it would add nothing. At width 4 its outline spans x
    // from 98 to 102, clear of the holed square, and becomes a second top-level run.
    platform::MutablePath line;
    line.moveTo({100, 0});
    line.lineTo({100, 50});
    auto stroke = MNPathDescriptor::create(line.path());
    stroke->setPathMode(MNPathDescriptor::kPathModeStroke);
    stroke->setStrokeLineWidth(4);
    holed->addPathDescriptor(stroke);
    EXPECT_EQ(holed->hierarchicalRuns().size(), 2u);
}

TEST(DoodlePath, RebuildingFromItsOwnRunsKeepsEveryPoint)
{
    // Fractional corners: k / 10,000 has no exact binary form, and rounding down would drop a
    // cell at every rebuild.
    auto region = regionOf({{{0.1234, 0.5678}, {37.0003, 0.9127}, {36.4441, 29.3339}, {0.0007, 30.3003}},
                            {{10.1111, 10.2222}, {20.3333, 10.4444}, {20.5555, 20.6666}}});
    // Without this check an empty region would pass both loops below with nothing compared.
    ASSERT_FALSE(region->runs().empty());
    std::vector<std::vector<Point>> before;
    for (const auto& run : region->runs())
        before.push_back(locations(run));
    for (int i = 0; i < 20; ++i)
        region->pathPointsHaveBeenChanged();
    ASSERT_EQ(region->runs().size(), before.size());
    // Compares the points in order and exactly, so even a changed starting corner or a shift of
    // one grid cell fails.
    for (std::size_t r = 0; r < before.size(); ++r)
        EXPECT_EQ(locations(region->runs()[r]), before[r]) << "run " << r;
    // A union with something far away leaves them too.
    region->addPathDescriptor(polygonDescriptor({square(500, 500, 5)}));
    ASSERT_EQ(region->runs().size(), before.size() + 1);
    for (std::size_t r = 0; r < before.size(); ++r) {
        // The union may list the runs in another order, so each old run is searched for among all
        // of them, though its own points must still match exactly.
        bool kept = false;
        for (const auto& run : region->runs())
            kept = kept || locations(run) == before[r];
        EXPECT_TRUE(kept) << "run " << r;
    }
}

// The runs as rings of points (any start), in any order.
std::multiset<std::vector<std::pair<double, double>>> ringsOf(const MNDoodleControllerPath& region)
{
    std::multiset<std::vector<std::pair<double, double>>> rings;
    for (const auto& run : region.runs()) {
        std::vector<Point> p = run->pointLocations();
        // The closing point has to go before the rotation, or the old start would end up twice in
        // the middle of the ring.
        if (p.size() > 1 && p.front() == p.back())
            p.pop_back();
        std::vector<std::pair<double, double>> ring;
        for (const Point& q : p)
            ring.emplace_back(q.x, q.y);
        // Turning the ring so that its smallest point leads makes rings with different starts
        // equal: (10, 0), (10, 10), (0, 10), (0, 0) becomes (0, 0), (10, 0), (10, 10), (0, 10).
        // Direction is kept, so a reversed ring still differs.
        if (!ring.empty())
            std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
        rings.insert(ring);
    }
    return rings;
}

TEST(DoodlePath, AfterEveryUnionAndDifferenceAnotherRebuildChangesNothing)
{
    // The second pass is left out when the first gave back its own input; a rebuild then must
    // find nothing to change. Random blobs, pen and eraser in turn.
    std::srand(7);
    // The fixed seed above makes a failing step repeatable with the same C library, as long as the
    // order of the calls to random and std::rand stays the same.
    auto random = [](double low, double high) { return low + (high - low) * (std::rand() / double(RAND_MAX)); };
    auto region = MNDoodleControllerPath::create();
    for (int step = 0; step < 40; ++step) {
        std::vector<Point> blob;
        const Point c(random(0, 200), random(0, 200));
        const int count = 5 + std::rand() % 40;
        for (int i = 0; i < count; ++i) {
            // The angle only grows around the centre, so a blob can be jagged, with radii from 5
            // to 40, but does not cross itself. Crossings come from blobs meeting the region.
            const double t = 2 * M_PI * i / count;
            const double r = random(5, 40);
            blob.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
        }
        // Steps 2, 5, 8 and so on erase, which is 13 of the 40.
        if (step % 3 == 2)
            region->subtractPathDescriptor(polygonDescriptor({blob}));
        else
            region->addPathDescriptor(polygonDescriptor({blob}));
        const auto before = ringsOf(*region);
        const std::size_t top = region->hierarchicalRuns().size();
        region->pathPointsHaveBeenChanged();
        // Stops at the first step that differs, since later steps build on the same region and
        // would only repeat the failure.
        ASSERT_EQ(ringsOf(*region), before) << "step " << step;
        ASSERT_EQ(region->hierarchicalRuns().size(), top);
    }
    // Guards against a run of steps that leaves too simple a region to prove much.
    EXPECT_GT(region->runs().size(), 3u);
}

TEST(DoodlePath, ACopySharesNothingAndHasNoHierarchyUntilRebuilt)
{
    auto region = regionOf({square(0, 0, 100), square(10, 10, 80, false)});
    auto copy = platform::copyAs<MNDoodleControllerPath>(region);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild());
    EXPECT_TRUE(copy->hierarchicalRuns().empty());
    ASSERT_EQ(copy->runs().size(), 2u);
    // Holds the addresses of runs and points alike, so one lookup finds an object of either kind
    // that the copy still shares.
    std::set<const void*> original;
    for (const auto& run : region->runs()) {
        original.insert(run.get());
        for (const auto& point : run->points())
            original.insert(point.get());
    }
    for (const auto& run : copy->runs()) {
        EXPECT_FALSE(original.count(run.get()));
        EXPECT_FALSE(run->parentRun());
        for (const auto& point : run->points())
            EXPECT_FALSE(original.count(point.get()));
    }
    // The hole flag is copied although the parent link is not, so a copy knows its holes before
    // its nesting.
    EXPECT_TRUE(copy->runs()[1]->isHole());
    copy->pathPointsHaveBeenChanged();
    EXPECT_FALSE(copy->hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild());
    ASSERT_EQ(copy->hierarchicalRuns().size(), 1u);
    EXPECT_EQ(copy->runs()[1]->parentRun(), copy->runs()[0]);
    // Changing the copy leaves the source alone.
    copy->runs()[0]->mutablePoints()[0]->setLocation({-50, -50});
    // The moved corner would stretch the source's box to -50 if the point were shared.
    EXPECT_EQ(region->boundingBoxOfRuns(), platform::Rect(0, 0, 100, 100));
}

// --- The archive --------------------------------------------------------------------------

TEST(DoodlePath, TheArchiveKeepsRunsAndPointsAndHolesAreRecomputed)
{
    auto region = regionOf({square(0, 0, 100), square(10, 10, 80, false), square(30, 30, 20)});
    auto bytes = platform::KeyedArchiver::archivedData(region);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    // The key names can be read as plain text in the bytes, so renaming one shows up here.
    for (const char* key : {"runs", "points", "isHole", "location"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNDoodleControllerPath"});
    ASSERT_TRUE(read);
    auto decoded = read->objectAs<MNDoodleControllerPath>();
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->runs().size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(locations(decoded->runs()[r]), locations(region->runs()[r]));
        EXPECT_FALSE(decoded->runs()[r]->isHole()); // not read back
    }
    // Only the rebuild brings the flags back: it works them out from how the runs nest, so decoded
    // runs must not be asked about holes before it.
    decoded->pathPointsHaveBeenChanged();
    ASSERT_EQ(decoded->runs().size(), 3u);
    EXPECT_FALSE(decoded->runs()[0]->isHole());
    EXPECT_TRUE(decoded->runs()[1]->isHole());
    EXPECT_FALSE(decoded->runs()[2]->isHole());
    EXPECT_EQ(decoded->runs()[2]->parentRun(), decoded->runs()[1]);
}

TEST(DoodlePath, CorruptArchivesFailWithAnErrorAndLoseNothing)
{
    auto region = regionOf({square(0, 0, 10)});
    auto bytes = platform::KeyedArchiver::archivedData(region);
    ASSERT_TRUE(bytes);
    // Cut short, flipped bytes, and a different class where runs are expected.
    std::vector<platform::ValueData> bad;
    bad.emplace_back(bytes->begin(), bytes->begin() + static_cast<long>(bytes->size() / 2));
    platform::ValueData flipped = *bytes;
    // The first eight bytes stay as written, and from there every seventh byte is changed, so the
    // damage is spread over the whole archive.
    for (std::size_t i = 8; i < flipped.size(); i += 7)
        flipped[i] ^= 0x5a;
    bad.push_back(flipped);
    // This archive is intact but its root is a single run point, which tests the class check and
    // not the parsing.
    auto wrong = platform::KeyedArchiver::archivedData(MNDoodleControllerPathRunPoint::create({1, 2}));
    ASSERT_TRUE(wrong);
    bad.push_back(*wrong);
    for (const auto& data : bad) {
        auto read = platform::KeyedUnarchiver::unarchivedObject(data, {"MNDoodleControllerPath"});
        // Either outcome is accepted in the loop, as the flipped bytes may still decode to
        // something. The cut and the wrong-class archives have to fail, which is checked after it.
        if (read) {
            // Whatever survived the reader rebuilds without trouble.
            if (auto path = read->objectAs<MNDoodleControllerPath>())
                path->pathPointsHaveBeenChanged();
        } else {
            EXPECT_FALSE(read.error().description().empty());
        }
    }
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(bad[0], {"MNDoodleControllerPath"}));
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*wrong, {"MNDoodleControllerPath"}));
    EXPECT_EQ(region->runs().size(), 1u);
}

// --- Outside input ------------------------------------------------------------------------

TEST(DoodlePath, PointsThatAreNotFiniteOrFarAwayNeverReachTheGrid)
{
    // A layer whose second run has one NaN point keeps its other runs (and that run without
    // the point).
    auto region = regionOf({square(0, 0, 10), square(20, 0, 10), square(40, 0, 10)});
    ASSERT_EQ(region->runs().size(), 3u);
    region->runs()[1]->mutablePoints()[2]->setLocation({NAN, 5});
    region->runs()[2]->mutablePoints()[0]->setLocation({INFINITY, -INFINITY});
    region->pathPointsHaveBeenChanged();
    // Losing one corner leaves the second square a triangle, still large enough to remain a run.
    ASSERT_EQ(region->runs().size(), 3u);
    EXPECT_EQ(region->runs()[0]->boundingBoxOfPoints(), platform::Rect(0, 0, 10, 10));
    for (const auto& run : region->runs())
        for (const auto& point : run->points())
            EXPECT_TRUE(std::isfinite(point->location().x) && std::isfinite(point->location().y));

    // A stroke with a NaN and a huge coordinate: the union keeps the region and adds the rest.
    auto stroke = polygonDescriptor({{{100, 100}, {NAN, 110}, {110, 100}, {110, 110}, {100, 110}},
                                     {{200, 0}, {1e300, 0}, {1e300, 10}, {200, 10}}});
    // Without its NaN point the first polygon is still a square of side 10, so at least one run
    // joins the three already there. The test leaves open what becomes of the huge one, apart from
    // the bound on the box below.
    region->addPathDescriptor(stroke);
    EXPECT_GE(region->runs().size(), 4u);
    bool firstSquareKept = false;
    for (const auto& run : region->runs())
        firstSquareKept = firstSquareKept || run->boundingBoxOfPoints() == platform::Rect(0, 0, 10, 10);
    EXPECT_TRUE(firstSquareKept);
    const platform::Rect all = region->boundingBoxOfRuns();
    EXPECT_LE(all.origin.x + all.size.width, MNDoodleControllerPathRun::kMaximumCoordinate + 1);

    // A decoded run with a NaN location drops it.
    auto odd = MNDoodleControllerPath::create();
    auto run = Run::create();
    run->setPoints({MNDoodleControllerPathRunPoint::create({0, 0}), MNDoodleControllerPathRunPoint::create({NAN, NAN}),
                    MNDoodleControllerPathRunPoint::create({5, 0}), MNDoodleControllerPathRunPoint::create({5, 5})});
    // No rebuild is called before archiving or after decoding, so the fall from four points to
    // three is not the rebuild's doing.
    odd->setRunsFromCopy({run});
    auto bytes = platform::KeyedArchiver::archivedData(odd);
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNDoodleControllerPath"});
    ASSERT_TRUE(read);
    auto decoded = read->objectAs<MNDoodleControllerPath>();
    ASSERT_EQ(decoded->runs().size(), 1u);
    EXPECT_EQ(decoded->runs()[0]->points().size(), 3u);
}

TEST(DoodlePath, CachesFollowInvalidationAndRebuilds)
{
    auto region = regionOf({square(0, 0, 10), square(20, 0, 10)});
    const platform::Path before = region->createPathRef();
    EXPECT_EQ(before.elementCount(), 10u); // two runs of a move and four lines, no close
    auto descriptor = region->createPathDescriptor();
    // Both calls return the same object, so the descriptor is cached until something invalidates
    // it.
    EXPECT_EQ(region->createPathDescriptor(), descriptor);
    // A hit test makes the run's own descriptor.
    EXPECT_FALSE(region->runs()[0]->hasCachedPaths());
    EXPECT_EQ(region->findBestRunAtPoint({5, 5}), region->runs()[0]);
    EXPECT_TRUE(region->runs()[0]->hasCachedPaths());
    // Invalidating the region also clears its runs, so one call is enough after points have moved.
    region->invalidatePathCache();
    EXPECT_FALSE(region->runs()[0]->hasCachedPaths());
    // The old descriptor is still held here, so a new one cannot turn up at the same address and
    // the comparison means something.
    EXPECT_NE(region->createPathDescriptor(), descriptor);

    // A tool squeezes the second square into a speck: it vanishes at the next build, and the
    // region's path describes the rebuilt runs, not the ones it was rebuilt from.
    for (const auto& point : region->runs()[1]->mutablePoints())
        point->setLocation({20 + (point->location().x - 20) * 0.01, point->location().y * 0.01});
    // The points were scaled about (20, 0), which shrinks the side from 10 to 0.1, below the size
    // at which a run is dropped.
    region->pathPointsHaveBeenChanged();
    ASSERT_EQ(region->runs().size(), 1u);
    EXPECT_EQ(region->runs()[0]->boundingBoxOfPoints(), platform::Rect(0, 0, 10, 10));
    // One move and four lines for the run that is left; ten would mean the path still came from
    // before the rebuild.
    EXPECT_EQ(region->createPathRef().elementCount(), 5u);
}

TEST(DoodlePath, AFillMarkerAndItsHoleAreLinkedBothWays)
{
    auto region = regionOf({square(0, 0, 100), square(10, 10, 30, false), square(60, 10, 30, false)});
    ASSERT_EQ(region->runs().size(), 3u);
    auto marker = MNDoodleControllerLayerFillMarker::create();
    auto other = MNDoodleControllerLayerFillMarker::create();
    // One call on the marker sets both ends of the link, so the run needs no call of its own.
    marker->setCurrentlyAssociatedPathRun(region->runs()[1]);
    EXPECT_EQ(region->runs()[1]->associatedFillMarker(), marker);
    // Another marker takes the hole: the first loses it.
    other->setCurrentlyAssociatedPathRun(region->runs()[1]);
    // A run has one marker at a time and a marker one run, so each new link has to clear the old
    // partner on the other side, or two markers would claim one hole.
    EXPECT_EQ(marker->currentlyAssociatedPathRun(), nullptr);
    EXPECT_EQ(region->runs()[1]->associatedFillMarker(), other);
    // A marker moves to another hole: the first hole is free.
    other->setCurrentlyAssociatedPathRun(region->runs()[2]);
    EXPECT_EQ(region->runs()[1]->associatedFillMarker(), nullptr);
    // The rebuild tears the runs down, which unlinks them.
    region->pathPointsHaveBeenChanged();
    // Links do not survive a rebuild, so whoever needs them has to associate the markers again
    // with the new runs.
    EXPECT_EQ(other->currentlyAssociatedPathRun(), nullptr);
    EXPECT_EQ(region->runs()[2]->associatedFillMarker(), nullptr);
}

TEST(DoodlePath, TheSmoothedOutlineCoversEveryRunWithCurves)
{
    auto region = regionOf({circle({0, 0}, 50, 60), circle({0, 0}, 20, 40, false)});
    ASSERT_EQ(region->runs().size(), 2u);
    auto smooth = region->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(2, 4);
    ASSERT_TRUE(smooth);
    std::size_t moves = 0, cubics = 0;
    smooth->pathRef()->forEachElement([&](const platform::PathElement& e) {
        moves += e.type == platform::PathElementType::Move;
        cubics += e.type == platform::PathElementType::Cubic;
    });
    // One move for each run, so the hole is a contour of its own within the same path.
    EXPECT_EQ(moves, 2u);
    EXPECT_GT(cubics, 2u);
    // Filled under the non-zero rule the hole stays open.
    EXPECT_TRUE(smooth->pathRef()->containsPoint({35, 0}));
    // The radii are 50 and 20: (35, 0) lies in the ring between them and the origin in the hole.
    // Under the non-zero rule this needs the two contours to run in opposite directions, which
    // smoothing must keep.
    EXPECT_FALSE(smooth->pathRef()->containsPoint({0, 0}));
    // Asked of the outer run alone, with its children included; without the hole's contour the
    // origin would be filled.
    auto withChildren = region->runs()[0]->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(2, 4, true);
    ASSERT_TRUE(withChildren);
    EXPECT_FALSE(withChildren->pathRef()->containsPoint({0, 0}));
    // With no runs there is nothing to outline, and the result is null and not an empty
    // descriptor.
    EXPECT_FALSE(MNDoodleControllerPath::create()->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(2, 4));
}

} // namespace
