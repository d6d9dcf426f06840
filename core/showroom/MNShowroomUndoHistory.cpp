#include "core/showroom/MNShowroomUndoHistory.h"

#include "core/showroom/MNShowroomController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UndoManager.h"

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
    if (m_tornDown)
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
    if (m_tornDown || m_openEdits == 0)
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
            const std::string name = m_pendingName;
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
    controller->restoreFromSaveState(state);
    whenSettled(&MNShowroomUndoHistory::tellEditors);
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
