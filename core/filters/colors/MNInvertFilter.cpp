/*
 * Registers a class without properties of its own and makes its colour modifier state, which
 * passes each colour to MNColorModification::applyInvert.
 */
#include "core/filters/colors/MNInvertFilter.h"

#include "core/filters/colors/MNColorModification.h"
#include "core/filters/colors/MNColorModifierState.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNInvertFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNInvertFilter>("MNInvertFilter", MNBaseColorModifyingFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInvertFilter)

namespace {

struct Invert {
    void operator()(double& r, double& g, double& b) const { MNColorModification::applyInvert(r, g, b); }
};

} // namespace

std::shared_ptr<MNColorModifier> MNInvertFilter::makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const
{
    // Invert holds no numbers, so two states of this filter differ in nothing but their change
    // magic number.
    return std::make_shared<MNColorModifierState<Invert>>(Invert{}, number);
}
