#pragma once

// The sheet under a canvas's objects. For now a plain white sheet where the canvas asks for a
// background; the canvas fill, border, checkerboard and drop-target marks come with the canvas
// background work, which replaces this drawing in place.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewCanvasLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
};
