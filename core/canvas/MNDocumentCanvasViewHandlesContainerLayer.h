#pragma once

// The parent of one canvas's handle layers. Handles stick out of the canvas's frame, so the
// container never culls its children by its own bounds.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNDocumentCanvasViewHandlesContainerLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithView(std::shared_ptr<MNAcceleratedContextView> view) override;
};
