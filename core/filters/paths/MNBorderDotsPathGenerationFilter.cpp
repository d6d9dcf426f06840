/*
 * Supplies the edge smear walk with its dots: for each stop the base hands over a point and an
 * index, and the index alone picks the bucket and the offset from two seeded sequences. The same
 * seeds therefore give the same dots again for the same stops. Setters and adoptSeeds must
 * describe each sequence alike, by its length, range and kind, because the drawing code reads it
 * by that kind.
 */
#include "core/filters/paths/MNBorderDotsPathGenerationFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVRandomHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using BorderDots = MNBorderDotsPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& BorderDots::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BorderDots>("MNBorderDotsPathGenerationFilter",
                                           MNBaseEdgeSmearPathGenerationFilter::classInfo())
            .supportsSecureCoding()
            .property("pathRefIndexRandomnessSeed", &BorderDots::pathRefIndexRandomnessSeed,
                      &BorderDots::setPathRefIndexRandomnessSeed)
            .property("pointOffsetRandomnessSeed", &BorderDots::pointOffsetRandomnessSeed,
                      &BorderDots::setPointOffsetRandomnessSeed)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBorderDotsPathGenerationFilter)

void BorderDots::setPathRefIndexRandomnessSeed(std::int64_t seed)
{
    // This sequence is read as integers, which serve as bucket indices.
    storeSeed(&Values::pathRefIndexRandomnessSeed, seed, kSequenceLength, kBucketCount, true);
}

void BorderDots::setPointOffsetRandomnessSeed(std::int64_t seed)
{
    // The offset seed lives in the shared shapeRandomnessSeed field. Its sequence is read as
    // fractions, hence the range of 1 and the false flag.
    storeSeed(&Values::shapeRandomnessSeed, seed, kSequenceLength, 1, false);
}

// Runs both seeds through registeredSeed with the same arguments as the setters use, and writes
// back the seeds to use.
void BorderDots::adoptSeeds(Values& v) const
{
    v.pathRefIndexRandomnessSeed = registeredSeed(v.pathRefIndexRandomnessSeed, kSequenceLength, kBucketCount, true);
    v.shapeRandomnessSeed = registeredSeed(v.shapeRandomnessSeed, kSequenceLength, 1, false);
}

double BorderDots::distanceBetweenPointsToUse(const Values& v, float effectsScaling) const
{
    // The walk gets a fifth of the set spacing: a value of 10 at scale 1 puts a stop every 2
    // units.
    return 0.2 * double(effectsScaling) * v.distanceBetweenPoints;
}

std::string BorderDots::distanceBetweenPointsLabel() const
{
    return MNFilterParameterSupport::localized("_Spacing");
}

std::string BorderDots::smearLengthLabel() const
{
    return MNFilterParameterSupport::localized("_Offset");
}

Rect BorderDots::rectForPathPlanesForRectOfSourcePlanes(const Rect& rect, const Pass& pass) const
{
    // Dots reach past the outline unless they are clipped to its inside. The farthest reach on an
    // axis is the offset plus half a diameter: size 12 and offset 10 need 16.
    if (pass.values.invertClipToInnerPlanesToOuterPath || !pass.values.clipInnerPlanesToOuterPath)
        return MNFilterParameterSupport::grownBy(rect, pass.values.smearSize / 2 + pass.values.smearLength);
    return rect;
}

void BorderDots::addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, Point p, Point,
                                                                          std::int64_t g, const Pass& pass) const
{
    const std::int64_t k = HVRandomHelper::randomIntegerValueFromSeedAtIndex(pass.values.pathRefIndexRandomnessSeed, g);
    // Keeps an index outside the buckets from reaching the unsigned cast and the access below.
    if (k < 0 || k >= std::int64_t(buckets.size()))
        return;
    const std::int64_t offsets = pass.values.shapeRandomnessSeed;
    // Each stop uses two neighbouring values, so x and y vary independently: stop 3 reads values 6
    // and 7.
    const double rx = HVRandomHelper::randomFloatValueFromSeedAtIndex(offsets, 2 * g);
    const double ry = HVRandomHelper::randomFloatValueFromSeedAtIndex(offsets, 2 * g + 1);
    const double offset = pass.values.smearLength;
    const double diameter = pass.values.smearSize;
    // Maps a fraction from 0..1 to -1..1 on each axis. An offset of 10 and a fraction of 0.75
    // shift the dot by +5, and 0.5 leaves it on the outline.
    const Point centre(p.x + offset * (2 * rx - 1), p.y + offset * (2 * ry - 1));
    buckets[std::size_t(k)].addEllipseInRect(Rect(centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter));
}

void BorderDots::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    // The base goes first, so that the values below replace its defaults.
    MNBaseEdgeSmearPathGenerationFilter::defaultValuesForObject(v, object);
    v.distanceBetweenPoints = scaledDefault(10, 1, 30, 0, object);
    v.smearLength = scaledDefault(12, 1, 10, 0, object);
    v.smearSize = scaledDefault(12, 0.5, 30, 0, object);
    v.clipInnerPlanesToOuterPath = false;
    v.invertClipToInnerPlanesToOuterPath = false;
}

void BorderDots::encodeMemberValues(platform::KeyedArchiver& coder, const Values& v) const
{
    coder.encodeInt64(v.pathRefIndexRandomnessSeed, "pathRefIndexRandomnessSeed");
    // The archive key differs from the field name; decoding has to use the same key or the offsets
    // are lost.
    coder.encodeInt64(v.shapeRandomnessSeed, "pointOffsetRandomnessSeed");
}

void BorderDots::decodeMemberValues(platform::KeyedUnarchiver& coder, Values& v)
{
    v.pathRefIndexRandomnessSeed = coder.decodeInt64("pathRefIndexRandomnessSeed");
    v.shapeRandomnessSeed = coder.decodeInt64("pointOffsetRandomnessSeed");
}
