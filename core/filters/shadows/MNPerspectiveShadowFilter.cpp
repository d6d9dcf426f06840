/*
 * Supplies the upright perspective shadow's property table, its own defaults, its editor rows and
 * an estimate of the area it covers. The estimate starts from the rectangle reached so far and
 * applies slant, inset, offset and blur in turn, with lengths in points multiplied by the object's
 * effects scaling.
 */
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNPerspectiveShadowFilter::classInfo()
{
    using F = MNPerspectiveShadowFilter;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNPerspectiveShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
            .property("xOffset", &F::xOffset, &F::setXOffset)
            .property("yOffset", &F::yOffset, &F::setYOffset)
            .property("height", &F::height, &F::setHeight)
            .property("inset", &F::inset, &F::setInset)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("fading", &F::fading, &F::setFading)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("colorHandle", &F::colorHandle, &F::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPerspectiveShadowFilter)

void MNPerspectiveShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    assignSharedDefaults(object);
    setYOffset(0);
    setInset(0);
}

void MNPerspectiveShadowFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    const auto v = passValues();
    const double e = effectsScalingOf(&object);
    platform::Rect f = MNPerspectiveShadowPass::rectWidenedBySlant(currentFilterRect, e * double(v.xOffset));
    // A positive inset narrows the far edge and needs no extra room. A negative one adds half its
    // share on each side: width 200, inset -0.5 and scaling 1 move the origin 50 to the left and
    // make the width 300.
    if (v.inset < 0) {
        const double w0 = f.size.width;
        f.origin.x += e * w0 * 0.5 * double(v.inset);
        f.size.width -= e * w0 * double(v.inset);
    }
    f.origin.y -= e * double(v.yOffset);
    const double grow = 2.4 * double(v.radius) * e;
    // Negative amounts make rectInset grow the rectangle: radius 10 at scaling 1 adds 24 points on
    // each side.
    newFilterRect = platform::rectInset(f, -grow, -grow);
}

platform::ValueArray MNPerspectiveShadowFilter::propertyEditDictionaries() const
{
    // At an inset of 1 the far corners would meet. The upper limit of 0.9 leaves a far edge of 20
    // for a width of 200; the lower limit of -0.6 makes it 320.
    return perspectiveEditorRows(sliderRow("inset", -0.6f, 0.9f, "_Inset"), true, 5);
}
