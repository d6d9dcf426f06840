// Moving selected objects forwards and backwards in the stacking order, each within the list
// that holds it: its group's sub-objects or its canvas's top-level objects.

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <optional>

namespace {

// Answers whether a selection can be restacked and carries out the moves. In each list a higher
// index is nearer the front. The queries test every object against its own parent list, while the
// moves go canvas by canvas and in a chosen direction, so that selected neighbours keep their
// relative order. Objects in a group are handed to that group, and the others are reordered in the
// canvas's top-level list. The returned pointer refers to the live list and should not be kept
// across a change.
const MNBaseObjectList* parentListOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (auto group = object->enclosingGroupObject())
        return &group->subObjects();
    if (auto container = object->objectsContainer())
        return &container->objects();
    return nullptr;
}

// The object's place in its parent list and the list's length; none when it is not there.
std::optional<std::pair<std::size_t, std::size_t>> placeOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return std::nullopt;
    const MNBaseObjectList* list = parentListOf(object);
    if (!list)
        return std::nullopt;
    auto it = std::find(list->begin(), list->end(), object);
    // Covers an object that names a parent whose list does not contain it.
    if (it == list->end())
        return std::nullopt;
    return std::make_pair(static_cast<std::size_t>(it - list->begin()), list->size());
}

// One object that fails the test, is null or has no place makes the whole answer false.
template <class Test>
bool everyObject(const MNBaseObjectList& objects, Test test)
{
    // Without this an empty selection would pass, as no object could fail.
    if (objects.empty())
        return false;
    for (const auto& object : objects) {
        auto place = placeOf(object);
        if (!place || !test(place->first, place->second))
            return false;
    }
    return true;
}

// The direction decides whether several selected objects keep their order, so each move picks its
// own.
enum class Walk { FrontToBack, BackToFront };

// Calls `move` for each object, canvas by canvas, in the given stacking order of its canvas.
template <class Move>
void walkByCanvas(const MNBaseObjectList& objects, Walk walk, Move move)
{
    for (auto& [container, list] : MNDocument::sortObjectsToMapTableByObjectsContainer(objects)) {
        // Objects that belong to no canvas have no stacking order and are skipped.
        if (!container)
            continue;
        MNBaseObjectList ordered = container->sortObjectsAccordingToSortOrderInObjectsContainer(list);
        // The sort result is treated as front to back, so only the other direction needs
        // reversing.
        if (walk == Walk::BackToFront)
            std::reverse(ordered.begin(), ordered.end());
        for (const auto& object : ordered)
            if (object)
                move(*container, object);
    }
}

// Looks only at the canvas's own list, so an object inside a group yields none.
std::optional<std::size_t> topLevelIndex(const MNObjectsContainer& container, const std::shared_ptr<MNBaseObject>& object)
{
    const auto& list = container.objects();
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - list.begin());
}

} // namespace

bool MNObjectsContainer::canBringToFront(const MNBaseObjectList& objects)
{
    // The last index is the front. In a list of three, indices 0 and 1 pass and 2 does not.
    return everyObject(objects, [](std::size_t index, std::size_t count) { return index + 1 < count; });
}

bool MNObjectsContainer::canMoveOneCloserToFront(const MNBaseObjectList& objects)
{
    // Both moves are possible under the same condition: something lies in front of the object.
    return canBringToFront(objects);
}

bool MNObjectsContainer::canSendToBack(const MNBaseObjectList& objects)
{
    return everyObject(objects, [](std::size_t index, std::size_t) { return index >= 2; });
}

bool MNObjectsContainer::canMoveOneCloserToBack(const MNBaseObjectList& objects)
{
    return everyObject(objects, [](std::size_t index, std::size_t) { return index >= 1; });
}

void MNObjectsContainer::moveOneCloserToFront(const MNBaseObjectList& objects)
{
    // Front first, or neighbours would swap places and undo each other. With A, B, C, D and B and
    // C selected, C moves first, giving A, B, D, C, and then B, giving A, D, B, C.
    walkByCanvas(objects, Walk::FrontToBack, [](MNObjectsContainer& container, const std::shared_ptr<MNBaseObject>& object) {
        if (auto group = object->enclosingGroupObject()) {
            group->moveSubObjectOneStepToFront(object);
            return;
        }
        auto index = topLevelIndex(container, object);
        // The target counts positions before the object is taken out. From index 1, the place just
        // past the neighbour at 2 is 3, hence plus two.
        if (index && *index + 1 < container.objects().size())
            container.reorderObjectToIndex(object, *index + 2);
    });
}

void MNObjectsContainer::moveOneCloserToBack(const MNBaseObjectList& objects)
{
    // The mirror case, so the rearmost goes first. Moving back needs no correction, because taking
    // the object out does not shift the places before it.
    walkByCanvas(objects, Walk::BackToFront, [](MNObjectsContainer& container, const std::shared_ptr<MNBaseObject>& object) {
        if (auto group = object->enclosingGroupObject()) {
            group->moveSubObjectOneStepToBack(object);
            return;
        }
        auto index = topLevelIndex(container, object);
        if (index && *index > 0)
            container.reorderObjectToIndex(object, *index - 1);
    });
}

void MNObjectsContainer::bringToFront(const MNBaseObjectList& objects)
{
    // Each object goes to the very end, so the frontmost must go last: with A, B, C, D, moving A
    // and then B gives C, D, A, B.
    walkByCanvas(objects, Walk::BackToFront, [](MNObjectsContainer& container, const std::shared_ptr<MNBaseObject>& object) {
        if (auto group = object->enclosingGroupObject()) {
            group->bringSubObjectToFront(object);
            return;
        }
        if (topLevelIndex(container, object))
            container.reorderObjectToIndex(object, container.objects().size());
    });
}

void MNObjectsContainer::sendToBack(const MNBaseObjectList& objects)
{
    // Frontmost first, so each later object lands behind the previous one and the order is kept.
    walkByCanvas(objects, Walk::FrontToBack, [](MNObjectsContainer& container, const std::shared_ptr<MNBaseObject>& object) {
        if (auto group = object->enclosingGroupObject()) {
            group->sendSubObjectToBack(object);
            return;
        }
        auto index = topLevelIndex(container, object);
        if (!index)
            return;
        // Opened only after the index check, so the early return leaves no unmatched begin.
        container.beginAlteringObjectStructure();
        // The nearest background behind the object stops it.
        std::size_t target = 0;
        // The test runs before the decrement, so index 0 is still visited and the unsigned counter
        // does not wrap inside the loop. For Background, A, B, C and object C, the scan stops at 0
        // and the target is 1, giving Background, C, A, B.
        for (std::size_t i = *index + 1; i-- > 0;) {
            const auto& other = container.objects()[i];
            // The object itself is excluded, so a background being sent back is not stopped by its
            // own position.
            if (other != object && other && other->isKindOfClass("MNBackgroundObject")) {
                target = i + 1;
                break;
            }
        }
        container.reorderObjectToIndex(object, target);
        container.endAlteringObjectStructure();
    });
}
