#pragma once

// What a canvas tells the parts of the system that keep state derived from it. Every method
// is optional: the defaults do nothing, and the two questions answer "not implemented"
// (nullopt), which the canvas treats as priority 0 and as "no opinion".

#include "core/modelbase/MNObjectCollections.h"

#include <cstdint>
#include <optional>

class MNObjectsContainer;

class MNObjectsContainerDelegate {
public:
    virtual ~MNObjectsContainerDelegate() = default;

    // Once per run-loop pass, for added, changed and removed objects together (no order).
    virtual void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer& container) {}
    virtual void objectDidChangeWithoutAnUndoRegistrationButRequiringObjectsContainerToBeSaved(
        const std::shared_ptr<MNBaseObject>& object, MNObjectsContainer& container) {}
    virtual void objectsContainerDidAddObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) {}
    virtual void objectsContainerDidRemoveObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) {}
    virtual void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer& container,
                                                                 const MNBaseObjectList& rootObjects) {}
    virtual void objectsContainerWillBeginChangingObjects(MNObjectsContainer& container) {}
    virtual void objectsContainerDidEndChangingObjectsWithAllChangedObjects(MNObjectsContainer& container,
                                                                          const MNBaseObjectSet& objects) {}
    virtual void sizeOrOriginDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void gridDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void rulersDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void rulerGuidesDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void clippingDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void backgroundColorDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    virtual void selectionColorPropertiesDidChangeOnObjectsContainer(MNObjectsContainer& container) {}
    virtual void metainformationDidChangeInObjectsContainer(MNObjectsContainer& container) {}
    // Higher is told first; nullopt counts as 0.
    virtual std::optional<std::int64_t> priorityOfObjectsContainerDelegateForObjectsContainer(MNObjectsContainer& container)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocuments(
        MNObjectsContainer& container)
    {
        return std::nullopt;
    }
};
