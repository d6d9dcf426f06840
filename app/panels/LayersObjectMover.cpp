#include "app/panels/LayersObjectMover.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

namespace {

std::int64_t indexInList(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    const auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : static_cast<std::int64_t>(it - list.begin());
}

} // namespace

bool LayersObjectMover::reorderObject(const std::shared_ptr<MNBaseObject>& original, const std::shared_ptr<platform::Object>& target,
                                      std::int64_t index, std::shared_ptr<MNBaseObject>& used, MNDocumentCanvasView* canvasView)
{
    used = nullptr;
    auto object = original;
    if (!object)
        return false;
    const auto group = std::dynamic_pointer_cast<MNGroupObject>(target);
    auto canvas = std::dynamic_pointer_cast<MNObjectsContainer>(target);
    if (group)
        canvas = group->objectsContainer();
    if (!canvas)
        return false;
    if (object->objectsContainer() != canvas) {
        object = canvas->migrateObjectFromDifferentContainer(object);
        if (!object)
            return false;
    }
    if (object->enclosingGroupObject() != group && group && index != -1)
        ++index;
    const bool leavesGroupForTopLevel = object->enclosingGroupObject() && !group;
    canvas->moveObjectToGroup(object, group);
    const MNBaseObjectList& list = group ? group->subObjects() : canvas->objects();
    const auto before = indexInList(list, object);
    if (before < 0) // the group refused it
        return false;
    const auto to = index < 0 ? static_cast<std::int64_t>(list.size()) : index;
    if (group)
        group->reorderSubObjectToIndex(object, to);
    else
        canvas->reorderObjectToIndex(object, static_cast<std::uint64_t>(to));
    used = object;
    if (canvasView && canvasView->isInFocusMode() && leavesGroupForTopLevel)
        canvasView->addToObjectFocusModeRootObjects(object);
    const auto after = indexInList(group ? group->subObjects() : canvas->objects(), object);
    return before > after;
}

MNBaseObjectList LayersObjectMover::orderedObjectsToMove(const std::vector<LayersDropRow>& rows, const MNBaseObjectList& selection,
                                                         const std::shared_ptr<MNBaseObject>& pressed)
{
    MNBaseObjectList objects = selection;
    if (pressed && std::find(objects.begin(), objects.end(), pressed) == objects.end())
        objects.push_back(pressed);
    const auto rowOf = [&](const std::shared_ptr<MNBaseObject>& object) -> std::int64_t {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].object == object)
                return static_cast<std::int64_t>(i);
        return -1;
    };
    // An object inside another moved object travels with it.
    std::vector<std::shared_ptr<platform::Object>> inside;
    for (const auto& object : objects) {
        const auto row = rowOf(object);
        if (row < 0)
            continue;
        for (const auto sub : LayersDropTargetRules::allSubRows(rows, row))
            inside.push_back(rows[sub].object);
    }
    MNBaseObjectList kept;
    for (const auto& object : objects)
        if (std::find(inside.begin(), inside.end(), object) == inside.end() && rowOf(object) >= 0)
            kept.push_back(object);
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) { return rowOf(a) > rowOf(b); });
    return kept;
}

MNBaseObjectList LayersObjectMover::moveObjects(const MNBaseObjectList& orderedBottomFirst, const std::shared_ptr<platform::Object>& target,
                                                std::int64_t index, MNDocumentCanvasView* canvasView)
{
    MNBaseObjectList moved;
    const bool targetIsCanvas = static_cast<bool>(std::dynamic_pointer_cast<MNObjectsContainer>(target));
    for (const auto& object : orderedBottomFirst) {
        const auto formerGroup = object->enclosingGroupObject();
        std::shared_ptr<MNBaseObject> used;
        const bool lowered = reorderObject(object, target, index, used, canvasView);
        if (used)
            moved.push_back(used);
        if (index == -1)
            continue;
        // The next object goes above the one just placed.
        if (targetIsCanvas) {
            if (lowered || formerGroup)
                ++index;
        } else {
            const bool sameGroup = formerGroup && std::static_pointer_cast<platform::Object>(formerGroup) == target;
            if (!sameGroup || lowered)
                ++index;
        }
    }
    return moved;
}
