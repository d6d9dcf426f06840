#pragma once

// A layer that shows one compositor plane of a canvas: its frame is the plane's rectangle (in
// the canvas's object space) and it draws the plane from the plane every frame, so a plane
// report only has to move or restack it. Path planes are drawn through a raster they keep
// while their content stays the same, so a moved plane is copied rather than filled again, and
// keep the outline the pointer hits them by, made when they are drawn.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNDocumentCanvasViewPlaneHitOutline.h"
#include "core/canvas/MNDocumentCanvasViewPlaneRaster.h"
#include "core/canvas/MNDocumentCanvasViewPlaneReplay.h"

#include <memory>

class MNCompositorObjectRepresentationBasePlane;
class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewBaseCompositorPlaneLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The class that shows this plane's class, or none for a plane no layer can show.
    static std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>
    createForPlane(const std::shared_ptr<MNAcceleratedContextView>& view, MNDocumentCanvasViewObjectsContainerLayer* owner,
                   const PlanePointer& plane);
    void initWithViewAndObjectsContainerLayerAndPlane(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                      MNDocumentCanvasViewObjectsContainerLayer* owner, const PlanePointer& plane);
    void teardown() override;

    const PlanePointer& plane() const { return m_plane; }
    // Another plane may draw differently inside the same rectangle: its rectangle is damage.
    void setPlane(const PlanePointer& plane);
    MNDocumentCanvasViewObjectsContainerLayer* objectsContainerLayer() const { return m_objectsContainerLayer; }

    void updateGeometry();
    // The plane is drawn directly each frame: only its rectangle is damage.
    virtual void updateContents() { requestRedisplay(); }
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;
    void viewDidChangeBackingProperties() override;
    // Whether the layer draws its plane through a kept raster.
    virtual bool keepsRaster() const { return false; }
    const MNDocumentCanvasViewPlaneRaster& raster() const { return m_raster; }
    // Whether the layer may append the draws it recorded in a frame before when nothing they
    // depend on changed (see MNDocumentCanvasViewPlaneReplay).
    virtual bool replaysDraws() const { return true; }
    const MNDocumentCanvasViewPlaneReplay& replay() const { return m_replay; }
    // The outline of a path plane that takes part in its objects' outlines, in the plane's
    // own space (see MNDocumentCanvasViewPlaneHitOutline); the hit-test asks it for the plane.
    MNDocumentCanvasViewPlaneHitOutline& hitOutline() { return m_hitOutline; }

private:
    void prepareHitOutline();

    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    PlanePointer m_plane;
    MNDocumentCanvasViewPlaneRaster m_raster;
    MNDocumentCanvasViewPlaneReplay m_replay;
    MNDocumentCanvasViewPlaneHitOutline m_hitOutline;
};

class MNDocumentCanvasViewCompositorPathPlaneLayer : public MNDocumentCanvasViewBaseCompositorPlaneLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    bool keepsRaster() const override { return true; }
};

class MNDocumentCanvasViewCompositorBitmapPlaneLayer : public MNDocumentCanvasViewBaseCompositorPlaneLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

class MNDocumentCanvasViewCompositorCombinePlaneLayer : public MNDocumentCanvasViewCompositorPathPlaneLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Its commands draw other planes, which may move against one another: drawn directly.
    bool keepsRaster() const override { return false; }
    bool replaysDraws() const override { return false; }
};
