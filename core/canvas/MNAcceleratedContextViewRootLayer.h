#pragma once

// The root of an accelerated view's layer tree; it adds nothing to the base layer.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNAcceleratedContextViewRootLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};
