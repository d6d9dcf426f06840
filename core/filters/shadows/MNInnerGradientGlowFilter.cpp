/*
 * Gives the gradient-coloured inner glow its defaults and editor rows, and starts its render. The
 * render reads no parameter here: it passes the caller's arguments on to runGradientRimPass
 * together with the fixed choices that set this filter apart from the gradient shadow. The
 * defaults treat a gradient and its two points as one unit.
 */
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNInnerGradientGlowFilter::classInfo()
{
    using F = MNInnerGradientGlowFilter;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNInnerGradientGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &F::radius, &F::setRadius)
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

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerGradientGlowFilter)

void MNInnerGradientGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // Runs first, so that the values set below win over whatever the base sets.
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setRadius(scaledDefault(10, 1, 50, object));
    setOpacity(1.5f);
    setBlendMode(0);
    setAlignWithObjectTransform(false);
    // The points are set only along with a newly installed gradient, so one that was already there
    // keeps its own direction. From (0.5, 1) to (0.5, 0) the line runs down the middle: y = 1 is
    // the top, where the yellow lies.
    if (installGradientUnlessPresent({1.f, 1.f, 0.f, 1.f}, {1.f, 0.f, 0.f, 1.f})) {
        setGradientRelativeStartPoint(platform::Point(0.5, 1));
        setGradientRelativeEndPoint(platform::Point(0.5, 0));
    }
}

platform::ValueArray MNInnerGradientGlowFilter::propertyEditDictionaries() const
{
    auto rows = numberRows(false, false);
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    // Adds to the same list, so the gradient's rows follow the numbers and the blend mode.
    appendGradientRows(rows, true);
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNInnerGradientGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // The empty optional stands where the gradient shadow passes its opacity. With no opacity to
    // stop at, the pass keeps its planes even at 0.
    return runGradientRimPass(true, std::nullopt, false, representation, contentsScale, compositor, dirtyContent,
                              dirtyGeometry, renderingMode);
}
