#pragma once

// What a document tells the parts of the application that show it. Every method is optional:
// the defaults do nothing, and the question answers "not implemented" (nullopt).

#include "core/modelbase/MNObjectCollections.h"

#include <memory>
#include <optional>

class MNDocument;
class MNObjectsContainer;

class MNDocumentDelegate {
public:
    virtual ~MNDocumentDelegate() = default;

    virtual void documentDidAddObjectsContainer(MNDocument& document, const std::shared_ptr<MNObjectsContainer>& container) {}
    virtual void documentDidRemoveObjectsContainer(MNDocument& document, const std::shared_ptr<MNObjectsContainer>& container) {}
    virtual void documentDidReorderObjectsContainers(MNDocument& document) {}
    virtual void documentMetadataChangedForObjectsContainer(MNDocument& document, MNObjectsContainer& container) {}
    virtual void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                               const MNBaseObjectList& objects) {}
    virtual void objectsInObjectsContainerInDocumentDidChangeWithChangedObjectWithoutUndoRegistration(
        MNObjectsContainer& container, MNDocument& document, const std::shared_ptr<MNBaseObject>& object) {}
    virtual void objectsContainerBackgroundColorDidChangeInDocument(MNObjectsContainer& container, MNDocument& document) {}
    virtual void objectsContainerWillBeginChangingObjectsInDocument(MNObjectsContainer& container, MNDocument& document) {}
    virtual void objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(MNObjectsContainer& container,
                                                                                     const MNBaseObjectSet& objects,
                                                                                     MNDocument& document) {}
    virtual std::optional<bool> objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocumentsInDocument(
        MNObjectsContainer& container, MNDocument& document)
    {
        return std::nullopt;
    }
};
