/*
 * Adds one ellipse to the path for each decoration point it is given, turned so that its x axis
 * follows the outline's up vector. The sizes come from the stored values, which are set at plain
 * initialisation and again when the filter is created for an object. Both routes go through one
 * helper, so the defaults differ just by the object passed in.
 */
#include "core/filters/paths/MNCirclesPathDecorationPathGeneratorFilter.h"

#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Filter = MNCirclesPathDecorationPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;

namespace {

// Keep `borderInset` first: the registration below drops the first entry by position.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "borderInset", .number = &Values::borderInset, .textKey = "_BorderInset", .minimum = 0, .maximum = 25},
    {.key = "circleSizeX", .number = &Values::circleSizeX, .textKey = "_CircleSizeX", .minimum = 0.1, .maximum = 30,
     .spacing = true},
    {.key = "circleSizeY", .number = &Values::circleSizeY, .textKey = "_CircleSizeY", .minimum = 0.1, .maximum = 30},
};

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    // `subspan(1)` leaves out `borderInset`, so just the two circle sizes are registered as this
    // class's own members.
    static const platform::ClassInfo& info =
        registerMemberClass<Filter>("MNCirclesPathDecorationPathGeneratorFilter", MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter::classInfo(), std::span(kParameters).subspan(1));
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCirclesPathDecorationPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Copies and decoded filters skip the defaults here. A plain new filter has no object yet,
    // hence the null.
    if (!forCopyOrDecoder)
        storeSizesForObject(nullptr);
}

void Filter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // The base goes first so that the sizes stored afterwards are the ones that remain.
    MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    storeSizesForObject(object.get());
}

void Filter::storeSizesForObject(const MNBaseObject* object)
{
    // Both sizes share the limits 0.1 to 30, the same as in the parameter table, so a default
    // can't fall outside its slider.
    const auto sized = [object](double base) {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            base, 0.1, 30, 1, 200, object);
    };
    const double x = sized(1);
    const double y = sized(4);
    storeValues([&](Values& v) {
        v.circleSizeX = x;
        v.circleSizeY = y;
    });
}

double Filter::defaultDistanceOnPathInObject(const MNBaseObject* object) const
{
    return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
        5, minimumDistanceOnPath(), 100, 1, 200, object);
}

double Filter::directionAngleOfVector(Point v)
{
    // The divisor is kept at least 0.000001 away from zero and on the side of x's sign, with zero
    // counted as negative.
    const double divisor = v.x > 0 ? std::max(v.x, 0.000001) : std::min(v.x, -0.000001);
    double angle = std::atan(v.y / divisor);
    // atan covers just the right half plane, so the left half is moved by pi. For (0, 1) the
    // divisor is -0.000001, atan gives about -pi/2, and adding pi yields about pi/2. A zero vector
    // gives pi.
    if (v.x <= 0)
        angle += v.y >= 0 ? std::numbers::pi : -std::numbers::pi;
    return angle;
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t, std::int64_t, double, double, Point up, const Run&,
        std::int64_t, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    const double across = v.circleSizeX * s;
    const double along = v.circleSizeY * s;
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(across > 0) || !(along > 0))
        return;
    // The rectangle below is centred on the origin, so the ellipse turns about its own centre
    // before it is moved to the point.
    const platform::AffineTransform transform = platform::transformRotate(
        platform::transformMakeTranslation(point.x, point.y), directionAngleOfVector(up));
    path.addEllipseInRect(platform::Rect(-0.5 * across, -0.5 * along, across, along), &transform);
}
