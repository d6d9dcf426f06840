/*
 * Gives an affine object a frame that can be resized by its handles. The start of a drag captures
 * the transform, local rectangle, pivot and scale; each move maps the handle back into local
 * space, derives a scale about the pivot and stores it combined with the captured transform. The
 * begin call must therefore precede the moves, and the finish call closes the undo group it
 * opened. One table of fractions drives handle placement, pivots and resizing, a second one the
 * snapping lines and points. The remaining methods derive the mask request size and place new
 * objects.
 */
#include "core/objects/MNBaseAffineTransformRectObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The sides are named by the axis they resize: HorizontalSide is the left and right handles, which
// change the width, VerticalSide the top and bottom ones, which change the height.
enum class HandleKind { Corner, HorizontalSide, VerticalSide, None };

// One frame handle: where it sits on the local rectangle (as fractions 0, 0.5, 1 of its width
// and height), where its pivot sits, its drawing kind and its orientation.
struct FrameHandle {
    const char* identifier;
    double x, y;                 // own point
    double oppositeX, oppositeY; // pivot
    HandleKind kind;
};

// Each pivot is the handle's own point mirrored through the centre, (x, y) to (1 - x, 1 - y), so
// the two never coincide on an axis the handle resizes. Top is y = 1 here. The identifiers are
// matched again as strings in orientationOf, so a renamed one must change in both places.
constexpr FrameHandle kFrameHandles[] = {
    {"ObjectRect_TopRight", 1, 1, 0, 0, HandleKind::Corner},
    {"ObjectRect_BottomRight", 1, 0, 0, 1, HandleKind::Corner},
    {"ObjectRect_TopLeft", 0, 1, 1, 0, HandleKind::Corner},
    {"ObjectRect_BottomLeft", 0, 0, 1, 1, HandleKind::Corner},
    {"ObjectRectSide_Top", 0.5, 1, 0.5, 0, HandleKind::VerticalSide},
    {"ObjectRectSide_Bottom", 0.5, 0, 0.5, 1, HandleKind::VerticalSide},
    {"ObjectRectSide_Left", 0, 0.5, 1, 0.5, HandleKind::HorizontalSide},
    {"ObjectRectSide_Right", 1, 0.5, 0, 0.5, HandleKind::HorizontalSide},
};

const FrameHandle* frameHandleNamed(std::string_view identifier)
{
    // Compares the text, not the pointers. Null tells the callers that the identifier belongs to
    // some other handle.
    for (const FrameHandle& handle : kFrameHandles)
        if (identifier == handle.identifier)
            return &handle;
    return nullptr;
}

platform::Point at(const platform::Rect& r, double fx, double fy)
{
    // For a rectangle at (10, 20) sized 100 by 50, the fractions (1, 0.5) give (110, 45).
    return platform::Point(r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy);
}

// The orientation the canvas draws a handle with; r the rotation, mirrored when sy < 0.
float orientationOf(std::string_view identifier, float r, bool mirrored)
{
    // A negative vertical scale swaps top and bottom on the canvas, so each corner and the top and
    // bottom sides take their vertical partner's angle: at r = 0 the top right corner goes from 90
    // to 180 and the bottom right one from 180 to 90. Left and right keep theirs.
    const float m90 = mirrored ? 90.0f : 0.0f;
    const float m180 = mirrored ? 180.0f : 0.0f;
    if (identifier == "ObjectRect_TopRight")
        return 90.0f - r + m90;
    if (identifier == "ObjectRect_BottomRight")
        return 180.0f - r - m90;
    if (identifier == "ObjectRect_TopLeft")
        return -(r + m90);
    if (identifier == "ObjectRect_BottomLeft")
        return 270.0f - r + m90;
    if (identifier == "ObjectRectSide_Top")
        return 90.0f - r + m180;
    if (identifier == "ObjectRectSide_Bottom")
        return 270.0f - r + m180;
    if (identifier == "ObjectRectSide_Left")
        return -r;
    // What remains is the right side, the only table entry not tested above.
    return 180.0f - r;
}

// The length of a column of the linear part, in single precision; lengths whose square is
// not a normal float read as 0.
float columnLength(double first, double second)
{
    const float square = static_cast<float>(first * first + second * second);
    return square < FLT_MIN ? 0.0f : std::sqrt(square);
}

} // namespace

const platform::ClassInfo& MNBaseAffineTransformRectObject::classInfo()
{
    // Built once, on the first call; asking for the parent's class info as an argument makes sure
    // the parent is registered before this class.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseAffineTransformRectObject>("MNBaseAffineTransformRectObject",
                                                                MNBaseAffineTransformRotateObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseAffineTransformRectObject)

// --- Handles ---------------------------------------------------------------------------------------

MNBaseAffineTransformRectObject::HandleList MNBaseAffineTransformRectObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // The base contributes its handles first, so the frame handles follow them in the list.
    HandleList handles = MNBaseAffineTransformRotateObject::handlesForCanvas(canvas);
    if (!showsFrameHandlesInCanvas(canvas))
        return handles;
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::AffineTransform m = maskTransform();
    const float r = rotation();
    const bool mirrored = scale().height < 0;
    const double zoom = canvas.zoomFactor();
    // Contents scale 1 and no extra transform give the size in canvas points; multiplying by the
    // zoom turns it into screen points for the side test.
    const platform::Size maskSize =
        transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt, 1.0, nullptr);

    for (const FrameHandle& frame : kFrameHandles) {
        // Top and bottom handles sit on the horizontal edges, so the width decides: 60 points at
        // zoom 0.5 are 30 on screen, below 40, and both are left out. The negated comparison also
        // drops them when the product is not a number. Corners are not subject to a minimum.
        if (frame.kind == HandleKind::VerticalSide && !(zoom * maskSize.width >= kMinimumSideLengthForSideHandles))
            continue;
        if (frame.kind == HandleKind::HorizontalSide && !(zoom * maskSize.height >= kMinimumSideLengthForSideHandles))
            continue;
        auto handle = canvas.handleForIdentifierForObject(frame.identifier, sharedBaseObject());
        handle->setType(frame.kind == HandleKind::Corner ? MNDocumentCanvasViewHandle::TypeCorner
                                                         : MNDocumentCanvasViewHandle::TypeSide);
        // The position is in canvas space; resizeWithHandle relies on this when it maps the handle
        // back with the inverse transform.
        handle->setPosition(platform::pointApplyTransform(at(local, frame.x, frame.y), m));
        handle->setRotation(orientationOf(frame.identifier, r, mirrored));
        handles.push_back(handle);
    }
    return handles;
}

// Takes the snapshot that later moves compute from. The base opens its undo group first and this
// one nests inside it, so didFinishMovingHandle has to close them in the opposite order.
void MNBaseAffineTransformRectObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseAffineTransformRotateObject::willBeginMovingHandle(handle);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kRectMoveUndoLabel);
    m_maskTransformAtMouseDown = maskTransform();
    m_untransformedMaskRectAtMouseDown = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    m_centerDragPointInUntransformedMaskRect = at(m_untransformedMaskRectAtMouseDown, 0.5, 0.5);
    // A null handle, or one that is not in the frame table, leaves the pivot at (0, 0);
    // resizeWithHandle does not use it for such a handle.
    m_oppositeDragPointInUntransformedMaskRect =
        handle ? oppositePointInUnstransformedRectOfHandle(handle->identifier()) : platform::Point();
    const platform::Size start = scale();
    m_handleDragStartScale = platform::Point(start.width, start.height);
}

// Both levels see each move and pick their own handles: the base reacts to the rotate handle,
// resizeWithHandle returns at once for identifiers outside the frame table. The resize reads the
// handle's position and ignores the delta.
void MNBaseAffineTransformRectObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    MNBaseAffineTransformRotateObject::
        handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    if (handle)
        resizeWithHandle(handle, proportionalModifier, secondaryProportionalModifier);
}

// Works in the local space of mouse down, where the frame is axis-aligned whatever the rotation or
// shear, so a resize reduces to one factor per axis: the handle's present distance from the pivot
// divided by its distance at the start.
void MNBaseAffineTransformRectObject::resizeWithHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
                                                       bool proportional, bool secondaryProportional)
{
    const FrameHandle* frame = frameHandleNamed(handle->identifier());
    if (!frame)
        return;
    const platform::AffineTransform m0 = m_maskTransformAtMouseDown;
    const platform::Point l = platform::pointApplyTransform(handle->position(), platform::transformInvert(m0));
    // Only both modifiers together move the pivot to the centre; the secondary one alone changes
    // nothing.
    const platform::Point p = (proportional && secondaryProportional) ? m_centerDragPointInUntransformedMaskRect
                                                                       : m_oppositeDragPointInUntransformedMaskRect;
    const platform::Point own = at(m_untransformedMaskRectAtMouseDown, frame->x, frame->y);
    // The distance from pivot to handle at the start. A side handle has 0 on the axis it does not
    // resize, which is why the cases below divide only by the component their kind guarantees.
    const platform::Point e(own.x - p.x, own.y - p.y);

    double fx = 1.0;
    double fy = 1.0;
    switch (frame->kind) {
    case HandleKind::Corner:
        // With the unit square and the top right handle dragged to local (1.5, 2), the pivot (0,
        // 0) gives factors 1.5 and 2; about the centre (0.5, 0.5) the distances are 1 and 1.5 over
        // 0.5, giving 2 and 3.
        fy = (l.y - p.y) / e.y;
        // With the primary modifier alone, the vertical movement sets both factors and the
        // horizontal one is ignored. The factor cancels out of currentRatio, so fx equals fy as
        // long as both ratios describe the same start scale: fy = 1.5 takes 200 by 100 to 300 by
        // 150. With both modifiers the axes stay independent.
        if (proportional && !secondaryProportional) {
            const platform::Size s0 = HVGeometryHelper::scaleFromTransform(m0);
            const float startRatio = static_cast<float>(m_handleDragStartScale.x / m_handleDragStartScale.y);
            const float currentRatio = static_cast<float>((s0.width * fy) / (s0.height * fy));
            fx = fy * static_cast<double>(startRatio / currentRatio);
        } else {
            fx = (l.x - p.x) / e.x;
        }
        break;
    case HandleKind::HorizontalSide:
        fx = (l.x - p.x) / e.x;
        break;
    case HandleKind::VerticalSide:
        fy = (l.y - p.y) / e.y;
        break;
    case HandleKind::None:
        return;
    }

    // Moves the pivot to the origin, scales, and moves it back, all in local space. Placing this
    // before m0 keeps the pivot's canvas position fixed and carries the rotation over from mouse
    // down.
    platform::AffineTransform t = platform::transformMakeTranslation(-p.x, -p.y);
    t = platform::transformConcat(t, platform::transformMakeScale(fx, fy));
    t = platform::transformConcat(t, platform::transformMakeTranslation(p.x, p.y));
    setMaskTransform(platform::transformConcat(t, m0));
}

void MNBaseAffineTransformRectObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // The inner group must end before the base ends its own, the reverse of willBeginMovingHandle.
    // The other snapshot fields keep their values until the next drag overwrites them.
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kRectMoveUndoLabel);
    m_handleDragStartScale = platform::Point();
    m_oppositeDragPointInUntransformedMaskRect = platform::Point();
    MNBaseAffineTransformRotateObject::didFinishMovingHandle(handle);
}

platform::Point MNBaseAffineTransformRectObject::oppositePointInUnstransformedRectOfHandle(std::string_view identifier) const
{
    const FrameHandle* frame = frameHandleNamed(identifier);
    if (!frame)
        return platform::Point();
    // Reads the present local rectangle, not the one stored at mouse down.
    return at(untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), frame->oppositeX, frame->oppositeY);
}

// --- Size, standard size, snapping -----------------------------------------------------------------

platform::Size MNBaseAffineTransformRectObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
    const OptionalTransform& transform, double, MNBaseCompositor*) const
{
    // The size is taken from the lengths of the transformed local axes, so rotation and mirroring
    // do not affect it: a = 3, b = 4 on the unit square gives a width of 5. The contents scale and
    // the compositor play no part here.
    platform::AffineTransform t = maskTransform();
    if (transform && shouldApplyAdditionalTransformFromInstancesToSizeToRequestMask())
        t = platform::transformConcat(t, *transform);
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const float width = static_cast<float>(local.size.width) * columnLength(t.a, t.b);
    const float height = static_cast<float>(local.size.height) * columnLength(t.c, t.d);
    return platform::Size(width, height);
}

platform::AffineTransform MNBaseAffineTransformRectObject::contentsScaledTransformFromUntransformedMaskRectToCanvas(
    const platform::Rect& local, const OptionalTransform& objectMaskTransform,
    const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const
{
    // Zero, negative, infinite and not-a-number scales all fall back to 1, so the mapping stays
    // usable.
    const double c = contentsScale > 0 && std::isfinite(contentsScale) ? contentsScale : 1.0;
    return platform::transformConcat(
        platform::transformMakeScale(c, c),
        MNBaseAffineTransformRectObject::
            transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
                local, objectMaskTransform, additionalTransform, contentsScale, compositor));
}

void MNBaseAffineTransformRectObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>&, const platform::Rect& bounds)
{
    // Placement must not be recorded as a change. The two calls have to stay paired, so an early
    // return added between them would leave recording off.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // The aspect is width over height: bounds 400 wide with an aspect of 2 ask for 400 by 200,
    // which the helper then fits into the bounds.
    const float aspect = proposedAspectRatio();
    const platform::Rect placed = HVGeometryHelper::scaledRectInBoundsSize(
        bounds, platform::Size(bounds.size.width, bounds.size.width / aspect));
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::Size limit = proposedMaximumScale();
    // Narrowing to float before rounding up keeps tiny double errors from adding a point:
    // 100.0000000001 stays 100, while 150.2 becomes 151. The limit is applied after the rounding
    // and so can still yield a fraction.
    const double sx = std::min(static_cast<double>(std::ceil(static_cast<float>(placed.size.width / local.size.width))),
                               limit.width);
    const double sy = std::min(static_cast<double>(std::ceil(static_cast<float>(placed.size.height / local.size.height))),
                               limit.height);
    platform::AffineTransform t = platform::transformMakeTranslation(local.origin.x, local.origin.y);
    t = platform::transformConcat(t, platform::transformMakeScale(sx, sy));
    t = platform::transformConcat(t, platform::transformMakeTranslation(placed.origin.x, placed.origin.y));
    setMaskTransform(t);
    if (manager)
        manager->enableRecordingChanges();
}

namespace {
// One geometry of the frame: a line from (sx, sy) to (ex, ey) or the point (sx, sy), as
// fractions of the local rectangle. "Top" is the edge at the smaller local y.
struct FrameGeometry {
    const char* identifier;
    bool isLine;
    double sx, sy, ex, ey;
    float priority;
};

// The four edges form a closed loop, each starting where the previous one ends. The vertical
// naming is the reverse of kFrameHandles, where top is y = 1. Points leave the end fractions
// unused, and priority goes from 1 for edges through 1.25 for middle lines to 1.5 for points.
constexpr FrameGeometry kFrameGeometry[] = {
    {"Top", true, 0, 0, 1, 0, 1.0f},      {"Right", true, 1, 0, 1, 1, 1.0f},   {"Bottom", true, 1, 1, 0, 1, 1.0f},
    {"Left", true, 0, 1, 0, 0, 1.0f},     {"TopLeft", false, 0, 0, 0, 0, 1.5f}, {"TopRight", false, 1, 0, 0, 0, 1.5f},
    {"BottomLeft", false, 0, 1, 0, 0, 1.5f}, {"BottomRight", false, 1, 1, 0, 0, 1.5f},
    {"MidX", true, 0.5, 0, 0.5, 1, 1.25f}, {"MidY", true, 0, 0.5, 1, 0.5, 1.25f}, {"Mid", false, 0.5, 0.5, 0, 0, 1.5f},
};
} // namespace

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNBaseAffineTransformRectObject::snappingGeometry() const
{
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry = MNBaseAffineTransformRotateObject::snappingGeometry();
    // Without a valid mask rectangle there is no frame to snap to, so only the inherited geometry
    // is returned.
    if (!hasValidMaskRect())
        return geometry;
    appendFrameSnappingGeometry(geometry, *this, untransformedMaskRectWithAdditionalSuperTransform(std::nullopt),
                                maskTransform());
    return geometry;
}

void MNBaseAffineTransformRectObject::appendFrameSnappingGeometry(std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& geometry,
                                                                  const MNBaseObject& object, const platform::Rect& local,
                                                                  const platform::AffineTransform& m)
{
    auto place = [&](double fx, double fy) { return platform::pointApplyTransform(at(local, fx, fy), m); };
    // The geometry takes a non-const object, hence the cast. The object must already be owned by a
    // shared pointer, otherwise shared_from_this throws.
    auto self = std::const_pointer_cast<platform::Object>(object.shared_from_this());
    for (const FrameGeometry& part : kFrameGeometry) {
        std::shared_ptr<MNBaseSnappingGeometry> made;
        if (part.isLine) {
            auto line = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(self, part.identifier);
            // The ends are transformed one by one, so rotated or sheared frames yield slanted
            // lines.
            line->setStartAndEndPoint(place(part.sx, part.sy), place(part.ex, part.ey));
            made = line;
        } else {
            auto point = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(self, part.identifier);
            point->setPoint(place(part.sx, part.sy));
            made = point;
        }
        made->setPriority(part.priority);
        geometry.push_back(std::move(made));
    }
}
