/*
 * Cuts evenly spaced parallel stripes through an object's bounds. The stored values and the
 * object's effects scaling go to stripesForValuesWithEffectsScalingInBounds, which lays out one
 * rectangle per period, and the hook wraps the result in a path descriptor. The outline and the
 * planes handed to the hook are ignored; only the bounds shape the stripes. Sizes are bounded both
 * when decoded and when laid out.
 */
#include "core/filters/paths/MNScanlinePathGeneratorFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLogging.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNScanlinePathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNScanlinePathGeneratorFilter>("MNScanlinePathGeneratorFilter",
                                                              MNBaseSubstractPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("direction", &MNScanlinePathGeneratorFilter::direction, &MNScanlinePathGeneratorFilter::setDirection)
            .property("scanlineHeight", &MNScanlinePathGeneratorFilter::scanlineHeight,
                      &MNScanlinePathGeneratorFilter::setScanlineHeight)
            .property("scanlineDistance", &MNScanlinePathGeneratorFilter::scanlineDistance,
                      &MNScanlinePathGeneratorFilter::setScanlineDistance)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNScanlinePathGeneratorFilter)

float MNScanlinePathGeneratorFilter::bounded(float value)
{
    // A value that is not a number differs from itself and reads 0; std::clamp alone would let it
    // through. The lower limit is 0, below the sliders' 0.1.
    return value == value ? std::clamp(value, 0.0f, kMaximumNumber) : 0.0f;
}

void MNScanlinePathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseSubstractPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The limits 0.1 and 50 are those of the sliders, so a new filter starts with sizes its
    // editors can show.
    const auto sized = [&](double base) {
        return float(
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                base, 0.1, 50, 4, 200, object.get()));
    };
    const float height = sized(5);
    const float distance = sized(3);
    storeParameters([&](Values& v) {
        v.direction = kDirectionHorizontal;
        v.scanlineHeight = height;
        v.scanlineDistance = distance;
    });
}

platform::ValueArray MNScanlinePathGeneratorFilter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::localized;
    using MNFilterParameterSupport::sliderRow;
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseSubstractPathGeneratorFilter::propertyEditDictionaries();
    rows.push_back(platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPopUpValueEditor},
        {Keys::kValueTargetKey, "direction"},
        {Keys::kTextDescription, localized("_Direction")},
        {Keys::kPopUpMenuTitles,
         platform::Value(platform::ValueArray{platform::Value(localized("_VerticalDirection")),
                                              platform::Value(localized("_HorizontalDirection"))})},
    }));
    rows.push_back(sliderRow("scanlineHeight", 0.1f, 50, "_ScanlineHeight", true));
    rows.push_back(sliderRow("scanlineDistance", 0.1f, 50, "_ScanlineDistance", true));
    return rows;
}

std::optional<platform::Path> MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(
    const Values& values, float effectsScaling, const platform::Rect& bounds)
{
    const bool vertical = values.direction == kDirectionVertical;
    // The direction is decoded without a check, so an unknown one is turned away here instead of
    // being taken for horizontal.
    if (!vertical && values.direction != kDirectionHorizontal)
        return std::nullopt;
    if (!(effectsScaling > 0) || !std::isfinite(effectsScaling))
        return std::nullopt;
    // `bar` is the part left standing and `stripe` the part cut away. Height 5 and distance 3 at
    // scaling 1 give a period of 8.
    const float bar = effectsScaling * bounded(values.scanlineHeight);
    const float stripe = effectsScaling * bounded(values.scanlineDistance);
    const float period = effectsScaling * (bounded(values.scanlineDistance) + bounded(values.scanlineHeight));
    const float start = float(vertical ? bounds.origin.x : bounds.origin.y);
    const float extent = float(vertical ? bounds.size.width : bounds.size.height);
    const float end = start + extent;
    // The period is 0 when both sizes are 0, and the loop below would then never advance. Written
    // as !(period > 0), the test also catches a period that is not a number.
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(start) || !std::isfinite(end))
        return std::nullopt;
    // Counted before the loop: a tiny period must not run up a huge one.
    if (std::ceil(double(extent) / double(period)) > double(kMaximumStripes))
        return std::nullopt;
    platform::MutablePath stripes;
    std::int64_t count = 0;
    // Each period begins with the bar, so the cut starts at g + bar. From 0 over an extent of 20,
    // with bar 5 and stripe 3, g takes 0, 8 and 16 and the cuts are 5 to 8, 13 to 16 and 21 to 24;
    // the rectangles are not clipped to the bounds. The count guards against rounding: at 16777216
    // a float plus 1 is still 16777216. With an extent of 0 the loop does not run and the path
    // stays empty.
    for (float g = start; g < end; g += period) {
        // Positions in single precision stop advancing far from the origin.
        if (++count > kMaximumStripes)
            return std::nullopt;
        if (vertical)
            stripes.addRect(platform::Rect(g + bar, bounds.origin.y, stripe, bounds.size.height));
        else
            stripes.addRect(platform::Rect(bounds.origin.x, g + bar, bounds.size.width, stripe));
    }
    return stripes.path();
}

MNBasePathModifyingFilter::PathPointer MNScanlinePathGeneratorFilter::
    pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
        const PathPointer&, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const platform::Rect& bounds, bool, bool, std::int32_t) const
{
    // One set of values serves both the layout and the direction test below, so the log decision
    // fits the stripes that were tried.
    const auto values = parameters();
    const float scaling =
        MNFilterParameterSupport::effectsScalingOf(representation ? representation->object().get() : nullptr);
    const auto stripes = stripesForValuesWithEffectsScalingInBounds(*values, scaling, bounds);
    // Failure yields a descriptor with an empty path, not a null pointer as the hole grids return.
    // An unknown direction does so without a log entry, because the message speaks only of size.
    if (!stripes) {
        if (values->direction == kDirectionVertical || values->direction == kDirectionHorizontal)
            MNLogging::logFromObjectTypeMessage(this, 1, "Scanlines too fine or without extent: nothing is cut");
        return MNPathDescriptor::create(platform::Path());
    }
    return MNPathDescriptor::create(*stripes);
}

std::shared_ptr<platform::Object> MNScanlinePathGeneratorFilter::copy() const
{
    // The cast is unchecked and relies on the base copy() making an object of this class; the
    // parameters are then copied separately.
    auto made = std::static_pointer_cast<MNScanlinePathGeneratorFilter>(MNBaseSubstractPathGeneratorFilter::copy());
    if (made)
        copyParametersTo(*made);
    return made;
}

void MNScanlinePathGeneratorFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSubstractPathGeneratorFilter::encodeWithCoder(coder);
    // Fetched once, so the three keys describe the same state.
    const auto values = parameters();
    coder.encodeInt32(values->direction, "direction");
    coder.encodeFloat(values->scanlineHeight, "scanlineHeight");
    coder.encodeFloat(values->scanlineDistance, "scanlineDistance");
}

void MNScanlinePathGeneratorFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSubstractPathGeneratorFilter::initWithCoder(coder);
    Values read;
    // Every key is read: an absent one reads 0, as it always has.
    read.direction = coder.decodeInt32("direction");
    // Sizes are bounded before they are stored, but the direction is kept as read; an unknown one
    // survives another save and cuts nothing.
    read.scanlineHeight = bounded(MNFilterParameterSupport::decodedFloat(coder, "scanlineHeight"));
    read.scanlineDistance = bounded(MNFilterParameterSupport::decodedFloat(coder, "scanlineDistance"));
    // Stored in one step after all keys are read, so the filter never holds a half-decoded set.
    storeParameters([&](Values& v) { v = read; });
}
