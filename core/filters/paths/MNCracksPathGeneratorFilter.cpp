/*
 * Appends one crack per call to the path it is given: a base along the outline, then a wedge that
 * narrows to a tip inside the shape. The kParameters table feeds both the class registration and
 * memberParameters, while the drawing method reads its numbers from the values carried by the
 * pass. Nothing is kept between calls, since each random number comes from a stored seed and an
 * index built from the decoration count.
 */
#include "core/filters/paths/MNCracksPathGeneratorFilter.h"

#include "core/filters/paths/MNDecorationVectorMath.h"

#include "platform/foundation/ClassRegistration.h"

#include <cmath>
#include <vector>

using Filter = MNCracksPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;
using namespace MNDecorationVectorMath;

namespace {

using Kind = MNBaseOuterPathDecorationPathGeneratorFilter::Kind;

// The keys are the same strings the header's accessors pass to the base class, so a renamed key
// has to change in both places.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "crackLength", .number = &Values::crackLength, .textKey = "_CrackLength", .minimum = 1, .maximum = 150,
     .length = true},
    {.key = "crackLengthRandomness", .number = &Values::crackLengthRandomness, .textKey = "_CrackLengthRandomness",
     .minimum = 0, .maximum = 1},
    {.key = "crackWidth", .number = &Values::crackWidth, .textKey = "_CrackWidth", .minimum = 0.5, .maximum = 30,
     .length = true, .spacing = true},
    {.key = "crackWiggleness", .number = &Values::crackWiggleness, .textKey = "_CrackWiggleness", .minimum = 0,
     .maximum = 1, .spacing = true},
    {.key = "crackWiggleCount", .kind = Kind::Count, .integer = &Values::crackWiggleCount,
     .textKey = "_CrackWiggleCount", .minimum = 1, .maximum = 10},
    {.key = "crackLengthRotationRandomizeSeed", .kind = Kind::Seed, .integer = &Values::crackLengthRotationRandomizeSeed},
    {.key = "crackWiggleRotationRandomizeSeed", .kind = Kind::Seed, .integer = &Values::crackWiggleRotationRandomizeSeed},
};

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info = registerMemberClass<Filter>(
        "MNCracksPathGeneratorFilter", MNBaseOuterPathDecorationPathGeneratorFilter::classInfo(), kParameters);
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCracksPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

void Filter::storeMemberDefaultsForObject(const MNBaseObject* object)
{
    // The limits repeat the minimum and maximum of the matching kParameters rows, so the two need
    // changing together. Only the two lengths are sized for the object; the seeds are not touched
    // here.
    const double length = sizedDefault(70, 1, 150, object);
    const double width = sizedDefault(2, 0.5, 30, object);
    storeValues([&](Values& v) {
        v.crackLength = length;
        v.crackLengthRandomness = 0.5;
        v.crackWidth = width;
        v.crackWiggleness = 0.7;
        v.crackWiggleCount = 7;
    });
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t, double, double, Point up,
        const Run& run, std::int64_t count, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    const auto window = windowAround(previousIndex, run, 0.5 * v.crackWidth * s, pass);
    // w[0] is read without a further check below, so an empty window has to leave here, before the
    // path is touched.
    if (!window || window->count() == 0)
        return;
    // Held to 0 ... 10 for every pass, whatever a document stored.
    const std::int64_t n = v.crackWiggleCount;
    const double length = v.crackLength * s;
    const double f = v.crackLengthRandomness;

    // The spine: each segment turned from the one before, the turns adding up.
    std::vector<Point> spine(static_cast<std::size_t>(n));
    std::vector<Point> directions(static_cast<std::size_t>(n));
    // The base is moved outside by adding up, so the negated vector starts the crack inwards.
    Point direction = -up;
    Point at = point;
    for (std::int64_t j = 0; j < n; ++j) {
        // Gives every segment of every crack its own index: with n = 7, crack 3 uses 21 to 27 and
        // crack 4 starts at 28. Changing the segment count therefore reshuffles the cracks.
        const std::int64_t index = n * count + j;
        // A random value of 0.75 with wiggleness 0.7 turns the segment by (135 - 90) * 0.7 = 31.5
        // degrees; 0.5 keeps it straight.
        const double turn =
            v.crackWiggleness != 0 ? (180.0 * randomValue(v.crackWiggleRotationRandomizeSeed, index) - 90.0) * v.crackWiggleness
                                   : 0.0;
        if (turn != 0)
            direction = rotatedVector(direction, turn);
        const double r = f != 0 ? randomValue(v.crackLengthRotationRandomizeSeed, index) : 0.0;
        // Randomness only shortens a segment: length 70 over 7 segments gives 10 each, and f = 0.5
        // with r = 0.4 scales that by 0.7 to 7.
        at = at + ((length / double(n)) * (1.0 - f + r * f)) * direction;
        spine[std::size_t(j)] = at;
        directions[std::size_t(j)] = direction;
    }

    // The base one point outside the outline, so the cut opens the border cleanly.
    const Point* w = window->itemsAs<Point>();
    path.moveTo(w[0] + up);
    for (std::int64_t j = 1; j < window->count(); ++j)
        path.lineTo(w[j] + up);

    std::vector<Point> sides(static_cast<std::size_t>(n));
    for (std::int64_t j = 0; j < n; ++j) {
        // Full width at the first spine point, falling evenly to 0 at the last; with n = 7 and j =
        // 3 it is half. A single segment has width 0, which makes the crack a plain spike.
        const double width = n >= 2 ? (1.0 - double(j) / double(n - 1)) * v.crackWidth * s : 0.0;
        const Point a = directions[std::size_t(j)];
        // The sum of two directions points along the middle of the bend, so both flanks are offset
        // evenly there. The last point has no successor and uses its own direction twice.
        const Point b = j + 1 < n ? a + directions[std::size_t(j + 1)] : a + a;
        const double bisector = std::sqrt(float(b.x * b.x + b.y * b.y));
        // Dividing by the length of b makes the offset exactly half the width, at right angles to
        // the bend. A zero sum has no direction and gives no offset.
        sides[std::size_t(j)] = bisector > 0 ? (width / 2.0 / bisector) * Point(b.y, -b.x) : Point();
        if (width > 0)
            path.lineTo(spine[std::size_t(j)] + sides[std::size_t(j)]);
    }
    // Comes back along the other flank. The tip was skipped on the way in because its width is 0,
    // so it is added once, here.
    for (std::int64_t j = n - 1; j >= 0; --j)
        path.lineTo(spine[std::size_t(j)] - sides[std::size_t(j)]);
    path.close();
}
