#pragma once

// Draws the snapping feedback of one canvas (points, lines and distance markers) over its
// objects and under its handles. Coordinates are zoomed and rounded by hand so the markers stay
// crisp at every zoom; lines sit on whole device pixels.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/model/MNBaseSnappingDisplayGeometry.h"

#include <optional>
#include <vector>

class MNAcceleratedContextViewSubLayerGrid;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNPathDescriptor;

class MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;

    const std::optional<MNSnappingDisplayGeometryList>& snappingGeometryToDisplay() const { return m_snappingGeometryToDisplay; }
    // An equal list (element by element; none equals none) is ignored; anything else is stored
    // and what the old and the new list cover is redrawn (not the whole view: the layer draws
    // beyond the canvas, and a drag changes the list at every step).
    void setSnappingGeometryToDisplay(const std::optional<MNSnappingDisplayGeometryList>& geometry);
    const platform::AffineTransform& additionalTransformForSnappingGeometry() const { return m_additionalTransform; }
    void setAdditionalTransformForSnappingGeometry(const platform::AffineTransform& transform);

    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

    static bool geometryListsAreEqual(const std::optional<MNSnappingDisplayGeometryList>& a,
                                      const std::optional<MNSnappingDisplayGeometryList>& b);
    // What the list draws, in the layer's own space, with room for marker sizes and line widths;
    // none for an empty list.
    std::optional<platform::Rect> drawnRectOfGeometry(const std::optional<MNSnappingDisplayGeometryList>& geometry) const;
    // The same, one rectangle per element that draws something (damage is reported per element).
    std::vector<platform::Rect> drawnRectsOfGeometry(const std::optional<MNSnappingDisplayGeometryList>& geometry) const;

private:
    const std::shared_ptr<MNPathDescriptor>& pointMarkerPath();
    // What one element draws, in the layer's own space at zoom `z` (an infinite rectangle for a
    // kind not measured here); none when it draws nothing.
    std::optional<platform::Rect> drawnRectOfElement(const MNBaseSnappingDisplayGeometry* geometry, double z) const;
    // Reports a rectangle of the layer's space as damage; false when the layer is not shown.
    bool reportDamageInLayerRect(const platform::Rect& rect) const;

    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    std::optional<MNSnappingDisplayGeometryList> m_snappingGeometryToDisplay;
    platform::AffineTransform m_additionalTransform;
    std::shared_ptr<MNPathDescriptor> m_cachedPointGeometryPathDescriptor;
    std::vector<platform::Rect> m_drawnRectsOfDisplayedGeometry;
    // Each displayed element's drawnRectOfElement at m_elementRectsZoom, for culling the passes
    // of a frame (made at the first pass after the list or the transform changed).
    std::vector<std::optional<platform::Rect>> m_elementRects;
    std::shared_ptr<MNAcceleratedContextViewSubLayerGrid> m_elementGrid;
    double m_elementRectsZoom = 0;
    bool m_elementRectsAreCurrent = false;
};
