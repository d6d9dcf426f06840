// Delete and duplicate on the canvas. They open no undo group of their own: every model change
// registers its own undo step.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <set>

namespace {

bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// The objects plus every instance that shows one of them, directly or through other instances.
MNBaseObjectList withInstancesReferringToObjects(const MNBaseObjectList& objects)
{
    // Sub-objects are searched too, because an instance may refer to something inside a group.
    // Instances without a container are left out, and so are those already listed.
    MNBaseObjectList result = objects;
    for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(objects)) {
        const auto instances = object->recursivelyCollectAllReferencingInstanceObjects();
        if (!instances)
            continue;
        for (const auto& entry : *instances) {
            auto instance = std::dynamic_pointer_cast<MNBaseObject>(entry);
            if (instance && instance->objectsContainer() && !contains(result, instance))
                result.push_back(instance);
        }
    }
    return result;
}

std::string localizedCopyPrefix()
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey("_CanvasView_ObjectCopyPrefix", "")
                  : std::string("_CanvasView_ObjectCopyPrefix");
}

} // namespace

// Tries three targets in turn: a tool object that handles the key itself, a selected canvas, then
// the selected objects. A tool object that gives no answer counts as not having handled the key.
void MNDocumentCanvasView::deleteSelection()
{
    if (isInSingleObjectToolMode() && m_objectForSingleObjectToolMode &&
        m_objectForSingleObjectToolMode->deleteKeyPressedWithToolInCanvas(m_currentTool, *this)
            .value_or(false))
        return;
    const auto doc = document();
    if (!doc)
        return;
    // When only one canvas is left it is not removed, and control goes on to the selected objects.
    if (const auto canvas = directlySelectedObjectsContainer();
        canvas && doc->objectsContainers().size() > 1) {
        doc->removeObjectsContainer(canvas);
        return;
    }
    // The enclosing group of every deleted object; a null entry stands for the root level.
    std::set<std::shared_ptr<MNGroupObject>> enclosingGroups;
    const auto byCanvas = MNDocument::sortObjectsToMapTableByObjectsContainer(selectedObjects());
    for (const auto& [canvas, objects] : byCanvas) {
        if (!canvas)
            continue;
        const MNBaseObjectList doomed = withInstancesReferringToObjects(objects);
        // Groups are read before deleteObjects, while the objects still sit in them. Two objects
        // from one group leave one entry, so that group can be selected afterwards; one from a
        // group and one from the root level leave two, and the selection is not set here.
        for (const auto& object : doomed)
            enclosingGroups.insert(object->enclosingGroupObject());
        canvas->deleteObjects(doomed);
    }
    // Deleting inside one group leaves that group selected.
    if (enclosingGroups.size() == 1 && *enclosingGroups.begin() &&
        (*enclosingGroups.begin())->objectsContainer())
        setSelectedObjects({*enclosingGroups.begin()});
}

MNBaseObjectList MNDocumentCanvasView::duplicateSelection()
{
    return duplicateObjects(allSelectedRootObjects()).value_or(MNBaseObjectList{});
}

// No result means there was nothing to copy; an empty list means there was no active container or
// no copy could be made.
std::optional<MNBaseObjectList> MNDocumentCanvasView::duplicateObjects(const MNBaseObjectList& objects)
{
    if (objects.empty())
        return std::nullopt;
    const auto container = activeObjectsContainer();
    if (!container)
        return MNBaseObjectList{};
    // Added only to names that do not start with it yet: if the prefix were "Copy of", "Star"
    // would become "Copy of Star" and a copy of that would keep the name. Unnamed copies stay
    // unnamed.
    const std::string prefix = localizedCopyPrefix();
    MNBaseObjectList copies;
    for (const auto& object : objects) {
        auto copy = object ? platform::copyAs<MNBaseObject>(object) : nullptr;
        if (!copy)
            continue;
        // A copy of a copy keeps one prefix.
        if (const auto& name = copy->userName(); name && name->rfind(prefix, 0) != 0)
            copy->setUserName(prefix + " " + *name);
        copies.push_back(copy);
    }
    // Takes all copies in one call, before the first of them joins the container.
    MNObjectsContainer::reassignUniqueIDForPasteOrDuplicateInObjects(copies);
    // Goes by the number of objects passed in, not of copies made, so one object and one null
    // entry are not centred.
    const bool centre = objects.size() == 1;
    for (const auto& copy : copies) {
        copy->setObjectsContainer(container);
        container
            ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
                copy, this, true, false, centre, false);
    }
    setSelectedObjects(copies);
    return copies;
}
