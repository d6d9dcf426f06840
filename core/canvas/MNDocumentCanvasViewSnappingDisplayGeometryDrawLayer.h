#pragma once

// Draws the snapping feedback of one canvas (points, lines and distance markers) over its
// objects and under its handles. Coordinates are zoomed and rounded by hand so the markers stay
// crisp at every zoom; lines sit on whole device pixels.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/model/MNBaseSnappingDisplayGeometry.h"

#include <optional>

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
    // and a redisplay requested.
    void setSnappingGeometryToDisplay(const std::optional<MNSnappingDisplayGeometryList>& geometry);
    const platform::AffineTransform& additionalTransformForSnappingGeometry() const { return m_additionalTransform; }
    void setAdditionalTransformForSnappingGeometry(const platform::AffineTransform& transform)
    {
        m_additionalTransform = transform;
    }

    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

    static bool geometryListsAreEqual(const std::optional<MNSnappingDisplayGeometryList>& a,
                                      const std::optional<MNSnappingDisplayGeometryList>& b);

private:
    const std::shared_ptr<MNPathDescriptor>& pointMarkerPath();

    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    std::optional<MNSnappingDisplayGeometryList> m_snappingGeometryToDisplay;
    platform::AffineTransform m_additionalTransform;
    std::shared_ptr<MNPathDescriptor> m_cachedPointGeometryPathDescriptor;
};
