/*
 * Translates delegate calls of the document and the canvas view into hooks on each panel of the
 * container. Every report takes the same path through forEachPanel, which tolerates a container
 * that is gone and panels that come or go during the round. Most arguments are dropped on the way,
 * so a panel learns that something happened and reads the details from its container.
 */
#include "app/panels/ContainerViewEventForwarder.h"

#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>

namespace {

// Every panel of the container, the rollover panel included; a panel a hook removes is not
// called afterwards.
template <class Call>
void forEachPanel(ContainerView* container, Call call)
{
    // Null after teardown, and also once the widget is destroyed, because QPointer clears itself.
    if (!container)
        return;
    // Walks a snapshot, so a hook may change the container's list without upsetting the loop. A
    // panel added during the round is not called until the next report.
    for (auto* panel : container->allContentViewsIncludingRolloverContentView()) {
        const auto current = container->allContentViewsIncludingRolloverContentView();
        // Compares addresses only, so a panel already deleted is never touched. If the first of
        // three panels removes the second, the second is skipped and the third still gets its
        // call.
        if (std::find(current.begin(), current.end(), panel) != current.end())
            call(*panel);
    }
}

} // namespace

void ContainerViewEventForwarder::documentDidAddObjectsContainer(MNDocument&, const std::shared_ptr<MNObjectsContainer>&)
{
    // The same hook that a change of document uses, so panels treat a new or removed objects
    // container like a new document.
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.documentInContainerDidChange(); });
}

void ContainerViewEventForwarder::documentDidRemoveObjectsContainer(MNDocument&, const std::shared_ptr<MNObjectsContainer>&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.documentInContainerDidChange(); });
}

void ContainerViewEventForwarder::objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(
    MNObjectsContainer& container, MNDocument&, const MNBaseObjectList& objects)
{
    // The panels take a shared pointer while the report brings a reference. The container must
    // already be owned by a shared pointer, or shared_from_this throws; the extra reference also
    // keeps it alive for the whole round.
    auto shared = std::static_pointer_cast<MNObjectsContainer>(container.shared_from_this());
    forEachPanel(m_container,
                 [&](BaseContainerContentView& panel) { panel.objectsDidChangeInObjectsContainer(objects, shared); });
}

void ContainerViewEventForwarder::objectsContainerWillBeginChangingObjectsInDocument(MNObjectsContainer&, MNDocument&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.userDidBeginChangingObjects(); });
}

void ContainerViewEventForwarder::objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(
    MNObjectsContainer&, const MNBaseObjectSet&, MNDocument&)
{
    // The set of changed objects is not passed on; panels get the objects themselves through
    // objectsDidChangeInObjectsContainer.
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.userDidEndChangingObjects(); });
}

void ContainerViewEventForwarder::selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.selectedObjectsDidChange(); });
}

void ContainerViewEventForwarder::canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.canvasDidEnterSingleObjectToolsMode(); });
}

void ContainerViewEventForwarder::canvasDidExitSingleObjectToolMode(MNDocumentCanvasView&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.canvasDidExitSingleObjectToolsMode(); });
}

void ContainerViewEventForwarder::canvasDidEnterFocusModeForObjectContainerAndRootObjects(
    MNDocumentCanvasView&, const std::shared_ptr<MNObjectsContainer>&, const MNBaseObjectList&)
{
    // The root objects are left out here as well; the hook carries only the fact that focus mode
    // began.
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.canvasDidEnterFocusMode(); });
}

void ContainerViewEventForwarder::canvasDidExitFocusModeForObjectContainer(MNDocumentCanvasView&,
                                                                          const std::shared_ptr<MNObjectsContainer>&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.canvasDidExitFocusMode(); });
}

void ContainerViewEventForwarder::canvasDidChangeRootLevelObjectsForFocusMode(MNDocumentCanvasView&)
{
    forEachPanel(m_container, [](BaseContainerContentView& panel) { panel.canvasDidChangeRootLevelObjectsForFocusMode(); });
}
