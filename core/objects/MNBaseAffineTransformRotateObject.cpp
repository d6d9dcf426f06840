/*
 * Adds a rotate handle to an affine object and turns its drag into rotation about the frame's
 * centre. Unlike the resize in the derived class, each move works from the current transform and
 * adds the angle swept since the previous position, corrected by snapping unless that is disabled.
 * The geometry to snap to is gathered on the first snapped move and dropped when the drag ends or
 * the object is torn down. The begin and finish calls bracket the moves in one undo group.
 */
#include "core/objects/MNBaseAffineTransformRotateObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>
#include <numbers>

namespace {
// The angle of a ray in radians; rays with no run on x still get a finite angle.
double angleOfRay(platform::Point v)
{
    return HVGeometryHelper::angleOfRayXAndY(v.x, v.y);
}

// Moves the centre to the origin, rotates, and moves it back, so the centre itself stays where it
// is.
platform::AffineTransform rotationAbout(platform::Point center, double radians)
{
    platform::AffineTransform t = platform::transformMakeTranslation(-center.x, -center.y);
    t = platform::transformConcat(t, platform::transformMakeRotation(radians));
    return platform::transformConcat(t, platform::transformMakeTranslation(center.x, center.y));
}
} // namespace

const platform::ClassInfo& MNBaseAffineTransformRotateObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseAffineTransformRotateObject>("MNBaseAffineTransformRotateObject",
                                                                  MNBaseAffineTransformObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseAffineTransformRotateObject)

bool MNBaseAffineTransformRotateObject::showsFrameHandlesInCanvas(const MNDocumentCanvasViewServices& canvas) const
{
    // The derived class asks the same question for its resize handles, so both sets appear and
    // vanish together.
    if (canvas.isInSingleObjectToolMode())
        return false;
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // One extended side is enough: a rectangle of zero height still gets handles, one with neither
    // side does not.
    return local.size.width > 0 || local.size.height > 0;
}

MNBaseAffineTransformRotateObject::HandleList MNBaseAffineTransformRotateObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles = MNBaseAffineTransformObject::handlesForCanvas(canvas);
    if (!showsFrameHandlesInCanvas(canvas))
        return handles;
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::AffineTransform m = maskTransform();
    const double zoom = canvas.zoomFactor();
    const double sy = std::fabs(scale().height);
    // Sits beyond the middle of the top edge at a constant 20 screen points. The offset is in
    // local units, so it is divided by what will enlarge it later: at zoom 2 and a vertical scale
    // of 100 it is 0.1, which becomes 10 canvas points and 20 on screen. The absolute scale keeps
    // the handle outside the same local edge when the object is mirrored.
    const platform::Point place(local.origin.x + local.size.width / 2,
                                local.origin.y + local.size.height + 20.0 / (zoom * sy));

    auto handle = canvas.handleForIdentifierForObject(kRotateHandleIdentifier, sharedBaseObject());
    handle->setType(MNDocumentCanvasViewHandle::TypeRotate);
    handle->setPosition(platform::pointApplyTransform(place, m));
    handle->setRotation(-rotation());
    // The handle travels around the centre, so dragging along an axis and position snapping are
    // switched off; rotateWithHandle snaps the angle instead.
    handle->setSupportsAxisAlignedDrag(false);
    handle->setSupportsSnapping(false);
    handles.push_back(handle);
    return handles;
}

void MNBaseAffineTransformRotateObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseAffineTransformObject::willBeginMovingHandle(handle);
    // Every move goes through setMaskTransform, which registers undo; the group makes the whole
    // drag one step. It must be matched by the end call in didFinishMovingHandle.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kMoveHandleUndoLabel);
}

void MNBaseAffineTransformRotateObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    MNBaseAffineTransformObject::
        handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    if (handle && handle->identifier() == kRotateHandleIdentifier)
        rotateWithHandle(handle, snappingDisabledModifier);
}

void MNBaseAffineTransformRotateObject::rotateWithHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
                                                         bool snappingDisabled)
{
    const platform::AffineTransform m = maskTransform();
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // The centre is taken in canvas space, like the handle's position. The rotation leaves it
    // fixed, so it does not drift from move to move.
    const platform::Point center = platform::pointApplyTransform(
        platform::Point(local.origin.x + local.size.width / 2, local.origin.y + local.size.height / 2), m);
    const platform::Point p = handle->position();
    const platform::Point step = handle->lastDraggingDelta();
    // Subtracting the last delta gives the previous handle position. Going from (10, 0) to (10,
    // 10) about a centre at (0, 0) sweeps 45 degrees. Only the difference counts, so the handle's
    // distance from the centre does not matter.
    const double dA = angleOfRay(platform::Point(p.x - center.x, p.y - center.y)) -
                      angleOfRay(platform::Point(p.x - step.x - center.x, p.y - step.y - center.y));
    platform::AffineTransform d = rotationAbout(center, dA);

    if (!snappingDisabled) {
        auto container = objectsContainer();
        MNDocumentCanvasViewServices* canvas = handle->canvas();
        // Gathered once per drag, since the other objects' geometry is treated as static
        // meanwhile. The object itself is excluded so that it cannot snap to its own frame, and
        // with a canvas only the presented objects take part. Without a container an empty list is
        // stored.
        if (!m_cachedSnappingGeometryForCurrentRotate) {
            std::optional<MNBaseObjectList> allowed;
            if (canvas)
                allowed = canvas->presentedObjectsFromActiveObjectsContainer();
            m_cachedSnappingGeometryForCurrentRotate =
                container ? container->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
                                MNBaseObjectList{sharedBaseObject()}, allowed)
                          : MNSnappingGeometryList{};
        }
        // The rotation the object would have after this move, in degrees, before any snapping. The
        // object's own snappingGeometry() below still reflects the transform before the move.
        const double proposed = HVGeometryHelper::rotationDegreesFromTransform(platform::transformConcat(m, d));
        std::optional<MNSnappingDisplayGeometryList> display;
        const double correction =
            container ? container->snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
                            proposed, *m_cachedSnappingGeometryForCurrentRotate, snappingGeometry(), &display)
                      : 0.0;
        if (correction != 0)
            d = platform::transformConcat(rotationAbout(center, correction * 0.017453292519943295), d);
        // Runs on each snapped move, even when there was no correction and the display list is
        // empty.
        if (canvas)
            canvas->displaySnappingGeometryInObjectsContainer(display, canvas->activeObjectsContainer());
    }
    setMaskTransform(platform::transformConcat(m, d));
}

void MNBaseAffineTransformRotateObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // The next drag must collect its geometry afresh, because objects may have moved in between.
    // The undo group then ends before the base finishes, mirroring the order in
    // willBeginMovingHandle.
    m_cachedSnappingGeometryForCurrentRotate.reset();
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kMoveHandleUndoLabel);
    MNBaseAffineTransformObject::didFinishMovingHandle(handle);
}

void MNBaseAffineTransformRotateObject::teardown()
{
    // Covers an object torn down in the middle of a drag, when didFinishMovingHandle has not
    // cleared the list.
    m_cachedSnappingGeometryForCurrentRotate.reset();
    MNBaseAffineTransformObject::teardown();
}
