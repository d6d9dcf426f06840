#pragma once

// What the styles and layers panels hear from a style; every call is optional.

class MNBaseObject;
class MNFilterCollection;

class MNFilterCollectionDelegate {
public:
    virtual ~MNFilterCollectionDelegate() = default;
    virtual void filterCollectionHasBeenChanged(MNFilterCollection&) {}
    virtual void filterCollectionHasAddedUsedObject(MNFilterCollection&, MNBaseObject&) {}
    virtual void filterCollectionHasRemovedUsedObject(MNFilterCollection&, MNBaseObject&) {}
};
