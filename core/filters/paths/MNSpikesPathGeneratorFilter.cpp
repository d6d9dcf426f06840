/*
 * Draws one closed triangle for each decoration point on an outline. The base of the triangle
 * follows a short window of outline points and its tip stands off from the decoration point,
 * outward or inward depending on the combine mode. One parameter table serves both class
 * registration and memberParameters, and storeMemberDefaultsForObject fills the same three values
 * with starting sizes that depend on the object.
 */
#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"

#include "core/filters/paths/MNDecorationVectorMath.h"

#include "platform/foundation/ClassRegistration.h"

using Filter = MNSpikesPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;
using namespace MNDecorationVectorMath;

namespace {

// The minimum and maximum of the length and width are repeated as limits in the defaults below, so
// keep them in step.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "spikeLength", .number = &Values::spikeLength, .textKey = "_SpikeLength", .minimum = 1, .maximum = 50,
     .length = true, .spacing = true},
    {.key = "spikeWidth", .number = &Values::spikeWidth, .textKey = "_SpikeWidth", .minimum = 0.5, .maximum = 50,
     .length = true},
    {.key = "spikeRotation", .number = &Values::spikeRotation, .textKey = "_SpikeRotation", .minimum = -90,
     .maximum = 90},
};

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info = registerMemberClass<Filter>(
        "MNSpikesPathGeneratorFilter", MNBaseOuterPathDecorationPathGeneratorFilter::classInfo(), kParameters);
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSpikesPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

double Filter::defaultSpikeLengthForObject(const MNBaseObject* object) const
{
    return sizedDefault(15, 1, 50, object);
}

void Filter::storeMemberDefaultsForObject(const MNBaseObject* object)
{
    // Asked through the virtual method, so a subclass can change the starting length alone and
    // keep the width and rotation set here.
    const double length = defaultSpikeLengthForObject(object);
    const double width = sizedDefault(7.5, 0.5, 50, object);
    storeValues([&](Values& v) {
        v.spikeLength = length;
        v.spikeWidth = width;
        v.spikeRotation = 0;
    });
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t, double, double, Point up,
        const Run& run, std::int64_t, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    // The window is asked for with half the scaled spike width: a width of 7.5 at scaling 2 gives
    // 7.5. Without any points there is no base to draw, and w[0] below needs at least one.
    const auto window = windowAround(previousIndex, run, 0.5 * v.spikeWidth * s, pass);
    if (!window || window->count() == 0)
        return;
    // The header's maximum outset tests for the same mode 2; the two must agree, or the room
    // reserved will not fit the spikes drawn.
    const bool inward = combineModeForDecoration() == 2;
    // Only the tip follows the rotation. The base is offset along the unrotated up vector, so a
    // rotated spike leans over a base that stays in place.
    const Point direction = rotatedVector(up, v.spikeRotation);
    // The base overlaps the object by one point (or, cut inward, the outside), so no seam shows.
    const Point baseOffset = inward ? up : -up;
    const Point* w = window->itemsAs<Point>();
    path.moveTo(w[0] + baseOffset);
    for (std::int64_t j = 1; j < window->count(); ++j)
        path.lineTo(w[j] + baseOffset);
    const Point reach = (s * v.spikeLength) * direction;
    // The tip is measured from the decoration point itself, not from the shifted base. A length of
    // 15 at scaling 2 puts it 30 away.
    path.lineTo(inward ? point - reach : point + reach);
    path.close();
}
