// Grouping and ungrouping from the canvas, one group per canvas. The structure brackets of the
// canvases collect the changes so that each canvas reports once.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

namespace {

using CanvasAndObjects = std::vector<std::pair<std::shared_ptr<MNObjectsContainer>, MNBaseObjectList>>;

// The objects by canvas, canvases in the document's order (the others after them).
CanvasAndObjects objectsByCanvasInDocumentOrder(const MNBaseObjectList& objects, const MNDocument* document)
{
    auto map = MNDocument::sortObjectsToMapTableByObjectsContainer(objects);
    CanvasAndObjects result;
    if (document) {
        for (const auto& canvas : document->objectsContainers()) {
            auto found = map.find(canvas);
            if (found != map.end()) {
                result.emplace_back(found->first, found->second);
                // What has been placed is taken out of the map, so the loop below appends only
                // what the document did not list.
                map.erase(found);
            }
        }
    }
    for (auto& [canvas, list] : map)
        if (canvas)
            result.emplace_back(canvas, list);
    return result;
}

// Gives -1 for an object that is not in the list; callers must test for it before using the result
// as an unsigned index.
std::int64_t indexOf(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    return found == list.end() ? -1 : static_cast<std::int64_t>(found - list.begin());
}

// Climbs through the enclosing groups and compares each with the list. The object itself is not
// compared, so being listed does not make it its own parent.
bool isInsideAnyOf(const std::shared_ptr<MNBaseObject>& object, const MNBaseObjectList& others)
{
    for (auto group = object->enclosingGroupObject(); group; group = group->enclosingGroupObject())
        if (std::find(others.begin(), others.end(), std::static_pointer_cast<MNBaseObject>(group)) !=
            others.end())
            return true;
    return false;
}

} // namespace

void MNDocumentCanvasView::groupObjectsInDocumentCanvasView(const MNBaseObjectList& objects,
                                                            MNDocumentCanvasView& view)
{
    const auto byCanvas = objectsByCanvasInDocumentOrder(objects, view.document().get());
    // The brackets of all affected canvases open before the first change and close after the last
    // one; each begin needs its matching end below.
    for (const auto& [canvas, list] : byCanvas)
        canvas->beginAlteringObjectStructure();
    MNBaseObjectList groups;
    for (const auto& [canvas, list] : byCanvas) {
        MNBaseObjectList roots;
        for (const auto& object : list)
            if (!isInsideAnyOf(object, list))
                roots.push_back(object);
        auto group = MNGroupObject::create(canvas);
        if (roots.empty()) {
            canvas->addNewlyCreatedObject(group);
        } else {
            // The new group takes the place of the first root, in the same enclosing group or
            // directly on the canvas.
            const auto& first = roots.front();
            if (const auto enclosing = first->enclosingGroupObject()) {
                enclosing->addSubObjectAtIndex(
                    group, std::max<std::int64_t>(0, indexOf(enclosing->subObjects(), first)));
            } else {
                // The index is read before the group is added, because adding changes the list. If
                // the first root is at 3, the group is moved to 3; with -1 it stays where adding
                // put it.
                const std::int64_t index = indexOf(canvas->objects(), first);
                canvas->addNewlyCreatedObject(group);
                if (index >= 0)
                    canvas->reorderObjectToIndex(group, static_cast<std::uint64_t>(index));
            }
            // Topmost first: each one goes behind those moved before it, so the stacking holds.
            auto all = canvas->allObjectsIncludingSubObjects();
            std::reverse(all.begin(), all.end());
            for (const auto& object : all)
                if (std::find(roots.begin(), roots.end(), object) != roots.end())
                    canvas->moveObjectToGroup(object, group);
        }
        groups.push_back(group);
    }
    // With nothing given, an empty group is made on the active canvas. No bracket is open in this
    // case, since the list of canvases is empty.
    if (objects.empty()) {
        if (const auto canvas = view.activeObjectsContainer()) {
            auto group = MNGroupObject::create(canvas);
            canvas->addNewlyCreatedObjectWithDocumentCanvasView(group, &view);
            groups.push_back(group);
        }
    }
    for (const auto& [canvas, list] : byCanvas)
        canvas->endAlteringObjectStructure();
    // Selected after the brackets have closed, when the structure is final.
    view.setSelectedObjects(groups);
}

void MNDocumentCanvasView::ungroupObjectsInDocumentCanvasView(const MNBaseObjectList& objects,
                                                              MNDocumentCanvasView& view)
{
    const auto byCanvas = objectsByCanvasInDocumentOrder(objects, view.document().get());
    for (const auto& [canvas, list] : byCanvas)
        canvas->beginAlteringObjectStructure();
    // A copy, so the loop is unaffected if the caller's list changes while objects move.
    const MNBaseObjectList groups = objects;
    for (const auto& object : groups) {
        // Anything that is not a group, or has no canvas, is skipped and left as it is.
        auto group = std::dynamic_pointer_cast<MNGroupObject>(object);
        const auto canvas = group ? group->objectsContainer() : nullptr;
        if (!canvas)
            continue;
        const auto enclosing = group->enclosingGroupObject();
        const std::int64_t i =
            enclosing ? indexOf(enclosing->subObjects(), group) : indexOf(canvas->objects(), group);
        if (i < 0)
            continue;
        // Copied because each move takes a sub-object out of the group.
        const MNBaseObjectList subObjects = group->subObjects();
        std::int64_t n = 0;
        for (const auto& sub : subObjects) {
            // With no enclosing group this passes null, which puts the sub-object directly on the
            // canvas.
            canvas->moveObjectToGroup(sub, enclosing);
            // Take a group at 2 with X and Y. Inside another group they are sent to 3 and 4,
            // behind the old group, and slide to 2 and 3 when it is removed. On the canvas they
            // are sent to 2 and 3 directly and push the group along. Either way they end in its
            // place and in their order.
            if (enclosing)
                enclosing->reorderSubObjectToIndex(sub, i + 1 + n);
            else
                canvas->reorderObjectToIndex(sub, static_cast<std::uint64_t>(i + n));
            // Ungrouped objects stay visible in focus mode.
            view.addToObjectFocusModeRootObjects(sub);
            ++n;
        }
        // Removed last, when its sub-objects have moved out and the indices that count on its
        // presence have been used.
        canvas->removeObject(group);
    }
    for (const auto& [canvas, list] : byCanvas)
        canvas->endAlteringObjectStructure();
}
