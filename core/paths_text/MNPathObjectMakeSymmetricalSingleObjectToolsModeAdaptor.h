/*
 * Declares one object that serves the canvas as tools mode, overlay provider and handle provider,
 * and the inspector as a property target. The chosen run, the ray and the connect option are its
 * inputs; the two element lists and the cached outlines are derived from them. Whoever changes the
 * run or the ray by some other route than the setters has to call
 * updateCurrentMirroredPathElements afterwards, or the overlay keeps showing the old result.
 */
#pragma once

// Tools mode 1 of a path: one run of the path is mirrored across a ray placed with two handles
// on the canvas. The run and its mirror image are drawn over the canvas; applying adds the
// mirror image to the path, as a run of its own or joined with the source run into one closed
// run. Moving the ray is not undoable; applying is.

#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>

class MNPathDescriptor;

// Instances must be owned by a shared_ptr, as create provides, because the handle and inspector
// methods hand out shared references to the object itself.
class MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor
    : public platform::Object,
      public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
      public MNDocumentCanvasViewCanvasOverlayProvider,
      public MNDocumentCanvasViewHandleProvider
{
public:
    using ElementList = MNPathObject::ElementList;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>
    create(const std::shared_ptr<MNPathObject>& pathObject);
    // Sets the path and clears the chosen index, but neither rebuilds the element lists nor resets
    // the ray.
    void initWithPathObject(const std::shared_ptr<MNPathObject>& pathObject);

    // --- Tools-mode protocol
    std::int32_t singleObjectToolsMode() const override { return 1; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    const std::shared_ptr<MNPathObject>& pathObject() const { return m_pathObject; }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;

    // --- Properties (the inspector sets them by key)
    std::int64_t selectedRunIndexToMirror() const { return m_selectedRunIndexToMirror; }
    // Choosing a different run also replaces the ray and the connect option with fresh guesses, so
    // values that should survive must be set after the index.
    void setSelectedRunIndexToMirror(std::int64_t index);
    platform::Point mirrorRayPoint1() const { return m_mirrorRayPoint1; }
    void setMirrorRayPoint1(platform::Point point);
    platform::Point mirrorRayPoint2() const { return m_mirrorRayPoint2; }
    void setMirrorRayPoint2(platform::Point point);
    bool connectWithMirroredPathSegment() const { return m_connectWithMirroredPathSegment; }
    void setConnectWithMirroredPathSegment(bool connect);
    // Refers to the live member, which the next rebuild clears and refills; copy the list to keep
    // it across a setter call.
    const ElementList& currentPathElements() const { return m_currentPathElements; }
    // No value means that no image could be generated, whereas an empty list means the source run
    // had no elements or the image has already been added to the path. Callers should test for
    // both.
    const std::optional<ElementList>& currentMirroredPathElements() const
    {
        return m_currentMirroredPathElements;
    }

    // --- Mirroring
    static platform::Point mirrorPointOnRayStartAndRayEnd(platform::Point point, platform::Point rayStart,
                                                          platform::Point rayEnd);
    // None without a run or with equal ray points.
    std::optional<ElementList> generatePathElementsForMirroredPath() const;
    void updateCurrentMirroredPathElements();
    void guessMirrorRayPoints();
    // Returns false and leaves the path untouched when there is nothing to add or the run's ends
    // cannot be found.
    bool incorporateMirroredPathElements();

    // --- Handles
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override
    {
        return objectsContainer();
    }
    // Nothing needs preparing or finishing around a drag, because the ray follows during the move
    // callback itself.
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier,
        bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    void selectedHandlesDidChange(const HandleList&) override {}
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
        MNDocumentCanvasViewServices& canvas, bool* evenIfCursorIsNotInCanvasView) override;

    // --- Overlay
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices&) override { return true; }
    // Drawn in canvas space: the overlay maps the path's points itself.
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override
    {
        return objectsContainer();
    }
    void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& canvas) override;
    void drawOverlayBackgroundInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& canvas,
                                        const platform::Rect& bounds) override;

    void teardown() override;

private:
    std::shared_ptr<MNPathDescriptor> outlineOf(const ElementList& elements) const;
    void requestRedisplay() const;

    // Set only between entering and leaving the mode.
    std::weak_ptr<MNDocumentCanvasViewServices> m_canvasView;
    std::shared_ptr<MNPathObject> m_pathObject;
    std::int64_t m_selectedRunIndexToMirror = -1;
    // Both ray points are in canvas space, unlike the element lists below, which use the path's
    // coordinates.
    platform::Point m_mirrorRayPoint1;
    platform::Point m_mirrorRayPoint2;
    bool m_connectWithMirroredPathSegment = false;
    ElementList m_currentPathElements;
    std::optional<ElementList> m_currentMirroredPathElements;
    // Null means not built yet or nothing to show. Code that replaces an element list must reset
    // the matching outline, since drawing shows an existing outline without comparing it to the
    // list.
    std::shared_ptr<MNPathDescriptor> m_cachedCurrentPathElementsPathDescriptor;
    std::shared_ptr<MNPathDescriptor> m_cachedCurrentMirroredPathElementsPathDescriptor;
};
