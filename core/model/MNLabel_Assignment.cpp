// Which objects carry a label, and the undoable assignment that keeps both sides in step.

#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

namespace {
bool listsObject(const std::vector<std::weak_ptr<MNBaseObject>>& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.lock() == object; });
}
} // namespace

void MNLabel::assignLabelToObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || object->assignedLabel().get() == this)
        return;
    if (auto undo = undoManager()) {
        auto old = m_labeledObjects;
        undo->registerUndo(*this, [old](MNLabel& label) { label.restoreLabeledObjects(old); });
    }
    if (auto previous = object->assignedLabel())
        previous->removeLabelFromObject(object);
    if (!listsObject(m_labeledObjects, object))
        m_labeledObjects.push_back(object);
    object->labelHasBeenAssignedByLabelObject(std::static_pointer_cast<MNLabel>(shared_from_this()));
}

void MNLabel::removeLabelFromObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || object->assignedLabel().get() != this)
        return;
    if (auto undo = undoManager()) {
        auto old = m_labeledObjects;
        undo->registerUndo(*this, [old](MNLabel& label) { label.restoreLabeledObjects(old); });
    }
    std::erase_if(m_labeledObjects, [&](const auto& entry) {
        auto live = entry.lock();
        return !live || live == object;
    });
    object->labelHasBeenAssignedByLabelObject(nullptr);
}

std::vector<std::shared_ptr<MNBaseObject>> MNLabel::labeledObjects() const
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (const auto& entry : m_labeledObjects)
        if (auto live = entry.lock())
            objects.push_back(live);
    return objects;
}

void MNLabel::restoreLabeledObjects(const std::vector<std::weak_ptr<MNBaseObject>>& objects)
{
    if (auto undo = undoManager()) {
        auto old = m_labeledObjects;
        undo->registerUndo(*this, [old](MNLabel& label) { label.restoreLabeledObjects(old); });
    }
    m_labeledObjects = objects;
}
