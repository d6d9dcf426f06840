#pragma once

// A marker that another part of the system puts above the canvases, at a position in one
// canvas's coordinates, without being an object of the document. The canvas view keeps it
// under its external-layers container and places it at every layout (update); setting the
// properties only stores them.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include "platform/graphics/Geometry.h"

#include <memory>

class MNObjectsContainer;

class MNDocumentCanvasViewBaseExternalCustomLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void teardown() override;
    // `size`, times the zoom when the marker scales with the canvas.
    virtual platform::Size scaledSizeToUseOnCanvas() const;
    // Points are the pointer in view coordinates of the canvas view.
    virtual void mouseDownInLayerAtCanvasPoint(platform::Point) {}
    virtual void mouseUpInLayerAtCanvasPoint(platform::Point) {}
    virtual void mouseEnteredCanvas() {}
    virtual void mouseExitedCanvas() {}
    // Centres the frame on the canvas position, in root-layer coordinates; keeps the last frame
    // when the canvas or its layer is gone.
    virtual void update();

    platform::Size size() const { return m_size; }
    void setSize(platform::Size size) { m_size = size; }
    platform::Point positionInObjectsContainer() const { return m_positionInObjectsContainer; }
    void setPositionInObjectsContainer(platform::Point point) { m_positionInObjectsContainer = point; }
    // None means the document's first canvas.
    const std::shared_ptr<MNObjectsContainer>& associatedObjectsContainer() const
    {
        return m_associatedObjectsContainer;
    }
    void setAssociatedObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
    {
        m_associatedObjectsContainer = container;
    }
    bool scalesWithCanvas() const { return m_scalesWithCanvas; }
    void setScalesWithCanvas(bool scales) { m_scalesWithCanvas = scales; }

private:
    platform::Size m_size;
    platform::Point m_positionInObjectsContainer;
    std::shared_ptr<MNObjectsContainer> m_associatedObjectsContainer;
    bool m_scalesWithCanvas = false;
};
