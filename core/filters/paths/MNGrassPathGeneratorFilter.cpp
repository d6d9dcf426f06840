/*
 * Draws one blade per call as a closed shape of two curves that rise from a short piece of the
 * outline and meet in a tip. One static table describes the settings and feeds both the class
 * registration and the base class's parameter list. The drawing method reads its settings from the
 * pass it is given, not from the filter, and varies the lean by a random value taken from the seed
 * and the decoration count.
 */
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"

#include "core/filters/paths/MNDecorationVectorMath.h"

#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using Filter = MNGrassPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;
using namespace MNDecorationVectorMath;

namespace {

// The keys have to match the strings used by the accessors in the header. The limits of length and
// width are written out again in storeMemberDefaultsForObject, so a change here needs the same
// change there.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "grassLength", .number = &Values::grassLength, .textKey = "_GrassLength", .minimum = 1, .maximum = 50,
     .length = true},
    {.key = "grassWidth", .number = &Values::grassWidth, .textKey = "_GrassWidth", .minimum = 0.5, .maximum = 30,
     .length = true},
    {.key = "grassRotation", .number = &Values::grassRotation, .textKey = "_GrassRotation", .minimum = -90,
     .maximum = 90, .spacing = true},
    {.key = "grassRotationRandomnessFactor", .number = &Values::grassRotationRandomnessFactor,
     .textKey = "_GrassRotationRandomness", .minimum = 0, .maximum = 1},
    {.key = "grassStartRotation", .number = &Values::grassStartRotation, .textKey = "_GrassStartRotation",
     .minimum = -90, .maximum = 90},
    {.key = "grassEndRotation", .number = &Values::grassEndRotation, .textKey = "_GrassEndRotation", .minimum = -90,
     .maximum = 90},
    {.key = "grassRotationRandomizeSeed", .kind = MNBaseOuterPathDecorationPathGeneratorFilter::Kind::Seed,
     .integer = &Values::grassRotationRandomizeSeed},
};

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info = registerMemberClass<Filter>(
        "MNGrassPathGeneratorFilter", MNBaseOuterPathDecorationPathGeneratorFilter::classInfo(), kParameters);
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGrassPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

// Length and width depend on the object, while the angles and the randomness start out the same
// for every object. The seed is not set here.
void Filter::storeMemberDefaultsForObject(const MNBaseObject* object)
{
    const double length = sizedDefault(30, 1, 50, object);
    const double width = sizedDefault(4, 0.5, 30, object);
    storeValues([&](Values& v) {
        v.grassLength = length;
        v.grassWidth = width;
        v.grassRotation = 45;
        v.grassRotationRandomnessFactor = 0.5;
        v.grassStartRotation = 45;
        v.grassEndRotation = -45;
    });
}

double Filter::defaultDistanceOnPathInObject(const MNBaseObject* object) const
{
    return sizedDefault(6, minimumDistanceOnPath(), 100, object);
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t, double, double, Point up,
        const Run& run, std::int64_t count, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    const auto window = windowAround(previousIndex, run, 0.5 * v.grassWidth * s, pass);
    // A blade needs a base to grow from.
    if (!window || window->count() == 0)
        return;
    const double factor = v.grassRotationRandomnessFactor;
    const double r = factor != 0 ? randomValue(v.grassRotationRandomizeSeed, count) : 0.0;
    // Blends the set rotation with a random angle of 180 * r - 90: factor 0 gives the rotation
    // alone, factor 1 the random angle alone. With rotation 45, factor 0.5 and r 0.25 the random
    // angle is -45 and the blade stands at 0.
    const double angle = v.grassRotation + factor * (180.0 * r - 90.0 - v.grassRotation);
    const Point tipOffset = (s * v.grassLength) * rotatedVector(up, angle);
    const Point tip = point + tipOffset;
    // Both curve handles are shares of the blade's own length, so its shape stays the same when
    // the length or the scaling changes.
    const double length = singleLength(tipOffset);
    const double h = 0.5 * length;
    const double k = 0.3 * length;
    const Point baseTangent = rotatedVector(up, v.grassStartRotation);
    // Starts from -up because this handle reaches back from the tip towards the base; an end
    // rotation of 0 points it straight down.
    const Point tipTangent = rotatedVector(-up, v.grassEndRotation);

    const Point* w = window->itemsAs<Point>();
    const std::int64_t n = window->count();
    // The base is shifted against up, so the blade's foot lies below the outline and not on it.
    const Point forwardEnd = w[0] - up;
    const Point backwardEnd = w[n - 1] - up;
    path.moveTo(forwardEnd);
    for (std::int64_t j = 1; j < n; ++j)
        path.lineTo(w[j] - up);
    // Both sides use the same control point at the tip and the same tangent at the base, so they
    // run side by side and close to a point. With a single window point the two base ends coincide
    // and the shape encloses no area.
    path.cubicTo(backwardEnd + h * baseTangent, tip + k * tipTangent, tip);
    path.cubicTo(tip + k * tipTangent, forwardEnd + h * baseTangent, forwardEnd);
    path.close();
}
