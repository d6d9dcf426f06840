// Turning objects into plain path objects through their canvas's screen compositor, which
// knows what each object draws after its filters.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/compositor/MNCompositor.h"

#include <algorithm>

namespace {

constexpr std::int32_t kGeneratorCategory = 5;
constexpr std::int32_t kDistorterCategory = 6;

// A filled path whose style neither generates nor distorts: converting it gives itself.
bool isPlainPath(const std::shared_ptr<MNBaseObject>& object)
{
    // A null object fails the cast as well, so it does not count as plain.
    const auto path = std::dynamic_pointer_cast<MNPathObject>(object);
    if (!path || path->pathMode() != MNPathObject::kPathModeFill)
        return false;
    // A path without a style, or with only null filters in it, still counts as plain; a single
    // generator or distorter is enough to change that.
    if (const auto& style = path->filterCollection()) {
        for (const auto& filter : style->filters()) {
            const auto category = filter ? filter->principalCategory() : MNBaseFilter::kPrincipalCategoryNone;
            if (category == kGeneratorCategory || category == kDistorterCategory)
                return false;
        }
    }
    return true;
}

} // namespace

// All or nothing: one null object, one whose canvas has no layer or compositor, or one the
// compositor refuses makes the answer false. Plain paths may be in the list as long as something
// else is.
bool MNDocumentCanvasView::canConvertObjectsToPathObjects(const MNBaseObjectList& objects) const
{
    if (objects.empty() || std::all_of(objects.begin(), objects.end(), isPlainPath))
        return false;
    for (const auto& object : objects) {
        const auto layer =
            object ? objectsContainerLayerForObjectsContainer(object->objectsContainer()) : nullptr;
        if (!layer || !layer->compositor() || !layer->compositor()->canConvertObjectToPathObject(object))
            return false;
    }
    return true;
}

// Unlike the check above, this skips objects that cannot be converted and goes on with the rest.
void MNDocumentCanvasView::convertObjectsToPathObjects(const MNBaseObjectList& objects)
{
    MNBaseObjectList converted;
    for (const auto& object : objects) {
        const auto container = object ? object->objectsContainer() : nullptr;
        const auto layer = objectsContainerLayerForObjectsContainer(container);
        const auto compositor = layer ? layer->compositor() : nullptr;
        if (!compositor || !compositor->canConvertObjectToPathObject(object))
            continue;
        const auto path = compositor->convertObjectToPathObject(object);
        if (!path)
            continue;
        path->setObjectsContainer(container);
        if (const auto enclosing = object->enclosingGroupObject()) {
            const auto& siblings = enclosing->subObjects();
            // Taken before the insertion, so the path lands in front of the object and has its
            // place once that is removed: converting B in A, B, C gives A, path, B, C and then A,
            // path, C.
            const auto index = std::find(siblings.begin(), siblings.end(), object) - siblings.begin();
            enclosing->addSubObjectAtIndex(path, index);
            path->setEnclosingGroupObjectCombineMode(object->enclosingGroupObjectCombineMode());
        } else {
            const auto& roots = container->objects();
            const auto index = std::find(roots.begin(), roots.end(), object) - roots.begin();
            // No index is passed when adding at the root level, so a second call moves the path to
            // the object's position.
            container->addNewlyCreatedObject(path);
            container->reorderObjectToIndex(path, static_cast<std::uint64_t>(index));
        }
        // Comes last, because the group, index and combine mode are read while the object is still
        // in place.
        container->removeObject(object);
        converted.push_back(path);
    }
    // If nothing was converted, the selection is left as it was.
    if (!converted.empty())
        setSelectedObjects(converted);
}
