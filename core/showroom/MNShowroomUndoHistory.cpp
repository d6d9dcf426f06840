#include "core/showroom/MNShowroomUndoHistory.h"

#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UndoManager.h"

namespace {

using platform::ValueDictionary;

const platform::Value* entry(const ValueDictionary& d, const char* key)
{
    const auto found = d.find(key);
    return found == d.end() ? nullptr : &found->second;
}

const ValueDictionary* part(const ValueDictionary& d, const char* key)
{
    const auto* value = entry(d, key);
    return value ? value->asDictionary() : nullptr;
}

bool differs(const ValueDictionary* a, const ValueDictionary* b, const char* key)
{
    const platform::Value* x = a ? entry(*a, key) : nullptr;
    const platform::Value* y = b ? entry(*b, key) : nullptr;
    return (x == nullptr) != (y == nullptr) || (x && *x != *y);
}

// The name of a step that swapped a scene, a lighting, a point of view or a product: these
// edits rebuild the editors, so the editor that made them may be gone before it can say.
std::string nameOfSwap(const ValueDictionary& before, const ValueDictionary& after)
{
    using MNShowroomSupport::localized;
    if (differs(&before, &after, "sceneIdentifier"))
        return localized("_MNShowroomUIController_Scene");
    const ValueDictionary* a = part(before, "sceneSaveState");
    const ValueDictionary* b = part(after, "sceneSaveState");
    if (differs(a, b, "currentSceneLightingIdentifier"))
        return localized("_MNShowroomBaseScene_Lighting");
    if (differs(a, b, "currentCameraPointOfViewIdentifier"))
        return localized("_MNShowroomBaseScene_CameraPointOfView");
    const ValueDictionary* locationsA = a ? part(*a, "modelLocationSaveStates") : nullptr;
    const ValueDictionary* locationsB = b ? part(*b, "modelLocationSaveStates") : nullptr;
    if (locationsB)
        for (const auto& [identifier, state] : *locationsB) {
            const auto* other = locationsA ? entry(*locationsA, identifier.c_str()) : nullptr;
            if (differs(other ? other->asDictionary() : nullptr, state.asDictionary(), "modelIdentifier"))
                return localized("_MNShowroomModelLocation_ModelIdentifiers");
        }
    return {};
}

} // namespace

std::shared_ptr<MNShowroomUndoHistory> MNShowroomUndoHistory::create(const std::shared_ptr<MNShowroomController>& controller)
{
    auto made = std::make_shared<MNShowroomUndoHistory>();
    made->m_controller = controller;
    made->m_undoManager = platform::UndoManager::create();
    return made;
}

void MNShowroomUndoHistory::start()
{
    whenSettled(&MNShowroomUndoHistory::takeBaseline);
}

void MNShowroomUndoHistory::takeBaseline()
{
    if (auto controller = m_controller.lock())
        m_committed = controller->saveState();
    m_started = true;
}

void MNShowroomUndoHistory::whenSettled(void (MNShowroomUndoHistory::*then)())
{
    if (m_tornDown)
        return;
    auto controller = m_controller.lock();
    if (controller && controller->isSwitchingScene()) {
        // The switch runs on a later turn of the main queue: look again after it.
        std::weak_ptr<MNShowroomUndoHistory> weak = weak_from_this();
        platform::DispatchQueue::main().async([weak, then] {
            if (auto self = weak.lock())
                self->whenSettled(then);
        });
        return;
    }
    (this->*then)();
}

void MNShowroomUndoHistory::beginEdit()
{
    // What an undo or redo changes is its own step's, not a new edit.
    if (m_tornDown || m_restoring)
        return;
    ++m_openEdits;
    if (!m_groupOpen) {
        // An open group keeps Undo off until the step is complete, and makes one step of
        // everything the edit records over several turns.
        m_undoManager->beginUndoGrouping();
        m_groupOpen = true;
    }
}

void MNShowroomUndoHistory::endEdit(const std::string& name)
{
    if (m_tornDown || m_restoring || m_openEdits == 0)
        return;
    if (!name.empty())
        m_pendingName = name;
    if (--m_openEdits > 0)
        return;
    whenSettled(&MNShowroomUndoHistory::finishEdit);
}

void MNShowroomUndoHistory::finishEdit()
{
    // Another edit began while this one waited for its scene: they finish together.
    if (m_openEdits > 0 || !m_groupOpen)
        return;
    auto controller = m_controller.lock();
    if (controller && m_started) {
        platform::ValueDictionary now = controller->saveState();
        if (now != m_committed) {
            std::string name = nameOfSwap(m_committed, now);
            if (name.empty())
                name = m_pendingName;
            m_undoManager->registerUndo(shared_from_this(), [before = m_committed, name](MNShowroomUndoHistory& self) {
                self.restore(before, name);
            });
            m_undoManager->setActionName(name);
            m_committed = std::move(now);
        }
    }
    m_pendingName.clear();
    m_groupOpen = false;
    m_undoManager->endUndoGrouping();
}

void MNShowroomUndoHistory::restore(const platform::ValueDictionary& state, const std::string& name)
{
    auto controller = m_controller.lock();
    if (!controller || m_tornDown)
        return;
    // The inverse goes onto the other stack: redo after undo, undo after redo.
    m_undoManager->registerUndo(shared_from_this(), [back = m_committed, name](MNShowroomUndoHistory& self) {
        self.restore(back, name);
    });
    m_undoManager->setActionName(name);
    m_committed = state;
    // The same scene takes the state in place (the camera stays where it was turned); another
    // scene comes in on a later turn with the state.
    m_restoring = true;
    controller->restoreFromSaveState(state);
    whenSettled(&MNShowroomUndoHistory::tellEditors);
    m_restoring = false;
}

void MNShowroomUndoHistory::tellEditors()
{
    // The editors show the values that came back.
    if (auto controller = m_controller.lock())
        controller->sendConfigurationChanged();
}

bool MNShowroomUndoHistory::acceptsUndoOrRedo() const
{
    if (m_tornDown || !m_started || m_groupOpen)
        return false;
    auto controller = m_controller.lock();
    return !(controller && controller->isSwitchingScene());
}

void MNShowroomUndoHistory::teardown()
{
    if (m_tornDown)
        return;
    if (m_groupOpen) {
        m_groupOpen = false;
        m_undoManager->endUndoGrouping();
    }
    m_openEdits = 0;
    m_tornDown = true;
    m_undoManager->removeAllActions();
    m_controller.reset();
}
