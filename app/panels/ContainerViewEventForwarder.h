#pragma once

// A container's place among the delegates of its document and of its canvas view. Both keep
// their delegates as shared objects, so the container (a widget) joins them through this small
// forwarder, which reports to it for as long as it lives.

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/model/MNDocumentDelegate.h"

#include <QPointer>

class ContainerView;

class ContainerViewEventForwarder : public MNDocumentDelegate, public MNDocumentCanvasViewDelegate {
public:
    explicit ContainerViewEventForwarder(ContainerView& container) : m_container(&container) {}
    // After this every report is ignored.
    void teardown() { m_container = nullptr; }

    // --- Document
    void documentDidAddObjectsContainer(MNDocument& document, const std::shared_ptr<MNObjectsContainer>& container) override;
    void documentDidRemoveObjectsContainer(MNDocument& document,
                                           const std::shared_ptr<MNObjectsContainer>& container) override;
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                        const MNBaseObjectList& objects) override;
    void objectsContainerWillBeginChangingObjectsInDocument(MNObjectsContainer& container, MNDocument& document) override;
    void objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(MNObjectsContainer& container,
                                                                          const MNBaseObjectSet& objects,
                                                                          MNDocument& document) override;

    // --- Canvas view
    void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView& view) override;
    void canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView& view) override;
    void canvasDidExitSingleObjectToolMode(MNDocumentCanvasView& view) override;
    void canvasDidEnterFocusModeForObjectContainerAndRootObjects(MNDocumentCanvasView& view,
                                                              const std::shared_ptr<MNObjectsContainer>& container,
                                                              const MNBaseObjectList& rootObjects) override;
    void canvasDidExitFocusModeForObjectContainer(MNDocumentCanvasView& view,
                                                  const std::shared_ptr<MNObjectsContainer>& container) override;
    void canvasDidChangeRootLevelObjectsForFocusMode(MNDocumentCanvasView& view) override;

private:
    QPointer<ContainerView> m_container;
};
