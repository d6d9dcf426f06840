// Entering and leaving the single-object tools mode and changing its tool, as far as the
// tools-mode objects rely on it. The tools-mode work replaces this file with the full mode
// (selection narrowing, delegates, hover, container layers, automatic entering).

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/canvas/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

// The object is stored first, so that setCurrentTool further down can report the chosen tool to
// it. The mode flag follows the object's own hooks, and the handles, highlights and overlay are
// refreshed once all of this state is set.
void MNDocumentCanvasView::enterSingleObjectToolModeForObject(
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object)
{
    if (m_isInSingleObjectToolMode || !object)
        return;
    m_objectForSingleObjectToolMode = object;
    object->willEnterSingleObjectToolModeForCanvas(*this);
    if (object->respondsToSetIsInSingleObjectToolMode())
        object->setIsInSingleObjectToolMode(true);
    m_isInSingleObjectToolMode = true;
    if (const auto tools = object->availableTools()) {
        if (const auto first = object->toolIdentifierToSelectFirst()) {
            for (const auto& tool : *tools) {
                // Null entries are skipped, and the first tool with the wanted identifier wins.
                if (tool && tool->identifier() == *first) {
                    setCurrentTool(tool);
                    break;
                }
            }
        }
    }
    updateHandles();
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
}

// Works in the reverse order of entering: the tool goes first, while the object can still be told,
// then the object, then the flag. Outside the mode it does nothing, so calling it twice is
// harmless.
void MNDocumentCanvasView::exitSingleObjectToolMode()
{
    if (!m_isInSingleObjectToolMode)
        return;
    setCurrentTool(nullptr);
    // The local keeps the object alive for the exit hooks after the member has let go of it.
    auto object = std::move(m_objectForSingleObjectToolMode);
    m_objectForSingleObjectToolMode = nullptr;
    if (object) {
        object->willExitSingleObjectToolModeForCanvas(*this);
        if (object->respondsToSetIsInSingleObjectToolMode())
            object->setIsInSingleObjectToolMode(false);
    }
    object.reset();
    m_isInSingleObjectToolMode = false;
    displaySnappingGeometryInObjectsContainer(std::nullopt, activeObjectsContainer());
    updateHandles();
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
}

void MNDocumentCanvasView::setCurrentTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool)
{
    if (tool == m_currentTool)
        return;
    m_currentTool = tool;
    // With no object stored, the tool changes without any notice.
    if (m_objectForSingleObjectToolMode)
        m_objectForSingleObjectToolMode->currentToolHasBeenChanged();
}
