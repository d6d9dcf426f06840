/*
 * Supplies what sets the inverted shadow apart from the upright one: its property table, the
 * expansion's default and slider, and an estimate of the area it covers. The estimate works from
 * the parameters and the object's effects scaling alone, without planes or images. It repeats the
 * slant and expansion steps of MNPerspectiveShadowPass::imageRectForUnionRect, so a change to
 * those steps belongs in both places.
 */
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNInvertedPerspectiveShadowFilter::classInfo()
{
    using F = MNInvertedPerspectiveShadowFilter;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNInvertedPerspectiveShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
            .property("xOffset", &F::xOffset, &F::setXOffset)
            .property("height", &F::height, &F::setHeight)
            .property("expand", &F::expand, &F::setExpand)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("fading", &F::fading, &F::setFading)
            .property("yOffset", &F::yOffset, &F::setYOffset)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("colorHandle", &F::colorHandle, &F::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInvertedPerspectiveShadowFilter)

void MNInvertedPerspectiveShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    assignSharedDefaults(object);
    // Set after the shared defaults, so this expansion stands whatever they assign.
    setExpand(scaledDefault(20, 0.1, 100, object));
}

void MNInvertedPerspectiveShadowFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    const auto v = passValues();
    const double e = effectsScalingOf(&object);
    platform::Rect f = MNPerspectiveShadowPass::rectWidenedBySlant(currentFilterRect, e * double(v.xOffset));
    // Rounded up before it is scaled, as the pass does: an expansion of 20.3 at scaling 2 gives 21
    // x 2 = 42 points on each side, 84 in the width.
    const double grow = e * double(std::ceil(v.expand));
    f.origin.x -= grow;
    f.size.width += 2 * grow;
    // Kept because the height is overwritten below and the origin still has to be worked out from
    // the old value.
    const double h0 = f.size.height;
    const double k = double(v.height);
    f.size.height = h0 * (1 + k);
    f.origin.y -= e * double(v.yOffset) + h0 * (1 + k) * k;
    const double blur = 2.4 * double(v.radius) * e;
    newFilterRect = platform::rectInset(f, -blur, -blur);
}

platform::ValueArray MNInvertedPerspectiveShadowFilter::propertyEditDictionaries() const
{
    return perspectiveEditorRows(sliderRow("expand", 0, 100, "_Expand", {.length = true}), false, 1);
}
