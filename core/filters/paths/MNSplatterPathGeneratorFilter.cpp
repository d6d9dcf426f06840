/*
 * Draws splashes that follow a stretch of the outline and throw drops outward from it. For each
 * decoration, two seeded random values set reach and size, and the size decides how much outline
 * is taken. An arch is laid over that stretch, every arch point is thrown out by a random amount
 * to form a drop, and curves join the drops back to the start. Stretches that come out too short
 * are skipped without adding anything to the path.
 */
#include "core/filters/paths/MNSplatterPathGeneratorFilter.h"

#include "core/filters/paths/MNDecorationVectorMath.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using Filter = MNSplatterPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;
using namespace MNDecorationVectorMath;

namespace {

using Kind = MNBaseOuterPathDecorationPathGeneratorFilter::Kind;

// One table for both registration and memberParameters. The seed rows point to integer fields and
// carry no text key or range.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "splatterLength", .number = &Values::splatterLength, .textKey = "_SplatterLength", .minimum = 1,
     .maximum = 150, .length = true},
    {.key = "splatterLengthRandomnessFactor", .number = &Values::splatterLengthRandomnessFactor,
     .textKey = "_SplatterLengthRandomness", .minimum = 0, .maximum = 1},
    {.key = "splatterSize", .number = &Values::splatterSize, .textKey = "_SplatterSize", .minimum = 1, .maximum = 30,
     .length = true, .spacing = true},
    {.key = "splatterSizeRandomnessFactor", .number = &Values::splatterSizeRandomnessFactor,
     .textKey = "_SplatterSizeRandomness", .minimum = 0, .maximum = 1},
    {.key = "splatterLengthRandomnessSeed", .kind = Kind::Seed, .integer = &Values::splatterLengthRandomnessSeed},
    {.key = "splatterSizeRandomnessSeed", .kind = Kind::Seed, .integer = &Values::splatterSizeRandomnessSeed},
};

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info =
        registerMemberClass<Filter>("MNSplatterPathGeneratorFilter", MNBaseOuterPathDecorationPathGeneratorFilter::classInfo(), kParameters);
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSplatterPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // The base set-up must run first, or it could overwrite the sizes stored here.
    MNBaseOuterPathDecorationPathGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Every splatter starts from the fixed sizes; a copy or a decoded one then takes its own.
    storeValues([](Values& v) {
        v.splatterLength = 35;
        v.splatterSize = 6;
        v.splatterSizeRandomnessFactor = 0.5;
        v.splatterLengthRandomnessFactor = 1.0;
    });
    setSplatterLengthRandomnessSeed(0);
    setSplatterSizeRandomnessSeed(0);
}

double Filter::defaultDistanceOnPathInObject(const MNBaseObject* object) const
{
    // The arguments follow the parts of the method name: base value 20, the minimum, maximum 100,
    // dimension mode 0 and reference value 200.
    return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
        20, minimumDistanceOnPath(), 100, 0, 200, object);
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point, std::int64_t previousIndex, std::int64_t, double lengthFromPrevious,
        double, Point up, const Run& run, std::int64_t count, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    // Turns a randomness factor into a multiplier between 1 - factor and 1, for random values from
    // 0 to 1. A factor of 0.5 with a random value of 0.4 gives 0.5 + 0.2 = 0.7. A factor of 0
    // gives exactly 1 and looks up no random value.
    const auto share = [count](double factor, std::int64_t seed) {
        const double r = factor != 0 ? randomValue(seed, count) : 0.0;
        return 1.0 - factor + r * factor;
    };
    const double reach = s * v.splatterLength * share(v.splatterLengthRandomnessFactor, v.splatterLengthRandomnessSeed);
    const double size = s * v.splatterSize * share(v.splatterSizeRandomnessFactor, v.splatterSizeRandomnessSeed);
    // A size of 6 with 4 already covered since the previous point leaves 24 - 4 = 20 to travel,
    // capped at the length of the run. The negated test below also stops on NaN.
    const double travel = std::min(4.0 * size - lengthFromPrevious, pass.runLength);
    if (!(travel > 0))
        return;
    // The walk starts at the previous outline point, and 45 degrees is the turn beyond which the
    // stretch is cut, so a sharp corner can leave it shorter than travel.
    const auto cut = cutOfPointsInStructArrayIfAngleChangesMoreThan(
        run.contourPathFromPointAtIndexLengthToTravel(previousIndex, travel), 45.0);
    const std::int64_t n = cut ? cut->count() : 0;
    // Two points are the least that make a stretch, and t below divides by n - 1.
    if (n < 2)
        return;
    const Point* p = cut->itemsAs<Point>();
    double stretchLength = 0;
    for (std::int64_t j = 1; j < n; ++j)
        stretchLength += singleLength(p[j] - p[j - 1]);
    // Measured again after the cut: at size 6, a stretch shorter than 3 is dropped.
    if (stretchLength < 0.5 * size)
        return;

    // The arch over the stretch, from its far end back to the decoration point; its height is
    // the raw size, neither random nor scaled.
    std::vector<Point> arch(static_cast<std::size_t>(n));
    std::vector<Point> drops(static_cast<std::size_t>(n));
    for (std::int64_t j = 0; j < n; ++j) {
        // t goes from 0 at the far end to 1 at the start, because the points are read backwards.
        // The sine lifts the middle most and the ends not at all; a splatterSize of 6 gives 2 at t
        // = 0.5.
        const double t = double(j) / double(n - 1);
        arch[std::size_t(j)] = p[n - 1 - j] + (v.splatterSize / 3.0 * std::sin(std::numbers::pi * t)) * up;
        // Size and decoration count shift the place in the random sequence, so drops differ
        // between decorations. Size 6.5, count 3 and j = 2 give 21.5, truncated to 21.
        double index = std::trunc(size * double(count) + double(j));
        // Keeps the conversion to an integer defined: NaN, infinity and huge values fall back to
        // index 0.
        if (!(std::fabs(index) < 1e15))
            index = 0;
        const float r = float(randomValue(v.splatterLengthRandomnessSeed, std::int64_t(index)));
        // Cubing shortens middling values far more than those near 1: 0.5 becomes 0.125, but 0.9
        // only drops to 0.729. A few long drops stand out among short ones.
        const double q = double(r * r * r);
        // The throw direction turns from 20 degrees through 0 in the middle to -20, so the drops
        // are not parallel.
        drops[std::size_t(j)] = arch[std::size_t(j)] + (q * reach) * rotatedVector(up, 20.0 - 40.0 * t);
    }
    // Every point from here on, control points included, is shifted by -up, which moves the shape
    // as a whole without distorting it. The path first follows the outline to its far end, then
    // returns over the drops.
    path.moveTo(p[0] - up);
    for (std::int64_t j = 1; j < n; ++j)
        path.lineTo(p[j] - up);
    path.lineTo(drops[0] - up);
    const Point h(-0.5 * up.x, 0.5 * up.y);
    for (std::int64_t j = 1; j < n; ++j) {
        const double step = singleLength(arch[std::size_t(j)] - arch[std::size_t(j - 1)]);
        // The first control point sits by the previous arch point, not by the previous drop, so
        // the curve dips towards the arch before rising to the next drop. Both control offsets
        // grow with the spacing of the arch points.
        path.cubicTo(arch[std::size_t(j - 1)] - up + step * h, drops[std::size_t(j)] - up - step * h,
                     drops[std::size_t(j)] - up);
    }
}
