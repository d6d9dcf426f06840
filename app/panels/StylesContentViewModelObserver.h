#pragma once

// Where the model keeps its listeners weakly (style and shared-style delegates, key-value
// observers), a styles panel or one of its rows is represented by this small object: the widget
// owns it, the model holds it weakly, and it forwards to whatever handlers the widget installed.
// The widget clears the handlers when it goes, so a late call reaches nothing.

#include "core/model/MNFilterCollectionDelegate.h"
#include "core/model/MNFilterCollectionsContainerDelegate.h"

#include <functional>
#include <memory>

class StylesContentViewModelObserver : public MNFilterCollectionDelegate,
                                       public MNFilterCollectionsContainerDelegate {
public:
    static std::shared_ptr<StylesContentViewModelObserver> create()
    {
        return std::make_shared<StylesContentViewModelObserver>();
    }

    std::function<void(MNFilterCollection&)> filterCollectionChanged;
    std::function<void(MNFilterCollection&, MNBaseObject&)> usedObjectAdded;
    std::function<void(MNFilterCollection&, MNBaseObject&)> usedObjectRemoved;
    std::function<void(MNFilterCollectionsContainer&)> sharedFilterCollectionsChanged;

    void filterCollectionHasBeenChanged(MNFilterCollection& collection) override;
    void filterCollectionHasAddedUsedObject(MNFilterCollection& collection, MNBaseObject& object) override;
    void filterCollectionHasRemovedUsedObject(MNFilterCollection& collection, MNBaseObject& object) override;
    void filterCollectionsContainerDidChangeSharedFilterCollections(MNFilterCollectionsContainer& container) override;

    void clearHandlers();
};
