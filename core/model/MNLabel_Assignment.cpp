// Which objects carry a label, and the undoable assignment that keeps both sides in step.

#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

// The list holds weak references; objects that have died are skipped here but stay listed until a
// later change removes them.
MNBaseObjectList MNLabel::labeledObjects() const
{
    MNBaseObjectList objects;
    for (const auto& entry : m_labeledObjects)
        if (auto live = entry.lock())
            objects.push_back(live);
    return objects;
}

// Must be called before the list changes, because it captures the old list at once. Undoing goes
// through setLabeledObjects, which registers the list it replaces in turn.
void MNLabel::registerUndoOfLabeledObjects()
{
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = labeledObjects()](MNLabel& label) { label.setLabeledObjects(old); });
}

void MNLabel::setLabeledObjects(const MNBaseObjectList& objects)
{
    if (objects == labeledObjects())
        return;
    registerUndoOfLabeledObjects();
    platform::ChangeAnnouncement announce(this, "labeledObjects");
    m_labeledObjects.assign(objects.begin(), objects.end());
}

void MNLabel::assignLabelToObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || object->assignedLabel().get() == this)
        return;
    registerUndoOfLabeledObjects();
    // The previous label lets go first. Its removal tells the object that it has no label, so
    // doing this after the assignment below would wipe out the new one.
    if (auto previous = object->assignedLabel())
        previous->removeLabelFromObject(object);
    // setLabeledObjects can list an object without telling it, so it may already be here; this
    // avoids a second entry.
    const auto listed = std::any_of(m_labeledObjects.begin(), m_labeledObjects.end(),
                                    [&](const auto& entry) { return entry.lock() == object; });
    if (!listed)
        m_labeledObjects.push_back(object);
    object->labelHasBeenAssignedByLabelObject(selfLabel());
}

void MNLabel::removeLabelFromObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || object->assignedLabel().get() != this)
        return;
    registerUndoOfLabeledObjects();
    std::erase_if(m_labeledObjects, [&](const auto& entry) {
        auto live = entry.lock();
        return !live || live == object;
    });
    object->labelHasBeenAssignedByLabelObject(nullptr);
}

void MNLabel::removeLabelFromAllObjects()
{
    // Walks a copy, since each removal erases from the list itself.
    for (const auto& object : labeledObjects())
        removeLabelFromObject(object);
}

MNLabel::LabelSet MNLabel::allAssignedLabelsOfObjects(const MNBaseObjectList& objects)
{
    LabelSet labels;
    // An unlabelled object adds a null entry, so a mix of labelled and unlabelled objects can be
    // told apart.
    for (const auto& object : objects)
        if (object)
            labels.insert(object->assignedLabel());
    return labels;
}
