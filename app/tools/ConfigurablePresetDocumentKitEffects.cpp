// The effects of the preset documents that the standard editors work on: radial and
// colour-replace gradients, glows, blurs, extrusions and hue turns. Each is added enabled, in
// its usual place in the style, with the project's defaults for everything not given here.

#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNGradientGlowFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"

#include <cmath>

namespace presetkit {

namespace {

using platform::Color;
using platform::Value;

// Creates a filter of type F, enables it and puts it in the object's filter collection, then hands
// it back for the caller to set up. The insertion also assigns the default values, so the effects
// below set their own values only on the returned filter; a value set before the insertion could
// be overwritten by a default.
template <class F> std::shared_ptr<F> added(const Object& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    filter->setEnabled(true);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// From `first` (the gradient's first step) to `last`.
std::shared_ptr<MNGradient> gradientOf(const Color& first, const Color& last)
{
    return MNGradient::createWithStartAndEnd(float(first.red()), float(first.green()), float(first.blue()), float(first.alpha()),
                                            float(last.red()), float(last.green()), float(last.blue()), float(last.alpha()));
}

// Gives the filter's colour handle under the key the colour.
void recolour(const std::shared_ptr<MNBaseFilter>& filter, const char* key, const Color& color)
{
    // The filter's existing colour handle is changed in place, not replaced. If the value under
    // the key is no MNColorHandle, or the handle holds no colour, nothing is changed or reported
    // and the filter keeps the colour it had.
    const auto handle = filter->valueForKey(key).objectAs<MNColorHandle>();
    if (handle && handle->color())
        handle->color()->setRAndGAndBAndAFromColorHandle(color.red(), color.green(), color.blue(), color.alpha(), handle);
}

} // namespace

void radialGradient(const Object& object, const Color& inner, const Color& outer)
{
    auto filter = added<MNFillWithRadialGradientFilter>(object);
    // `inner` becomes the gradient's first step and `outer` its last, so swapping the arguments
    // turns the gradient inside out.
    filter->setGradient(gradientOf(inner, outer));
}

void colorReplaceGradient(const Object& object, const Color& dark, const Color& light)
{
    auto filter = added<MNColorReplaceGradientFilter>(object);
    // `dark` is the first step and `light` the last. The gradient is set by key, so the string has
    // to match the filter's own key exactly; the compiler can't check it.
    filter->setValueForKey(Value(gradientOf(dark, light)), "gradient");
}

void gradientGlow(const Object& object, const Color& start, const Color& end, float radius)
{
    auto filter = added<MNGradientGlowFilter>(object);
    filter->setValueForKey(Value(gradientOf(start, end)), "gradient");
    filter->setValueForKey(Value(radius), "radius");
}

void hdrGlow(const Object& object, float radius, float focusPercentage, float strength)
{
    auto filter = added<MNHDRGlowFilter>(object);
    filter->setRadius(radius);
    filter->setFocusPercentage(focusPercentage);
    filter->setStrength(strength);
}

void blurGlow(const Object& object, float radius, float opacity)
{
    auto filter = added<MNBlurGlowFilter>(object);
    filter->setValueForKey(Value(radius), "radius");
    filter->setValueForKey(Value(opacity), "opacity");
}

void backgroundBlur(const Object& object, float radius)
{
    added<MNGaussianBlurBackgroundFilter>(object)->setRadius(radius);
}

void blur(const Object& object, float radius)
{
    added<MNGaussianBlurFilter>(object)->setRadius(radius);
}

void glow(const Object& object, const Color& color, float radius, float opacity)
{
    auto filter = added<MNGlowFilter>(object);
    // The handle is looked up on the filter that `added` returned, so the colour goes in after the
    // defaults and replaces the default colour.
    recolour(filter, "colorHandle", color);
    filter->setValueForKey(Value(radius), "radius");
    filter->setValueForKey(Value(opacity), "opacity");
}

void colorExtrude(const Object& object, const Color& highlight, const Color& shadowColor, float depth, float degrees)
{
    auto filter = added<MNColorExtrudeFilter>(object);
    recolour(filter, "highlightColorHandle", highlight);
    recolour(filter, "shadowColorHandle", shadowColor);
    // std::cos and std::sin take radians. Depth and angle are then split into an x and a y offset:
    // depth 10 at 30 degrees gives about 8.66 and 5, at 0 degrees 10 and 0. A negative depth turns
    // the extrusion to the opposite side.
    const double radians = degrees * 3.14159265358979323846 / 180;
    filter->setXOffset(float(depth * std::cos(radians)));
    filter->setYOffset(float(depth * std::sin(radians)));
}

void hueAdjustBy(const Object& object, float degrees)
{
    // The angle is handed on in degrees, without the conversion to radians that `colorExtrude`
    // needs for its sine and cosine.
    added<MNHueAdjustFilter>(object)->setAngle(degrees);
}

} // namespace presetkit
