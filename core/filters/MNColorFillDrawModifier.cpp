/*
 * Keeps one program-wide maker, which setMaker() replaces and make() calls.
 */
#include "core/filters/MNColorFillDrawModifier.h"

namespace {

MNColorFillDrawModifier::Maker& registeredMaker()
{
    // Built on first use, so a setter running during static initialisation finds it ready.
    static MNColorFillDrawModifier::Maker maker;
    return maker;
}

} // namespace

std::shared_ptr<MNColorFillDrawModifier> MNColorFillDrawModifier::make()
{
    const auto& maker = registeredMaker();
    return maker ? maker() : nullptr;
}

void MNColorFillDrawModifier::setMaker(Maker maker)
{
    registeredMaker() = std::move(maker);
}
