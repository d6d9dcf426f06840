/*
 * Registers the gradient glow, gives it its starting values and lists its inspector rows on top of
 * those of the shadow twin base. The values arrive in two stages. initForCopyOrDecoder installs a
 * gradient in a fresh filter, and assignDefaultValuesForNewlyCreatedFilterForObject later fits the
 * radius to the object and assigns the default gradient and points.
 */
#include "core/filters/fills/MNGradientGlowFilter.h"

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNGradientGlowFilter::classInfo()
{
    // The inspector rows below address these properties by the same strings, so a renamed property
    // needs its row renamed too.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientGlowFilter>("MNGradientGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGradientGlowFilter::radius, &MNGradientGlowFilter::setRadius)
            .property("opacity", &MNGradientGlowFilter::opacity, &MNGradientGlowFilter::setOpacity)
            .property("blendMode", &MNGradientGlowFilter::blendMode, &MNGradientGlowFilter::setBlendMode)
            .property("gradient", &MNGradientGlowFilter::gradient, &MNGradientGlowFilter::setGradient)
            .property("gradientRelativeStartPoint", &MNGradientGlowFilter::gradientRelativeStartPoint,
                      &MNGradientGlowFilter::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &MNGradientGlowFilter::gradientRelativeEndPoint,
                      &MNGradientGlowFilter::setGradientRelativeEndPoint)
            .property("direction", &MNGradientGlowFilter::direction, &MNGradientGlowFilter::setDirection)
            .property("isInSingleObjectToolMode", &MNGradientGlowFilter::isInSingleObjectToolMode,
                      &MNGradientGlowFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientGlowFilter)

void MNGradientGlowFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNGradientShadowTwin::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or a decoded filter gets its values from its source, so no default gradient is made
    // for it.
    if (forCopyOrDecoder)
        return;
    setAlignWithObjectTransform(false);
    installGradient(kDefaultStart, kDefaultEnd);
}

void MNGradientGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNGradientShadowTwin::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // In the order of the method's name: base 10, minimum 0.5, maximum 100, dimension mode 0,
    // reference 200. The maximum equals the end of the radius slider.
    const float radius = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 0.5, 100, 0, 200, object.get()));
    // An opacity of 1.5 is intended to exceed 1; its slider runs to 10. Blend mode 0 is the Normal
    // entry of the pop-up.
    storeNumbers([&](Numbers& n) {
        n.radius = radius;
        n.opacity = 1.5f;
        n.blendMode = 0;
    });
    // Defaults are no animation: the timeline does not hear of them.
    const auto changes = changeManager();
    // The manager is held in a local so that both calls reach the same one, or neither if there is
    // none. An early return added between them would leave recording switched off.
    if (changes)
        changes->disableRecordingChanges();
    assignDefaultGradientAndPoints(kDefaultStart, kDefaultEnd);
    if (changes)
        changes->enableRecordingChanges();
}

platform::ValueArray MNGradientGlowFilter::propertyEditDictionaries() const
{
    auto rows = MNGradientShadowTwin::propertyEditDictionaries();
    rows.push_back(Support::sliderRow("radius", 0, 100, "_Radius", true));
    rows.push_back(Support::sliderRow("opacity", 0, 10, "_Opacity"));
    // The numbers are the stored blend modes, not positions in the menu, so reordering the entries
    // is harmless but renumbering them changes what is saved.
    rows.push_back(Support::popUpRow("blendMode", "_BlendMode",
                                     {{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    // As the adaptor takes a shared pointer to the filter, the rows can be built only once a
    // shared_ptr owns it.
    auto self = std::const_pointer_cast<MNGradientGlowFilter>(
        std::static_pointer_cast<const MNGradientGlowFilter>(shared_from_this()));
    rows.push_back(Support::toolsModeButtonRow(MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self),
                                               "_EditGradientButton", true));
    // The slider stops at 359.9 because 360 would be the same direction as 0.
    rows.push_back(Support::sliderRow("direction", 0, 359.9f, "_Direction"));
    rows.push_back(Support::pointRow("gradientRelativeStartPoint", "_StartPoint"));
    rows.push_back(Support::pointRow("gradientRelativeEndPoint", "_EndPoint"));
    return rows;
}
