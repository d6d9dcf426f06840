/*
 * Supplies the circle-specific steps for the random geometry base class: making a candidate,
 * placing it, shrinking it against another circle, testing it against the outline and adding it to
 * the path. A candidate starts at the largest diameter and changes size only by shrinking about
 * its centre. The steps work on a record and on values passed in, so they read no settings from
 * the filter itself. Setters and decoding do not apply the limits here; usableValues does that on
 * a copy.
 */
#include "core/filters/paths/MNInnerCirclesGeometryPathGenerationFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

using Circles = MNInnerCirclesGeometryPathGenerationFilter;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& Circles::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Circles>("MNInnerCirclesGeometryPathGenerationFilter",
                                        MNInnerRandomGeometryPathGenerationFilter::classInfo())
            .supportsSecureCoding()
            .property("minimumRadius", &Circles::minimumRadius, &Circles::setMinimumRadius)
            .property("maximumRadius", &Circles::maximumRadius, &Circles::setMaximumRadius)
            .property("padding", &Circles::padding, &Circles::setPadding)
            // The archive keys, under which the timeline reports and sets them.
            .property("minimalRadius", &Circles::minimumRadius, &Circles::setMinimumRadius)
            .property("maximalRadius", &Circles::maximumRadius, &Circles::setMaximumRadius)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerCirclesGeometryPathGenerationFilter)

namespace {

// A value that is not a number differs from itself and is replaced by 0 before clamping, since
// clamp would let it through. In the range 1 to 40 it therefore becomes 1.
double within(double value, double minimum, double maximum)
{
    return std::clamp(value == value ? value : 0.0, minimum, maximum);
}

} // namespace

void Circles::setMinimumRadius(double diameter)
{
    // Editors watch the property's name, the change manager hears the archive key.
    platform::ChangeAnnouncement announce(this, "minimumRadius");
    setNumber("minimalRadius", &Values::minimumRadius, diameter);
}

void Circles::setMaximumRadius(double diameter)
{
    platform::ChangeAnnouncement announce(this, "maximumRadius");
    setNumber("maximalRadius", &Values::maximumRadius, diameter);
}

// The property and its archive key share one name, so the extra announcement of the two setters
// above is not needed.
void Circles::setPadding(double padding)
{
    setNumber("padding", &Values::padding, padding);
}

// Each value is limited on its own, so the smallest diameter may still be above the largest; the
// stored values stay as they were.
Circles::Values Circles::usableValues(const Values& stored) const
{
    Values v = stored;
    v.minimumRadius = within(v.minimumRadius, kMinimumDiameter, kMaximumDiameter);
    v.maximumRadius = within(v.maximumRadius, kMinimumDiameter, kMaximumDiameter);
    v.padding = within(v.padding, 0, kMaximumPadding);
    return v;
}

void Circles::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // The base class goes first, and the store below then replaces just the three circle values.
    MNInnerRandomGeometryPathGenerationFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const auto scaled = [&](double base, double minimum, double maximum) {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            base, minimum, maximum, 0, 200, object.get());
    };
    const double minimum = scaled(1.5, 1, 40);
    const double maximum = scaled(7, 1, 40);
    const double padding = scaled(1, 0, 10);
    storeValues([&](Values& v) {
        v.minimumRadius = minimum;
        v.maximumRadius = maximum;
        v.padding = padding;
    });
}

// The counter plays no part, as all candidates start out equal. Different sizes come from
// sizeToFitGeometryStructToFitInBetweenOtherGeometryStruct alone. The position is not set yet.
std::optional<Circles::Record> Circles::newGeometryStructWithRandomnessCounter(std::int64_t, const Values& v) const
{
    Record record;
    record.width = record.height = record.diameter = v.maximumRadius;
    return record;
}

void Circles::randomizePositionInGeometryStructWithGeometryIndexAndRandomnessCounterInBounds(
    Record& record, std::int64_t, std::int64_t counter, const Rect& bounds, const Values& v) const
{
    const std::int64_t seed = v.normalizedPositionsRandomSeed;
    // Each counter uses two indices of its own, so x and y are separate draws and no two counters
    // share one: counter 3 reads 6 and 7.
    const double rx = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 2 * counter);
    const double ry = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 2 * counter + 1);
    // Taking the diameter off the range keeps the whole circle inside the bounds for a random
    // value from 0 to 1, as x and y are the corner of its box. From origin 10, width 107, diameter
    // 7 and rx 0.5, x is 60. Bounds smaller than the diameter make the range negative, and the
    // circle overhangs them.
    record.x = bounds.origin.x + rx * (bounds.size.width - record.diameter);
    record.y = bounds.origin.y + ry * (bounds.size.height - record.diameter);
}

bool Circles::sizeToFitGeometryStructToFitInBetweenOtherGeometryStruct(Record& c, const Record& o, const Values& v) const
{
    const double cx = c.x + c.diameter / 2, cy = c.y + c.diameter / 2;
    const double ox = o.x + o.diameter / 2, oy = o.y + o.diameter / 2;
    const double distance = double(std::sqrt(float((cx - ox) * (cx - ox) + (cy - oy) * (cy - oy))));
    // The largest diameter about the same centre that leaves half the padding free, capped at the
    // present one. With centres 6 apart, the other diameter 7 and padding 1, it is 2 * (6 - 3.5) -
    // 1 = 4, which leaves a gap of 6 - 3.5 - 2 = 0.5.
    const double f = std::min(2 * (distance - o.diameter / 2) - v.padding, c.diameter);
    // The exact comparison works because min hands back the diameter itself when no shrinking is
    // needed. It also comes before the lower limit, so a circle that already fits is kept even if
    // it is below the smallest diameter.
    if (f == c.diameter)
        return true;
    if (f < v.minimumRadius)
        return false;
    // The corner moves so that the centre stays put. As the circle only gets smaller around it,
    // gaps to circles checked earlier cannot close again.
    c.x = cx - f / 2;
    c.y = cy - f / 2;
    // All three have to stay equal: the fitting tests read diameter, while
    // addGeometryStructToPathRef draws from width and height.
    c.width = c.height = c.diameter = f;
    return true;
}

// Samples the centre and the four outermost points on the axes, not the whole rim, and stops at
// the first one outside. Under the even-odd rule a hole in the path counts as outside.
bool Circles::doesGeometryStructFitInCGPath(const Record& r, const platform::Path& path) const
{
    const double half = r.diameter / 2;
    const Point centre(r.x + half, r.y + half);
    for (Point p : {centre, Point(centre.x - half, centre.y), Point(centre.x + half, centre.y),
                    Point(centre.x, centre.y + half), Point(centre.x, centre.y - half)})
        if (!path.containsPoint(p, platform::FillRule::EvenOdd))
            return false;
    return true;
}

void Circles::addGeometryStructToPathRef(const Record& r, platform::MutablePath& path) const
{
    path.addEllipseInRect(Rect(r.x, r.y, r.width, r.height));
}

platform::ValueArray Circles::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    using MNFilterParameterSupport::sliderRow;
    auto rows = MNInnerRandomGeometryPathGenerationFilter::propertyEditDictionaries();
    // Works on a copy of the row's dictionary. As emplace does not overwrite, an order the row
    // already has would win; a row that is no dictionary passes through unchanged.
    const auto with = [](platform::Value row, std::int64_t order, bool spacing) {
        if (auto* dictionary = row.asDictionary()) {
            platform::ValueDictionary copy = *dictionary;
            copy.emplace(Keys::kOrder, platform::Value(order));
            if (spacing)
                copy.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
            return platform::Value(std::move(copy));
        }
        return row;
    };
    // The slider ranges repeat the limits of usableValues as plain numbers, so the two have to be
    // changed together.
    rows.push_back(with(sliderRow("minimumRadius", 1, 40, "_MinimumRadius"), 800, false));
    rows.push_back(with(sliderRow("maximumRadius", 1, 40, "_MaximumRadius"), 700, false));
    rows.push_back(with(sliderRow("padding", 0, 10, "_Padding"), 600, true));
    return rows;
}

void Circles::encodeMemberValues(platform::KeyedArchiver& coder, const Values& v) const
{
    coder.encodeDouble(v.maximumRadius, "maximalRadius");
    coder.encodeDouble(v.minimumRadius, "minimalRadius");
    coder.encodeDouble(v.padding, "padding");
}

// The keys have to match encodeMemberValues, and they differ from the property names for both
// diameters. Values are stored as read, without limits.
void Circles::decodeMemberValues(platform::KeyedUnarchiver& coder, Values& v)
{
    v.maximumRadius = coder.decodeDouble("maximalRadius");
    v.minimumRadius = coder.decodeDouble("minimalRadius");
    v.padding = coder.decodeDouble("padding");
}
