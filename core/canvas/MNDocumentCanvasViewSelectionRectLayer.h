#pragma once

// The rubber band: a translucent dark fill with a faint white edge over its bounds.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNDocumentCanvasViewSelectionRectLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;
};
