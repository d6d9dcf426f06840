// The circle packing: repeatable placement, the bounds on the diameters, what a small or narrow
// shape keeps, and the ten coloured buckets.

#include "InnerDecorationTestSupport.h"

#include "core/filters/MNColorFillDrawModifier.h"
#include "core/filters/paths/MNInnerCirclesGeometryPathGenerationFilter.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <gtest/gtest.h>

using namespace filltest;
using namespace innertest;

namespace {

using Circles = MNInnerCirclesGeometryPathGenerationFilter;

// Nothing here fixes the seeds, so two new filters may pack differently; a test that needs two of
// them to agree has to copy the seeds across.
std::shared_ptr<Circles> newCircles()
{
    return MNBaseFilter::createNewFilter<Circles>();
}

// Carries the filter's two seeds into fresh values and passes them through usableValues, so the
// packer is handed numbers already brought into range. The radius fields bound the diameter of the
// packed records: a minimum of 3 and a maximum of 12 give diameters from 3 to 12.
Circles::Values valuesOf(const Circles& circles, double minimum, double maximum, double padding)
{
    auto values = MNInnerGeometryValues{};
    values.normalizedPositionsRandomSeed = circles.normalizedPositionsRandomSeed();
    values.normalizedSizeRandomSeed = circles.normalizedSizeRandomSeed();
    values.minimumRadius = minimum;
    values.maximumRadius = maximum;
    values.padding = padding;
    return circles.usableValues(values);
}

// Compares exactly and in order, without a tolerance: the same circles placed in another sequence
// count as different. Only x, y and diameter are looked at, not the record's other fields.
bool sameRecords(const std::vector<MNInnerGeometryRecord>& a, const std::vector<MNInnerGeometryRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].diameter != b[i].diameter)
            return false;
    return true;
}

} // namespace

TEST(CirclePacking, EqualSeedsGiveEqualCirclesWithAndWithoutTheQuadtree)
{
    auto first = newCircles();
    auto second = newCircles();
    // Positions and sizes are drawn from separate seeds, so both have to be copied before the two
    // packings can match.
    second->setNormalizedPositionsRandomSeed(first->normalizedPositionsRandomSeed());
    second->setNormalizedSizeRandomSeed(first->normalizedSizeRandomSeed());
    const auto packed = first->packedGeometryInBoundsOfSize(300, 200, valuesOf(*first, 1.5, 12, 1));
    // Guards the comparisons below, which two empty packings would also pass.
    ASSERT_GT(packed.size(), 100u);
    EXPECT_TRUE(sameRecords(second->packedGeometryInBoundsOfSize(300, 200, valuesOf(*second, 1.5, 12, 1)), packed));
    // The trailing false turns the quadtree off. The same filter packs a second time here, so
    // packing must not use up any random state either.
    EXPECT_TRUE(sameRecords(first->packedGeometryInBoundsOfSize(300, 200, valuesOf(*first, 1.5, 12, 1), false), packed))
        << "the scan of every placed circle finds the same circles";
    // The values below read their seeds from the copy itself, so equal circles show that copying
    // carries both seeds over.
    auto copy = std::dynamic_pointer_cast<Circles>(first->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(sameRecords(copy->packedGeometryInBoundsOfSize(300, 200, valuesOf(*copy, 1.5, 12, 1)), packed));
    // Placed circles keep half the padding clear of each other.
    for (std::size_t i = 0; i < packed.size(); ++i)
        for (std::size_t j = i + 1; j < packed.size(); ++j) {
            const auto& a = packed[i];
            const auto& b = packed[j];
            // A record's x and y are the low corner of the circle's bounding box; half the
            // diameter leads from there to the centre.
            const double distance = std::hypot(a.x + a.diameter / 2 - b.x - b.diameter / 2,
                                               a.y + a.diameter / 2 - b.y - b.diameter / 2);
            // Circles of diameter 4 and 6 need centres at least 5 apart; the 1e-4 allows for
            // rounding.
            ASSERT_GE(distance + 1e-4, (a.diameter + b.diameter) / 2) << i << " and " << j << " overlap";
        }
}

TEST(CirclePacking, DiametersStayWithinTheirBounds)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
    };
    for (const Case& c : {Case{"minimum below maximum", 3, 12}, Case{"minimum above maximum", 20, 8}}) {
        SCOPED_TRACE(c.name);
        auto circles = newCircles();
        const auto packed = circles->packedGeometryInBoundsOfSize(300, 300, valuesOf(*circles, c.minimum, c.maximum, 1));
        ASSERT_GT(packed.size(), 20u);
        for (const auto& record : packed) {
            EXPECT_LE(record.diameter, c.maximum);
            if (c.minimum > c.maximum) {
                // With a minimum of 20 over a maximum of 8 the maximum wins, and each circle comes
                // out at exactly 8.
                EXPECT_EQ(record.diameter, c.maximum) << "a circle that would have to shrink is rejected";
            } else {
                EXPECT_GE(record.diameter, c.minimum);
            }
        }
    }
}

TEST(CirclePacking, KeepsOnlyCirclesWhollyInsideTheOutline)
{
    auto circles = newCircles();
    const auto values = valuesOf(*circles, 2, 10, 1);
    struct Case {
        const char* name;
        Path outline;
        double width;
        double height;
        // False where no circle can fit, so that an empty result is the expected one.
        bool some;
    };
    const Case cases[] = {
        {"a shape much smaller than a circle", Path::fromRect(Rect(0, 0, 3, 3)), 3, 3, false},
        {"a star with a hole", starWithHole({150, 150}, 140, 70, 6, 40), 300, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = circles->packedGeometryInBoundsOfSize(c.width, c.height, values);
        std::size_t kept = 0;
        for (const auto& record : packed)
            kept += circles->doesGeometryStructFitInCGPath(record, c.outline);
        // Packs again from the same values, so its circles are the ones counted above. Each kept
        // circle must turn up as one subpath in one of the buckets.
        const auto buckets = circles->bucketsForOutlineInBoundsOfSize(c.outline, c.width, c.height, values);
        int drawn = 0;
        for (const auto& bucket : buckets)
            drawn += subpathCount(bucket.path());
        EXPECT_EQ(std::size_t(drawn), kept);
        EXPECT_EQ(drawn > 0, c.some);
        if (c.some) {
            EXPECT_LT(kept, packed.size()) << "circles touching the outline or the hole are dropped";
        }
    }
    // Touching: the circle's rightmost point lies outside.
    MNInnerGeometryRecord touching{95, 40, 10, 10, 10};
    // This circle spans x from 95 to 105, past the square's edge at 100; the next one ends at 95
    // and fits.
    EXPECT_FALSE(circles->doesGeometryStructFitInCGPath(touching, Path::fromRect(Rect(0, 0, 100, 100))));
    MNInnerGeometryRecord within{85, 40, 10, 10, 10};
    EXPECT_TRUE(circles->doesGeometryStructFitInCGPath(within, Path::fromRect(Rect(0, 0, 100, 100))));
}

TEST(CirclePacking, FewCirclesLeaveBucketsEmptyAndTheColoursStillRunOverTen)
{
    Canvas canvas({200, 200});
    auto small = placePath(canvas, Path::fromRect(Rect(50, 50, 30, 30)));
    auto circles = newCircles();
    // Fixed seeds: one new filter in two hundred draws positions where no 24-point circle fits
    // the 30-point square, and the check is about the buckets, not about the luck of the draw.
    circles->setNormalizedPositionsRandomSeed(20261230);
    circles->setNormalizedSizeRandomSeed(20261231);
    addAsAPersonDoes(small, circles);
    // Equal bounds leave a single size. A 24-point circle in a 30-point square has its centre
    // within a 6 by 6 area, so two cannot lie there without overlapping and most buckets stay
    // empty.
    circles->setMinimumRadius(12);
    circles->setMaximumRadius(12);
    circles->setPadding(0);
    const auto p = circles->primaryColorHandle()->color()->platformColor();
    const auto s = circles->secondaryColorHandle()->color()->platformColor();
    const MNInnerPlanePaint::Components primary{p.components[0], p.components[1], p.components[2], p.components[3]};
    const MNInnerPlanePaint::Components secondary{s.components[0], s.components[1], s.components[2], s.components[3]};
    auto compositor = canvas.compositor();
    // The first pass renders after the edits, the second with nothing changed since; the colours
    // must hold in both.
    for (const char* pass : {"dirty", "clean"}) {
        SCOPED_TRACE(pass);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = pathPlanesOfFilter(*representationOf(*compositor, small), *circles);
        ASSERT_FALSE(planes.empty());
        ASSERT_LT(planes.size(), 10u);
        for (const auto& plane : planes) {
            const std::string& id = plane->identifier();
            // The identifier carries the bucket number raised by 10: "Index 13" gives k = 3.
            const std::int64_t k = std::stoll(id.substr(id.find("Index ") + 6)) - 10;
            std::shared_ptr<MNColorFillDrawModifier> fill;
            for (const auto& modifier : plane->pathDrawModifiers())
                if (!fill)
                    fill = std::dynamic_pointer_cast<MNColorFillDrawModifier>(modifier);
            ASSERT_TRUE(fill);
            // The blend runs over ten steps, not over the planes present: bucket 3 is coloured as
            // 3 of 10 even if it is the sole plane.
            EXPECT_EQ(fill->colorHandle()->color()->platformColor(),
                      MNInnerPlanePaint::blendedBucketColor(primary, secondary, k, 10));
        }
    }
    compositor->teardown();
}

TEST(CirclePacking, NumbersThatAreNotFiniteNeverReachTheQuadtree)
{
    auto circles = newCircles();
    for (double bad : {double(NAN), 1e30, -1e30, double(INFINITY)}) {
        SCOPED_TRACE(bad);
        // As a width, 1e30 is refused just like NaN and infinity although it is finite, and the
        // packing comes back empty.
        EXPECT_TRUE(circles->packedGeometryInBoundsOfSize(bad, 100, valuesOf(*circles, 2, 10, 1)).empty());
        // As settings, the same numbers are replaced by finite ones instead of being refused, so a
        // 100 by 100 area still gets circles.
        const auto values = valuesOf(*circles, bad, bad, bad);
        EXPECT_TRUE(std::isfinite(values.minimumRadius) && std::isfinite(values.maximumRadius) &&
                    std::isfinite(values.padding));
        EXPECT_FALSE(circles->packedGeometryInBoundsOfSize(100, 100, values).empty());
    }
}
