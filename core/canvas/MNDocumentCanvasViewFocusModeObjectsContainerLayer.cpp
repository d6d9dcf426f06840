/*
 * Limits a canvas layer to the focused objects: measuring, hit testing and rebuilding start from
 * the root objects the canvas view lists for focus mode. Initialisation measures their bounds once
 * with and once without control points. Later questions about the shown area are answered from
 * these stored rectangles, so edits do not move the origin, while the object lists are read afresh
 * from the view at each call.
 */
#include "core/canvas/MNDocumentCanvasViewFocusModeObjectsContainerLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewFocusModeObjectsContainerLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewFocusModeObjectsContainerLayer>(
            "MNDocumentCanvasViewFocusModeObjectsContainerLayer", MNDocumentCanvasViewObjectsContainerLayer::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewFocusModeObjectsContainerLayer>
MNDocumentCanvasViewFocusModeObjectsContainerLayer::create(const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                           const std::shared_ptr<MNObjectsContainer>& container)
{
    auto layer = std::make_shared<MNDocumentCanvasViewFocusModeObjectsContainerLayer>();
    layer->initWithCanvasViewAndObjectsContainer(canvasView, container);
    return layer;
}

platform::Rect MNDocumentCanvasViewFocusModeObjectsContainerLayer::measureFocusedObjects(bool includingControlPoints) const
{
    if (!canvasView())
        return platform::Rect();
    const auto rect = MNObjectsContainer::
        rectOfObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjectsReturnObjectContainerSizeForBackgroundObjects(
            canvasView()->rootLevelObjectsForFocusMode(), includingControlPoints, nullptr, true);
    // A null measurement is swapped for a default rectangle, since the stored origin later goes
    // into a translation.
    return rect.isNull() ? platform::Rect() : rect;
}

void MNDocumentCanvasViewFocusModeObjectsContainerLayer::initWithCanvasViewAndObjectsContainer(
    const std::shared_ptr<MNDocumentCanvasView>& canvasView, const std::shared_ptr<MNObjectsContainer>& container)
{
    // The base class has to come first, because measuring reads the canvas view it is given here.
    // Until m_hasMeasured is set, questions about the required rectangle get the live bounds and
    // an unshifted transform.
    MNDocumentCanvasViewObjectsContainerLayer::initWithCanvasViewAndObjectsContainer(canvasView, container);
    m_originalObjectsRectWithoutControlPoints = measureFocusedObjects(false);
    m_originalObjectsRectWithControlPoints = measureFocusedObjects(true);
    m_hasMeasured = true;
    // The base placed everything before the bounds were known.
    updateGeometry();
}

MNBaseObjectList MNDocumentCanvasViewFocusModeObjectsContainerLayer::objectsToBeUsedForHitTest() const
{
    if (!canvasView())
        return {};
    return MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(canvasView()->rootLevelObjectsForFocusMode());
}

platform::Rect MNDocumentCanvasViewFocusModeObjectsContainerLayer::rectOfObjectsContainerToUseForRequiredRectOnCanvas(
    bool includingOverlappingObjects, platform::AffineTransform* returnTransform)
{
    const auto current = measureFocusedObjects(includingOverlappingObjects);
    // Moves the top left of the original bounds to zero: an origin of (120, 80) gives a shift of
    // (-120, -80). The bounds without control points serve for both variants, so the two answers
    // share one origin.
    if (returnTransform)
        *returnTransform = platform::transformMakeTranslation(-m_originalObjectsRectWithoutControlPoints.origin.x,
                                                             -m_originalObjectsRectWithoutControlPoints.origin.y);
    if (!m_hasMeasured)
        return current;
    // The area may grow but not shrink below the original. If that spans 0 to 100 and an object
    // now reaches 150, the union ends at 150; once the object is back inside, it ends at 100
    // again.
    if (includingOverlappingObjects)
        return platform::rectUnion(m_originalObjectsRectWithControlPoints, current);
    return m_originalObjectsRectWithoutControlPoints;
}

std::optional<MNBaseObjectList>
MNDocumentCanvasViewFocusModeObjectsContainerLayer::compositorRequestsTopLevelObjectsForRebuildForObjectsContainer(MNCompositor&,
                                                                                                                  MNObjectsContainer&)
{
    // An empty list rather than nullopt: the answer is given, and it holds no objects.
    if (!canvasView())
        return MNBaseObjectList{};
    auto roots = canvasView()->rootLevelObjectsForFocusMode();
    // The compositor gets the view's list back to front, so roots A, B, C are handed over as C, B,
    // A.
    return MNBaseObjectList(roots.rbegin(), roots.rend());
}
