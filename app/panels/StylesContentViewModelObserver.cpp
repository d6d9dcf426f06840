/*
 * Passes four model notifications on to whatever handlers are installed at that moment; an empty
 * handler means the notification is dropped. Each method runs a local copy of its std::function,
 * so the callable and what it captured stay alive until the call returns.
 */
#include "app/panels/StylesContentViewModelObserver.h"

void StylesContentViewModelObserver::filterCollectionHasBeenChanged(MNFilterCollection& collection)
{
    // A copy: the handler may clear the handlers.
    if (auto handler = filterCollectionChanged)
        handler(collection);
}

void StylesContentViewModelObserver::filterCollectionHasAddedUsedObject(MNFilterCollection& collection, MNBaseObject& object)
{
    if (auto handler = usedObjectAdded)
        handler(collection, object);
}

void StylesContentViewModelObserver::filterCollectionHasRemovedUsedObject(MNFilterCollection& collection,
                                                                         MNBaseObject& object)
{
    if (auto handler = usedObjectRemoved)
        handler(collection, object);
}

void StylesContentViewModelObserver::filterCollectionsContainerDidChangeSharedFilterCollections(
    MNFilterCollectionsContainer& container)
{
    if (auto handler = sharedFilterCollectionsChanged)
        handler(container);
}

// May be called from inside a running handler. That handler finishes on its copy, and
// notifications arriving afterwards find all four empty.
void StylesContentViewModelObserver::clearHandlers()
{
    filterCollectionChanged = nullptr;
    usedObjectAdded = nullptr;
    usedObjectRemoved = nullptr;
    sharedFilterCollectionsChanged = nullptr;
}
