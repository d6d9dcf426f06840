/*
 * Gives the gradient-coloured inner shadow its defaults and editor rows, and starts its render.
 * Unlike the gradient glow it has offsets, and it hands its opacity to the shared rim pass as
 * well, so that an invisible shadow costs no planes.
 */
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNInnerGradientShadowFilter::classInfo()
{
    using F = MNInnerGradientShadowFilter;
    // The offsets are declared by this class itself; the other properties come from its template
    // bases, which the parent named here, MNBaseFilter, does not cover.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNInnerGradientShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
            .property("xOffset", &F::xOffset, &F::setXOffset)
            .property("yOffset", &F::yOffset, &F::setYOffset)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("gradient", &F::gradient, &F::setGradient)
            .property("gradientRelativeStartPoint", &F::gradientRelativeStartPoint, &F::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &F::gradientRelativeEndPoint, &F::setGradientRelativeEndPoint)
            .property("direction", &F::direction, &F::setDirection)
            .property("isInSingleObjectToolMode", &F::isInSingleObjectToolMode, &F::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerGradientShadowFilter)

void MNInnerGradientShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // At 200 points of the smaller side this gives a radius of 10 and offsets of 4. The upper
    // bound 30 equals kLargestRadius, so a default radius stays within the range that renders keep
    // to.
    setRadius(scaledDefault(10, 0.5, 30, object));
    setXOffset(scaledDefault(4, 0.25, 30, object));
    setYOffset(scaledDefault(4, 0.25, 30, object));
    setOpacity(1);
    installGradientUnlessPresent({0.f, 0.f, 0.25f, 1.f}, {0.f, 0.25f, 0.75f, 1.f});
    // Set even when a gradient was already present: such a gradient keeps its colours but takes
    // the top-down direction.
    setGradientRelativeStartPoint(platform::Point(0.5, 1));
    setGradientRelativeEndPoint(platform::Point(0.5, 0));
}

platform::ValueArray MNInnerGradientShadowFilter::propertyEditDictionaries() const
{
    auto rows = numberRows(true, true);
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    appendGradientRows(rows, false);
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNInnerGradientShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const float opacity = parameters()->opacity;
    // A NaN opacity is passed as 0, which counts as not above 0 and so leaves no planes; 0.3 goes
    // through unchanged.
    return runGradientRimPass(false, opacity == opacity ? opacity : 0.f, true, representation, contentsScale, compositor,
                              dirtyContent, dirtyGeometry, renderingMode);
}
