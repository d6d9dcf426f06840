// The edge smears and border dots: the walk along the outline (spacing, restarts, the stop index),
// the buckets and their colours, and the geometry each member puts at a stop.

#include "InnerDecorationTestSupport.h"

#include "core/filters/MNColorFillDrawModifier.h"
#include "core/filters/paths/MNOuterBorderDotsPathGenerationFilter.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNSplatterEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace filltest;
using namespace innertest;

namespace {

using Smear = MNBaseEdgeSmearPathGenerationFilter;

// One call of the walk's callback, kept in the order in which the calls came.
struct Stop {
    Point point;
    Point tangent;
    std::int64_t index;
};

// The callback writes into a local vector by reference, so this relies on the walk making its
// calls before it returns.
std::vector<Stop> stopsOf(const Path& outline, double spacing)
{
    std::vector<Stop> stops;
    Smear::walkOutlineWithSpacing(outline, spacing,
                                  [&](Point p, Point t, std::int64_t g) { stops.push_back({p, t, g}); });
    return stops;
}

// Two contours of the same shape, 300 apart in x. What the walk does on the second can be compared
// with the first by a plain shift.
Path twoSquares()
{
    platform::MutablePath path;
    path.addRect(Rect(0, 0, 100, 100));
    path.addRect(Rect(300, 0, 100, 100));
    return path.path();
}

template <class T> std::shared_ptr<T> newFilter()
{
    return MNBaseFilter::createNewFilter<T>();
}

// The pass of a filter for the numbers it holds, direction u as given.
Smear::Pass passOf(const Smear& filter)
{
    return filter.passForEffectsScaling(1);
}

// Sums over the buckets, so a test can ask whether geometry was added without knowing which bucket
// received it.
int subpaths(const Smear::Buckets& buckets)
{
    int count = 0;
    for (const auto& bucket : buckets)
        count += subpathCount(bucket.path());
    return count;
}

// Takes the first colour fill among the plane's modifiers. A plane without one yields clear, which
// then fails the comparison with an opaque bucket colour.
platform::Color fillColorOf(const PathPlanePointer& plane)
{
    for (const auto& modifier : plane->pathDrawModifiers())
        if (auto fill = std::dynamic_pointer_cast<MNColorFillDrawModifier>(modifier))
            return fill->colorHandle()->color()->platformColor();
    return platform::Color::clear();
}

// Compares all four components, the fourth included, with a tolerance of 1e-6 for each.
bool sameColor(const platform::Color& a, const platform::Color& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a.components[std::size_t(i)] - b.components[std::size_t(i)]) > 1e-6)
            return false;
    return true;
}

} // namespace

// --- The walk --------------------------------------------------------------------------------------

TEST(EdgeSmearWalk, SpacingZeroStopsAtEveryPointAfterEachContoursFirst)
{
    // A square has its start, three more corners and the closing segment back to the start. The
    // start itself gives no stop, so each contour gives 4 and the two give 8.
    const auto stops = stopsOf(twoSquares(), 0);
    ASSERT_EQ(stops.size(), 8u) << "four corners of each square, the first corner closing the contour";
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(stops[i].index, std::int64_t(i)) << "the index runs on across contours";
}

TEST(EdgeSmearWalk, EachContourRestartsTheRunningLength)
{
    // The perimeter of 400 is no multiple of 70: five steps reach 350 and leave 50. A length
    // carried over into the second square would therefore shift its stops, and the comparison
    // below would notice.
    const auto stops = stopsOf(twoSquares(), 70);
    std::vector<Point> left, right;
    // The left square ends at x = 100 and the right one begins at 300, so 200 separates their
    // stops.
    for (const auto& stop : stops)
        (stop.point.x < 200 ? left : right).push_back(stop.point);
    ASSERT_FALSE(left.empty());
    ASSERT_EQ(left.size(), right.size());
    // The same square shifted: the same stops shifted, had the second not started afresh they would
    // sit elsewhere along it.
    const auto key = [](Point p) { return std::pair(std::round(p.x * 1000), std::round(p.y * 1000)); };
    // Coordinates are rounded to thousandths before they enter the sets, so the rounding error of
    // the shift by 300 does not make equal stops look different.
    std::set<std::pair<double, double>> shiftedLeft, rightSet;
    for (Point p : left)
        shiftedLeft.insert(key(Point(p.x + 300, p.y)));
    for (Point p : right)
        rightSet.insert(key(p));
    EXPECT_EQ(shiftedLeft, rightSet);
    // Only the running length restarts with a contour; the index goes on counting through both.
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(stops[i].index, std::int64_t(i));
}

TEST(EdgeSmearWalk, AStopOnTheClosingPointTakesTheDirectionOfTheFirstSegment)
{
    const auto stops = stopsOf(polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 0);
    ASSERT_EQ(stops.size(), 4u);
    const Stop& closing = stops.back();
    // Previous and next corners on either side of the closing point: never the origin of the page.
    const double length = std::hypot(closing.tangent.x, closing.tangent.y);
    // The corner before the closing point is (100, 0) and the one after it is (0, 100), so the
    // tangent is their difference, about 141.42 long. If the following point were taken as (0, 0),
    // the length would be 100.
    EXPECT_NEAR(length, std::hypot(100, 100), 1e-6);
}

TEST(EdgeSmearWalk, ATinySpacingNeverCutsTheOutlineIntoMoreThanAMillionParts)
{
    // The perimeter is 4000, so a spacing of 1e-9 taken literally would ask for 4e12 stops, more
    // than the vector could hold.
    const auto stops = stopsOf(Path::fromRect(Rect(0, 0, 1000, 1000)), 1e-9);
    EXPECT_LE(stops.size(), std::size_t(Smear::kMaximumStops));
    // The lower bound shows that the limit still leaves a dense walk and does not answer a tiny
    // spacing with a handful of stops.
    EXPECT_GT(stops.size(), 1000u);
}

// --- Buckets and colours ---------------------------------------------------------------------------

TEST(EdgeSmearBuckets, CountFollowsLengthOverSizeAndNeverRunsAway)
{
    struct Case {
        const char* name;
        double length;
        double size;
        std::int64_t buckets;
    };
    // The divisor is 1.1 times the size, and the quotient is cut to a whole number of at least 1.
    // Size 13 gives 14.3, so length 10 yields 1 and length 150 yields 10.49, hence 10; size 5
    // gives 5.5, and 200 / 5.5 = 36.36 yields 36. Size 0 and NaN give the same count as size 5,
    // and a length of 1e30 the same as 200.
    const Case cases[] = {
        {"length below 1.1 x size", 10, 13, 1},
        {"150 / 14.3", 150, 13, 10},
        {"200 / 5.5", 200, 5, 36},
        {"size 0 is held at the smallest size", 200, 0, 36},
        {"size not a number likewise", 200, NAN, 36},
        {"a huge length is held at the largest", 1e30, 5, 36},
    };
    auto dots = newFilter<MNDotsEdgeSmearPathGenerationFilter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNEdgeSmearValues values;
        values.smearLength = c.length;
        values.smearSize = c.size;
        // The raw numbers go through usableValues() first, which brings them into range. The count
        // is then taken from numbers it can divide and convert to an integer.
        EXPECT_EQ(dots->countOfPathRefs(dots->usableValues(values)), c.buckets);
    }
    auto splatter = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    // With default values the splatter has ten buckets, the number the tests below allocate when
    // they call it directly.
    EXPECT_EQ(splatter->countOfPathRefs(splatter->usableValues({})), 10);
}

TEST(EdgeSmearBuckets, EmptyBucketsMakeNoPlaneAndTheColoursStillRunOverAllBuckets)
{
    Canvas canvas({300, 300});
    auto square = canvas.place<MNRectObject>({{50, 50}, {200, 200}});
    auto dots = newFilter<MNDotsEdgeSmearPathGenerationFilter>();
    addAsAPersonDoes(square, dots);
    // Length 200 with size 5 is the 36-bucket case from the table above. That is enough buckets
    // for some to stay empty, which this test depends on.
    dots->setSmearLength(200);
    dots->setSmearSize(5);
    dots->setAngleSize(90);
    const std::int64_t total = dots->countOfPathRefs(dots->usableValues(dots->passForEffectsScaling(1).values));
    ASSERT_EQ(total, 36);
    const auto primary = dots->primaryColorHandle()->color()->platformColor();
    const auto secondary = dots->secondaryColorHandle()->color()->platformColor();
    // The fourth component is fixed at 1 rather than read from the colour handles, so the expected
    // colours are blended from opaque ends.
    const MNInnerPlanePaint::Components p{primary.components[0], primary.components[1], primary.components[2], 1};
    const MNInnerPlanePaint::Components s{secondary.components[0], secondary.components[1], secondary.components[2], 1};

    auto compositor = canvas.compositor();
    // Nothing changes between the two rounds, so the second one renders a representation that is
    // already up to date. It has to show the same planes and colours as the first.
    for (const char* pass : {"dirty", "clean"}) {
        SCOPED_TRACE(pass);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto planes = pathPlanesOfFilter(*representationOf(*compositor, square), *dots);
        ASSERT_FALSE(planes.empty());
        EXPECT_LT(std::int64_t(planes.size()), total) << "the rows' last dots are too small to draw";
        for (const auto& plane : planes) {
            const std::string& id = plane->identifier();
            // The identifier carries the bucket's number plus 10 after "Index ", so "Index 10" is
            // bucket 0 and "Index 13" is bucket 3. Adding 6 steps over the six characters of
            // "Index ".
            const std::int64_t k = std::stoll(id.substr(id.find("Index ") + 6)) - 10;
            // The blend runs over the total of 36 and not over the planes present. Numbering the
            // colours by plane would shift them after each empty bucket and change the last one.
            EXPECT_TRUE(sameColor(fillColorOf(plane), MNInnerPlanePaint::blendedBucketColor(p, s, k, total))) << id;
        }
    }
    compositor->teardown();
}

TEST(EdgeSmearBuckets, ASingleBucketTakesThePrimaryColour)
{
    Canvas canvas({300, 300});
    auto square = canvas.place<MNRectObject>({{50, 50}, {200, 200}});
    auto dots = newFilter<MNDotsEdgeSmearPathGenerationFilter>();
    addAsAPersonDoes(square, dots);
    // The length of 5 is below 1.1 x 5 = 5.5, so the count is held at one bucket. There is then no
    // range to blend over, and the colour has to be the primary one as it is.
    dots->setSmearLength(5);
    dots->setSmearSize(5);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto planes = pathPlanesOfFilter(*representationOf(*compositor, square), *dots);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_TRUE(sameColor(fillColorOf(planes[0]), dots->primaryColorHandle()->color()->platformColor()));
    compositor->teardown();
}

TEST(EdgeSmearBuckets, NoPathFilterMayFollowASmear)
{
    // Border dots count as smears here too, so the same ordering rule is checked for all five
    // classes.
    const std::vector<std::shared_ptr<MNBaseFilter>> smears = {
        newFilter<MNDotsEdgeSmearPathGenerationFilter>(), newFilter<MNRectsEdgeSmearPathGenerationFilter>(),
        newFilter<MNSplatterEdgeSmearPathGenerationFilter>(), newFilter<MNBorderDotsPathGenerationFilter>(),
        newFilter<MNOuterBorderDotsPathGenerationFilter>()};
    Canvas canvas;
    auto square = canvas.place<MNRectObject>({{50, 50}, {100, 100}});
    auto wave = newFilter<MNWavePathDistorterFilter>();
    for (const auto& smear : smears) {
        SCOPED_TRACE(smear->objectClass().name());
        // The wave distorter is asked, not the smear: with the smear before it the position is
        // refused, with the smear after it the position is accepted. The rule is thus about order,
        // and both kinds may sit on one object.
        EXPECT_FALSE(wave->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject({smear}, {}, square));
        EXPECT_TRUE(wave->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject({}, {smear}, square));
    }
}

// --- Members ---------------------------------------------------------------------------------------

TEST(EdgeSmearMembers, StreaksAndRowsGrowOnlyWhereTheEdgeFacesTheDirection)
{
    // Direction u = (1, 0): an edge walked upwards has the filled side to its right, along u.
    struct Case {
        const char* name;
        Point tangent;
        bool splatter;  // a streak
        bool rows180;   // a row with an angle size of 180
    };
    // With the filled side to the right, the inward normal of a tangent (x, y) is (y, -x). Its
    // angle to u is 0 for "facing", 90 for both parallels, 180 for "facing away" and about 163 for
    // (-0.3, -1). The streak appears at 0 and is gone at 90, while a row with an angle size of 180
    // still appears at 163 and fails only at 180.
    const Case cases[] = {
        {"facing", {0, 1}, true, true},
        {"parallel", {1, 0}, false, true},
        {"parallel the other way", {-1, 0}, false, true},
        {"facing away", {0, -1}, false, false},
        {"nearly facing away", {-0.3, -1}, false, true},
    };
    auto splatter = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    // Angle 0 makes u = (1, 0), the direction the table is written for. Both filters need it, or
    // the expected values no longer apply.
    splatter->setAngle(0);
    splatter->setSmearLength(100);
    auto dots = newFilter<MNDotsEdgeSmearPathGenerationFilter>();
    dots->setAngle(0);
    dots->setAngleSize(180);
    dots->setSmearSize(30);
    dots->setSmearLength(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Smear::Buckets streaks(10);
        splatter->addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(streaks, {0, 0}, c.tangent, 3,
                                                                             passOf(*splatter));
        EXPECT_EQ(subpaths(streaks) > 0, c.splatter);
        // The row's buckets are sized from the same pass that the call below receives. The member
        // is called directly, so the vector has to be given its size here.
        Smear::Buckets rows(std::size_t(dots->countOfPathRefs(passOf(*dots).values)));
        dots->addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(rows, {0, 0}, c.tangent, 3, passOf(*dots));
        EXPECT_EQ(subpaths(rows) > 0, c.rows180);
    }
}

TEST(EdgeSmearMembers, AStreakShorterThanThreePointsIsASinglePoint)
{
    auto splatter = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    splatter->setAngle(0);
    // A length of 1 is under the limit of three points, so the streak shrinks to its starting
    // point.
    splatter->setSmearLength(1);
    Smear::Buckets streaks(10);
    splatter->addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(streaks, {5, 5}, {0, 1}, 0, passOf(*splatter));
    ASSERT_EQ(subpaths(streaks), 1);
    for (const auto& bucket : streaks)
        if (!bucket.isEmpty()) {
            // Exactly one subpath exists in all the buckets, so these checks run for a single
            // bucket. The lone point is stored as a move followed by a close, with no line between
            // them.
            const auto elements = bucket.path().elements();
            ASSERT_EQ(elements.size(), 2u);
            EXPECT_EQ(elements[0].type, platform::PathElementType::Move);
            EXPECT_EQ(elements[1].type, platform::PathElementType::Close);
        }
}

TEST(EdgeSmearMembers, EqualSeedsGiveEqualStreaksAndACopyKeepsThem)
{
    const Path outline = starWithHole({150, 150}, 120, 60, 6, 30);
    auto first = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    auto second = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    ASSERT_NE(first->pathRefIndexRandomnessSeed(), second->pathRefIndexRandomnessSeed()) << "new filters draw new seeds";
    // Both seeds have to be carried over. They are separate properties, and equal buckets are
    // expected only when the two filters agree on both.
    second->setPathRefIndexRandomnessSeed(first->pathRefIndexRandomnessSeed());
    second->setSmearContourRandomnessSeed(first->smearContourRandomnessSeed());
    auto copy = std::dynamic_pointer_cast<MNSplatterEdgeSmearPathGenerationFilter>(first->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pathRefIndexRandomnessSeed(), first->pathRefIndexRandomnessSeed());
    EXPECT_EQ(copy->smearContourRandomnessSeed(), first->smearContourRandomnessSeed());

    const auto reference = first->bucketsForOutline(outline, passOf(*first));
    // Guards against a hollow success: two sets of empty buckets would also compare as equal.
    ASSERT_GT(subpaths(reference), 10);
    for (const auto* other : {second.get(), copy.get()}) {
        const auto buckets = other->bucketsForOutline(outline, passOf(*other));
        // Equal sizes are asserted before the loop, which indexes both vectors with the same i.
        ASSERT_EQ(buckets.size(), reference.size());
        for (std::size_t i = 0; i < buckets.size(); ++i)
            EXPECT_TRUE(buckets[i].path() == reference[i].path()) << "bucket " << i;
    }
    // The counterpart to the checks above: without it, a filter that ignored its seeds would pass.
    // One differing bucket is enough, since single buckets may agree by chance.
    auto other = newFilter<MNSplatterEdgeSmearPathGenerationFilter>();
    const auto differing = other->bucketsForOutline(outline, passOf(*other));
    bool anyDifferent = false;
    for (std::size_t i = 0; i < differing.size(); ++i)
        anyDifferent = anyDifferent || !(differing[i].path() == reference[i].path());
    EXPECT_TRUE(anyDifferent) << "other seeds, other streaks";
}

TEST(EdgeSmearMembers, SquaresStayAxisAlignedAtAnyAngle)
{
    const Path outline = starWithHole({150, 150}, 120, 60, 5, 30);
    for (double angle : {0.0, 30.0, 135.0, 290.0}) {
        SCOPED_TRACE(angle);
        auto rects = newFilter<MNRectsEdgeSmearPathGenerationFilter>();
        rects->setAngle(angle);
        const auto buckets = rects->bucketsForOutline(outline, passOf(*rects));
        int squares = 0;
        for (const auto& bucket : buckets) {
            // Collects the end points of one subpath until its close, then starts over, so each
            // square is judged on its own.
            std::vector<Point> corners;
            for (const auto& element : bucket.path().elements()) {
                if (element.type == platform::PathElementType::Close) {
                    ASSERT_EQ(corners.size(), 4u);
                    std::set<double> xs, ys;
                    for (Point p : corners) {
                        xs.insert(p.x);
                        ys.insert(p.y);
                    }
                    // The sets hold exact doubles, so the corners must share their coordinates to
                    // the last bit. An upright square has two distinct x values; one turned by 30
                    // degrees would have four.
                    EXPECT_EQ(xs.size(), 2u);
                    EXPECT_EQ(ys.size(), 2u);
                    EXPECT_NEAR(*xs.rbegin() - *xs.begin(), *ys.rbegin() - *ys.begin(), 1e-9) << "square";
                    corners.clear();
                    ++squares;
                } else {
                    corners.push_back(element.endPoint());
                }
            }
        }
        // Without this, an angle that produced no squares at all would pass unnoticed.
        EXPECT_GT(squares, 10);
    }
}

TEST(BorderDots, OffsetsRepeatEvery50StopsAndBucketsEvery100)
{
    auto dots = newFilter<MNBorderDotsPathGenerationFilter>();
    const auto pass = passOf(*dots);
    // The dot's bucket and its centre relative to the stop.
    const auto dotAt = [&](std::int64_t g) {
        // Fresh buckets for each call, so whatever is found belongs to stop g alone. The stop lies
        // at (0, 0), which makes the centre of the dot its offset.
        Smear::Buckets buckets(10);
        dots->addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(buckets, {0, 0}, {0, 1}, g, pass);
        for (std::size_t k = 0; k < buckets.size(); ++k)
            if (!buckets[k].isEmpty()) {
                const Rect box = buckets[k].path().pathBoundingBox();
                return std::pair(k, Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
            }
        // No bucket has the number 99, so a call that drew nothing is caught by the check below
        // that the bucket is under 10.
        return std::pair(std::size_t(99), Point());
    };
    int bucketsDifferAt50 = 0;
    int offsetsDifferWithin50 = 0;
    for (std::int64_t g = 0; g < 100; ++g) {
        const auto a = dotAt(g);
        const auto after50 = dotAt(g + 50);
        const auto after100 = dotAt(g + 100);
        ASSERT_LT(a.first, 10u);
        EXPECT_NEAR(a.second.x, after50.second.x, 1e-9);
        EXPECT_NEAR(a.second.y, after50.second.y, 1e-9);
        EXPECT_EQ(a.first, after100.first);
        // Counted instead of asserted for each g, because two stops 50 apart may land in the same
        // bucket by chance. Only a total of zero would mean that the buckets repeat at 50.
        bucketsDifferAt50 += a.first != after50.first;
        // The limit g < 49 keeps both g and g + 1 inside the first run of 50 stops. It shows that
        // the offsets vary within a run, which a constant offset would not do while still passing
        // the repeat checks.
        offsetsDifferWithin50 += g < 49 && std::abs(a.second.x - dotAt(g + 1).second.x) > 1e-9;
        // The offset is bounded by the smear length on each axis separately, so a dot may lie
        // farther away along a diagonal.
        EXPECT_LE(std::abs(a.second.x), dots->smearLength());
        EXPECT_LE(std::abs(a.second.y), dots->smearLength());
    }
    EXPECT_GT(bucketsDifferAt50, 0) << "the buckets do not repeat at 50";
    EXPECT_GT(offsetsDifferWithin50, 0);
}

TEST(BorderDots, TheAngleIsKeptButChangesNothing)
{
    const Path outline = starWithHole({150, 150}, 120, 60, 6, 30);
    auto dots = newFilter<MNBorderDotsPathGenerationFilter>();
    // These buckets are taken before the angle changes and serve as the reference. The filter
    // keeps its seeds, so the angle is the only difference between the two results.
    const auto before = dots->bucketsForOutline(outline, passOf(*dots));
    dots->setAngle(200);
    EXPECT_EQ(dots->angle(), 200);
    const auto after = dots->bucketsForOutline(outline, passOf(*dots));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].path() == after[i].path());
}

TEST(BorderDots, ANewOuterFilterShowsDotsOnlyOutsideTheOutline)
{
    Canvas canvas({300, 300});
    auto square = placePath(canvas, Path::fromRect(Rect(50, 50, 200, 200)));
    addAsAPersonDoes(square, newFilter<MNOuterBorderDotsPathGenerationFilter>());
    const auto image = canvas.render();
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            // Index 3 is the alpha byte of a BGRA pixel, so a pixel counts as painted whatever its
            // colour.
            const bool painted = bgraAt(image, x, y)[3] > 0;
            // The square covers 50 to 250. The inner region leaves out one pixel along each side,
            // so partly covered pixels on the outline are counted as outside.
            const bool within = x >= 51 && x < 249 && y >= 51 && y < 249;
            inside += painted && within;

            outside += painted && !within;
        }
    EXPECT_EQ(inside, 0);
    // The region outside holds 90000 - 198 x 198 = 50796 pixels, so 500 asks for about one percent
    // of it: enough to prove that dots are drawn, without fixing how many.
    EXPECT_GT(outside, 500);
}
