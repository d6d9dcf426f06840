#pragma once

// The layer that shows a canvas in focus mode: only the focused objects (with everything in
// them) are built, shown and hit, in place of the canvas and without its decorations. The
// shown area is the focused objects' bounds as measured when the layer was made, so the view
// does not jump while they are edited.

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"

class MNDocumentCanvasViewFocusModeObjectsContainerLayer : public MNDocumentCanvasViewObjectsContainerLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasViewFocusModeObjectsContainerLayer>
    create(const std::shared_ptr<MNDocumentCanvasView>& canvasView, const std::shared_ptr<MNObjectsContainer>& container);
    void initWithCanvasViewAndObjectsContainer(const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                              const std::shared_ptr<MNObjectsContainer>& container) override;

    const platform::Rect& originalObjectsRectWithoutControlPoints() const { return m_originalObjectsRectWithoutControlPoints; }
    const platform::Rect& originalObjectsRectWithControlPoints() const { return m_originalObjectsRectWithControlPoints; }

    bool hasRulers() const override { return false; }
    bool hasName() const override { return false; }
    bool canMoveObjectsContainerLayer() const override { return false; }
    bool shouldShowRulerGuides() const override { return false; }
    bool canDisplaySmartGrid() const override { return false; }
    bool drawCanvasLayerBackground() const override { return false; }
    bool drawCanvasLayerFaintBorder() const override { return true; }
    bool canClipToObjectsContainerBounds() const override { return false; }
    MNBaseObjectList objectsToBeUsedForHitTest() const override;
    // The focused objects follow the view, not the canvas's tree edits.
    bool usesHitTestIndex() const override { return false; }
    platform::Rect rectOfObjectsContainerToUseForRequiredRectOnCanvas(bool includingOverlappingObjects,
                                                                       platform::AffineTransform* returnTransform) override;
    std::optional<MNBaseObjectList> compositorRequestsTopLevelObjectsForRebuildForObjectsContainer(MNCompositor& compositor,
                                                                                                  MNObjectsContainer& container) override;

private:
    platform::Rect measureFocusedObjects(bool includingControlPoints) const;

    platform::Rect m_originalObjectsRectWithoutControlPoints;
    platform::Rect m_originalObjectsRectWithControlPoints;
    bool m_hasMeasured = false;
};
