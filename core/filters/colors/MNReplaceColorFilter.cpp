/*
 * Builds a value-only colour modifier that moves pixels towards one palette colour. The colour
 * comes from the handle the parent class keeps and the strength from the parameter snapshot; both
 * are read once, when the modifier state is made, so a later edit needs a new state. Property rows
 * and class registration expose the same two values under the keys "strength" and "colorHandle".
 */
#include "core/filters/colors/MNReplaceColorFilter.h"

#include "core/filters/colors/MNColorModification.h"
#include "core/filters/colors/MNColorModifierState.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNReplaceColorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNReplaceColorFilter>("MNReplaceColorFilter", MNBaseColorModifyingFilter::classInfo())
            .supportsSecureCoding()
            .property("strength", &MNReplaceColorFilter::strength, &MNReplaceColorFilter::setStrength)
            .property("colorHandle", &MNReplaceColorFilter::colorHandle, &MNReplaceColorFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNReplaceColorFilter)

namespace {

struct ReplaceColor {
    double strength;
    std::array<double, 3> color;
    void operator()(double& r, double& g, double& b) const
    {
        MNColorModification::applyReplaceColor(strength, color, r, g, b);
    }
};

// Stands in for ReplaceColor when there is no colour, so callers still get a valid modifier
// carrying the requested number instead of a null pointer.
struct Unchanged {
    void operator()(double&, double&, double&) const {}
};

} // namespace

void MNReplaceColorFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    Parent::initForCopyOrDecoder(forCopyOrDecoder);
    // Only a new filter gets a colour: copies and decoded filters bring their own.
    if (!forCopyOrDecoder)
        installColorUnlessPresent({1, 0, 0, 1});
}

platform::ValueArray MNReplaceColorFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(MNFilterParameterSupport::colorRow(false));
    rows.push_back(MNFilterParameterSupport::sliderRow("strength", 0, 1, "_Strength"));
    return rows;
}

std::shared_ptr<platform::Object> MNReplaceColorFilter::copy() const
{
    auto made = std::static_pointer_cast<MNReplaceColorFilter>(Parent::copy());
    // The number is copied last, once the parent has finished the copy, so that nothing in the
    // parent's copying can overwrite it.
    if (made)
        made->setChangeMagicNumber(changeMagicNumber());
    return made;
}

std::shared_ptr<MNColorModifier> MNReplaceColorFilter::makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const
{
    const auto color = colorComponents();
    // Without a colour (one that did not read) there is nothing to move towards.
    if (!color)
        return std::make_shared<MNColorModifierState<Unchanged>>(Unchanged{}, number);
    // A strength that is not finite becomes 0, which leaves colours as they are. Only the first
    // three components go on: an opaque red {1, 0, 0, 1} is passed as {1, 0, 0}, and its alpha
    // plays no part.
    const double strength = MNFilterParameterSupport::finiteOrZero(parameters()->strength);
    return std::make_shared<MNColorModifierState<ReplaceColor>>(
        ReplaceColor{strength, {double((*color)[0]), double((*color)[1]), double((*color)[2])}}, number);
}
