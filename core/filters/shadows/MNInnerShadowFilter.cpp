/*
 * Ties the inner shadow to the shared rim code. The property table publishes its values by key, a
 * new filter gets its defaults through the same setters the table names, and a render hands one
 * parameter snapshot, one combined opacity and a colouring callback to runRimPass. Planes and
 * dirty flags are that call's business; the callback only turns a silhouette into the coloured
 * rim.
 */
#include "core/filters/shadows/MNInnerShadowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNInnerShadowFilter::classInfo()
{
    using F = MNInnerShadowFilter;
    // The parent named here is MNBaseFilter, so properties that come from the template bases in
    // between, such as radius and opacity, have to be listed as well.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNInnerShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
            .property("xOffset", &F::xOffset, &F::setXOffset)
            .property("yOffset", &F::yOffset, &F::setYOffset)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("colorHandle", &F::colorHandle, &F::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerShadowFilter)

void MNInnerShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setRadius(scaledDefault(2, 0.5, 30, object));
    setXOffset(scaledDefault(2, 0.25, 30, object));
    setYOffset(scaledDefault(2, 0.25, 30, object));
    setOpacity(1);
    installColorUnlessPresent(kDefaultColor);
}

platform::ValueArray MNInnerShadowFilter::propertyEditDictionaries() const
{
    auto rows = numberRows(true, true);
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(std::nullopt));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNInnerShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    // Without a colour there is no alpha to show.
    const ColorComponents rgba = colorComponents().value_or(ColorComponents{0, 0, 0, 0});
    // Only NaN differs from itself, so a NaN opacity becomes 0 and no shadow is shown.
    const float opacity = p->opacity == p->opacity ? p->opacity : 0.f;
    const float e = float(double(opacity) * double(rgba[3]));
    // The callback holds rgba and e by value, so colour and opacity stay those read at the start
    // of the render. Opacity 0.5 with a colour alpha of 0.5 gives e = 0.25.
    return runRimPass(*p, false, e, representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode,
                      [rgba, e](const auto& silhouette, double blurRadius, double c, MNCompositor& compositor,
                                const platform::Rect&) { return colouredRim(silhouette, blurRadius, c, compositor, rgba, e); });
}
