/*
 * Gives the single-colour inner glow its defaults, editor rows and render pass. A render takes the
 * parameters and the colour into local values, joins colour alpha and opacity into one factor, and
 * hands runRimPass a callback that makes the coloured rim. The callback holds copies of both, so
 * it reads nothing from the filter while it works.
 */
#include "core/filters/shadows/MNInnerGlowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNInnerGlowFilter::classInfo()
{
    using F = MNInnerGlowFilter;
    // The parent named here is MNBaseFilter, not the templates in between, so properties that come
    // from those templates have to be listed here.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNInnerGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("colorHandle", &F::colorHandle, &F::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerGlowFilter)

void MNInnerGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The bounds 1 and 50 equal kSmallestRadius and kLargestRadius; change them together, or a
    // default could fall outside the range that renders keep to.
    setRadius(scaledDefault(10, 1, 50, object));
    setOpacity(1.5f);
    setBlendMode(0);
    installColorUnlessPresent(kDefaultColor);
}

platform::ValueArray MNInnerGlowFilter::propertyEditDictionaries() const
{
    auto rows = numberRows(false, true);
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    rows.push_back(colorRow(std::nullopt));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNInnerGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    // Without a colour the rim is clear, but the planes stay.
    const ColorComponents rgba = colorComponents().value_or(ColorComponents{0, 0, 0, 0});
    // NaN alone differs from itself, so it becomes 0 here; otherwise the product below would be
    // NaN even for a clear colour.
    const float opacity = p->opacity == p->opacity ? p->opacity : 0.f;
    // Not held to 1: a colour alpha of 0.8 at opacity 1.5 gives 1.2. A missing colour gives 0.
    const float e = float(double(rgba[3]) * double(opacity));
    return runRimPass(*p, true, std::nullopt, representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode,
                      [rgba, e](const auto& silhouette, double blurRadius, double c, MNCompositor& compositor,
                                const platform::Rect&) { return colouredRim(silhouette, blurRadius, c, compositor, rgba, e); });
}
