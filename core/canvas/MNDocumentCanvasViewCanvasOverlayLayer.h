#pragma once

// The layer over a canvas's objects in which the overlay providers of that canvas draw.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"

class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewCanvasOverlayLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;

    const MNCanvasOverlayProviderList& objectsPresentingCanvasOverlay() const { return m_objectsPresentingCanvasOverlay; }
    // The same providers in the same order change nothing; anything else is stored and drawn.
    void setObjectsPresentingCanvasOverlay(const MNCanvasOverlayProviderList& objects);
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    MNCanvasOverlayProviderList m_objectsPresentingCanvasOverlay;
};
