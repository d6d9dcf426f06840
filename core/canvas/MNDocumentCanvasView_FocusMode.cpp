// Focus mode: a few objects of one canvas are shown alone, fitted to the window, and only
// they (with their sub-objects) are hit. Leaving selects them again and puts the zoom and the
// scroll position of before back.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewFocusModeObjectsContainerLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

// The kind of layer depends on the focus flag at the moment of creation. Entering and leaving
// therefore set the flag before they rebuild the layers.
std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
MNDocumentCanvasView::createObjectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto self = std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this());
    if (m_isInFocusMode)
        return MNDocumentCanvasViewFocusModeObjectsContainerLayer::create(self, container);
    return MNDocumentCanvasViewObjectsContainerLayer::create(self, container);
}

MNBaseObjectList MNDocumentCanvasView::rootLevelObjectsForFocusMode() const
{
    return MNObjectsContainer::rootObjectsOfObjects(m_objectsForFocusMode);
}

// Needs at least one object, no null or background among them, and one common canvas. While focus
// mode is on, the answer is no.
bool MNDocumentCanvasView::canEnterFocusModeForObjects(const MNBaseObjectList& objects) const
{
    if (objects.empty() || m_isInFocusMode)
        return false;
    for (const auto& object : objects) {
        if (!object || object->isKindOfClass("MNBackgroundObject"))
            return false;
    }
    return MNDocument::sortObjectsToMapTableByObjectsContainer(objects).size() == 1;
}

void MNDocumentCanvasView::enterFocusModeForObjects(const MNBaseObjectList& objects)
{
    if (objects.empty() || m_isInFocusMode)
        return;
    exitSingleObjectToolMode();
    // Saved before the zoom to fit below changes both. If a check further down refuses, the values
    // are simply not used, because leaving requires the mode to be on.
    m_zoomBeforeFocusModeHasBeenEntered = zoomFactor();
    m_scrollOffsetBeforeFocusModeHasBeenEntered = scrollOffset();
    const auto roots = MNObjectsContainer::rootObjectsOfObjects(objects);
    const auto byCanvas = MNDocument::sortObjectsToMapTableByObjectsContainer(roots);
    // Objects from two canvases, or without a canvas, cannot be focused together.
    if (byCanvas.size() != 1 || !byCanvas.begin()->first)
        return;
    // A background object is the canvas itself: there is nothing to isolate.
    for (const auto& object : roots) {
        if (!object || object->isKindOfClass("MNBackgroundObject"))
            return;
    }
    m_objectsContainerForFocusMode = byCanvas.begin()->first;
    // Kept in the canvas's own order. validateFocusMode and addToObjectFocusModeRootObjects sort
    // the same way, so comparing lists there shows real changes.
    m_objectsForFocusMode = m_objectsContainerForFocusMode->sortObjectsAccordingToSortOrderInObjectsContainer(roots);
    setSelectedObjects({});
    // Must come before the layers are rebuilt, or ordinary canvas layers would be created; the
    // zoom to fit then works on the focused content.
    m_isInFocusMode = true;
    addAndRemoveObjectsContainerLayers();
    canvasZoomSizeToFit();
    needsRedisplay();
    // Copies, because a delegate could leave focus mode during the call and that clears the
    // members.
    const auto container = m_objectsContainerForFocusMode;
    const auto focused = m_objectsForFocusMode;
    makeDelegatesPerform([&](MNDocumentCanvasViewDelegate& d) {
        d.canvasDidEnterFocusModeForObjectContainerAndRootObjects(*this, container, focused);
    });
}

void MNDocumentCanvasView::exitFocusMode()
{
    if (!m_isInFocusMode)
        return;
    exitSingleObjectToolMode();
    // Taken before the members are reset below; the canvas is still needed for the delegates at
    // the end.
    const auto container = m_objectsContainerForFocusMode;
    const auto focused = m_objectsForFocusMode;
    setSelectedObjects(focused);
    m_objectsContainerForFocusMode.reset();
    m_objectsForFocusMode.clear();
    // Cleared before the rebuild so that ordinary layers come back. The layout is then forced at
    // once, because zoom and scroll position are set right after it.
    m_isInFocusMode = false;
    addAndRemoveObjectsContainerLayers();
    forceSynchronousRelayout();
    // Zoom first, then scroll, since the saved offset belongs to the saved zoom. A zoom of 0 means
    // that none was saved.
    if (m_zoomBeforeFocusModeHasBeenEntered > 0)
        setZoomFactor(m_zoomBeforeFocusModeHasBeenEntered);
    setScrollOffsetAndScrollableSize(m_scrollOffsetBeforeFocusModeHasBeenEntered, scrollableSize());
    m_zoomBeforeFocusModeHasBeenEntered = 0;
    m_scrollOffsetBeforeFocusModeHasBeenEntered = platform::Point();
    needsRedisplay();
    makeDelegatesPerform([&](MNDocumentCanvasViewDelegate& d) { d.canvasDidExitFocusModeForObjectContainer(*this, container); });
}

// Brings the focused list in line with the canvas after objects were removed or reordered. With A
// and B focused, losing B leaves A and tells the delegates; losing A as well ends the mode.
void MNDocumentCanvasView::validateFocusMode()
{
    if (!m_isInFocusMode || !m_objectsContainerForFocusMode)
        return;
    const auto all = m_objectsContainerForFocusMode->allObjectsIncludingSubObjects();
    MNBaseObjectList kept;
    for (const auto& object : m_objectsForFocusMode) {
        if (std::find(all.begin(), all.end(), object) != all.end())
            kept.push_back(object);
    }
    kept = m_objectsContainerForFocusMode->sortObjectsAccordingToSortOrderInObjectsContainer(kept);
    // The comparison includes the order, so a pure change of stacking is reported too.
    const bool changed = kept != m_objectsForFocusMode;
    m_objectsForFocusMode = kept;
    if (kept.empty()) {
        // The list is already empty here, so leaving selects nothing instead of bringing back
        // objects that are gone.
        exitFocusMode();
        return;
    }
    if (changed)
        makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.canvasDidChangeRootLevelObjectsForFocusMode(*this); });
}

void MNDocumentCanvasView::addToObjectFocusModeRootObjects(const std::shared_ptr<MNBaseObject>& object)
{
    if (!m_isInFocusMode || !object || !m_objectsContainerForFocusMode)
        return;
    // An object that is already a root is not added twice, and the delegates hear nothing.
    if (std::find(m_objectsForFocusMode.begin(), m_objectsForFocusMode.end(), object) != m_objectsForFocusMode.end())
        return;
    auto list = m_objectsForFocusMode;
    list.push_back(object);
    list = m_objectsContainerForFocusMode->sortObjectsAccordingToSortOrderInObjectsContainer(list);
    const bool changed = list != m_objectsForFocusMode;
    m_objectsForFocusMode = list;
    if (!list.empty() && changed)
        makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.canvasDidChangeRootLevelObjectsForFocusMode(*this); });
}
