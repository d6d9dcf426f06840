/*
 * Turns pointer steps into handle positions and passes them on to the provider, and sizes the
 * handle's layer so that it looks equally large at every zoom. A drag runs from mouse down through
 * begin, any number of moves and end to mouse up; the moves rely on the start point and start
 * position stored at the beginning. The provider is held weakly and locked for each step, so a
 * step whose provider is gone still updates the handle's own state. The steps pass the handle on
 * through shared_from_this(), so it must be owned by a shared pointer, as create() arranges.
 */
#include "core/modelbase/MNDocumentCanvasViewHandle.h"

#include "core/modelbase/MNDocumentCanvasViewHandlePresentation.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>
#include <numbers>

const platform::ClassInfo& MNDocumentCanvasViewHandle::classInfo()
{
    // Built on the first call and reused afterwards. The identifier is registered with a getter
    // alone, so it cannot be set through the class information.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewHandle>("MNDocumentCanvasViewHandle", platform::Object::classInfo())
            .property("identifier", [](const MNDocumentCanvasViewHandle& h) { return h.identifier(); })
            .property("position", &MNDocumentCanvasViewHandle::position, &MNDocumentCanvasViewHandle::setPosition)
            .property("rotation", &MNDocumentCanvasViewHandle::rotation, &MNDocumentCanvasViewHandle::setRotation)
            .property("type", &MNDocumentCanvasViewHandle::type, &MNDocumentCanvasViewHandle::setType)
            .property("isSelected", &MNDocumentCanvasViewHandle::isSelected, &MNDocumentCanvasViewHandle::setIsSelected)
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasViewHandle::create(std::string identifier, const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object,
                                   MNDocumentCanvasViewServices* canvas)
{
    auto handle = std::make_shared<MNDocumentCanvasViewHandle>();
    handle->m_identifier = std::move(identifier);
    // Stored as a weak pointer: the handle does not keep its provider alive.
    handle->m_object = object;
    handle->m_canvas = canvas;
    return handle;
}

void MNDocumentCanvasViewHandle::setUserData(const platform::Value& value)
{
    // Neither user data setter asks for a redraw, unlike setIsSelected().
    if (value == m_userData)
        return;
    m_userData = value;
}

void MNDocumentCanvasViewHandle::setUserData2(const platform::Value& value)
{
    if (value == m_userData2)
        return;
    m_userData2 = value;
}

void MNDocumentCanvasViewHandle::setIsSelected(bool yes)
{
    if (yes == m_isSelected)
        return;
    m_isSelected = yes;
    handleDidChange();
}

void MNDocumentCanvasViewHandle::handleDidChange()
{
    // Without a layer there is nothing to redraw; handleLayerForCanvas() lays out a new one from
    // the current fields.
    if (m_layer)
        m_layer->handleDidChange();
}

platform::Size MNDocumentCanvasViewHandle::baseSizeForType(std::int32_t type)
{
    switch (type) {
    case TypeSide:
        return {10, 10};
    case TypeControlPoint:
        return {8, 8};
    case TypeRotate:
        return {26, 20};
    case TypeSize:
        return {24, 20};
    case TypeBarStart:
    case TypeBar:
        return {20, 20};
    case TypeColorSwatch:
    case TypeColorSwatchWithTick:
    case TypeFillMarker:
        return {48, 48};
    default:
        return {14, 14};
    }
}

std::shared_ptr<MNDocumentCanvasViewHandlePresentation>
MNDocumentCanvasViewHandle::handleLayerForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // A layer that lost its view is told to forget this handle before it is replaced, because
    // something else may still hold it and would otherwise keep referring to the handle.
    if (!m_layer || !m_layer->isInView()) {
        if (m_layer)
            m_layer->forgetHandle();
        m_layer = canvas.makePresentationForHandle(*this);
    }
    const platform::Size base = baseSizeForType(m_type);
    double zoom = canvas.zoomFactor();
    // Written as a negated comparison so that NaN is caught along with zero and negative zooms;
    // the size is divided by this value below.
    if (!(zoom > 0) || !std::isfinite(zoom))
        zoom = 1;
    const double scaling = std::isfinite(m_scaling) ? m_scaling : 1.0;
    // Dividing by the zoom cancels the view's magnification. A corner handle with scaling 1 at
    // zoom 2 is 14 / 2 = 7 canvas units wide, which shows as 14 points.
    const platform::Size s(std::round(base.width) * scaling / zoom, std::round(base.height) * scaling / zoom);

    // The shape turns about the handle's centre.
    const double radians = -static_cast<double>(std::isfinite(m_rotation) ? m_rotation : 0.0f) * std::numbers::pi / 180.0;
    // Moves the centre to the origin, turns, then moves back; without the two translations the
    // shape would swing about its corner. The angle is negated, so a rotation of 90 becomes -pi/2.
    platform::AffineTransform t = platform::transformMakeTranslation(-s.width / 2, -s.height / 2);
    t = platform::transformConcat(t, platform::transformMakeRotation(radians));
    t = platform::transformConcat(t, platform::transformMakeTranslation(s.width / 2, s.height / 2));
    // A handle at a position that is not a number is kept out of sight and out of reach.
    const bool finite = std::isfinite(m_position.x) && std::isfinite(m_position.y);
    // The frame is centred on the position: 7 by 7 units at (100, 50) start at (96.5, 46.5).
    m_layer->layOutForHandle(t, finite,
                             platform::Rect(m_position.x - s.width / 2, m_position.y - s.height / 2, s.width, s.height),
                             m_showRelatedPositionConnection);
    return m_layer;
}

void MNDocumentCanvasViewHandle::removeAndForgetLayers()
{
    if (!m_layer)
        return;
    // The member is emptied before detaching, so a call back into the handle finds no layer, while
    // the local pointer keeps the layer alive until the detach returns.
    auto layer = std::move(m_layer);
    m_layer = nullptr;
    layer->detachFromHandle();
}

platform::Point MNDocumentCanvasViewHandle::currentPositionInViewCoordinates() const
{
    const auto provider = object();
    if (!m_canvas || !provider)
        return {};
    return m_canvas->convertObjectContainerSpacePointToViewBounds(m_position, provider->objectsContainerToAssociateHandlesWith());
}

// --- Event steps ----------------------------------------------------------------------------------

void MNDocumentCanvasViewHandle::mouseDownInsideHandleWithModifiers(std::uint64_t modifiers)
{
    // Cleared before the early return, so that handles which cannot be selected also start each
    // press as not dragged.
    m_handleHasBeenDraggedAfterMouseDown = false;
    if (!m_canBeSelected || !m_canvas)
        return;
    const bool shift = (modifiers & MNDocumentCanvasViewServices::kShiftKeyMask) != 0;
    auto self = std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this());
    // A plain press on a selected handle changes nothing, so a selection of several handles
    // survives the start of a drag. With shift the press toggles this handle alone; without it, an
    // unselected handle replaces the whole selection.
    if (m_isSelected) {
        if (shift)
            m_canvas->removeSelectedHandle(self);
    } else if (shift) {
        m_canvas->addSelectedHandle(self);
    } else {
        m_canvas->setSelectedHandles({self});
    }
}

void MNDocumentCanvasViewHandle::willBeginDraggingWithPoint(platform::Point point)
{
    m_dragStartPoint = point;
    m_dragStartPosition = m_position;
    if (auto provider = object())
        provider->willBeginMovingHandle(std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this()));
}

void MNDocumentCanvasViewHandle::draggedToPointWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
    platform::Point point, bool proportionalModifier, bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    // Measured from the press, not from the previous step, so a position the provider corrects
    // does not add up over the drag. Pressed at (10, 10) with the handle at (100, 50), a pointer
    // at (13, 14) gives delta (3, 4) and position (103, 54).
    const platform::Point delta(point.x - m_dragStartPoint.x, point.y - m_dragStartPoint.y);
    const platform::Point position(m_dragStartPosition.x + delta.x, m_dragStartPosition.y + delta.y);
    // Must be taken before m_position is overwritten; it is the step from wherever the last move
    // or the provider left the handle.
    m_lastDraggingDelta = platform::Point(position.x - m_position.x, position.y - m_position.y);
    m_position = position;
    m_handleHasBeenDraggedAfterMouseDown = true;
    // Told after the position is stored, so the provider can read the proposed position or replace
    // it; the redraw comes last and shows the result.
    if (auto provider = object())
        provider->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this()), delta, proportionalModifier,
            secondaryProportionalModifier, snappingDisabledModifier);
    handleDidChange();
}

void MNDocumentCanvasViewHandle::didEndDraggingWithPoint(platform::Point)
{
    // The provider goes first, while the drag's start values can still be read; they are cleared
    // afterwards.
    if (auto provider = object())
        provider->didFinishMovingHandle(std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this()));
    m_dragStartPoint = platform::Point();
    m_dragStartPosition = platform::Point();
}

void MNDocumentCanvasViewHandle::mouseUpInsideHandle()
{
    // Called before the flag is cleared, so the provider can still tell a click from the end of a
    // drag.
    if (auto provider = object())
        provider->mouseUpInsideHandle(std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this()));
    m_handleHasBeenDraggedAfterMouseDown = false;
}

void MNDocumentCanvasViewHandle::mouseDoubleClickedWithModifiers(std::uint64_t)
{
    if (auto provider = object())
        provider->handleHasBeenDoubleClicked(std::static_pointer_cast<MNDocumentCanvasViewHandle>(shared_from_this()));
}

void MNDocumentCanvasViewHandle::teardown()
{
    // The layer goes first, while the handle is still complete. Once provider and canvas are
    // cleared, late event steps no longer reach either of them.
    removeAndForgetLayers();
    m_userData = platform::Value();
    m_userData2 = platform::Value();
    m_object.reset();
    m_canvas = nullptr;
    platform::Object::teardown();
}
