// A finished stroke waiting to be applied: entering and leaving the mode (undoable), applying
// through the stroke's tool, drawing it, and its inspector entries (the Apply group first).

#include "core/doodle/MNDoodleController.h"

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/helpers/HVImageHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/UndoManager.h"

namespace Keys = MNPropertyDescriptionKeys;

namespace {

// All three are announced around each change of the waiting brush. The first is also used alone,
// by index, when only the brush's own entries change, so it has to stay in front.
constexpr const char* kInspectorKeys[] = {"customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas",
                                          "availableTools", "availableToolActions"};

} // namespace

void MNDoodleController::enterAlteringModeForInProgressBrushAndCallActionOnToolToApply(
    const MNDoodleControllerInProgressBrushPointer& brush, ApplyAction action)
{
    // The action is stored even when the setter returns early because the same brush is already
    // waiting, so a second call can replace the action alone.
    setInProgressBrushToShowInPostAlteringMode(brush);
    m_actionToCallOnToolToApplyInProgressBrushInPostAlteringMode = std::move(action);
}

void MNDoodleController::discardCurrentAlteringModeForInProgressBrush()
{
    // Going through the setter makes discarding undoable. The stored action is left in place, so a
    // brush brought back by an undo can still be applied.
    setInProgressBrushToShowInPostAlteringMode(nullptr);
}

bool MNDoodleController::autoApplyInProgressBrushIfOutstandingBrushIsAvailable()
{
    // The local copy keeps the brush alive through the action and the discard, whatever the action
    // does to the member. The action runs while the brush is still in the mode. The result is true
    // whenever a brush was waiting, even if no action was set.
    const auto brush = m_inProgressBrushToShowInPostAlteringMode;
    if (!brush)
        return false;
    if (m_actionToCallOnToolToApplyInProgressBrushInPostAlteringMode)
        m_actionToCallOnToolToApplyInProgressBrushInPostAlteringMode(brush);
    discardCurrentAlteringModeForInProgressBrush();
    return true;
}

void MNDoodleController::setInProgressBrushToShowInPostAlteringMode(const MNDoodleControllerInProgressBrushPointer& brush)
{
    // Setting the same brush, or null over null, leaves no undo step and sends no notifications.
    if (brush == m_inProgressBrushToShowInPostAlteringMode)
        return;
    // Registered before anything changes. The undo runs this same setter, which registers the
    // opposite step and so provides the redo: going from none to A records "back to none", and
    // undoing that records "back to A". The captured pointer keeps the old brush alive as long as
    // the step exists.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_inProgressBrushToShowInPostAlteringMode](MNDoodleController& c) {
            c.setInProgressBrushToShowInPostAlteringMode(old);
        });
    // Each of these needs its matching call further down, so no return may be added in between.
    for (const char* key : kInspectorKeys)
        willChangeValueForKey(key);
    if (const auto old = m_inProgressBrushToShowInPostAlteringMode) {
        // The refinements and the tool's settings come back with an undo.
        old->saveStateToUndoManager(m_undoManager);
        if (old->brushTool())
            old->brushTool()->saveStateToUndoManager(m_undoManager);
        // Observer and delegate are detached before the brush is told of its removal, so changes
        // it makes in response no longer reach the controller.
        old->removeObserver(m_inProgressBrushObservation);
        old->removeDelegate(std::static_pointer_cast<MNDoodleController>(shared_from_this()));
        old->didRemoveFromDoodleControllerAsInProgressBrush();
        m_inProgressBrushToShowInPostAlteringMode.reset();
    }
    m_inProgressBrushToShowInPostAlteringMode = brush;
    if (brush) {
        // Needs a controller already owned by a shared pointer; shared_from_this fails otherwise,
        // so this cannot run from a constructor.
        brush->addDelegate(std::static_pointer_cast<MNDoodleController>(shared_from_this()));
        // The observer holds the controller weakly, so the brush does not keep it alive and a late
        // notification finds nothing to act on.
        std::weak_ptr<platform::Object> weak = weak_from_this();
        m_inProgressBrushObservation = brush->addObserver(
            weak, MNDoodleControllerInProgressBrush::kPropertyEditDictionariesKey, {}, [weak](const auto&) {
                if (const auto self = weak.lock()) {
                    // The brush's entries have already changed here; the pair only tells observers
                    // of the controller's key to read it again.
                    self->willChangeValueForKey(kInspectorKeys[0]);
                    self->didChangeValueForKey(kInspectorKeys[0]);
                }
            });
        // Handle positions are filled in last, once the brush is attached and knows it has been
        // added.
        brush->didAddToDoodleControllerAsInProgressBrush();
        brush->setInitialHandlePositionsIfNecessary();
    }
    for (const char* key : kInspectorKeys)
        didChangeValueForKey(key);
    // Delegates are told after the member and the key notifications are complete, so they can
    // query the new state.
    makeDelegatesPerform([this](MNDoodleControllerDelegate& d) { d.didChangeIsInInProgressBrushToShowInPostAlteringMode(*this); });
    if (const auto view = canvasView()) {
        // The waiting brush decides whether handlesForCanvas returns brush or tool handles, so the
        // set has to be fetched again on entering and on leaving.
        view->updateHandles();
        view->needsRedisplay();
    }
}

void MNDoodleController::drawCurrentInProgressBrushForAlteringModeInContext(MNBaseDrawingContext& context)
{
    // The view pointer is null when there is no canvas view, and it is borrowed for this call
    // only.
    if (m_inProgressBrushToShowInPostAlteringMode)
        m_inProgressBrushToShowInPostAlteringMode->drawInContextInCanvas(context, canvasView().get());
}

void MNDoodleController::configurationOfInProgressBrushHasBeenChanged(MNDoodleControllerInProgressBrush&)
{
    if (const auto view = canvasView())
        view->needsRedisplay();
}

platform::ValueArray MNDoodleController::propertyEditDictionariesToUseForInProgressBrushInAlteringMode() const
{
    platform::ValueArray descriptions;
    const auto& brush = m_inProgressBrushToShowInPostAlteringMode;
    if (!brush)
        return descriptions;
    // The Apply group exists only for a brush that has a tool, because its texts come from there;
    // a brush without one still lists its own entries. The constness is cast away since the
    // buttons need the controller as the target of their actions. Texts the tool does not supply
    // become empty strings.
    if (const auto& tool = brush->brushTool()) {
        const platform::Value self(std::const_pointer_cast<platform::Object>(shared_from_this()));
        platform::ValueArray buttons{
            platform::ValueDictionary{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                                      {Keys::kTarget, self},
                                      {Keys::kAction, "applyInProgressBrush"},
                                      {Keys::kTitle, tool->titleOfApplyPropertyEditDictionaryButton().value_or("")},
                                      {Keys::kIsFullSizeButton, true},
                                      {Keys::kEmphasized, true}},
            platform::ValueDictionary{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                                      {Keys::kLabelString, tool->helpOfApplyPropertyEditDictionaryButton().value_or("")},
                                      {Keys::kIcon, tool->iconNameOfApplyPropertyEditDictionaryButton().value_or("")}},
            platform::ValueDictionary{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                                      {Keys::kTarget, self},
                                      {Keys::kAction, "cancelInProgressBrush"},
                                      {Keys::kTitle, tool->titleOfDiscardPropertyEditDictionaryButton().value_or("")},
                                      {Keys::kHasAdditionalSpacingToPrevious, true},
                                      {Keys::kIsFullSizeButton, true}},
        };
        descriptions.push_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, "GroupValueEditor"},
            {Keys::kTitle, tool->groupTitleOfApplyPropertyEditDictionaryGroup().value_or("")},
            {Keys::kIdentifier, "ApplyButtonsGroup"},
            {Keys::kOrder, std::int64_t(2000)},
            {Keys::kGroupValueDescriptionProperties, buttons},
        });
    }
    for (const auto& entry : brush->propertyEditDictionaries())
        descriptions.push_back(entry);
    return descriptions;
}
