/*
 * Builds one closed, wobbling streak per stop on an outline and puts it into a randomly chosen
 * bucket. How squarely the edge faces the smear direction scales both length and width, and random
 * values looked up by seed and stop index vary the result, so the same seeds and stops give the
 * same streaks. One seed chooses the bucket and the other shapes the contour. The setters,
 * adoptSeeds and the archive methods all handle the same two seeds and have to be changed
 * together.
 */
#include "core/filters/paths/MNSplatterEdgeSmearPathGenerationFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVRandomHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

using Splatter = MNSplatterEdgeSmearPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& Splatter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Splatter>("MNSplatterEdgeSmearPathGenerationFilter",
                                         MNBaseEdgeSmearPathGenerationFilter::classInfo())
            .supportsSecureCoding()
            .property("pathRefIndexRandomnessSeed", &Splatter::pathRefIndexRandomnessSeed,
                      &Splatter::setPathRefIndexRandomnessSeed)
            .property("smearContourRandomnessSeed", &Splatter::smearContourRandomnessSeed,
                      &Splatter::setSmearContourRandomnessSeed)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSplatterEdgeSmearPathGenerationFilter)

void Splatter::setPathRefIndexRandomnessSeed(std::int64_t seed)
{
    // The sequence length, range and flag are the same as in adoptSeeds; a change here must be
    // made there too.
    storeSeed(&Values::pathRefIndexRandomnessSeed, seed, kPathRefIndexSequenceLength, kBucketCount, true);
}

void Splatter::setSmearContourRandomnessSeed(std::int64_t seed)
{
    storeSeed(&Values::shapeRandomnessSeed, seed, kContourSequenceLength, 1, false);
}

void Splatter::adoptSeeds(Values& v) const
{
    v.pathRefIndexRandomnessSeed = registeredSeed(v.pathRefIndexRandomnessSeed, kPathRefIndexSequenceLength, kBucketCount, true);
    v.shapeRandomnessSeed = registeredSeed(v.shapeRandomnessSeed, kContourSequenceLength, 1, false);
}

void Splatter::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    // The base defaults come first so that the values below replace them. The limits passed with
    // these values match the minimum distance, minimum size and maximum length declared in the
    // header.
    MNBaseEdgeSmearPathGenerationFilter::defaultValuesForObject(v, object);
    v.distanceBetweenPoints = scaledDefault(2.3, 0.5, 30, 0, object);
    v.smearLength = scaledDefault(225, 1, 400, 0, object);
    v.smearSize = scaledDefault(10, 1, 30, 0, object);
    v.clipInnerPlanesToOuterPath = true;
}

Rect Splatter::rectForPathPlanesForRectOfSourcePlanes(const Rect& rect, const Pass& pass) const
{
    if (pass.values.clipInnerPlanesToOuterPath)
        return rect;
    const double size = pass.values.smearSize * double(pass.effectsScaling);
    const double length = pass.values.smearLength * double(pass.effectsScaling);
    const Rect moved(rect.origin.x + length * pass.u.x, rect.origin.y + length * pass.u.y, rect.size.width,
                     rect.size.height);
    return platform::rectUnion(MNFilterParameterSupport::grownBy(rect, size), MNFilterParameterSupport::grownBy(moved, size));
}

void Splatter::addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, Point p, Point t,
                                                                        std::int64_t g, const Pass& pass) const
{
    // The factor is 1 at a facing angle of 90 degrees and 0 at 90 degrees or more away from it. An
    // angle of 60 gives 1 - 30 / 90, about 0.67.
    const double f = std::max(0.0, 1.0 - std::abs(facingAngle(pass, p, t) - 90.0) / 90.0);
    if (f <= 0)
        return;
    const std::int64_t contourSeed = pass.values.shapeRandomnessSeed;
    const double es = double(pass.effectsScaling);
    const double r0 = HVRandomHelper::randomFloatValueFromSeedAtIndex(contourSeed, g);
    // The random part shortens a streak to no less than 30 percent. With a smear length of 225, a
    // factor of 1, a random value of 0.5 and no scaling, the length is 225 * 0.65 = 146.25.
    const double length = pass.values.smearLength * f * (0.3 + 0.7 * r0) * es;
    const double halfWidth = f * pass.values.smearSize * es;
    const std::int64_t k = HVRandomHelper::randomIntegerValueFromSeedAtIndex(pass.values.pathRefIndexRandomnessSeed, g);
    // A bucket index outside the array drops the streak instead of writing out of bounds.
    if (k < 0 || k >= std::int64_t(buckets.size()))
        return;
    platform::MutablePath& path = buckets[std::size_t(k)];
    // Each side gets about one step per 3 units: 146.25 / 3 truncates to 48 steps. A length below
    // 3 gives 0 and takes the branch below, which also keeps n from being a zero divisor
    // afterwards.
    const std::int64_t n = std::min<std::int64_t>(std::int64_t(length / 3), kMaximumStreakPoints);
    if (n <= 0) {
        // Too short to have a width: a single closed point, which fills nothing.
        const Point tip(p.x - 0.1 * length * pass.u.x, p.y - 0.1 * length * pass.u.y);
        path.moveTo(tip);
        path.close();
        return;
    }
    const double step = length / double(n);
    std::int64_t j = 0;
    // Counted, not summed, so rounding cannot add or lose the last point.
    for (std::int64_t i = 0; i <= 2 * n; ++i, ++j) {
        // s runs from -length to +length, down one side of the streak and back up the other. For a
        // length of 100, s = -100 is the tip, 90 ahead of the edge; s = -10 lies at the edge at
        // full width; s = 0 is the tail, 10 behind it; and s = 100 is the tip again.
        const double s = -length + double(i) * step;
        const double q = std::abs(s) / length;
        // The width rises from 0 to 1 over the first tenth, then falls evenly back to 0 at the
        // tip, so both ends close to a point.
        const double w = q <= 0.1 ? 10 * q : (1 - q) / 0.9;
        // Between 40 and 100 percent of the width is kept, for random values from 0 to 1. The
        // index is the stop plus the point, so neighbouring stops read overlapping parts of the
        // sequence, shifted by one.
        const double m = 0.4 + 0.6 * HVRandomHelper::randomFloatValueFromSeedAtIndex(contourSeed, g + j);
        const double sigma = s < 0 ? -1 : 1;
        const double along = std::abs(s) - 0.1 * length;
        const double across = sigma * w * m * halfWidth;
        const Point point(p.x + along * pass.u.x + across * pass.v.x, p.y + along * pass.u.y + across * pass.v.y);
        if (j == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.close();
}

void Splatter::encodeMemberValues(platform::KeyedArchiver& coder, const Values& v) const
{
    coder.encodeInt64(v.pathRefIndexRandomnessSeed, "pathRefIndexRandomnessSeed");
    // The archive key differs from the field name; decodeMemberValues reads the same key, so
    // renaming it would lose saved seeds.
    coder.encodeInt64(v.shapeRandomnessSeed, "smearContourRandomnessSeed");
}

void Splatter::decodeMemberValues(platform::KeyedUnarchiver& coder, Values& v)
{
    v.pathRefIndexRandomnessSeed = coder.decodeInt64("pathRefIndexRandomnessSeed");
    v.shapeRandomnessSeed = coder.decodeInt64("smearContourRandomnessSeed");
}
