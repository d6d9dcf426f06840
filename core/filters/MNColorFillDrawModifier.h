#pragma once

// A path plane modifier that paints with one colour, for representations that draw a coloured
// background behind their content. The colour fill filter is one and registers, when the library
// loads, how a new one is made; the compositor makes them through here without knowing the filter.

#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include <functional>
#include <memory>

class MNColorHandle;

class MNColorFillDrawModifier : public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol {
public:
    using Maker = std::function<std::shared_ptr<MNColorFillDrawModifier>()>;

    virtual const std::shared_ptr<MNColorHandle>& colorHandle() const = 0;

    // A new modifier with the fill's default colour; none when no maker is registered.
    static std::shared_ptr<MNColorFillDrawModifier> make();
    static void setMaker(Maker maker);
};
