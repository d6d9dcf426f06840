#pragma once

// The strip that shows one ruler guide of a canvas: six units wide, centred on the guide, so
// that a press near the line takes it. While the guide is dragged two labels show its value
// as the rulers count it, one beyond each end of the line.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>

class MNAcceleratedContextViewTextLayer;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNMeasurementUnitManager;
class MNObjectsContainerRulerGuide;

class MNDocumentCanvasViewRulerGuideLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static constexpr double kStripWidth = 6;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithRulerGuideAndObjectsContainerLayer(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide,
                                                    MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;

    MNDocumentCanvasViewObjectsContainerLayer* objectsContainerLayer() const { return m_objectsContainerLayer; }
    const std::shared_ptr<MNObjectsContainerRulerGuide>& rulerGuide() const { return m_rulerGuide; }
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    void setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager);
    bool isCurrentlyMoving() const { return m_isCurrentlyMoving; }
    void setIsCurrentlyMoving(bool moving);
    const std::shared_ptr<MNAcceleratedContextViewTextLayer>& topLabelLayer() const { return m_topLabelLayer; }
    const std::shared_ptr<MNAcceleratedContextViewTextLayer>& bottomLabelLayer() const { return m_bottomLabelLayer; }

    void updateLayer();
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    std::shared_ptr<MNObjectsContainerRulerGuide> m_rulerGuide;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    bool m_isCurrentlyMoving = false;
    std::shared_ptr<MNAcceleratedContextViewTextLayer> m_topLabelLayer;
    std::shared_ptr<MNAcceleratedContextViewTextLayer> m_bottomLabelLayer;
};
