/*
 * Adds one colour and two random spreads, for hue and brightness, to the sprite patterns. The
 * properties registered in classInfo() are the keys by which storedValues() lets the base class
 * archive and copy them. For drawing, fillSpriteValues() copies the settings into a plain value
 * struct, and randomColor() works from that struct and the render's random sequence alone, without
 * touching the pattern object.
 */
#include "core/paint/MNBaseColoredSpriteBasedGeneratedPattern.h"

#include "core/helpers/HVColorHelper.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using O = MNBaseColoredSpriteBasedGeneratedPattern;

const platform::ClassInfo& MNBaseColoredSpriteBasedGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNBaseColoredSpriteBasedGeneratedPattern", MNBaseSpriteBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("colorHandle", &O::colorHandle, &O::setColorHandle)
            .property("colorVariation", &O::colorVariation, &O::setColorVariation)
            .property("brightnessVariation", &O::brightnessVariation, &O::setBrightnessVariation)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseColoredSpriteBasedGeneratedPattern)

void MNBaseColoredSpriteBasedGeneratedPattern::initDefaults()
{
    // Stored directly, without the setter, so no change is reported for a default.
    // newColorHandle() calls shared_from_this(), so a shared_ptr must already own the object; this
    // cannot run from a constructor.
    swapColorHandle(m_colorHandle, newColorHandle(platform::Color::rgb(0, double(0.4f), double(0.8f), 1)));
    MNBaseSpriteBasedGeneratedPattern::initDefaults();
}

void MNBaseColoredSpriteBasedGeneratedPattern::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_colorHandle, handle, &O::setColorHandle);
}

void MNBaseColoredSpriteBasedGeneratedPattern::setColorVariation(float variation)
{
    changeNumber(m_colorVariation, variation, "colorVariation", &O::setColorVariation);
}

void MNBaseColoredSpriteBasedGeneratedPattern::setBrightnessVariation(float variation)
{
    changeNumber(m_brightnessVariation, variation, "brightnessVariation", &O::setBrightnessVariation);
}

std::vector<MNBaseGeneratedPattern::StoredValue> MNBaseColoredSpriteBasedGeneratedPattern::storedValues() const
{
    auto values = MNBaseSpriteBasedGeneratedPattern::storedValues();
    // The first name is the property key, the second the archive key. They differ for the colour:
    // colorHandle is archived as "color", and changing that name would stop existing archives from
    // being read.
    values.insert(values.end(), {
                                    {"colorVariation", "colorVariation"},
                                    {"brightnessVariation", "brightnessVariation"},
                                    {"colorHandle", "color", StoredValue::Type::ColorHandle},
                                });
    return values;
}

platform::ValueArray MNBaseColoredSpriteBasedGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBaseSpriteBasedGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("colorVariation", "_ColorVariation", 0, 1));
    rows.push_back(sliderDescription("brightnessVariation", "_BrightnessVariation", 0, 1));
    rows.push_back(colorDescription("colorHandle", "_Color"));
    return rows;
}

void MNBaseColoredSpriteBasedGeneratedPattern::fillSpriteValues(SpriteValues& values) const
{
    MNBaseSpriteBasedGeneratedPattern::fillSpriteValues(values);
    // The cast holds because newSpriteValues() makes a ColoredSpriteValues; a subclass that
    // overrides it must return a type derived from that one.
    auto& v = static_cast<ColoredSpriteValues&>(values);
    v.color = colorOf(m_colorHandle);
    // A non-finite variation counts as none, which keeps NaN out of the hue and brightness sums.
    v.colorVariation = std::isfinite(m_colorVariation) ? m_colorVariation : 0.0f;
    v.brightnessVariation = std::isfinite(m_brightnessVariation) ? m_brightnessVariation : 0.0f;
}

std::optional<platform::Color> MNBaseColoredSpriteBasedGeneratedPattern::randomColor(MNGeneratedPatternRenderContext& render,
                                                                                    const ColoredSpriteValues& values)
{
    // The first number goes to hue and the second to brightness; swapping them would change the
    // colours that a given sequence yields.
    const float r1 = randomNumber(render);
    const float r2 = randomNumber(render);
    const float v = values.colorVariation;
    const float w = values.brightnessVariation;
    // Without variation the colour is returned as it is, sparing it the conversion to hue and
    // back.
    if (!values.color || (v <= 0 && w <= 0))
        return values.color;
    float hue = 0, brightness = 0, saturation = 0, alpha = 0;
    // The order is hue, brightness, saturation, alpha. All four are float pointers, so a swapped
    // pair would still compile.
    HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&hue, &brightness, &saturation, &alpha,
                                                                                 *values.color);
    // With hue 0.95, v = 0.25 and r1 = 1 this gives 1.075, which wraps to 0.075; -0.05 wraps to
    // 0.95.
    float h = hue + r1 * v - 0.5f * v;
    // Round the colour circle: as often as 1 fits, without a loop a huge spread would spin in.
    if (h > 1)
        h -= std::ceil(h - 1);
    else if (h < 0)
        h += std::ceil(-h);
    // Written as a negation so that NaN also lands here. An infinite h turns into NaN in the wrap
    // above and falls back to the plain hue.
    if (!(h >= 0 && h <= 1))
        h = hue;
    const float b = clamped(brightness + w * (r2 - 0.5f), 0, 1);
    return HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(h, b, saturation, alpha);
}
