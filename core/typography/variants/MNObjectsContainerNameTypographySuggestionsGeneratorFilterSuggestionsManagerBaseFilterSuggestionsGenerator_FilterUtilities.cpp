// The filters a variant is styled with, each added to every object of a list as the user would
// add it (at its place in the style, with defaults for the object) and then set, and the random
// shadows, glows, reflections and backgrounds. Draws are taken modulo k in the order written
// below, and the factors 0.01, 0.05 and 0.2 are single precision with their products formed in
// single precision, as the variants were tuned with.

#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"

#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/helpers/HVColorHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

using BaseVariantGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator;

namespace {

// Multiplied by the 0 to 99 of scaledHundred, these give spans of 0 to 0.99, 0 to 4.95 and 0 to
// 19.8.
constexpr float kHundredth = 0.01f;
constexpr float kTwentieth = 0.05f;
constexpr float kFifth = 0.2f;

// A new filter of the class on every object that has a style, configured after it joined it.
template <class Filter, class Configure>
void addNewFilterToObjects(const BaseVariantGenerator::ObjectList& objects, Configure&& configure)
{
    // Every object gets a filter of its own, so later edits to one do not reach the others. Null
    // objects and objects without a filter collection are passed over.
    for (const auto& object : objects) {
        if (!object || !object->filterCollection())
            continue;
        auto filter = MNBaseFilter::createNewFilter<Filter>();
        // Joining the object fills in the defaults, so the configuring has to come second or its
        // values could be overwritten.
        object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
        configure(*filter);
    }
}

void setColorOfHandle(const std::shared_ptr<MNColorHandle>& handle, const platform::Color& color)
{
    // A handle without a colour is left as it is; the colour is written into the existing object
    // along with the handle it belongs to.
    if (handle && handle->color())
        handle->color()->setRAndGAndBAndAFromColorHandle(color.red(), color.green(), color.blue(), color.alpha(), handle);
}

// The gradient's steps become one step per colour, at the given positions or evenly from 0 to 1.
void replaceStepsOfGradient(const std::shared_ptr<MNGradient>& gradient, const BaseVariantGenerator::ColorList& colors,
                            const std::optional<std::vector<double>>& positions)
{
    // Without colours the gradient keeps the steps it already has, rather than ending up with
    // none.
    if (!gradient || colors.empty())
        return;
    MNGradient::StepList steps;
    steps.reserve(colors.size());
    // The 1.0 avoids dividing zero by zero for a single colour, which then sits at position 0.
    // Three colours are spread to 0, 0.5 and 1.
    const double last = colors.size() > 1 ? double(colors.size() - 1) : 1.0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        auto step = MNGradientStep::create(gradient, false);
        setColorOfHandle(step->colorHandle(), colors[i]);
        // A list of positions that is too short is filled up with the even ones: three colours
        // with the single position 0.2 land at 0.2, 0.5 and 1.
        const double position = positions && i < positions->size() ? (*positions)[i] : double(i) / last;
        step->setPosition(static_cast<float>(position));
        steps.push_back(step);
    }
    // Set in one go after all steps are complete, so the gradient never holds a mixture of old and
    // new ones.
    gradient->setGradientSteps(steps);
}

// (draw mod 100) x the factor, in single precision.
float scaledHundred(std::int32_t draw, float factor)
{
    // A draw of 250 with the factor 0.05 gives 50 x 0.05 = 2.5. For draws of zero or more the
    // result runs from 0 to 99 times the factor.
    return static_cast<float>(draw % 100) * factor;
}

double brightnessOf(const platform::Color& color)
{
    // getHSB fills all three values, so hue and saturation need a place although only the
    // brightness is used.
    double hue = 0, saturation = 0, brightness = 0;
    color.getHSB(&hue, &saturation, &brightness);
    return brightness;
}

} // namespace

// --- Filters -----------------------------------------------------------------------------------

void BaseVariantGenerator::addFillWithColorFilterToObjectsWithPlatformColor(const ObjectList& objects, const platform::Color& color)
{
    // The lambda may hold the colour by reference because the helper calls it before returning and
    // does not store it. The same goes for the other filters below.
    addNewFilterToObjects<MNFillWithColorFilter>(objects, [&](MNFillWithColorFilter& fill) { fill.setColor(color); });
}

void BaseVariantGenerator::addFillWithGradientFilterToObjectsWithPlatformColorsAndPositionsAndAngle(
    const ObjectList& objects, const ColorList& colors, const std::optional<std::vector<double>>& positions, double angle)
{
    addNewFilterToObjects<MNFillWithGradientFilter>(objects, [&](MNFillWithGradientFilter& fill) {
        replaceStepsOfGradient(fill.gradient(), colors, positions);
        fill.setDirection(static_cast<float>(angle));
    });
}

void BaseVariantGenerator::addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(const ObjectList& objects,
                                                                                       const ColorList& colors, double angle)
{
    // No positions means evenly spread steps.
    addFillWithGradientFilterToObjectsWithPlatformColorsAndPositionsAndAngle(objects, colors, std::nullopt, angle);
}

void BaseVariantGenerator::
    addFillWithRadialGradientFilterToObjectsWithPlatformColorsAndPositionsAndCenterRelativePointAndEndCenterRelativeOffsetAndRelativeRadius(
        const ObjectList& objects, const ColorList& colors, const std::optional<std::vector<double>>& positions,
        platform::Point centerRelativePoint, platform::Point endCenterRelativeOffset, double relativeRadius)
{
    addNewFilterToObjects<MNFillWithRadialGradientFilter>(objects, [&](MNFillWithRadialGradientFilter& fill) {
        replaceStepsOfGradient(fill.gradient(), colors, positions);
        fill.setRelativeRadius(relativeRadius);
        fill.setCenterRelativePoint(centerRelativePoint);
        fill.setEndCenterRelativeOffset(endCenterRelativeOffset);
    });
}

// Five floats in a row, so a call with two of them swapped still compiles: first the height, then
// both opacities, then both blurs.
void BaseVariantGenerator::addReflectionFilterToObjectsWithRelativeHeightAndStartOpacityAndEndOpacityAndStartBlurAndEndBlur(
    const ObjectList& objects, float relativeHeight, float startOpacity, float endOpacity, float startBlur, float endBlur)
{
    addNewFilterToObjects<MNReflectionFilter>(objects, [&](MNReflectionFilter& reflection) {
        reflection.setHeight(relativeHeight);
        reflection.setStartOpacity(startOpacity);
        reflection.setEndOpacity(endOpacity);
        reflection.setStartBlur(startBlur);
        reflection.setEndBlur(endBlur);
    });
}

void BaseVariantGenerator::addBlurGlowFilterToObjectsWithRadiusAndOpacity(const ObjectList& objects, float radius, float opacity)
{
    addNewFilterToObjects<MNBlurGlowFilter>(objects, [&](MNBlurGlowFilter& glow) {
        glow.setOpacity(opacity);
        glow.setRadius(radius);
    });
}

void BaseVariantGenerator::addHDRGlowFilterToObjectsWithRadiusAndStrengthAndFocusAndBias(const ObjectList& objects, float radius,
                                                                                        float strength, float focus, float bias)
{
    addNewFilterToObjects<MNHDRGlowFilter>(objects, [&](MNHDRGlowFilter& glow) {
        glow.setStrength(strength);
        // One radius for both directions, so the glow reaches equally far across and down.
        glow.setXRadius(radius);
        glow.setYRadius(radius);
        glow.setFocusPercentage(focus);
        glow.setBias(bias);
    });
}

void BaseVariantGenerator::addShadowFilterToObjectsWithRadiusAndXOffsetAndYOffsetAndOpacity(const ObjectList& objects, float radius,
                                                                                           float xOffset, float yOffset,
                                                                                           float opacity)
{
    addNewFilterToObjects<MNShadowFilter>(objects, [&](MNShadowFilter& shadow) {
        shadow.setRadius(radius);
        shadow.setXOffset(xOffset);
        shadow.setYOffset(yOffset);
        shadow.setOpacity(opacity);
    });
}

void BaseVariantGenerator::addPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(const ObjectList& objects, float radius,
                                                                                            float xOffset, float opacity)
{
    // Only these three values are set; whatever else the filter has keeps the default it got on
    // joining the object.
    addNewFilterToObjects<MNPerspectiveShadowFilter>(objects, [&](MNPerspectiveShadowFilter& shadow) {
        shadow.setRadius(radius);
        shadow.setXOffset(xOffset);
        shadow.setOpacity(opacity);
    });
}

void BaseVariantGenerator::addInvertedPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(const ObjectList& objects,
                                                                                                    float radius, float xOffset,
                                                                                                    float opacity)
{
    addNewFilterToObjects<MNInvertedPerspectiveShadowFilter>(objects, [&](MNInvertedPerspectiveShadowFilter& shadow) {
        shadow.setRadius(radius);
        shadow.setXOffset(xOffset);
        shadow.setOpacity(opacity);
    });
}

void BaseVariantGenerator::addBottomShadowFilterToObjectsWithRadiusAndYOffsetAndHeightAndOpacity(const ObjectList& objects,
                                                                                                double radius, double yOffset,
                                                                                                double height, double opacity)
{
    addNewFilterToObjects<MNBottomShadowFilter>(objects, [&](MNBottomShadowFilter& shadow) {
        shadow.setXBlurRadius(radius);
        // A radius of 4 blurs by 4 across and by 2 down.
        shadow.setYBlurRadius(radius / 2);
        shadow.setYOffset(yOffset);
        shadow.setOpacity(opacity);
        shadow.setHeightFactor(height);
    });
}

void BaseVariantGenerator::applyFilterPresetToObjects(const std::shared_ptr<MNStylePreset>& preset, const ObjectList& objects)
{
    if (!preset)
        return;
    // The preset does the work on each object itself, so the helper that adds single filters is
    // not involved here.
    for (const auto& object : objects)
        if (object)
            preset->applyToObject(object);
}

// --- Random effects ----------------------------------------------------------------------------

void BaseVariantGenerator::addRandomReflectionFilterToObjects(const ObjectList& objects)
{
    // Each draw has a statement of its own because C++ leaves the evaluation order of call
    // arguments open; drawn inside the call, the same seed could give different reflections. Draws
    // of 50, 20, 10 and 100 give a start blur of 2.5, an end blur of 2.5 + 1 = 3.5, a height of
    // 0.1 x 0.3 + 0.3 = 0.33 and a start opacity of 0.2.
    const float startBlur = scaledHundred(randomNumber(), kTwentieth);
    // Added to the start blur, so the reflection never gets sharper towards its end.
    const float endBlur = startBlur + scaledHundred(randomNumber(), kTwentieth);
    const float relativeHeight = scaledHundred(randomNumber(), kHundredth) * 0.3f + 0.3f;
    const float startOpacity = scaledHundred(randomNumber(), kHundredth) * 0.4f + 0.2f;
    addReflectionFilterToObjectsWithRelativeHeightAndStartOpacityAndEndOpacityAndStartBlurAndEndBlur(objects, relativeHeight,
                                                                                                    startOpacity, 0.0f,
                                                                                                    startBlur, endBlur);
}

void BaseVariantGenerator::addRandomGlowFilterToObjects(const ObjectList& objects)
{
    // Both branches take two more draws, so a glow uses three numbers whichever kind it is, and
    // what follows in the sequence does not shift. The radius runs from 10 to 29.8 in both.
    if (randomNumber() % 2 == 1) {
        const float radius = scaledHundred(randomNumber(), kFifth) + 10.0f;
        // Strength from 1 to 2.485, the latter for a draw ending in 99.
        const float strength = scaledHundred(randomNumber(), 0.015f) + 1.0f;
        addHDRGlowFilterToObjectsWithRadiusAndStrengthAndFocusAndBias(objects, radius, strength, 0.3f, 1.0f);
    } else {
        const float radius = scaledHundred(randomNumber(), kFifth) + 10.0f;
        const float opacity = scaledHundred(randomNumber(), kHundredth) + 0.75f;
        addBlurGlowFilterToObjectsWithRadiusAndOpacity(objects, radius, opacity);
    }
}

void BaseVariantGenerator::addRandomShadowFilterToObjects(const ObjectList& objects)
{
    // Unlike the glows, the kinds use different numbers of draws: a plain shadow takes one more
    // after this, the others two. Changing the limits therefore also changes the draws of whatever
    // comes next for the same seed.
    const std::int32_t kind = randomModulo(11);
    if (kind <= 3) {
        // Only the radius varies, from 0 to 3; the offset is fixed at 6 both ways.
        addShadowFilterToObjectsWithRadiusAndXOffsetAndYOffsetAndOpacity(objects, float(randomModulo(4)), 6.0f, 6.0f, 0.25f);
    } else if (kind <= 7) {
        const float radius = float(randomModulo(3) + 2);
        // From -50 to 49, so the shadow can fall to either side: a draw of 130 gives 30 - 50 =
        // -20.
        const float xOffset = float(randomModulo(100) - 50);
        addPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(objects, radius, xOffset, 0.5f);
    } else if (kind == 8) {
        const float radius = float(randomModulo(3) + 2);
        // From -30 to 29.4, a narrower span in finer steps than that of the perspective shadow
        // above.
        const float xOffset = scaledHundred(randomNumber(), 0.6f) - 30.0f;
        addInvertedPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(objects, radius, xOffset, 0.5f);
    } else {
        // Kinds 9 and 10. The radius is 2 to 4 and the vertical offset 5 to 24.8; the offset is
        // still summed in single precision and widened afterwards.
        const double radius = double(randomModulo(3) + 2);
        const double yOffset = double(scaledHundred(randomNumber(), kFifth) + 5.0f);
        addBottomShadowFilterToObjectsWithRadiusAndYOffsetAndHeightAndOpacity(objects, radius, yOffset, 0.15, 0.5);
    }
}

void BaseVariantGenerator::addRandomFiltersToBackgroundObjectWithBackgroundColorAndKeyFrontColor(
    const ObjectPointer& backgroundObject, const std::optional<platform::Color>& backgroundColor,
    std::optional<platform::Color> keyFrontColor)
{
    // A key colour a little off the logo's now and then, so the background's tint is not the
    // logo's colour exactly.
    if (keyFrontColor && randomNumber() % 2 == 1) {
        double hue = 0, saturation = 0, brightness = 0;
        keyFrontColor->getHSB(&hue, &saturation, &brightness);
        // Moves the hue by -0.05 to +0.049: a draw of 80 gives -0.05 + 0.08 = +0.03.
        const double shifted = hue - 0.05 + double(scaledHundred(randomNumber(), 0.001f));
        // This helper takes brightness before saturation, the reverse of getHSB. The shifted
        // colour is opaque whatever alpha the key colour had.
        keyFrontColor = HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(
            static_cast<float>(shifted), static_cast<float>(brightness), static_cast<float>(saturation), 1.0f);
    }
    // Tested after the key colour's draws, which are thus taken in any case; moving the test up
    // would change the sequence for callers that pass no background colour.
    if (!backgroundColor)
        return;
    // An empty list lets the rest run and take its draws without adding a filter.
    const ObjectList background = backgroundObject ? ObjectList {backgroundObject} : ObjectList {};
    // 0 is a flat fill, 1 a gradient with a grey tint, 2 a gradient of two tints made with the key
    // colour. Without a key colour 2 is treated as 1, so the grey tint then comes up twice as
    // often as the flat fill.
    const std::int32_t kind = randomModulo(3);
    if (kind == 0) {
        addFillWithColorFilterToObjectsWithPlatformColor(background, *backgroundColor);
        return;
    }
    ColorList colors;
    if (kind == 1 || !keyFrontColor) {
        // Both the grey and the blend fraction lie between 0.25 and 0.745, so the tint is made
        // with neither black nor white, nor with a fraction near 0 or 1.
        const float grey = scaledHundred(randomNumber(), 0.005f) + 0.25f;
        const float fraction = scaledHundred(randomNumber(), kHundredth) * 0.5f + 0.25f;
        const platform::Color tint = HVColorHelper::plattformColorBlendedWithColorWithFraction(
            *backgroundColor, colorWithRedGreenBlue(grey, grey, grey), fraction);
        // A background of brightness 0.5 or less becomes the last colour and a brighter one the
        // first. Exactly 0.5 counts as dark.
        if (brightnessOf(*backgroundColor) <= 0.5)
            colors = {tint, *backgroundColor};
        else
            colors = {*backgroundColor, tint};
    } else {
        // The first fraction stays within 0 to 0.297 and the second within 0.4 to 0.697. The
        // ranges do not meet, so the two tints are always blended to clearly different degrees.
        const float first = scaledHundred(randomNumber(), kHundredth) * 0.3f;
        const float second = scaledHundred(randomNumber(), kHundredth) * 0.3f + 0.4f;
        const platform::Color tint1 = HVColorHelper::plattformColorBlendedWithColorWithFraction(*backgroundColor, *keyFrontColor, first);
        const platform::Color tint2 = HVColorHelper::plattformColorBlendedWithColorWithFraction(*backgroundColor, *keyFrontColor, second);
        // The brighter tint comes first; if both are equally bright, the second one does.
        if (brightnessOf(tint1) > brightnessOf(tint2))
            colors = {tint1, tint2};
        else
            colors = {tint2, tint1};
    }
    // The last draw picks the shape: a linear gradient at angle 90, or a radial one with centre
    // and end offset at zero and relative radius 1. Both spread their two colours evenly, at
    // positions 0 and 1.
    if (randomNumber() % 2 == 1)
        addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(background, colors, 90);
    else
        addFillWithRadialGradientFilterToObjectsWithPlatformColorsAndPositionsAndCenterRelativePointAndEndCenterRelativeOffsetAndRelativeRadius(
            background, colors, std::nullopt, platform::Point(0, 0), platform::Point(0, 0), 1.0);
}
