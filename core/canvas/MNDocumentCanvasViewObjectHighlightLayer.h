#pragma once

// One outline over a canvas: the object under the pointer (kind 1), an object another panel
// lists (0), a selected object's marker rectangle (2) or an object inside the rubber band (3).
// It lives in its canvas's highlight container, whose transform brings canvas units to the
// screen, so its frame and stroke widths are in canvas units.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>

class MNBaseObject;
class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewObjectHighlightLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static constexpr double kRequiredFrameOutset = 10;

    void initWithObjectToHighlight(std::shared_ptr<MNBaseObject> object, int type,
                                   std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> containerLayer,
                                   std::shared_ptr<MNAcceleratedContextView> view);
    void teardown() override;
    const std::shared_ptr<MNBaseObject>& objectToHighlight() const { return m_object; }
    int type() const { return m_type; }
    const std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>& objectsContainerLayer() const { return m_containerLayer; }
    void setObjectsContainerLayer(std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer)
    {
        m_containerLayer = std::move(layer);
    }
    // Frame, transform and visibility for the object as it is now.
    void updatePlacement(bool userIsModifyingObjects);
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    std::shared_ptr<MNBaseObject> m_object;
    int m_type = 0;
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> m_containerLayer;
};
