#pragma once

// Draws the canvas's smart grid over the canvas, below or above the objects as the grid asks.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewSmartGridLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;
    MNDocumentCanvasViewObjectsContainerLayer* objectsContainerLayer() const { return m_objectsContainerLayer; }
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
};
