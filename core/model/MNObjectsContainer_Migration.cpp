#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

// A canvas owns its identifiers, shared styles and labels, so an object crosses canvases the
// way a person would carry it: copied out of its canvas, pasted here (new identifiers, styles
// and labels resolved against this canvas) and removed from where it was.
std::shared_ptr<MNBaseObject> MNObjectsContainer::migrateObjectFromDifferentContainer(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return nullptr;
    const auto source = object->objectsContainer();
    // An object of no canvas, or of this one, has nowhere to come from.
    if (!source || source.get() == this)
        return nullptr;
    const auto data = dataToWriteToPasteboardForCopyingObjects({object});
    if (!data)
        return nullptr;
    const auto inserted = insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, nullptr);
    // Nothing pasted: the original stays where it was.
    if (!inserted || inserted->empty())
        return nullptr;
    source->removeObjects({object});
    return inserted->back();
}
