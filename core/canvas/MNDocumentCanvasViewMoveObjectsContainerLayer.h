#pragma once

// The grip at the top-left corner of the active canvas in a document of several canvases:
// a four-headed arrow that drags the canvas to another place. Its glyph path is built once per
// size and reused every frame.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>
#include <vector>

class MNDocumentCanvasViewObjectsContainerLayer;
class MNPathDescriptor;

class MNDocumentCanvasViewMoveObjectsContainerLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;

    MNDocumentCanvasViewObjectsContainerLayer* objectsContainerLayer() const { return m_objectsContainerLayer; }
    double scaling() const { return m_scaling; }
    void setScaling(double scaling) { m_scaling = scaling; }
    // The 24 corners of the glyph for local bounds and a scaling.
    static std::vector<platform::Point> glyphPointsForBoundsWithScaling(const platform::Rect& bounds, double scaling);
    const std::shared_ptr<MNPathDescriptor>& cachedPathDescriptor() const { return m_cachedPathDescriptor; }

    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    double m_scaling = 1.0;
    std::shared_ptr<MNPathDescriptor> m_cachedPathDescriptor;
    platform::Rect m_cachedPathDescriptorBounds;
    double m_cachedPathDescriptorScaling = 0;
};
