// Keys on the canvas: arrows nudge, Tab walks through the objects, the space bar pans, Escape
// runs its chain of cancellations, X stands in for a pen's side tap in tools modes, and typing
// reaches the tools-mode object's text client.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

bool MNDocumentCanvasView::keyDown(int keyCode, const std::string& characters, std::uint64_t modifiers, bool)
{
    if (!document())
        return false;
    switch (keyCode) {
    case kKeyLeft:
        arrowKeyEventWithNormalizedDirection(platform::Point(-1, 0), modifiers);
        return true;
    case kKeyRight:
        arrowKeyEventWithNormalizedDirection(platform::Point(1, 0), modifiers);
        return true;
    case kKeyDown:
        arrowKeyEventWithNormalizedDirection(platform::Point(0, -1), modifiers);
        return true;
    case kKeyUp:
        arrowKeyEventWithNormalizedDirection(platform::Point(0, 1), modifiers);
        return true;
    case kKeyTab:
        return selectNextObjectWithTab((modifiers & kShiftKeyMask) != 0);
    default:
        break;
    }
    const bool deleteKey = keyCode == kKeyDelete || keyCode == kKeyForwardDelete;
    // What a key types into the object being edited undoes as typing.
    struct TypingNamer
    {
        std::shared_ptr<platform::UndoManager> undoManager;
        std::uint64_t serial = HVUndoManagerHelper::registrationSerialOf(undoManager);
        ~TypingNamer() { HVUndoManagerHelper::nameUndoStepRecordedSince(undoManager, serial, "Typing"); }
    } typingNamer{isInSingleObjectToolMode() && document() ? document()->undoManager() : nullptr};
    // This platform has no pen with a side button to tap: X without modifiers stands in for the
    // tap, for the modes that answer it (doodling switches between the last two tools).
    constexpr std::uint64_t kModifierKeys = kShiftKeyMask | kControlKeyMask | kOptionKeyMask | kCommandKeyMask;
    if (isInSingleObjectToolMode() && m_objectForSingleObjectToolMode && (characters == "x" || characters == "X") &&
        (modifiers & kModifierKeys) == 0 && m_objectForSingleObjectToolMode->pencilSideTappedInCanvas(*this).value_or(false))
        return true;
    if (isInSingleObjectToolMode() && m_objectForSingleObjectToolMode) {
        const std::string typed = (keyCode == kKeyReturn || keyCode == kKeyEnter) ? std::string("\r") : characters;
        if (!typed.empty() && m_objectForSingleObjectToolMode
                                  ->keyPressedWithToolWithModifiersInCanvas(typed, m_currentTool, modifiers, *this)
                                  .value_or(false))
            return true;
    }
    // Delete and Forward Delete go on to the window, which deletes the selection.
    if (!deleteKey && isInSingleObjectToolMode() && textInputClient() &&
        textInputClient()->wantsTextInputClientMethodsCalled()) {
        if (m_interpretKeyEvents)
            m_interpretKeyEvents();
        return true;
    }
    if (keyCode == kKeySpace) {
        m_spaceKeyIsDown = true;
        return true;
    }
    return false;
}

bool MNDocumentCanvasView::keyUp(int keyCode)
{
    if (keyCode == kKeySpace && m_spaceKeyIsDown) {
        m_spaceKeyIsDown = false;
        return false;
    }
    return true;
}

bool MNDocumentCanvasView::selectNextObjectWithTab(bool backwards)
{
    const auto canvas = activeObjectsContainer();
    if (!canvas)
        return false;
    const auto objects = canvas->allUnlockedObjectsIncludingSubObjects();
    if (objects.empty())
        return false;
    const auto n = static_cast<std::ptrdiff_t>(objects.size());
    std::ptrdiff_t target = n - 1;
    const auto selected = selectedObjects();
    if (!selected.empty()) {
        const auto found = std::find(objects.begin(), objects.end(), selected.back());
        if (found != objects.end()) {
            const auto i = found - objects.begin();
            // The list runs bottom first: Tab goes down the stacking order, Shift+Tab up.
            target = backwards ? (i + 1) % n : (i - 1 + n) % n;
        }
    }
    setSelectedObjects({objects[static_cast<std::size_t>(target)]});
    return true;
}

void MNDocumentCanvasView::arrowKeyEventWithNormalizedDirection(platform::Point direction, std::uint64_t modifiers)
{
    if (isInSingleObjectToolMode()) {
        if (m_objectForSingleObjectToolMode)
            m_objectForSingleObjectToolMode->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(
                m_currentTool, direction, modifiers, *this);
        return;
    }
    if (modifiers & kControlKeyMask)
        return;
    const double z = zoomFactor();
    const double step = (modifiers & kShiftKeyMask) ? 30 : 1;
    const auto undoManager = document() ? document()->undoManager() : nullptr;
    const auto serial = HVUndoManagerHelper::registrationSerialOf(undoManager);
    const auto objects = allSelectedRootObjects();
    for (const auto& object : objects) {
        if (!object->lockedOrAnyEnclosingGroupObjectLocked())
            object->moveByDelta(direction.x / z * step, direction.y / z * step);
    }
    HVUndoManagerHelper::nameUndoStepRecordedSince(undoManager, serial, "Move");
}

bool MNDocumentCanvasView::handleESCKeyEvent()
{
    if (isInSingleObjectToolMode() && m_objectForSingleObjectToolMode &&
        m_objectForSingleObjectToolMode->escKeyPressedInCanvas(*this).value_or(false))
        return true;
    if (cancelCurrentMouseAction())
        return true;
    if (isInSingleObjectToolMode()) {
        exitSingleObjectToolMode();
        return true;
    }
    if (isInFocusMode()) {
        exitFocusMode();
        return true;
    }
    return false;
}
