// The handles of a selected group: four corners and four sides on the (possibly turned) frame
// of its sub-objects, which scale the group about the opposite corner or side, and a rotation
// handle whose angle snaps to other objects' edges and to multiples of 45 degrees. All changes
// of one drag form one undo step.

#include "core/model/MNGroupObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNSnappingMath.h"

#include <algorithm>
#include <array>
#include <string_view>

using MNSnappingMath::turnedAboutCenter;

namespace {
// Opening and closing the undo group must pass the same label, so both take it from here.
constexpr std::string_view kUndoLabel = "Group Handle Drag";

// One row per frame handle. The fractions place it before the frame is turned, and rotationOffset
// is added in degrees to the group's angle.
struct HandleLayout {
    const char* identifier;
    // Position in the unturned frame as fractions of (w, h) from (x, y).
    double fx, fy;
    std::int32_t type;
    float rotationOffset;
    // 0 always, 1 when w is wide enough, 2 when h is high enough.
    int condition;
};

// Each identifier here needs a row in kResizeRules, because a drag finds its rule by that string
// and a handle without one resizes nothing.
constexpr std::array<HandleLayout, 8> kFrameHandles{{
    {"GroupRect-TopLeft", 0, 0, MNDocumentCanvasViewHandle::TypeCorner, 270, 0},
    {"GroupRect-BottomLeft", 0, 1, MNDocumentCanvasViewHandle::TypeCorner, 0, 0},
    {"GroupRect-TopRight", 1, 0, MNDocumentCanvasViewHandle::TypeCorner, 180, 0},
    {"GroupRect-BottomRight", 1, 1, MNDocumentCanvasViewHandle::TypeCorner, 90, 0},
    {"GroupRectSide-Top", 0.5, 0, MNDocumentCanvasViewHandle::TypeSide, 270, 1},
    {"GroupRectSide-Bottom", 0.5, 1, MNDocumentCanvasViewHandle::TypeSide, 90, 1},
    {"GroupRectSide-Left", 0, 0.5, MNDocumentCanvasViewHandle::TypeSide, 0, 2},
    {"GroupRectSide-Right", 1, 0.5, MNDocumentCanvasViewHandle::TypeSide, 180, 2},
}};

// Growth of the frame per unit of the turned delta and the fixed point as fractions of the
// start frame, per resize handle.
struct ResizeRule {
    const char* identifier;
    // A sign of -1 makes a pull towards smaller coordinates enlarge the frame; 0 keeps that side
    // at its starting length.
    double gx, gy;
    double rx, ry;
    // Only corners obey the proportional modifier.
    bool corner;
};

// For the top left corner, a delta of (-10,-5) in frame axes grows the frame by 10 and 5, while
// the point at (1,1), the opposite corner, stays put.
constexpr std::array<ResizeRule, 8> kResizeRules{{
    {"GroupRect-BottomRight", 1, 1, 0, 0, true},
    {"GroupRect-BottomLeft", -1, 1, 1, 0, true},
    {"GroupRect-TopRight", 1, -1, 0, 1, true},
    {"GroupRect-TopLeft", -1, -1, 1, 1, true},
    {"GroupRectSide-Top", 0, -1, 0.5, 1, false},
    {"GroupRectSide-Bottom", 0, 1, 0.5, 0, false},
    {"GroupRectSide-Left", -1, 0, 1, 0.5, false},
    {"GroupRectSide-Right", 1, 0, 0, 0.5, false},
}};
} // namespace

// Lays the handles out on the unturned frame and then turns each position by -rho about the
// centre, so they follow the group's angle.
MNDocumentCanvasViewHandleProvider::HandleList MNGroupObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    if (m_subObjects.empty() || canvas.isInSingleObjectToolMode())
        return {};
    const platform::Point center = pointToUseAsCenterForRotation();
    const platform::Rect rect = unrotatedRectOfSubObjectsWithCenter(center);
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Written as a negated comparison so that a size that is not a number is refused as well as
    // zero.
    if (!(w > 0) || !(h > 0))
        return {};
    const float rho = m_rotationForHandles;
    auto self = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(shared_from_this());

    HandleList handles;
    for (const HandleLayout& layout : kFrameHandles) {
        // Top and bottom handles sit halfway along the width, so they depend on w, and left and
        // right ones on h. Corners have condition 0 and stay on small frames.
        if ((layout.condition == 1 && w < kMinimumSideForSideHandles) ||
            (layout.condition == 2 && h < kMinimumSideForSideHandles))
            continue;
        auto handle = canvas.handleForIdentifierForObject(layout.identifier, self);
        handle->setPosition(turnedAboutCenter(platform::Point(x + w * layout.fx, y + h * layout.fy), center, -rho));
        handle->setType(layout.type);
        handle->setRotation(rho + layout.rotationOffset);
        handle->setSupportsAxisAlignedDrag(true);
        handle->setSupportsSnapping(true);
        handles.push_back(handle);
    }
    // Dividing by the zoom keeps the gap to the rotation handle constant on screen: 10 canvas
    // units at zoom 2, 40 at zoom 0.5.
    const double zoom = canvas.zoomFactor();
    // A view without a zoom yet draws at 1.
    const double distance = 20.0 / (zoom > 0 ? zoom : 1.0);
    auto rotate = canvas.handleForIdentifierForObject("Rotate", self);
    rotate->setPosition(turnedAboutCenter(platform::Point(x + w / 2, y + h + distance), center, -rho));
    rotate->setType(MNDocumentCanvasViewHandle::TypeRotate);
    rotate->setRotation(rho);
    rotate->setSupportsAxisAlignedDrag(false);
    rotate->setSupportsSnapping(false);
    handles.push_back(rotate);
    return handles;
}

// Records the frame and centre against which every later step of the drag is measured. The undo
// group opened here is closed in didFinishMovingHandle, so the two calls must come in pairs.
void MNGroupObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseObject::willBeginMovingHandle(handle);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kUndoLabel);
    const platform::Point center = pointToUseAsCenterForRotation();
    m_handleDragStartRect = unrotatedRectOfSubObjectsWithCenter(center);
    m_handleDragStartCenterPoint = center;
}

// The delta counts from the start of the drag, not from the previous step, since it is added to
// the start frame. The rotation handle ignores it and works from its own position.
void MNGroupObject::handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
    const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
    bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    MNBaseObject::handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    if (!handle)
        return;
    const std::string& identifier = handle->identifier();
    const float rho = m_rotationForHandles;

    if (identifier == "Rotate") {
        const platform::Point position = handle->position();
        const platform::Point v(m_handleDragStartCenterPoint.x - position.x, m_handleDragStartCenterPoint.y - position.y);
        // The factor is -180/pi, which turns radians into degrees and reverses the sense of
        // turning. The 90 is taken off because the unturned handle lies straight along y from the
        // centre, not along x.
        const double wanted = HVGeometryHelper::angleOfRayXAndY(v.x, v.y) * -57.29577951308232 - 90.0;
        double correction = 0;
        std::optional<MNSnappingDisplayGeometryList> display;
        MNDocumentCanvasViewServices* canvas = handle->canvas();
        auto container = objectsContainer();
        if (!snappingDisabledModifier && container) {
            // The other objects' geometry is gathered at the first step that needs it and reused
            // until the drag ends. The group and all its members are excluded, or it would snap to
            // itself.
            if (m_cachedSnappingGeometryForCurrentRotate.empty()) {
                const MNBaseObjectList presented =
                    canvas ? canvas->presentedObjectsFromActiveObjectsContainer() : MNBaseObjectList{};
                m_cachedSnappingGeometryForCurrentRotate =
                    container->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
                        MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(
                            {std::static_pointer_cast<MNBaseObject>(shared_from_this())}),
                        presented);
            }
            // The snapping code counts angles the other way, so the sign is flipped going in and
            // coming out. With 44 wanted, -44 goes in; a returned -1 leads to -45 there, and the
            // correction of 1 gives 45 here.
            correction = -container->snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
                -wanted, m_cachedSnappingGeometryForCurrentRotate, snappingGeometry(), &display);
        }
        const double rotation = wanted + correction;
        // Members turn by the difference from the angle held before this step, again with the
        // opposite sign: from 30 to 45 the delta is -15. Storing the new angle afterwards gives
        // the next step its starting value.
        rotateByDelta(static_cast<float>(rho - rotation));
        setRotationForHandles(rotation);
        // With snapping disabled the display list is still handed over, though empty.
        if (canvas)
            canvas->displaySnappingGeometryInObjectsContainer(display, canvas->activeObjectsContainer());
        return;
    }

    const auto rule = std::find_if(kResizeRules.begin(), kResizeRules.end(),
                                   [&](const ResizeRule& r) { return identifier == r.identifier; });
    if (rule == kResizeRules.end())
        return;
    // The present frame is measured about the centre from the start of the drag, so that it can be
    // compared with the start frame.
    const platform::Rect current = unrotatedRectOfSubObjectsWithCenter(m_handleDragStartCenterPoint);
    const platform::Rect& start = m_handleDragStartRect;
    const double x0 = start.origin.x, y0 = start.origin.y, w0 = start.size.width, h0 = start.size.height;
    // A frame that has collapsed to nothing cannot be scaled back out of it.
    if (!(current.size.width > 0) || !(current.size.height > 0))
        return;
    // Brings the canvas delta into the frame's own axes, the inverse of the -rho turn used for
    // positions.
    const platform::Point inFrame = turnedAboutCenter(delta, platform::Point(0, 0), rho);
    const double grownWidth = rule->gx * inFrame.x;
    const double grownHeight = rule->gy * inFrame.y;
    // The fixed point comes from the start frame, so it does not drift as the group changes size.
    const platform::Point reference =
        turnedAboutCenter(platform::Point(x0 + w0 * rule->rx, y0 + h0 * rule->ry), m_handleDragStartCenterPoint, -rho);
    // Pulling a handle past the fixed point stops at the minimum side instead of turning the frame
    // inside out.
    double width = std::max(w0 + grownWidth, kMinimumHandleResizeSide);
    const double height = std::max(h0 + grownHeight, kMinimumHandleResizeSide);
    // Height leads and the sideways pull is ignored: a 200 by 100 frame pulled to height 150
    // becomes 300 wide.
    if (proportionalModifier && rule->corner && h0 > 0)
        width = w0 * height / h0;
    // Earlier steps have already scaled the members, so the factors are relative to the present
    // size. From 100 to 120 the factor is 1.2, and on to 130 it is 130/120.
    scaleByDeltaWithReferencePoint(width / current.size.width, height / current.size.height, reference);
}

// Clears the snapping cache because other objects may move before the next drag. The undo group
// closes before the base class is told, mirroring the order at the start.
void MNGroupObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    m_cachedSnappingGeometryForCurrentRotate.clear();
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kUndoLabel);
    MNBaseObject::didFinishMovingHandle(handle);
}
