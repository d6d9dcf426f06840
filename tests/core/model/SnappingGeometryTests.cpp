// The snap questions of points, lines and circles, their similarity keys, and the line
// display spanning.

#include "SnappingTestSupport.h"

#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNSimilarityKeyFormatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace snaptest;

namespace {
// One reply of a snap question. The -999 values are markers no table expects, so a field the call
// left alone can be told from a real answer such as (0, 0).
struct Answer {
    bool yes = false;
    platform::Point delta{-999, -999};
    float factor = -999;
};

// Puts one question to the static geometry about the moving one. The static side is the receiver
// and the moving side the argument, so swapping them asks a different question. The default limit
// (0, 0) stands for the free question; a non-zero limit confines the answer to that direction.
Answer ask(const MNBaseSnappingGeometry& staticGeometry, const MNBaseSnappingGeometry& moving, platform::Point delta,
           platform::Point limit = {0, 0})
{
    Answer a;
    // Both out pointers aim into the local reply, so whatever the call does not write keeps its
    // -999.
    a.yes = staticGeometry
                .canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                    moving, delta, limit, &a.delta, &a.factor);
    return a;
}
} // namespace

// The expected vector is what still has to be added to the moving geometry after the delta. With a
// static point (10, 10) and a moving point (0, 0) already dragged by (8, 9), the answer is (2, 1),
// not (10, 10).
TEST(SnappingGeometry, FreeAnswersOfEveryPairing)
{
    struct Case {
        const char* name;
        std::shared_ptr<MNBaseSnappingGeometry> staticGeometry;
        std::shared_ptr<MNBaseSnappingGeometry> moving;
        platform::Point delta;
        bool yes;
        platform::Point d;
        float f;
    };
    // The factor tells how well the foot of the perpendicular falls on the segment. On a line from
    // x = 0 to 10 a foot at x = 10 still counts as inside and gives 1; feet at 20 and -10 lie one
    // full length beyond an end and both give 0.25. Lines count as parallel when 0.004 apart over
    // a length of 10, but not when their slopes differ by 0.01.
    const Case cases[] = {
        {"point onto point", point(0, 0), point(-3, 0), {0, 0}, true, {3, 0}, 1.0f},
        {"point onto point after the delta", point(10, 10), point(0, 0), {8, 9}, true, {2, 1}, 1.0f},
        {"line through a point, inside", point(5, 3), line(0, 0, 10, 0), {0, 0}, true, {0, 3}, 1.0f},
        {"line through a point, lambda 2", point(20, 3), line(0, 0, 10, 0), {0, 0}, true, {0, 3}, 0.25f},
        {"line through a point, lambda -1", point(-10, 3), line(0, 0, 10, 0), {0, 0}, true, {0, 3}, 0.25f},
        {"point onto a line, inside", line(0, 0, 10, 0), point(4, 2), {0, 0}, true, {0, -2}, 1.0f},
        {"point onto a line, t = 2", line(0, 0, 10, 0), point(20, 2), {0, 0}, true, {0, -2}, 0.25f},
        {"point onto a line, t = -1", line(0, 0, 10, 0), point(-10, 2), {0, 0}, true, {0, -2}, 0.25f},
        {"point onto a line, at its end", line(0, 0, 10, 0), point(10, 1), {0, 0}, true, {0, -1}, 1.0f},
        {"parallel lines", line(0, 0, 10, 0), line(2, 4, 8, 4), {0, 0}, true, {0, -4}, 1.0f},
        {"nearly upright lines are parallel", line(0, 0, 0, 10), line(3, 0, 3.004, 10), {0, 0}, true,
         {-3, 0}, 1.0f},
        {"lines differing in slope by 0.01", line(0, 0, 100, 0), line(0, 1, 100, 2), {0, 0}, false, {}, 0},
        {"point onto a circle", circle(0, 0, 10), point(20, 0), {0, 0}, true, {-10, 0}, 1.0f},
        {"circle refuses a line", circle(0, 0, 10), line(0, 0, 1, 0), {0, 0}, false, {}, 0},
        {"point refuses a circle", point(0, 0), circle(0, 0, 1), {0, 0}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = ask(*c.staticGeometry, *c.moving, c.delta);
        ASSERT_EQ(a.yes, c.yes);
        // In a refusing row the expected vector and factor are mere fillers and are not compared;
        // the factor must still hold its marker.
        if (!c.yes) {
            EXPECT_EQ(a.factor, -999) << "a refusal writes nothing";
            continue;
        }
        EXPECT_NEAR(a.delta.x, c.d.x, 1e-9);
        EXPECT_NEAR(a.delta.y, c.d.y, 1e-9);
        EXPECT_FLOAT_EQ(a.factor, c.f);
    }
}

// The limit is the one direction still free after a first snap. The sign needs care: a line at y =
// 0 that has to rise by 2 to reach the point (5, 2) is answered with (0, -2), the negated move.
// The coinciding points answer static minus moving instead, 1 - 1.0005 = -0.0005.
TEST(SnappingGeometry, LimitedAnswersKeepTheEarlierSnap)
{
    struct Case {
        const char* name;
        std::shared_ptr<MNBaseSnappingGeometry> staticGeometry;
        std::shared_ptr<MNBaseSnappingGeometry> moving;
        platform::Point limit;
        bool yes;
        platform::Point d;
    };
    // A refusal here mostly means that sliding along the limit never closes the gap, as with a
    // point 2 above a level line sliding along x. A dragged point 0.05 off the line counts as
    // already on it and gets (0, 0) rather than a tiny correction.
    const Case cases[] = {
        // A point on the moving line answers (0, 0) even along the line itself.
        {"point on the moving line", point(5, 0), line(0, 0, 10, 0), {1, 0}, true, {0, 0}},
        {"point beside a line, slide upwards", point(5, 2), line(0, 0, 10, 0), {0, 1}, true, {0, -2}},
        {"point beside a line, slide along it", point(5, 2), line(0, 0, 10, 0), {1, 0}, false, {}},
        // Dragged point (0, 0) sliding along x meets the upright line x = 4: the returned
        // vector is the negated move.
        {"dragged point meets an upright line", line(4, -10, 4, 10), point(0, 0), {1, 0}, true, {-4, 0}},
        {"dragged point within 0.1 of the line", line(0, 0, 10, 0), point(3, 0.05), {0, 1}, true, {0, 0}},
        {"dragged point sliding along the line", line(0, 0, 10, 0), point(3, 2), {1, 0}, false, {}},
        {"coinciding points", point(1, 1), point(1.0005, 1), {1, 0}, true, {-0.0005, 0}},
        {"points apart", point(1, 1), point(2, 1), {1, 0}, false, {}},
        {"circle never answers a limited call", circle(0, 0, 10), point(10, 0), {1, 0}, false, {}},
        {"parallel line off the static line", line(0, 0, 10, 0), line(0, 3, 10, 3), {1, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a zero delta the moving geometry stands at its own coordinates, so the limit alone
        // sets these rows apart from free questions. The factor is not checked in this table.
        const Answer a = ask(*c.staticGeometry, *c.moving, {0, 0}, c.limit);
        ASSERT_EQ(a.yes, c.yes);
        if (c.yes) {
            EXPECT_NEAR(a.delta.x, c.d.x, 1e-9);
            EXPECT_NEAR(a.delta.y, c.d.y, 1e-9);
        }
    }
}

// The answer (5, 5) leads from the moving line's start (0, 0) to the dot. A true static point
// would give the perpendicular (0, 5) instead, so the two cases are not interchangeable.
TEST(SnappingGeometry, AZeroLengthStaticLineIsAPointNotAnInfinitelyStrongMatch)
{
    auto dot = line(5, 5, 5, 5);
    const Answer a = ask(*dot, *line(0, 0, 10, 0), {0, 0});
    ASSERT_TRUE(a.yes);
    EXPECT_EQ(a.delta, platform::Point(5, 5));
    // Dividing by the length 0 would give infinity or NaN here. The check stands apart from the
    // value check so that a failure names this cause.
    EXPECT_TRUE(std::isfinite(a.factor));
    EXPECT_FLOAT_EQ(a.factor, 1.0f);
    // The same pair asked with a limit is refused, so such a line cannot serve as a second match.
    EXPECT_FALSE(ask(*dot, *line(0, 0, 10, 0), {0, 0}, {1, 0}).yes);
}

// The pull towards a circle runs along the ray from the centre through the point, and at the
// centre that ray has length 0. The second call reaches the centre only through its delta, (0, 0)
// + (3, 4), which shows that the dragged position counts and not the original one.
TEST(SnappingGeometry, APointAtACirclesCentreHasNoDirectionAndDoesNotSnap)
{
    EXPECT_FALSE(ask(*circle(3, 4, 10), *point(3, 4), {0, 0}).yes);
    EXPECT_FALSE(ask(*circle(3, 4, 10), *point(0, 0), {3, 4}).yes);
}

// Keys and tests work at different precision: equal keys make two geometries candidates, and
// isSimilarToGeometry decides. The solver's weights rest on both, so a change to either moves
// them.
TEST(SnappingGeometry, SimilarityKeysAndTests)
{
    // Coordinates enter the point key in hundredths, so 1.0 is written as 100.
    EXPECT_EQ(point(1.0, 0)->similarityHashInformation(), "Point 100 0");
    EXPECT_TRUE(point(1.0, 0)->isSimilarToGeometry(*point(1.004, 0)));
    EXPECT_FALSE(point(1.0, 0)->isSimilarToGeometry(*point(1.006, 0)));
    // The line passes through the very same point; a different kind of geometry is still never
    // similar here.
    EXPECT_FALSE(point(1.0, 0)->isSimilarToGeometry(*line(1, 0, 1, 1)));

    // The slope comes first, in hundredths: 10 / 10 gives 100.00. The last two numbers match the
    // point (0, 10) where the line crosses x = 0.
    EXPECT_EQ(line(0, 10, 10, 20)->similarityHashInformation(), "Line 100.00 0.00 10.00");
    // An upright line has no finite slope, so its key carries nothing but its x.
    EXPECT_EQ(line(5, 0, 5, 100)->similarityHashInformation(), "Line 5.00");
    // The key describes the endless line and not the segment: from (-30, -20) the slope is 33 / 33
    // = 1 and the height at x = 0 is -20 + 30 = 10, as for the first line.
    EXPECT_EQ(line(0, 10, 10, 20)->similarityHashInformation(), line(-30, -20, 3, 13)->similarityHashInformation());
    // The other line's start decides: it lies 0.005 off and passes although its end is 7 away. The
    // next check refuses a start 0.02 off, even though that end lies exactly on the line.
    EXPECT_TRUE(line(0, 0, 10, 0)->isSimilarToGeometry(*line(50, 0.005, 60, 7)));
    EXPECT_FALSE(line(0, 0, 10, 0)->isSimilarToGeometry(*line(50, 0.02, 60, 0)));
    EXPECT_FALSE(line(3, 3, 3, 3)->isSimilarToGeometry(*line(3, 3, 3, 3))) << "a line without length has no line";

    EXPECT_EQ(circle(1, 2, 3)->similarityHashInformation(), "Circle 3.00 1.00 2.00");
    EXPECT_TRUE(circle(1, 2, 3)->isSimilarToGeometry(*circle(1.001, 2, 3)));
    EXPECT_FALSE(circle(1, 2, 3)->isSimilarToGeometry(*circle(1, 2, 3.01)));
}

TEST(SnappingGeometry, DefaultsOfANewGeometry)
{
    auto g = point(0, 0);
    EXPECT_FLOAT_EQ(g->priority(), 1.0f);
    EXPECT_TRUE(g->supportsDistanceBasedSnapping());
    EXPECT_EQ(g->color(), platform::Color::rgb(0.5, 0.5, 0.5, 0.5));
    // Scaling a copy's priority must not reach the source, because single object mode hands out
    // such scaled copies of geometry that objects may keep.
    auto copy = platform::copyAs<MNPointSnappingGeometry>(*g);
    copy->setPriority(0.25f);
    EXPECT_FLOAT_EQ(g->priority(), 1.0f) << "copies are independent";
    EXPECT_EQ(copy->point(), g->point());
}

// The span is found from the points alone. In the first row (0, 0.005) is too close to (0, 0) to
// give a direction, so (10, 0) does; (-5, 0.05) is near enough to that line to extend it, while
// (20, 3) is too far off and is ignored.
TEST(SnappingDisplayGeometry, LineSpansThePointsOnIt)
{
    struct Case {
        const char* name;
        std::vector<platform::Point> points;
        platform::Point start, end;
    };
    const Case cases[] = {
        {"the five points", {{0, 0}, {0, 0.005}, {10, 0}, {-5, 0.05}, {20, 3}}, {-5, 0.05}, {10, 0}},
        {"two points", {{1, 2}, {3, 4}}, {1, 2}, {3, 4}},
        {"all together", {{1, 1}, {1, 1.001}, {1.001, 1}}, {1, 1}, {1.001, 1}},
        {"extends both ways", {{0, 0}, {1, 1}, {-2, -2}, {5, 5}}, {-2, -2}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto display = MNLineSnappingDisplayGeometry::create("x");
        display->setStartAndEndPointsFromPointsArray(c.points);
        // Exact comparison works because the ends are taken from the list unchanged and not
        // projected onto the line: (-5, 0.05) keeps its 0.05.
        EXPECT_EQ(display->startPoint(), c.start);
        EXPECT_EQ(display->endPoint(), c.end);
    }
    // One point gives no span, so the call must leave an earlier start point as it was.
    auto untouched = MNLineSnappingDisplayGeometry::create("x");
    untouched->setStartPoint({7, 7});
    untouched->setStartAndEndPointsFromPointsArray({{1, 1}});
    EXPECT_EQ(untouched->startPoint(), platform::Point(7, 7));
}

// The key writer must agree with fmt character for character, since keys are compared as strings
// and a differing last digit would split a bucket.
TEST(SnappingGeometry, KeyNumbersAreWrittenAsTheFormatterWritesThem)
{
    // Hand-picked edge cases: signed zeros, values at or near a rounding tie, magnitudes beyond
    // the integer types, non-finite values and the smallest denormal.
    std::vector<double> values{0.0, -0.0, 0.001, -0.001, 0.005, 0.015, 0.125, -0.125, 1.005, 2.675, 99.995, 1e8,
                               -123456.785, 1e20, -1e20, 1e300, std::nan(""), INFINITY, -INFINITY, 5e-324};
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The remainder is cast to int before 3 is taken off; unsigned, a remainder of 0 to 2
        // would wrap to a huge exponent. The scale thus runs from 0.001 to 1e8.
        const double scale = std::pow(10.0, static_cast<int>(seed % 12) - 3);
        // The upper 24 bits give a fraction in [0, 1), shifted to [-0.5, 0.5) and then scaled, so
        // both signs occur.
        values.push_back((static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * scale);
        // Rounding to multiples of 0.005 puts values on or next to a tie of the second decimal:
        // 0.013 * 200 = 2.6 rounds to 3 and gives 0.015.
        values.push_back(std::round(values.back() * 200) / 200); // exact and near ties
    }
    for (const double v : values) {
        // The writers append, so each value needs fresh buffers.
        fmt::memory_buffer two, zero;
        MNSimilarityKeyFormatting::appendWithTwoDecimals(two, v);
        EXPECT_EQ(fmt::to_string(two), fmt::format("{:.2f}", v)) << v;
        // The writer without decimals is given whole numbers here, so this loop says nothing about
        // how it would treat a fraction.
        const double whole = std::round(v);
        MNSimilarityKeyFormatting::appendWithoutDecimals(zero, whole);
        EXPECT_EQ(fmt::to_string(zero), fmt::format("{:.0f}", whole)) << whole;
    }
}
