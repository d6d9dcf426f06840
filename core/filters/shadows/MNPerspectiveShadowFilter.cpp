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
    if (v.inset < 0) {
        const double w0 = f.size.width;
        f.origin.x += e * w0 * 0.5 * double(v.inset);
        f.size.width -= e * w0 * double(v.inset);
    }
    f.origin.y -= e * double(v.yOffset);
    const double grow = 2.4 * double(v.radius) * e;
    newFilterRect = platform::rectInset(f, -grow, -grow);
}

platform::ValueArray MNPerspectiveShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, 30, "_Radius", {.length = true}));
    rows.push_back(sliderRow("xOffset", -250, 250, "_XOffset", {.length = true, .spacingBefore = true}));
    rows.push_back(sliderRow("yOffset", -200, 200, "_YOffset", {.length = true}));
    rows.push_back(sliderRow("height", 0, 1, "_Height", {.length = true, .spacingBefore = true}));
    rows.push_back(sliderRow("inset", -0.6f, 0.9f, "_Inset"));
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity", {.spacingBefore = true}));
    rows.push_back(sliderRow("fading", 0, 1, "_Fading"));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(std::nullopt));
    return rows;
}

void MNPerspectiveShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    encodeInOrder(coder, kBeforeBlendMode, std::array<Number, 0>{});
}

void MNPerspectiveShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    decodeAll(coder, kBeforeBlendMode, std::array<Number, 0>{});
}
