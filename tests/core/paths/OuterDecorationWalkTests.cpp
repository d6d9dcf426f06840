// The walk of the outline decorations and the plane it makes, through a small member that records
// every placement: where decorations fall along the outline, which contours are walked, which way
// they face, how the plane is placed, painted, ordered and combined, and what a pass that only
// moves the object keeps.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include "tests/core/fills/FillTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace filltest;
using platform::Path;
using platform::Point;
using platform::Rect;
using Decorations = MNBaseOuterPathDecorationPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;

namespace {

// One call of the placement method, copied out so that a test can check it after the walk has
// ended.
struct Placement
{
    Point point;
    Point up;
    // The running number handed in by the walk. It starts at 1 and does not start again at the
    // next contour.
    std::int64_t count = 0;
    // 0 for an outer contour, 1 for a hole, as the tests below tell them apart.
    std::int32_t runType = 0;
    // Index of the point that starts the segment carrying the decoration. It counts within one
    // run, so it identifies a segment only together with its run.
    std::int64_t index = 0;
    // Length along the run from its first point to the decoration point.
    double position = 0;
    // Only the address, which does not keep the run alive.
    const void* run = nullptr;
};

// Records every placement and marks it with a tiny square.
class RecordingDecorations : public Decorations
{
public:
    // Returned as the combine mode: 0 puts the decoration inside the object, 1 beside it, 2 cuts
    // it out. Set it before the compositor renders.
    std::int32_t mode = 1;
    // Mutable because the placement method that fills it is const.
    mutable std::vector<Placement> placements;
    mutable int walks = 0;
    // What the latest pass returned, including a pass that only moved the object, so tests can
    // inspect the planes without searching the compositor.
    mutable PlaneList returned;

    std::int32_t combineModeForDecoration() const override { return mode; }
    // Gives the filter a colour that is neither black nor clear, since with black or clear the
    // plane would carry no paint to compare.
    void installNewColorForTest() { installColorUnlessPresent({0.2, 0.5, 0.1, 1}); }
    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t, double, double, Point up,
        const Run& run, std::int64_t count, const DecorationPass&) const override
    {
        // Adds up the segments before previousIndex, so the sum is the distance to the start of
        // the decorated segment. With spacing 7 and one-point segments, the target at 3.5 is
        // recorded as 4, the first segment start at or past it.
        double position = 0;
        const Point* p = run.points();
        for (std::int64_t i = 1; i <= previousIndex; ++i)
            position += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        placements.push_back({point, up, count, run.type(), previousIndex, position, &run});
        path.addRect(Rect(point.x - 0.25, point.y - 0.25, 0.5, 0.5));
    }
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const Rect& all, bool geometryIsDirty, bool contentIsDirty,
        std::int32_t renderingMode, double contentsScale) override
    {
        // Counts passes flagged as having dirty content, which are the ones expected to walk the
        // outline. The placement method runs once per decoration, so it could not tell one pass
        // from the next.
        if (contentIsDirty)
            ++walks;
        // The qualified name calls the base implementation directly; an unqualified call would
        // dispatch back to this override and recurse without end.
        returned = Decorations::
            alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
                outline, pathPlanes, topLevelPlanes, representation, all, geometryIsDirty, contentIsDirty,
                renderingMode, contentsScale);
        return returned;
    }
};

// Leaves the other values at their defaults. The exact positions expected below hold only as long
// as those defaults add no random offset.
Values spacing(double distance, std::int32_t traverse = 0)
{
    Values v;
    v.distanceOnPath = distance;
    v.pathTraverseMode = traverse;
    return v;
}

// Runs the walk alone, without canvas, compositor or object planes, and returns its placements in
// the order they were made. The scaling multiplies the spacing.
std::vector<Placement> walk(const Path& outline, const Values& values, float scaling = 1)
{
    auto filter = std::make_shared<RecordingDecorations>();
    const Decorations::PlaneList none;
    const Decorations::RepresentationPointer noRepresentation;
    const Decorations::DecorationPass pass{values, scaling, none, noRepresentation, Rect(), 0};
    // Starts at -1 so that a walk that fails to report its count is noticed even when it places
    // nothing: the check below would then compare -1 with 0.
    std::int64_t placed = -1;
    auto flat = MNPathDescriptor::create(outline);
    // The walk places decorations on segments, so curves and long edges are flattened first. The
    // expected positions below build on the segment lengths this gives.
    flat->flattenWithFlatness(0.1);
    filter->decorationPathForOutline(flat, pass, &placed);
    EXPECT_EQ(placed, std::int64_t(filter->placements.size()));
    return filter->placements;
}

Path rectWithHole(const Rect& outer, const Rect& hole)
{
    platform::MutablePath path;
    path.addRect(outer);
    // The hole runs the other way round, so that it stays open under the non-zero rule.
    path.moveTo(Point(hole.origin.x, hole.origin.y));
    // Inside the hole the winding numbers of the two contours, +1 and -1, add up to 0.
    path.lineTo(Point(hole.origin.x, hole.origin.y + hole.size.height));
    path.lineTo(Point(hole.origin.x + hole.size.width, hole.origin.y + hole.size.height));
    path.lineTo(Point(hole.origin.x + hole.size.width, hole.origin.y));
    path.close();
    return path.path();
}

// The arcs run in opposite directions, so the inner disc stays open under the non-zero rule as
// well as under the even-odd rule used by the checks.
Path ringPath(Point center, double outer, double inner)
{
    platform::MutablePath path;
    path.addArc(center, outer, 0, 2 * M_PI, false);
    path.close();
    path.addArc(center, inner, 0, 2 * M_PI, true);
    path.close();
    return path.path();
}

} // namespace

TEST(OuterDecorationWalk, DecorationsFallEverySpacingFromHalfASpacingOnAndNeverTwoOnASegment)
{
    // A 100 x 50 rectangle: 300 points of outline cut into segments of one point.
    const Path rect = Path::fromRect(Rect(0, 0, 100, 50));
    // Only the leading positions are listed; the count covers the rest of the outline.
    struct Case
    {
        const char* name;
        double distance;
        float scaling;
        std::vector<double> firstPositions;
        std::size_t count;
    };
    // Targets lie at half a spacing plus whole spacings, and each moves up to the next segment
    // start. For spacing 7 they are 3.5, 10.5, 17.5 and 24.5, giving 4, 11, 18 and 25; the last to
    // fit before 300 is 3.5 + 42 * 7 = 297.5, so there are 43. For spacing 10 with scaling 2 they
    // are 10, 30, 50 and so on up to 290, which makes 15.
    const Case cases[] = {
        {"every 10 points", 10, 1, {5, 15, 25, 35}, 30},
        {"effects scaling 2 doubles the spacing", 10, 2, {10, 30, 50}, 15},
        {"spacing 7 lands on the next segment start", 7, 1, {4, 11, 18, 25}, 43},
        // Shorter than a segment: one decoration on every segment after the first (whose start
        // lies before half a spacing), never two.
        {"spacing 0.25", 0.25, 1, {1, 2, 3, 4}, 299},
        // No scaling: every target is reached at once, still one per segment.
        {"effects scaling 0", 10, 0, {0, 1, 2}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = walk(rect, spacing(c.distance), c.scaling);
        // Must stop the test on a mismatch, because the loop below indexes the placements without
        // a bounds check.
        ASSERT_EQ(placed.size(), c.count);
        for (std::size_t i = 0; i < c.firstPositions.size(); ++i)
            EXPECT_NEAR(placed[i].position, c.firstPositions[i], 1e-6) << i;
        // The rectangle has a single contour, so an index stands for one segment and a second
        // insert of the same index means two decorations on it.
        std::set<std::int64_t> segments;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].count, std::int64_t(i) + 1);
            EXPECT_TRUE(segments.insert(placed[i].index).second) << "two on segment " << placed[i].index;
        }
    }
}

TEST(OuterDecorationWalk, TheCountAndTheDistanceRunOnAcrossContoursAndTheTraverseModeChoosesThem)
{
    const Rect outer(0, 0, 100, 100);
    const Rect hole(30, 30, 40, 40);
    const Path withHole = rectWithHole(outer, hole);
    const Path withoutHole = Path::fromRect(outer);
    struct Case
    {
        const char* name;
        Path outline;
        std::int32_t mode;
        std::size_t contours;
        std::size_t holes;
    };
    // The outer contour is 400 long and the hole 160, so spacing 10 gives 40 and 16 decorations.
    // In mode 2 the last outer target is 395 and the next, 405, falls 5 into the hole, which still
    // leaves room for 16.
    const Case cases[] = {
        {"mode 0 skips the hole", withHole, 0, 400 / 10, 0},
        {"mode 1 walks only the hole", withHole, 1, 0, 160 / 10},
        {"mode 2 walks both", withHole, 2, 400 / 10, 160 / 10},
        {"mode 1 without holes places nothing", withoutHole, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = walk(c.outline, spacing(10, c.mode));
        std::size_t contours = 0, holes = 0;
        for (const auto& p : placed)
            (p.runType == 0 ? contours : holes)++;
        EXPECT_EQ(contours, c.contours);
        EXPECT_EQ(holes, c.holes);
    }
    // The hole's length is not walked in mode 0: the outer contour's decorations stand where
    // they stand without the hole.
    const auto skipping = walk(withHole, spacing(7, 0));
    // Spacing 7 divides neither 400 nor 160, so a length counted by mistake would shift the
    // points. With spacing 10 such a shift would be a whole number of spacings and could go
    // unseen.
    const auto alone = walk(withoutHole, spacing(7, 0));
    ASSERT_EQ(skipping.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(skipping[i].point, alone[i].point);

    // Mode 2: the hole's first decoration continues the spacing of the outer contour, not half
    // a spacing after the hole's start, and the count runs on.
    const auto both = walk(withHole, spacing(7, 2));
    // The hole's placements follow those of the outer contour, so the first one with run type 1
    // marks the change of contour.
    const auto firstHole = std::find_if(both.begin(), both.end(), [](const Placement& p) { return p.runType == 1; });
    ASSERT_NE(firstHole, both.end());
    // Guards the step back to the previous placement on the next line.
    ASSERT_NE(firstHole, both.begin());
    const auto& lastOuter = *(firstHole - 1);
    EXPECT_EQ(firstHole->count, lastOuter.count + 1);
    // The rest of the outer contour plus the way into the hole. The last outer target, 395.5, is
    // placed at 396 and the next, 402.5, falls 2.5 into the hole and is placed at 3, so the gap is
    // 4 + 3 = 7. The tolerance of 1 covers the move to segment starts at both ends.
    const double gap = (400.0 - lastOuter.position) + firstHole->position;
    EXPECT_NEAR(gap, 7.0, 1.0) << "the spacing carries over from one contour to the next";
    EXPECT_GT(firstHole->position, 0.0);
}

TEST(OuterDecorationWalk, UpVectorsPointAwayFromTheFilledAreaOnContoursAndIntoHoles)
{
    const Path ring = ringPath(Point(100, 100), 80, 30);
    // Mode 2, so that both the outer circle and the hole are checked.
    const auto placed = walk(ring, spacing(9, 2));
    ASSERT_GT(placed.size(), 20u);
    int holes = 0;
    for (const auto& p : placed) {
        EXPECT_NEAR(std::hypot(p.up.x, p.up.y), 1.0, 1e-6);
        // Probes two points to either side of the outline, far more than the flatness of 0.1, so
        // the flattened curve cannot put a probe on the wrong side. On the outer circle the
        // outside probe lies at radius 82, on the hole at 28.
        const Point outside(p.point.x + 2 * p.up.x, p.point.y + 2 * p.up.y);
        const Point inside(p.point.x - 2 * p.up.x, p.point.y - 2 * p.up.y);
        EXPECT_FALSE(ring.containsPoint(outside, platform::FillRule::EvenOdd)) << p.point.x << "," << p.point.y;
        EXPECT_TRUE(ring.containsPoint(inside, platform::FillRule::EvenOdd)) << p.point.x << "," << p.point.y;
        holes += p.runType == 1;
        // Up on a hole points towards the centre: into the hole.
        if (p.runType == 1) {
            EXPECT_LT(std::hypot(outside.x - 100, outside.y - 100), 30.0);
        }
    }
    // Makes sure the hole branch above was really exercised.
    EXPECT_GT(holes, 5);
}

TEST(OuterDecorationWalk, ASegmentWithoutLengthGetsNoDecorationAndEveryNormalIsAUnitVector)
{
    // Repeated points and a spike that turns back on itself.
    platform::MutablePath path;
    path.moveTo(Point(0, 0));
    // The repeated points give segments of length zero, which have no direction to derive a normal
    // from.
    path.lineTo(Point(40, 0));
    path.lineTo(Point(40, 0));
    path.lineTo(Point(40, 0));
    path.lineTo(Point(40, 30));
    path.lineTo(Point(40, 30));
    path.lineTo(Point(0, 30));
    path.close();
    // A spacing of 0.1 makes a decoration due on practically every segment, so one without length
    // would be picked as well if the walk did not pass over it.
    const auto placed = walk(path.path(), spacing(0.1));
    ASSERT_FALSE(placed.empty());
    for (const auto& p : placed) {
        // Dividing by a zero length would show up here as NaN or infinity.
        ASSERT_TRUE(std::isfinite(p.up.x) && std::isfinite(p.up.y));
        EXPECT_NEAR(std::hypot(p.up.x, p.up.y), 1.0, 1e-6);
    }
}

TEST(OuterDecorationWalk, ContourWindowsCutPointListsAndNeverTravelFartherThanTheContour)
{
    // A closed square run of 4 x 10 points, one point apart.
    auto run = std::make_shared<MNPathDescriptorStructuredIteratorRun>();
    // Room for 40 points and a closing one equal to the first, so indices 0 and 40 are the same
    // place.
    auto points = StructArray::create(sizeof(Point), 41);
    const Point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 10; ++k) {
            const Point a = corners[side], b = corners[(side + 1) % 4];
            const Point p(a.x + (b.x - a.x) * k / 10.0, a.y + (b.y - a.y) * k / 10.0);
            points->addItem(&p);
        }
    points->addItem(&corners[0]);
    run->setPointsArray(points);

    // Takes 2.5 points of outline to either side of point 5, which is (5, 0). The ends fall
    // between two points and are interpolated, so x runs 7.5, 7, 6, 5, 4, 3, 2.5: seven points,
    // listed against the direction of the run.
    const auto window =
        Decorations::transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
            5, *run, 2.5, 0, 40);
    ASSERT_EQ(window->count(), 7);
    const Point* w = window->itemsAs<Point>();
    EXPECT_EQ(w[0], Point(7.5, 0)) << "from the forward end";
    EXPECT_EQ(w[3], Point(5, 0)) << "through the point";
    EXPECT_EQ(w[6], Point(2.5, 0)) << "to the backward end";
    EXPECT_EQ(Decorations::
                  transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
                      5, *run, 0, 0, 40)
                  ->count(),
              0);
    // However wide a shape asks to be, the walk goes round once at most.
    const auto huge =
        Decorations::transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
            5, *run, 1e12, 0, 40);
    // The bound allows 42 points for each of the two directions, one more than the run holds.
    // Without a limit, a length of 1e12 would circle the square and append points practically
    // without end.
    EXPECT_LE(huge->count(), 2 * 42);

    // Cutting where the turning adds up to the limit.
    const auto line = StructArray::create(sizeof(Point), 5);
    for (int k = 0; k < 5; ++k) {
        const Point p(k, 0);
        line->addItem(&p);
    }
    // Compares pointers: when nothing has to be cut, the same array comes back instead of a copy.
    EXPECT_EQ(Decorations::cutOfPointsInStructArrayIfAngleChangesMoreThan(line, 45), line) << "a straight line stays";
    const auto bent = StructArray::create(sizeof(Point), 5);
    Point at(0, 0);
    double heading = 0;
    // Adds the point before turning, so the first segment has heading 0 and each later one turns
    // by another 30 degrees. The sum of turns is 30 at the second point and 60 at the third, where
    // it passes 45; the cut keeps that point.
    for (int k = 0; k < 5; ++k) {
        bent->addItem(&at);
        at = Point(at.x + std::cos(heading), at.y + std::sin(heading));
        heading += M_PI / 6;
    }
    const auto cut = Decorations::cutOfPointsInStructArrayIfAngleChangesMoreThan(bent, 45);
    ASSERT_EQ(cut->count(), 3) << "30 degrees at each point: the sum reaches 45 at the second";
    EXPECT_EQ(cut->itemsAs<Point>()[2], bent->itemsAs<Point>()[2]);
    // Null gives null back, and an array without points is returned as it is.
    EXPECT_FALSE(Decorations::cutOfPointsInStructArrayIfAngleChangesMoreThan(nullptr, 45));
    const auto empty = StructArray::create(sizeof(Point), 1);
    EXPECT_EQ(Decorations::cutOfPointsInStructArrayIfAngleChangesMoreThan(empty, 45), empty);
}

TEST(OuterDecorationWalk, TheResultRectGrowsByTheOutsetAndAlignsToDevicePixels)
{
    // Both x edges, 10.3 and 15.3, lie off the pixel grid while the y edges are whole, so
    // alignment shows only in x.
    const Rect bounds(10.3, 4, 5, 3);
    struct Case
    {
        const char* name;
        double outset;
        std::int32_t mode;
        double scale;
        Rect expected;
    };
    // Edges are rounded outward on the device grid. At scale 2 they are 20.6 and 30.6 pixels,
    // which become 20 and 31, or 10 and 15.5 points. Mode 1 aligns to whole points although the
    // scale passed is 2, giving 10 to 16. The outset is added before aligning: 8.3 to 17.3 becomes
    // 8 to 18.
    const Case cases[] = {
        {"full rendering at scale 2", 0, 0, 2, Rect(10, 4, 5.5, 3)},
        {"pixel-aligned rendering at scale 1", 0, 1, 2, Rect(10, 4, 6, 3)},
        {"wireframe at the pass's scale", 0, 2, 2, Rect(10, 4, 5.5, 3)},
        {"an outset of 2", 2, 0, 1, Rect(8, 2, 10, 7)},
        {"no scale leaves it unaligned", 0, 0, 0, bounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = Decorations::resultRectForBoundsWithOutsetRenderingModeAndContentsScale(bounds, c.outset, c.mode,
                                                                                               c.scale);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-9);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-9);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-6);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-6);
    }
}

TEST(OuterDecorationPlanes, CombineModesGiveTheirFlagsOrderAndPlanes)
{
    // The flag is looked for in the plane's type flags. The combined column says whether further
    // planes follow the decoration plane in the returned list.
    struct Case
    {
        const char* name;
        std::int32_t mode;
        std::uint32_t flag;
        bool behind;
        bool combined;
    };
    const Case cases[] = {
        {"beside the object", 1, 0x20000, true, false},
        {"cut out of the object", 2, 0x20000, false, true},
        {"inside the object", 0, 0x40000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(50, 50, 80, 60));
        auto filter = std::make_shared<RecordingDecorations>();
        filter->mode = c.mode;
        // The filter is made directly and not through createNewFilter, so it has to be initialised
        // by hand before it joins the object.
        filter->initForCopyOrDecoder(false);
        Canvas::addFilter(rect, filter);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Filled during the synchronous render above; front() on an empty list would be undefined.
        ASSERT_FALSE(filter->returned.empty());
        auto decoration = std::dynamic_pointer_cast<PathPlane>(filter->returned.front());
        ASSERT_TRUE(decoration);
        EXPECT_TRUE(decoration->typeFlags() & c.flag);
        EXPECT_EQ(filter->planesShouldBeOrderedBehindMask(), c.behind);
        // Being ordered behind the object shows as a negative sorting value, which has to agree
        // with what the filter answers.
        EXPECT_EQ(decoration->sorting() < 0, c.behind);
        EXPECT_EQ(filter->returned.size() > 1, c.combined) << "the subtract's planes follow the decoration plane";
        // A decoration that is cut out of the object, mode 2, is the one that cannot become a path
        // object of its own.
        EXPECT_EQ(filter->filterCanBeConvertedToPathObjectWithPlanesFromCompositor(), c.mode != 2);
        compositor->teardown();
    }
}

TEST(OuterDecorationPlanes, OnlyAColourThatIsNeitherBlackNorClearPaintsThePlane)
{
    struct Case
    {
        const char* name;
        std::array<double, 4> rgba;
        bool painted;
    };
    const Case cases[] = {
        {"the default opaque black", {0, 0, 0, 1}, false},
        {"a clear red", {1, 0, 0, 0}, false},
        {"opaque green", {0, 0.6, 0, 1}, true},
        {"half transparent blue", {0, 0, 1, 0.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(50, 50, 80, 60));
        auto grass = MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(grass, rect);
        ASSERT_TRUE(grass->colorHandle()) << "a new grass has a colour";
        // Set before the compositor is made, so the first render already sees this colour.
        grass->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = planesOfFilter(*representationOf(*compositor, rect), *grass);
        // The plane exists in all four cases; the colour decides only whether it carries a draw
        // modifier.
        ASSERT_EQ(planes.size(), 1u);
        auto plane = std::dynamic_pointer_cast<PathPlane>(planes.front());
        ASSERT_TRUE(plane);
        EXPECT_EQ(!plane->pathDrawModifiers().empty(), c.painted);
        if (c.painted) {
            auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane->pathDrawModifiers().front());
            ASSERT_TRUE(fill);
            // Asked without modifiers, the fill has to give back the handle's own components. The
            // half transparent case shows that alpha passes through unchanged.
            const auto color = fill->colorAfterModifiers({});
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(color.components[i], c.rgba[std::size_t(i)], 1e-6);
        }
        compositor->teardown();
    }
}

TEST(OuterDecorationPlanes, APassThatOnlyMovesTheObjectMovesThePlaneAndKeepsItsPathAndPaint)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(50.25, 50, 80, 60));
    auto filter = std::make_shared<RecordingDecorations>();
    filter->initForCopyOrDecoder(false);
    Canvas::addFilter(rect, filter);
    // Needed for the paint comparison below, which requires a draw modifier on the plane.
    filter->installNewColorForTest();
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(filter->walks, 1);
    auto plane = std::dynamic_pointer_cast<PathPlane>(filter->returned.at(0));
    ASSERT_TRUE(plane && plane->pathDescriptor());
    // Kept to compare identity after the move; a new descriptor with equal geometry would not
    // pass.
    const auto path = plane->pathDescriptor();
    const Rect before = plane->rect();
    ASSERT_FALSE(plane->pathDrawModifiers().empty());
    const auto paint = plane->pathDrawModifiers().front();

    // Keeps the size of 80 x 60 and moves the origin from (50.25, 50) to (90.25, 70), that is by
    // (40, 20). Whole points keep the fraction of .25, so pixel alignment rounds as before and the
    // plane's rect moves by exactly the same amount.
    rect->setMaskTransform(platform::AffineTransform(80, 0, 0, 60, 90.25, 70));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Fetched again because the pass may return a different plane object. What has to survive the
    // move is the path and the paint.
    plane = std::dynamic_pointer_cast<PathPlane>(filter->returned.at(0));
    EXPECT_EQ(filter->walks, 1) << "the outline is not walked again";
    EXPECT_EQ(plane->pathDescriptor(), path);
    EXPECT_NEAR(plane->rect().origin.x - before.origin.x, 40, 1e-9);
    EXPECT_NEAR(plane->rect().origin.y - before.origin.y, 20, 1e-9);
    ASSERT_FALSE(plane->pathDrawModifiers().empty());
    EXPECT_EQ(plane->pathDrawModifiers().front(), paint) << "the same paint";

    // The opposite case: with dirty content and no movement the outline is walked again, which
    // also shows that the counter reacts.
    rect->markContentAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(filter->walks, 2);
    compositor->teardown();
}
