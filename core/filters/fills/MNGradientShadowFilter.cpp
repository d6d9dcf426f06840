/*
 * Describes the gradient shadow to the class system and supplies what its shared base cannot know:
 * its starting values, its editing rows and where its gradient points lie on the canvas. A brand
 * new filter gets its gradient in initForCopyOrDecoder, then numbers fitted to its object in
 * assignDefaultValuesForNewlyCreatedFilterForObject. The gradient editor asks for a rect that
 * follows the shadow rather than the object.
 */
#include "core/filters/fills/MNGradientShadowFilter.h"

#include "core/model/MNBaseObject.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNGradientShadowFilter::classInfo()
{
    // The parent named here is MNBaseFilter, so the properties inherited from the classes in
    // between have to be listed here under their own keys. The static builds the info once, on the
    // first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientShadowFilter>("MNGradientShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGradientShadowFilter::radius, &MNGradientShadowFilter::setRadius)
            .property("xOffset", &MNGradientShadowFilter::xOffset, &MNGradientShadowFilter::setXOffset)
            .property("yOffset", &MNGradientShadowFilter::yOffset, &MNGradientShadowFilter::setYOffset)
            .property("opacity", &MNGradientShadowFilter::opacity, &MNGradientShadowFilter::setOpacity)
            .property("blendMode", &MNGradientShadowFilter::blendMode, &MNGradientShadowFilter::setBlendMode)
            .property("gradient", &MNGradientShadowFilter::gradient, &MNGradientShadowFilter::setGradient)
            .property("gradientRelativeStartPoint", &MNGradientShadowFilter::gradientRelativeStartPoint,
                      &MNGradientShadowFilter::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &MNGradientShadowFilter::gradientRelativeEndPoint,
                      &MNGradientShadowFilter::setGradientRelativeEndPoint)
            .property("direction", &MNGradientShadowFilter::direction, &MNGradientShadowFilter::setDirection)
            .property("isInSingleObjectToolMode", &MNGradientShadowFilter::isInSingleObjectToolMode,
                      &MNGradientShadowFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientShadowFilter)

void MNGradientShadowFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNGradientShadowTwin::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or a decoded filter receives its gradient and points from its source, so the default
    // is built only for a new filter.
    if (!forCopyOrDecoder)
        installGradient(kDefaultStart, kDefaultEnd);
}

void MNGradientShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNGradientShadowTwin::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const auto scaled = [&](double base, double minimum, double maximum) {
        return float(
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                base, minimum, maximum, 0, 200, object.get()));
    };
    // Measured before the numbers are locked: measuring takes the object's lock, and a render
    // holding that lock reads these numbers, so taking both here in the other order could deadlock.
    const float radius = scaled(3, 0.1, 20);
    // One measured offset serves both axes, so a new shadow falls equally far to the right and
    // down.
    const float offset = scaled(20, 0.5, 30);
    storeNumbers([&](Numbers& n) {
        n.radius = radius;
        n.xOffset = offset;
        n.yOffset = offset;
        n.opacity = 0.6f;
    });
    // This keeps a gradient the filter already has, but resets both points to run from top to
    // bottom.
    assignDefaultGradientAndPoints(kDefaultStart, kDefaultEnd);
}

platform::ValueArray MNGradientShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNGradientShadowTwin::propertyEditDictionaries();
    // The upper ends of the radius and opacity sliders equal largestRadius() and largestOpacity();
    // change them together.
    rows.push_back(Support::sliderRow("radius", 0, 30, "_Radius", true));
    rows.push_back(Support::sliderRow("xOffset", -30, 30, "_XOffset", true));
    rows.push_back(Support::sliderRow("yOffset", -30, 30, "_YOffset", true));
    rows.push_back(Support::sliderRow("opacity", 0, 5, "_Opacity", false, true));
    rows.push_back(Support::popUpRow("blendMode", "_BlendMode", {{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    return withGradientEditingRows(std::move(rows));
}

std::optional<platform::Rect>
MNGradientShadowFilter::gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    // No object gives an empty rect, not nullopt.
    if (!object)
        return platform::Rect(0, 0, 0, 0);
    const Numbers n = numbersInRange();
    const double es = Support::effectsScalingOf(object.get());
    platform::Rect rect = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The offsets grow with the object's effects scaling, and y is subtracted because a positive
    // offset moves the shadow down. With scaling 2 and offsets 10 and 5, an origin of (100, 100)
    // becomes (120, 90).
    rect.origin.x += double(n.xOffset) * es;
    rect.origin.y -= double(n.yOffset) * es;
    return rect;
}
