// The single-object tools mode: one object (or an editor of an object's paint) takes the
// canvas's input first, offers its tools, and decides when the mode ends.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/ChangeAnnouncement.h"

// The object is stored before its willEnter hook runs, but the mode flag turns true only after it,
// so calls made from the hook still see the mode as off. Layers, handles and overlay are refreshed
// last, once object, flag and tool are settled. A null object or a mode already running changes
// nothing, so moving to another object takes an exit first.
void MNDocumentCanvasView::enterSingleObjectToolModeForObject(
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object)
{
    if (m_isInSingleObjectToolMode || !object)
        return;
    const auto selected = selectedObjects();
    const auto asModelObject = std::dynamic_pointer_cast<MNBaseObject>(object);
    // The selection stays as it is only when it consists of exactly this object. An object that is
    // no MNBaseObject, such as a paint editor, can't be selected itself, so it names the object to
    // select; a null answer leaves the selection alone.
    if (selected.size() > 1 || !asModelObject || selected.empty() || selected.back() != asModelObject) {
        if (auto narrowed = object->objectToSelectWhenEnteringSingleObjectToolsMode())
            setSelectedObjects({narrowed});
    }
    m_objectForSingleObjectToolMode = object;
    object->willEnterSingleObjectToolModeForCanvas(*this);
    if (object->respondsToSetIsInSingleObjectToolMode())
        object->setIsInSingleObjectToolMode(true);
    m_isInSingleObjectToolMode = true;

    if (const auto tools = object->availableTools()) {
        // Without a first identifier, or when no tool carries it, the mode starts with the current
        // tool unchanged.
        if (const auto first = object->toolIdentifierToSelectFirst()) {
            for (const auto& tool : *tools) {
                if (tool && tool->identifier() == *first) {
                    setCurrentTool(tool);
                    break;
                }
            }
        }
    }
    makeDelegatesPerform(
        [this](MNDocumentCanvasViewDelegate& d) { d.canvasDidEnterSingleObjectToolMode(*this); });

    // An x of kPointerOutside marks a pointer that is not over the view, so there is no hover to
    // show.
    const auto pointer = lastCursorPointInView();
    if (isUserEditable() && m_currentTool && pointer.x != kPointerOutside) {
        // The tool shows its hover state at once, without waiting for the pointer to move.
        object->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
            m_currentTool, convertViewPointToSingleObjectToolSpace(pointer), 0,
            findLayerForPointInView(pointer), *this, nullptr);
    }
    for (const auto& layer : objectContainerLayers())
        layer->updateForSingleObjectsToolsMode();
    makeDelegatesPerform(
        [this](MNDocumentCanvasViewDelegate& d) { d.geometryOfDocumentsCanvasViewDidChange(*this); });
    updateHandles();
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
    reloadTouchBar();
}

// The tool is cleared while the object is still stored, so the object still hears
// currentToolHasBeenChanged. The object then moves to a local that keeps it alive through its exit
// hooks, during which the member is already null but the mode flag is still true. Delegates and
// layers are told after both are cleared.
void MNDocumentCanvasView::exitSingleObjectToolMode()
{
    if (!m_isInSingleObjectToolMode)
        return;
    setCurrentTool(nullptr);
    auto object = std::move(m_objectForSingleObjectToolMode);
    m_objectForSingleObjectToolMode = nullptr;
    if (object) {
        object->willExitSingleObjectToolModeForCanvas(*this);
        if (object->respondsToSetIsInSingleObjectToolMode())
            object->setIsInSingleObjectToolMode(false);
    }
    object.reset();
    m_isInSingleObjectToolMode = false;

    makeDelegatesPerform(
        [this](MNDocumentCanvasViewDelegate& d) { d.canvasDidExitSingleObjectToolMode(*this); });
    for (const auto& layer : objectContainerLayers())
        layer->updateForSingleObjectsToolsMode();
    makeDelegatesPerform(
        [this](MNDocumentCanvasViewDelegate& d) { d.geometryOfDocumentsCanvasViewDidChange(*this); });
    displaySnappingGeometryInObjectsContainer(std::nullopt, activeObjectsContainer());
    updateHandles();
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
    reloadTouchBar();
}

// Tools are compared by pointer, so setting the same tool again tells nobody. The inner braces end
// the announcement before the mode's object is told of the change.
void MNDocumentCanvasView::setCurrentTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool)
{
    if (tool == m_currentTool)
        return;
    {
        // The tools panel highlights the current tool by following this key.
        platform::ChangeAnnouncement announce(this, "currentTool");
        m_currentTool = tool;
    }
    if (m_objectForSingleObjectToolMode)
        m_objectForSingleObjectToolMode->currentToolHasBeenChanged();
}

std::int32_t MNDocumentCanvasView::requestedSingleObjectToolsMode() const
{
    return m_objectForSingleObjectToolMode ? m_objectForSingleObjectToolMode->singleObjectToolsMode() : 0;
}

// Normal editing stays enabled unless the object explicitly answers no; no object and no answer
// both count as yes.
bool MNDocumentCanvasView::normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode() const
{
    if (!m_objectForSingleObjectToolMode)
        return true;
    return m_objectForSingleObjectToolMode->normalEditFunctionsShouldBeEnabled().value_or(true);
}

// The view does not leave the mode here itself; the object applies its edits and decides whether
// to exit.
void MNDocumentCanvasView::willCloseDocumentWhileInSingleToolsMode()
{
    if (m_isInSingleObjectToolMode && m_objectForSingleObjectToolMode)
        m_objectForSingleObjectToolMode
            ->willCloseDocumentAndApplyAnyOutstandingEditsAndExitSingleObjectsToolsModeIfNecessary(*this);
}

// Enters the mode without a command when exactly one object is selected, it offers at least one
// tool and it explicitly asks for this. As that object is the whole selection, entering does not
// narrow it.
void MNDocumentCanvasView::checkIfCanvasShouldEnterAutomaticSingleObjectToolMode()
{
    const auto selected = selectedObjects();
    if (selected.size() != 1 || m_isInSingleObjectToolMode)
        return;
    auto object =
        std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(selected.front());
    if (!object)
        return;
    const auto tools = object->availableTools();
    if (!tools || tools->empty() || !object->shouldAutomaticallyEnterSingleObjectToolMode().value_or(false))
        return;
    enterSingleObjectToolModeForObject(object);
}

void MNDocumentCanvasView::checkIfCanvasShouldExitSingleObjectToolModeBecauseOfChangeToObjects()
{
    if (!m_isInSingleObjectToolMode || !m_objectForSingleObjectToolMode)
        return;
    // Only an explicit false ends the mode.
    if (m_objectForSingleObjectToolMode->isStillValidForSingleObjectToolModeForCanvas(*this) == false)
        exitSingleObjectToolMode();
}

// Uses the layer of the object's own container, or of the active container when the object has
// none. Without a layer the view point comes back unconverted.
platform::Point MNDocumentCanvasView::convertViewPointToSingleObjectToolSpace(platform::Point viewPoint) const
{
    const auto container =
        m_objectForSingleObjectToolMode ? m_objectForSingleObjectToolMode->objectsContainer() : nullptr;
    const auto layer =
        objectsContainerLayerForObjectsContainer(container ? container : activeObjectsContainer());
    return layer ? layer->convertViewPointToObjectContainerSpace(viewPoint) : viewPoint;
}

bool MNDocumentCanvasView::scrollWheelChangedWithDelta(platform::Point delta, std::uint64_t modifiers)
{
    if (!m_isInSingleObjectToolMode || !m_objectForSingleObjectToolMode)
        return false;
    return m_objectForSingleObjectToolMode
        ->scrollWheelChangedWithToolInCanvasWithDeltaWithModifiers(m_currentTool, *this, delta, modifiers)
        .value_or(false);
}

// The cast crosses from the tools-mode protocol to the text client interface and gives null when
// the object does not implement it. The pointer does not own the object, so don't keep it beyond
// the mode.
MNCanvasTextInputClient* MNDocumentCanvasView::textInputClient() const
{
    // Typing reaches the tools-mode object only when it is a text client and asks for it.
    if (!m_isInSingleObjectToolMode || !m_objectForSingleObjectToolMode ||
        !m_objectForSingleObjectToolMode->wantsMacTextInputClientMethodsCalled().value_or(false))
        return nullptr;
    return dynamic_cast<MNCanvasTextInputClient*>(m_objectForSingleObjectToolMode.get());
}
