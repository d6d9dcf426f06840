// The freeform distorter's four corner handles on the canvas: where they stand (on the frame of
// the object the style shows for the selection), the lines that draw the quad, and what a drag
// of each does.

#include "core/filters/paths/MNFreeformPathDistorterFilter.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"

using platform::Point;
using platform::Rect;

namespace {

// Above the object's own handles, which may stand on the same spots.
constexpr float kHandlePriority = 100;

} // namespace

std::shared_ptr<MNDocumentCanvasViewHandleProvider> MNFreeformPathDistorterFilter::selfAsProvider()
{
    // The filter must already be owned by a shared_ptr when this runs. The result shares that
    // ownership, so the provider handed to the canvas is this filter itself.
    return std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(shared_from_this());
}

// Gives null when the filter belongs to no collection; handlesForCanvas then returns no handles
// and a drag changes nothing.
std::shared_ptr<MNBaseObject>
MNFreeformPathDistorterFilter::representativeObjectForCanvas(MNDocumentCanvasViewServices& canvas) const
{
    const auto collection = filterCollection();
    return collection ? collection->representativeObjectWithSelectedObjectOnCanvas(canvas.selectedObjects())
                      : nullptr;
}

MNDocumentCanvasViewHandleProvider::HandleList
MNFreeformPathDistorterFilter::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    const auto object = representativeObjectForCanvas(canvas);
    if (!object)
        return handles;
    // The drag method reads this rectangle with the same argument. The two have to agree, because
    // it turns a handle position back into an offset against this frame.
    const Rect r = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const MNFreeformQuadOffsets q = offsets();
    const double rx = r.origin.x, ry = r.origin.y, rw = r.size.width, rh = r.size.height;
    // Each position is the frame corner plus the offset times the frame's size. With a frame at
    // (100, 50) sized 200 by 100, a rightBottom offset of (0.1, -0.1) stands at (320, 140).
    const std::array<Point, 4> positions{
        Point(rx + q.leftTop.x * rw, ry + q.leftTop.y * rh),
        Point(rx + rw + q.rightTop.x * rw, ry + q.rightTop.y * rh),
        Point(rx + rw + q.rightBottom.x * rw, ry + rh + q.rightBottom.y * rh),
        Point(rx + q.leftBottom.x * rw, ry + rh + q.leftBottom.y * rh)};
    const auto provider = selfAsProvider();
    for (std::size_t corner = 0; corner < 4; ++corner) {
        auto handle = canvas.handleForIdentifierForObject(kHandleIdentifiers[corner], provider);
        // A corner without a handle is left out, and the others are still placed.
        if (!handle)
            continue;
        handle->setPosition(positions[corner]);
        handle->setPriority(kHandlePriority);
        handle->setCanHideDuringDrag(false);
        // Each handle draws the edge to the corner before it, so the four draw the quad.
        handle->setShowRelatedPositionConnection(true);
        // Adding 3 rather than subtracting 1 keeps the index from going negative: corner 0 takes
        // position 3, which closes the quad.
        handle->setRelatedPosition(positions[(corner + 3) % 4]);
        handles.push_back(handle);
    }
    return handles;
}

void MNFreeformPathDistorterFilter::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&)
{
    // The group stays open over the offset changes of the drag, so didFinishMovingHandle has to
    // close it under the same label.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandlesUndoLabel);
}

void MNFreeformPathDistorterFilter::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandlesUndoLabel);
}

void MNFreeformPathDistorterFilter::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, Point, bool, bool, bool)
{
    if (!handle || !handle->canvas())
        return;
    const auto object = representativeObjectForCanvas(*handle->canvas());
    if (!object)
        return;
    const Rect r = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Offsets are fractions of the frame, so a zero width or height would mean a division by zero
    // below.
    if (!(r.size.width != 0 && r.size.height != 0))
        return;
    const std::string& identifier = handle->identifier();
    std::int32_t corner = -1;
    for (std::size_t i = 0; i < kHandleIdentifiers.size(); ++i)
        if (identifier == kHandleIdentifiers[i])
            corner = std::int32_t(i);
    if (corner < 0)
        return;
    const bool right = corner == RightTop || corner == RightBottom;
    const bool bottom = corner == RightBottom || corner == LeftBottom;
    // An offset counts from the frame corner that belongs to the handle. In the frame at (100, 50)
    // sized 200 by 100, the right-bottom handle at (320, 140) is measured from (300, 150) and
    // gives (0.1, -0.1).
    const Point frameCorner(r.origin.x + (right ? r.size.width : 0),
                            r.origin.y + (bottom ? r.size.height : 0));
    // The handle's absolute position is used and not the delta, so rounding does not add up over
    // many small moves. Passing false leaves validation on, so the stored corner may differ from
    // where the handle was dragged.
    const Point position = handle->position();
    setCornerOffsetSkippingValidation(
        corner,
        Point((position.x - frameCorner.x) / r.size.width, (position.y - frameCorner.y) / r.size.height),
        false);
}

bool MNFreeformPathDistorterFilter::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices&, bool* evenIfCursorIsNotInCanvasView)
{
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}
