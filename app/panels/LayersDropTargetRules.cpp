#include "app/panels/LayersDropTargetRules.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

namespace {

bool isCollection(LayersRowKind kind)
{
    return kind == LayersRowKind::Group || kind == LayersRowKind::Canvas;
}

bool contains(const std::vector<std::int64_t>& list, std::int64_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::vector<std::int64_t> LayersDropTargetRules::directSubRows(const std::vector<LayersDropRow>& rows, std::int64_t superIndex)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].superIndex == superIndex)
            out.push_back(static_cast<std::int64_t>(i));
    return out;
}

std::vector<std::int64_t> LayersDropTargetRules::allSubRows(const std::vector<LayersDropRow>& rows, std::int64_t index)
{
    std::vector<std::int64_t> out;
    for (const auto sub : directSubRows(rows, index)) {
        out.push_back(sub);
        const auto deeper = allSubRows(rows, sub);
        out.insert(out.end(), deeper.begin(), deeper.end());
    }
    return out;
}

bool LayersDropTargetRules::canMoveObjectsIntoGroup(const std::vector<std::shared_ptr<platform::Object>>& objects,
                                                    const std::shared_ptr<platform::Object>& target)
{
    const auto group = std::dynamic_pointer_cast<MNGroupObject>(target);
    if (!group)
        return false;
    MNBaseObjectList moved;
    for (const auto& object : objects) {
        auto base = std::dynamic_pointer_cast<MNBaseObject>(object);
        if (!base)
            return false;
        moved.push_back(base);
    }
    for (const auto& object :
         MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(MNObjectsContainer::rootObjectsOfObjects(moved)))
        if (!object->canBeIncludedAsSubObjectInGroup(group))
            return false;
    return true;
}

LayersDropTarget LayersDropTargetRules::compute(const Input& input)
{
    LayersDropTarget refused;
    if (!input.rows || input.draggedRow < 0 || input.draggedRow >= static_cast<std::int64_t>(input.rows->size()))
        return refused;
    const auto& rows = *input.rows;
    const auto D = input.draggedRow;
    const double Y = input.draggedCentreY;
    const bool draggingCanvas = rows[D].kind == LayersRowKind::Canvas;
    const bool draggingObject = !draggingCanvas;

    // The row under the pointer; a dragged canvas is compared with whole canvas subtrees.
    std::int64_t R = -1;
    for (std::size_t i = 0; i < rows.size() && R < 0; ++i) {
        const auto& row = rows[i];
        double top = row.y, bottom = row.y + row.height;
        if (draggingCanvas) {
            if (row.level != 0)
                continue;
            for (const auto sub : allSubRows(rows, static_cast<std::int64_t>(i))) {
                top = std::min(top, rows[sub].y);
                bottom = std::max(bottom, rows[sub].y + rows[sub].height);
            }
        }
        if (top < Y && Y < bottom)
            R = static_cast<std::int64_t>(i);
    }
    if (R == D || (R >= 0 && contains(input.travellingRows, R)))
        return refused;

    LayersDropTarget target;
    bool intoRow = false;
    if (draggingObject && R >= 0 && isCollection(rows[R].kind) &&
        static_cast<float>((Y - rows[R].y) / rows[R].height) > 0.5f)
        intoRow = true;
    if (!intoRow) {
        const auto superIndex = R >= 0 ? rows[R].superIndex : -1;
        target.container = superIndex >= 0 ? rows[superIndex].object : nullptr;
        if (draggingObject && R >= 0 && !target.container && isCollection(rows[R].kind))
            intoRow = true;
    }
    if (intoRow) {
        target.container = rows[R].object;
        target.dropTargetRow = R;
        target.mode = LayersDropTarget::Into;
        target.level = rows[R].level;
    } else {
        const auto siblings = directSubRows(rows, R >= 0 ? rows[R].superIndex : -1);
        const auto n = static_cast<std::int64_t>(siblings.size());
        bool found = false;
        for (std::int64_t i = 0; i < n && !found; ++i) {
            const auto& s = rows[siblings[i]];
            if (s.y + s.height / 2 > Y) {
                target.indexInContainer = n - i;
                target.dropTargetRow = siblings[i];
                target.level = s.level;
                target.mode = LayersDropTarget::Above;
                found = true;
            }
        }
        if (!found) {
            target.indexInContainer = 0;
            std::vector<std::int64_t> candidates;
            for (const auto s : siblings)
                if (s != D)
                    candidates.push_back(s);
            if (!candidates.empty()) {
                target.dropTargetRow = candidates.back();
                target.mode = LayersDropTarget::Below;
                target.level = rows[candidates.back()].level;
                // Below the whole subtree of that sibling.
                std::vector<std::int64_t> subRows;
                for (const auto sub : allSubRows(rows, candidates.back()))
                    if (sub != D)
                        subRows.push_back(sub);
                if (!subRows.empty())
                    target.dropTargetRow = subRows.back();
            } else {
                target.dropTargetRow = R;
                target.mode = LayersDropTarget::Above;
                target.level = R >= 0 ? rows[R].level : 0;
            }
        }
    }

    if (std::dynamic_pointer_cast<MNGroupObject>(target.container)) {
        std::vector<std::shared_ptr<platform::Object>> moved{rows[D].object};
        for (const auto a : input.travellingRows)
            moved.push_back(rows[a].object);
        if (!canMoveObjectsIntoGroup(moved, target.container))
            return refused;
    }

    if (target.container) {
        target.allowed = true;
        return target;
    }
    if (!input.inFocusMode) {
        if (draggingCanvas) {
            target.allowed = true;
            return target;
        }
        const auto last = static_cast<std::int64_t>(rows.size()) - 1;
        const bool atEnd = target.dropTargetRow == last || D == last;
        if (atEnd && target.mode == LayersDropTarget::Below && input.document && !input.document->objectsContainers().empty()) {
            target.container = input.document->objectsContainers().back();
            target.indexInContainer = 0;
            target.allowed = true;
            return target;
        }
        return refused;
    }
    // Focus mode: the roots have no row above them; a drop lands next to the object it points at.
    target.allowed = true;
    if (target.dropTargetRow >= 0 && target.dropTargetRow != D) {
        if (auto object = std::dynamic_pointer_cast<MNBaseObject>(rows[target.dropTargetRow].object)) {
            MNBaseObjectList list;
            if (auto group = object->enclosingGroupObject()) {
                list = group->subObjects();
                target.container = group;
            } else if (auto canvas = object->objectsContainer()) {
                list = canvas->objects();
                target.container = canvas;
            }
            const auto it = std::find(list.begin(), list.end(), object);
            if (target.container && it != list.end())
                target.indexInContainer = (it - list.begin()) + (target.mode == LayersDropTarget::Above ? 1 : 0);
        }
    }
    return target;
}
