/*
 * Produces a noise image that serves as a clip mask for the object, at a scale kept within bitmap
 * and memory limits. The mask method takes one parameter snapshot, lowers the scale if needed,
 * converts the frequency from canvas points to pixels and hands the result to the static noise
 * method, which brings unusable values into range before drawing. New filters get their defaults
 * in one store, and the property rows offer the same five values for editing.
 */
#include "core/filters/colors/MNRubberStampMaskFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/helpers/HVImageHelper.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using MNFilterParameterSupport::finiteOrZero;

const platform::ClassInfo& MNRubberStampMaskFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRubberStampMaskFilter>("MNRubberStampMaskFilter", MNBaseMaskModifyingFilter::classInfo())
            .supportsSecureCoding()
            .property("frequency", &MNRubberStampMaskFilter::frequency, &MNRubberStampMaskFilter::setFrequency)
            .property("octaves", &MNRubberStampMaskFilter::octaves, &MNRubberStampMaskFilter::setOctaves)
            .property("strength", &MNRubberStampMaskFilter::strength, &MNRubberStampMaskFilter::setStrength)
            .property("pressure", &MNRubberStampMaskFilter::pressure, &MNRubberStampMaskFilter::setPressure)
            .property("bias", &MNRubberStampMaskFilter::bias, &MNRubberStampMaskFilter::setBias)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRubberStampMaskFilter)

void MNRubberStampMaskFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseMaskModifyingFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Worked out before the store, since it depends on the object. The 0.1 and 50 passed here are
    // also the ends of the frequency slider in propertyEditDictionaries; keep the two in step.
    const float frequency = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObjectScaleInverted(
            10, 0.1, 50, 0, 200, object.get(), true));
    // All five values go in with one store rather than through the five undoable setters.
    storeParameters([&](Values& v) {
        v.frequency = frequency;
        v.octaves = 4;
        v.strength = 2.5f;
        v.pressure = 1;
        v.bias = 4;
    });
}

platform::ValueArray MNRubberStampMaskFilter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::sliderRow;
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // The rows need a non-const object as target, hence the cast in this const method. The filter
    // must already be owned by a shared pointer here.
    const platform::Value target(std::const_pointer_cast<platform::Object>(
        std::static_pointer_cast<const platform::Object>(shared_from_this())));
    // Copies the row's dictionary and adds this filter as the target. A row that holds no
    // dictionary starts from an empty one.
    const auto withTarget = [&](platform::Value row, bool spacing = false) {
        platform::ValueDictionary d = row.asDictionary() ? *row.asDictionary() : platform::ValueDictionary();
        d.emplace(Keys::kValueTarget, target);
        if (spacing)
            d.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        return platform::Value(std::move(d));
    };
    rows.push_back(withTarget(sliderRow("frequency", 0.1f, 50, "_Frequency")));
    // The slider offers the same 1 to 4 that the noise method enforces; a value in between is
    // rounded down there, so 3.9 draws 3 octaves.
    rows.push_back(withTarget(sliderRow("octaves", 1, 4, "_Octaves")));
    rows.push_back(withTarget(sliderRow("strength", 1, 10, "_Strength"), true));
    rows.push_back(withTarget(sliderRow("pressure", 0, 1, "_Pressure")));
    rows.push_back(withTarget(sliderRow("bias", 1, 20, "_Bias")));
    return rows;
}

platform::Image MNRubberStampMaskFilter::noiseImageForValuesWithFrequencyPerPixelOfSize(const Values& values,
                                                                                        float frequencyPerPixel,
                                                                                        platform::Size pixels)
{
    // Written as negated comparisons so that a size that is not a number is turned away along with
    // sizes below one pixel.
    if (!(pixels.width >= 1) || !(pixels.height >= 1))
        return {};
    // The octaves drive a loop: a whole number of 1 ... 4, whatever a document says.
    const float octaves = values.octaves == values.octaves ? std::clamp(std::floor(values.octaves), 1.0f, 4.0f) : 1.0f;
    // Made finite before the clamp, because std::clamp hands a NaN straight through.
    const float pressure = std::clamp(finiteOrZero(values.pressure), 0.0f, 1.0f);
    // Falls back to 1 for a NaN, the same value missingFloatParameter gives for an absent "bias".
    const float bias = values.bias == values.bias ? values.bias : 1.0f;
    // Both colours share the same red and differ only in alpha. Pressure 0.25 gives alpha 0.75,
    // pressure 1 gives 0, and pressure 0 makes both colours equal, so the noise no longer shows.
    const platform::Color light = platform::Color::rgb(1, 0, 0, 1 - pressure);
    const platform::Color full = platform::Color::rgb(1, 0, 0, 1);
    return HVImageHelper::
        perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAmplitudeBiasAndZScalingRatioXRatioYOffsetXOffsetY(
            octaves, std::isfinite(frequencyPerPixel) ? frequencyPerPixel : 0.0f, light, full, pixels,
            finiteOrZero(values.strength), bias, 1, 1, 1, 0, 0);
}

std::shared_ptr<MNImageDescriptor> MNRubberStampMaskFilter::
    clipImageDescriptorToUseForModifiedMaskForObjectRepresentationWithContentsScaleWithCompositorWithRenderingModeWithPlanesAndRectForPlanes(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double& contentsScale,
        MNCompositor&, std::int32_t, const std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>&,
        const platform::Rect& rect)
{
    const auto values = parameters();
    const float e = MNFilterParameterSupport::effectsScalingOf(representation ? representation->object().get() : nullptr);
    double c = contentsScale;
    // The image stays within the largest bitmap and 16 megapixels: the noise is soft, and finer
    // pixels would only cost memory and time on a huge object.
    const platform::Size maximum = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(0);
    // Both sides shrink by the same factor, the smaller of the two ratios. A side of 20000 pixels
    // against a maximum of 16000 turns scale 2 into 1.6.
    const double width = rect.size.width * c, height = rect.size.height * c;
    if (width > maximum.width || height > maximum.height)
        c *= std::min(maximum.width / width, maximum.height / height);
    // Measured again with the scale already lowered above. The square root is needed because area
    // grows with the square of the scale: 4096 x 4096 points at scale 2 are four times the limit,
    // so the scale is halved to 1.
    const double area = rect.size.width * c * rect.size.height * c;
    if (area > kMaximumMaskPixels)
        c *= std::sqrt(kMaximumMaskPixels / area);
    // Checked before the caller's scale is written, so a zero, negative or non-finite result
    // leaves contentsScale as it came in.
    if (!(c > 0) || !std::isfinite(c))
        return nullptr;
    // The caller gets the scale the image is really made at, which may be lower than the one it
    // asked for.
    contentsScale = c;
    // Dividing by the final scale keeps the grain the same size on the canvas at every resolution.
    // Frequency 10 at effects scaling 2 and scale 2 becomes 2.5 per pixel.
    const float frequency = float(finiteOrZero(values->frequency) / e / float(c));
    const platform::Image noise = noiseImageForValuesWithFrequencyPerPixelOfSize(
        *values, frequency, platform::Size(rect.size.width * c, rect.size.height * c));
    return noise.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(noise);
}
