#pragma once

// The showroom's own undo history while its sheet is open. Every edit a person makes (a scene,
// a lighting, a product, its colours and turn, the logo's canvas, place and size, a point of
// view and its effects) becomes one step: the showroom's kept state before the edit and after
// it, so undo and redo bring back exactly what the document would keep, whichever editor made
// the change. An edit that lasts (a slider or colour drag) is one step from its beginning to
// its end; an edit that switches scenes is finished once the new scene and its state are in.
//
// Orbiting and zooming the camera are no steps: the document keeps the point of view and its
// effects, not where the camera has been turned, so they are looking around (as scrolling the
// canvas is) and are not in the state a step compares.
//
// Main thread only.

#include "platform/foundation/Value.h"

#include <memory>
#include <string>

namespace platform {
class UndoManager;
}
class MNShowroomController;

class MNShowroomUndoHistory : public std::enable_shared_from_this<MNShowroomUndoHistory> {
public:
    static std::shared_ptr<MNShowroomUndoHistory> create(const std::shared_ptr<MNShowroomController>& controller);

    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }

    // Takes the showroom's state, once its scene is in, as what the first step starts from.
    void start();

    // An edit begins and ends (nested pairs count as one). `name` names the step, unless the
    // edit swapped a scene, lighting, point of view or product, which names it so.
    void beginEdit();
    void endEdit(const std::string& name);
    void noteEdit(const std::string& name)
    {
        beginEdit();
        endEdit(name);
    }

    // False while an edit is open or a scene (an edit's or an undo's) is still coming in:
    // undoing then would take apart a step that is not finished.
    bool acceptsUndoOrRedo() const;
    bool isStarted() const { return m_started; }
    // The state the last step ended with.
    const platform::ValueDictionary& committedState() const { return m_committed; }

    void teardown();

private:
    void whenSettled(void (MNShowroomUndoHistory::*then)());
    void takeBaseline();
    void finishEdit();
    void restore(const platform::ValueDictionary& state, const std::string& name);
    void tellEditors();

    std::weak_ptr<MNShowroomController> m_controller;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    platform::ValueDictionary m_committed;
    std::string m_pendingName;
    int m_openEdits = 0;
    bool m_groupOpen = false;
    bool m_started = false;
    bool m_tornDown = false;
    bool m_restoring = false;
};
