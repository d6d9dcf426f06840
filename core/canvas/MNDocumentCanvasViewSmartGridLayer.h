#pragma once

// Draws the canvas's smart grid over the canvas, below or above the objects as the grid asks.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNBaseSnappingGeometry;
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
    // The grid's marks and the box each may paint, made again only when the grid changes, the
    // canvas is resized or the zoom or contents scale change (the boxes grow with the strokes).
    struct Marks {
        std::uint64_t generation = 0;
        platform::Size canvasSize;
        double zoom = 0;
        double contentsScale = 0;
        std::vector<std::shared_ptr<MNBaseSnappingGeometry>> list;
        std::vector<std::optional<platform::Rect>> boxes;
    };

    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    Marks m_marks;
};
