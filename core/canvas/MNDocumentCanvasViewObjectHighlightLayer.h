#pragma once

// One outline over a canvas: the object under the pointer (kind 1), an object another panel
// lists (0), a selected object's marker rectangle (2) or an object inside the rubber band (3).
// It lives in its canvas's highlight container, whose transform brings canvas units to the
// screen, so its frame and stroke widths are in canvas units.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNBaseObject;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNPathDescriptor;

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
    // The colour the outline is stroked with: the object's label colour where its canvas tints
    // by labels, else red for the pointer's and listed objects and the selection colour.
    platform::Color strokeColor() const;
    // Times the outline was measured; it is measured again only when the object's content or
    // geometry, the zoom, the kind or the frame changed.
    std::int64_t outlineMeasurements() const { return m_outlineMeasurements; }

private:
    bool cacheIsCurrent() const;
    void forgetCachedOutline();

    // The outline as last measured, translated into the layer's own coordinates.
    std::shared_ptr<MNPathDescriptor> m_cachedOuterPathDescriptor;
    bool m_hasCache = false;
    std::int64_t m_cachedIsContentDirtyMagicNumber = 0;
    std::int64_t m_cachedIsGeometryDirtyMagicNumber = 0;
    double m_cachedZoomFactor = 0;
    platform::Rect m_cachedFrame;
    int m_cachedHighlightLayerType = -1;
    std::int64_t m_outlineMeasurements = 0;
    std::shared_ptr<MNBaseObject> m_object;
    int m_type = 0;
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> m_containerLayer;
};
