#include "platform/foundation/UndoManager.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <algorithm>

namespace platform {

namespace {

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

bool UndoManager::Group::hasLiveTarget() const
{
    return std::any_of(actions.begin(), actions.end(), [](const Action& a) { return !a.target.expired(); });
}

UndoManager::UndoManager(RunLoop* runLoop) : m_runLoop(runLoop ? runLoop : &RunLoop::main()) {}

UndoManager::~UndoManager()
{
    RunLoop::invalidateAndRemoveObserver(m_endOfPass);
}

const ClassInfo& UndoManager::classInfo()
{
    static const ClassInfo& info = ClassBuilder<UndoManager>("UndoManager", Object::classInfo())
                                       .property("canUndo", &UndoManager::canUndo)
                                       .property("canRedo", &UndoManager::canRedo)
                                       .property("groupingLevel", &UndoManager::groupingLevel)
                                       .property("undoActionName", &UndoManager::undoActionName)
                                       .property("redoActionName", &UndoManager::redoActionName)
                                       .action("undo:", [](UndoManager& m) { m.undo(); })
                                       .action("redo:", [](UndoManager& m) { m.redo(); })
                                       .registerClass();
    return info;
}

void UndoManager::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, std::static_pointer_cast<Object>(weak_from_this().lock()));
}

void UndoManager::registerAction(std::weak_ptr<void> target,
                                 std::function<void(const std::shared_ptr<void>&)> action)
{
    if (m_disableCount > 0 || target.expired() || !action)
        return;
    bool ownGroup = false;
    if (m_openGroups.empty()) {
        if (m_groupsByEvent && m_state == State::Idle) {
            openAutoGroup();
        } else {
            // Without grouping by event a stray registration still becomes a step of its own
            // rather than being lost.
            openGroup();
            ownGroup = true;
        }
    }
    if (m_state == State::Idle) {
        m_redoStack.clear();
        ++m_registrationSerial;
    }
    m_openGroups.back().actions.push_back(Action{std::move(target), std::move(action)});
    if (ownGroup)
        closeGroup();
}

void UndoManager::beginUndoGrouping()
{
    // An explicit group opened in a pass nests in that pass's automatic group.
    if (m_openGroups.empty() && m_groupsByEvent && m_state == State::Idle)
        openAutoGroup();
    openGroup();
}

void UndoManager::openAutoGroup()
{
    openGroup();
    m_autoGroupOpen = true;
    m_runLoop->addEndOfPassObserver(m_endOfPass, [this] { endOfPass(); });
}

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.empty()) {
        reportRuntimeProblem("UndoManager: endUndoGrouping without an open group");
        return;
    }
    closeGroup();
}

void UndoManager::openGroup()
{
    m_openGroups.emplace_back();
    post(kDidOpenGroupNotification);
}

void UndoManager::closeGroup()
{
    Group group = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    if (!m_openGroups.empty()) {
        // The explicit group inside this pass's automatic group has closed: the automatic
        // group ends with the pass that closed it.
        if (m_autoGroupOpen && m_openGroups.size() == 1)
            m_runLoop->addEndOfPassObserver(m_endOfPass, [this] { endOfPass(); });
        Group& parent = m_openGroups.back();
        parent.actions.insert(parent.actions.end(), std::make_move_iterator(group.actions.begin()),
                              std::make_move_iterator(group.actions.end()));
        if (parent.name.empty())
            parent.name = std::move(group.name);
    } else {
        if (m_autoGroupOpen) {
            m_autoGroupOpen = false;
            RunLoop::invalidateAndRemoveObserver(m_endOfPass);
        }
        if (!group.actions.empty()) {
            auto& stack = m_state == State::Undoing ? m_redoStack : m_undoStack;
            stack.push_back(std::move(group));
            trim(stack);
        }
    }
    post(kDidCloseGroupNotification);
}

void UndoManager::endOfPass()
{
    if (!m_autoGroupOpen)
        return;
    if (groupingLevel() == 1) {
        closeGroup();
        return;
    }
    // An explicit group is still open (a drag over several passes): the step goes on until
    // it closes, which arms the observer again. Arming it here would wake the loop at the end
    // of every pass and keep the main thread spinning for as long as the mouse is held.
}

bool UndoManager::canUndo() const
{
    if (m_autoGroupOpen && groupingLevel() == 1 && m_openGroups.front().hasLiveTarget())
        return true;
    return std::any_of(m_undoStack.begin(), m_undoStack.end(),
                       [](const Group& g) { return g.hasLiveTarget(); });
}

bool UndoManager::canRedo() const
{
    return std::any_of(m_redoStack.begin(), m_redoStack.end(),
                       [](const Group& g) { return g.hasLiveTarget(); });
}

bool UndoManager::undo()
{
    return step(m_undoStack, State::Undoing, kWillUndoNotification, kDidUndoNotification);
}

bool UndoManager::redo()
{
    return step(m_redoStack, State::Redoing, kWillRedoNotification, kDidRedoNotification);
}

// An open automatic group of this pass is closed first so that the step includes it; an explicit
// group still open refuses the step.
bool UndoManager::step(std::vector<Group>& stack, State state, const char* willName, const char* didName)
{
    if (m_state != State::Idle)
        return false;
    if (m_autoGroupOpen && groupingLevel() == 1)
        closeGroup();
    if (groupingLevel() > 0)
        return false;
    post(willName);
    bool done = playBack(stack, state);
    post(didName);
    return done;
}

bool UndoManager::playBack(std::vector<Group>& from, State state)
{
    // Steps whose targets have all died would do nothing: they are not steps any more.
    while (!from.empty() && !from.back().hasLiveTarget())
        from.pop_back();
    if (from.empty())
        return false;
    Group step = std::move(from.back());
    from.pop_back();
    m_state = state;
    openGroup();
    m_openGroups.back().name = step.name;
    for (auto it = step.actions.rbegin(); it != step.actions.rend(); ++it)
        if (auto target = it->target.lock())
            it->perform(target);
    // Close whatever an action left open too, so the inverse step is complete.
    while (!m_openGroups.empty())
        closeGroup();
    m_state = State::Idle;
    return true;
}

void UndoManager::trim(std::vector<Group>& stack) const
{
    if (m_levelsOfUndo > 0 && stack.size() > m_levelsOfUndo)
        stack.erase(stack.begin(),
                    stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - m_levelsOfUndo));
}

void UndoManager::disableUndoRegistration()
{
    ++m_disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disableCount == 0) {
        reportRuntimeProblem("UndoManager: enableUndoRegistration without a matching disable");
        return;
    }
    --m_disableCount;
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    for (auto& group : m_openGroups)
        group.actions.clear();
    m_disableCount = 0;
}

void UndoManager::removeAllActionsWithTarget(const std::weak_ptr<void>& target)
{
    auto strip = [&](Group& g) {
        std::erase_if(g.actions, [&](const Action& a) { return sameOwner(a.target, target); });
    };
    for (auto* stack : {&m_undoStack, &m_redoStack}) {
        for (auto& g : *stack)
            strip(g);
        std::erase_if(*stack, [](const Group& g) { return g.actions.empty(); });
    }
    for (auto& g : m_openGroups)
        strip(g);
}

void UndoManager::setLevelsOfUndo(std::size_t levels)
{
    m_levelsOfUndo = levels;
    trim(m_undoStack);
    trim(m_redoStack);
}

void UndoManager::setActionName(std::string name)
{
    if (!m_openGroups.empty())
        m_openGroups.front().name = std::move(name);
    else if (!m_undoStack.empty())
        m_undoStack.back().name = std::move(name);
}

std::string UndoManager::undoActionName() const
{
    return m_undoStack.empty() ? std::string() : m_undoStack.back().name;
}

std::string UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? std::string() : m_redoStack.back().name;
}

} // namespace platform
