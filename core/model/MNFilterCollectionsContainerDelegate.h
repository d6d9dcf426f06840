#pragma once

// What the styles panel hears when a canvas's list of shared styles changes.

class MNFilterCollectionsContainer;

class MNFilterCollectionsContainerDelegate {
public:
    virtual ~MNFilterCollectionsContainerDelegate() = default;
    virtual void filterCollectionsContainerDidChangeSharedFilterCollections(MNFilterCollectionsContainer&) {}
};
