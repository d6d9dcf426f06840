/*
 * Fills the mask's area with two-colour noise controlled by octaves, frequency and bands. Edits
 * change the settings; refreshRenderValues() then limits the numbers, resolves the colour handles
 * and publishes both as one snapshot. Drawing reads only that snapshot, builds a noise image the
 * size of the mask rect for the current zoom and draws it clipped to the mask. A frequency of zero
 * or less travels through as 0 and means no noise image.
 */
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"

#include "core/helpers/HVImageHelper.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using O = MNPerlinNoiseGeneratedPattern;

const platform::ClassInfo& MNPerlinNoiseGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNPerlinNoiseGeneratedPattern", MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("octaves", &O::octaves, &O::setOctaves)
            .property("frequency", &O::frequency, &O::setFrequency)
            .property("bands", &O::bands, &O::setBands)
            .property("color1Handle", &O::color1Handle, &O::setColor1Handle)
            .property("color2Handle", &O::color2Handle, &O::setColor2Handle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPerlinNoiseGeneratedPattern)

void MNPerlinNoiseGeneratedPattern::initDefaults()
{
    // Both handles, opaque blue and opaque cyan, are in place before the base class sets its own
    // defaults.
    swapColorHandle(m_color1Handle, newColorHandle(platform::Color::rgb(0, 0, 1, 1)));
    swapColorHandle(m_color2Handle, newColorHandle(platform::Color::rgb(0, 1, 1, 1)));
    MNBaseGeneratedPattern::initDefaults();
}

// This setter and the two after it apply no limits themselves; the ranges used for drawing are
// enforced in noiseNumbersWithinRanges.
void MNPerlinNoiseGeneratedPattern::setOctaves(float octaves) { changeNumber(m_octaves, octaves, "octaves", &O::setOctaves); }
void MNPerlinNoiseGeneratedPattern::setFrequency(float frequency)
{
    changeNumber(m_frequency, frequency, "frequency", &O::setFrequency);
}
void MNPerlinNoiseGeneratedPattern::setBands(float bands) { changeNumber(m_bands, bands, "bands", &O::setBands); }

void MNPerlinNoiseGeneratedPattern::setColor1Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_color1Handle, handle, &O::setColor1Handle);
}

void MNPerlinNoiseGeneratedPattern::setColor2Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_color2Handle, handle, &O::setColor2Handle);
}

std::vector<MNBaseGeneratedPattern::StoredValue> MNPerlinNoiseGeneratedPattern::noiseStoredValues()
{
    // The limits here are the same as those in noiseNumbersWithinRanges; change both together, or
    // a value allowed here would be drawn as a different one.
    return {{"frequency", "frequency", StoredValue::Type::Float, 0.1f, 250},
            {"octaves", "octaves", StoredValue::Type::Float, 1, 10},
            {"bands", "bands", StoredValue::Type::Float, 1, 10}};
}

std::vector<MNBaseGeneratedPattern::StoredValue> MNPerlinNoiseGeneratedPattern::storedValues() const
{
    auto values = noiseStoredValues();
    values.push_back({"color1Handle", "color1", StoredValue::Type::ColorHandle});
    values.push_back({"color2Handle", "color2", StoredValue::Type::ColorHandle});
    return values;
}

platform::ValueArray MNPerlinNoiseGeneratedPattern::propertyEditDictionaries() const
{
    // The base class's rows come first and this class's own are appended after them.
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("frequency", "_Frequency"));
    rows.push_back(sliderDescription("octaves", "_Octaves"));
    rows.push_back(sliderDescription("bands", "_Bands"));
    rows.push_back(colorDescription("color1Handle", "_Color1"));
    rows.push_back(colorDescription("color2Handle", "_Color2"));
    return rows;
}

MNPerlinNoiseGeneratedPattern::NoiseNumbers MNPerlinNoiseGeneratedPattern::noiseNumbersWithinRanges(float octaves, float frequency,
                                                                                                    float bands)
{
    // Octaves 0 become 1 and bands 12 become 10. Frequency 0.05 is raised to 0.1 and 400 lowered
    // to 250, but zero, negative and NaN become 0 and not the minimum, so that noiseImage can tell
    // them apart.
    return {clamped(octaves, 1, 10), frequency > 0 ? clamped(frequency, 0.1f, 250) : 0.0f, clamped(bands, 1, 10)};
}

platform::Image MNPerlinNoiseGeneratedPattern::noiseImage(const NoiseNumbers& numbers, const platform::Color& color1,
                                                          const platform::Color& color2, float zoomFactor, platform::Size size)
{
    // The negated comparisons also catch NaN, which a plain "<= 0" would let through.
    if (!(numbers.frequency > 0) || !(zoomFactor > 0) || !std::isfinite(zoomFactor))
        return {};
    // Frequency 50 at zoom 2 is passed on as 25. The result is tested again because an extreme
    // zoom can push the quotient to 0 or to infinity.
    const float frequency = numbers.frequency / zoomFactor;
    if (!(frequency > 0) || !std::isfinite(frequency))
        return {};
    // The number of bands goes in as the helper's z scaling.
    return HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
        numbers.octaves, frequency, color1, color2, size, numbers.bands);
}

void MNPerlinNoiseGeneratedPattern::refreshRenderValues()
{
    // A missing colour paints clear.
    const auto color = [](const std::shared_ptr<MNColorHandle>& handle) {
        return colorOf(handle).value_or(platform::Color::rgb(0, 0, 0, 0));
    };
    // Numbers and colours are replaced together as one const object, so a render cannot pair an
    // old frequency with a new colour.
    m_values.set(std::make_shared<const Values>(
        Values{noiseNumbersWithinRanges(m_octaves, m_frequency, m_bands), color(m_color1Handle), color(m_color2Handle)}));
}

void MNPerlinNoiseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    const auto values = m_values.get();
    // Until refreshRenderValues() has run there is no snapshot, and only the base class's part of
    // the drawing takes place.
    if (!values)
        return;
    // The noise covers just the mask rect, while the mask image is laid over the padded rect;
    // swapping the two would misplace the clipping.
    drawImageInRectClippedToMaskOverRect(context, noiseImage(values->numbers, values->color1, values->color2, zoomFactor, m.size),
                                         m, mask, p);
}
