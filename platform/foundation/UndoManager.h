#pragma once

// Records inverse actions in groups and plays them back as undo and redo steps.
//
// Grouping by event (on by default): the first registration in a pass of the run loop opens a
// group that closes at the end of that pass, so everything one user action changes undoes as
// one step. Explicit groups (beginUndoGrouping / endUndoGrouping) nest inside it; undo and
// redo close that automatic group first and are refused while an explicit group is open. A
// group that closes without a registration is dropped and leaves the stacks as they were.
//
// Targets are held weakly: an action whose target has died is skipped, and a step whose
// targets have all died is dropped. Within a step, actions run in reverse order of
// registration; what they register while undoing becomes the redo step, and the reverse.
//
//     undoManager->registerUndo(*this, [old = m_opacity](Swatch& s) { s.setOpacity(old); });
//
// Notifications (object: the manager), posted on the default centre: kWillUndoNotification,
// kDidUndoNotification, kWillRedoNotification, kDidRedoNotification,
// kDidOpenGroupNotification and kDidCloseGroupNotification (also for dropped empty groups).
//
// Main thread (or the thread of the run loop given) only.

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoopObserverSlot.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class RunLoop;

class UndoManager : public Object
{
public:
    static constexpr const char* kWillUndoNotification = "UndoManagerWillUndoChange";
    static constexpr const char* kDidUndoNotification = "UndoManagerDidUndoChange";
    static constexpr const char* kWillRedoNotification = "UndoManagerWillRedoChange";
    static constexpr const char* kDidRedoNotification = "UndoManagerDidRedoChange";
    static constexpr const char* kDidOpenGroupNotification = "UndoManagerDidOpenUndoGroup";
    static constexpr const char* kDidCloseGroupNotification = "UndoManagerDidCloseUndoGroup";

    // Groups by the passes of `runLoop` (the main loop when null). The loop must outlive the
    // manager.
    explicit UndoManager(RunLoop* runLoop = nullptr);
    ~UndoManager() override;
    static std::shared_ptr<UndoManager> create(RunLoop* runLoop = nullptr)
    {
        return std::make_shared<UndoManager>(runLoop);
    }

    static const ClassInfo& classInfo();
    const ClassInfo& objectClass() const override { return classInfo(); }

    // --- Registration ---
    // An inverse action on a target that is held weakly.
    template <class T, class F>
        requires std::is_invocable_v<F&, T&>
    void registerUndo(const std::shared_ptr<T>& target, F action)
    {
        registerAction(std::weak_ptr<void>(target), [action = std::move(action)](const std::shared_ptr<void>& t) mutable {
            action(*static_cast<T*>(t.get()));
        });
    }
    // The same for an object that registers itself (from inside its own setter).
    template <class T, class F>
        requires std::is_base_of_v<Object, T> && std::is_invocable_v<F&, T&>
    void registerUndo(T& target, F action)
    {
        std::weak_ptr<Object> weak = target.weak_from_this();
        registerAction(std::weak_ptr<void>(weak), [action = std::move(action)](const std::shared_ptr<void>& t) mutable {
            action(static_cast<T&>(*static_cast<Object*>(t.get())));
        });
    }
    // The untyped form the templates use. An expired target registers nothing.
    void registerAction(std::weak_ptr<void> target, std::function<void(const std::shared_ptr<void>&)> action);

    // --- Groups ---
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(m_openGroups.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool yes) { m_groupsByEvent = yes; }

    // --- Undo and redo ---
    bool canUndo() const;
    bool canRedo() const;
    // Answer false when there is nothing to do or an explicit group is open.
    bool undo();
    bool redo();
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    // --- Switches and clean-up ---
    // Nested: registration is off while the count is above zero.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disableCount == 0; }
    // Clears both stacks and the open groups, and turns registration back on.
    void removeAllActions();
    // Removes every action on this target (identified by its owner, whatever pointer type).
    void removeAllActionsWithTarget(const std::weak_ptr<void>& target);
    // The number of steps kept (0: unlimited); older steps are dropped first.
    void setLevelsOfUndo(std::size_t levels);
    std::size_t levelsOfUndo() const { return m_levelsOfUndo; }

    // --- Names ---
    // Names the step being recorded (the open group, else the last step recorded).
    void setActionName(std::string name);
    std::string undoActionName() const;
    std::string redoActionName() const;

    std::size_t undoCount() const { return m_undoStack.size(); }
    // Grows with every action recorded outside undo and redo: a caller compares two readings to
    // learn whether anything was registered in between.
    std::uint64_t registrationSerial() const { return m_registrationSerial; }
    std::size_t redoCount() const { return m_redoStack.size(); }

private:
    struct Action
    {
        std::weak_ptr<void> target;
        std::function<void(const std::shared_ptr<void>&)> perform;
    };
    struct Group
    {
        std::vector<Action> actions;
        std::string name;
        bool hasLiveTarget() const;
    };
    enum class State
    {
        Idle,
        Undoing,
        Redoing
    };

    void openGroup();
    void openAutoGroup();
    void closeGroup();
    void endOfPass();
    bool playBack(std::vector<Group>& from, State state);
    bool step(std::vector<Group>& stack, State state, const char* willName, const char* didName);
    void trim(std::vector<Group>& stack) const;
    void post(const char* name);

    RunLoop* m_runLoop;
    RunLoopObserverSlot m_endOfPass;
    bool m_groupsByEvent = true;
    bool m_autoGroupOpen = false;
    std::vector<Group> m_openGroups; // innermost last
    std::vector<Group> m_undoStack;  // newest last
    std::vector<Group> m_redoStack;
    State m_state = State::Idle;
    int m_disableCount = 0;
    std::uint64_t m_registrationSerial = 0;
    std::size_t m_levelsOfUndo = 0;
};

} // namespace platform
