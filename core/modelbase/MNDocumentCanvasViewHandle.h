#pragma once

// One draggable marker on the canvas. Providers (objects, on-canvas editors) get their handles
// from the canvas view with handleForIdentifierForObject() and set type, position and flags
// every time they are asked; the view keeps the handle alive while its provider keeps
// returning the identifier, draws it and routes its drags back to the provider.
//
// Drawing kinds (type): 0 point ring, 1 corner ring, 2 small side ring, 3 subpath start,
// 4 path point, 5 control point square, 6 curved double arrow (rotation), 7 straight double
// arrow, 8 and 9 bars with a pointer, 10 to 12 colour swatches on a stem; other values draw
// nothing.
//
// Main thread only.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class MNDocumentCanvasViewHandlePresentation;
class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewHandleProvider;

class MNDocumentCanvasViewHandle : public platform::Object {
public:
    // The handle kinds that model code chooses.
    enum Type : std::int32_t {
        TypePoint = 0,
        TypeCorner = 1,
        TypeSide = 2,
        TypeSubpathStart = 3,
        TypePathPoint = 4,
        TypeControlPoint = 5,
        TypeRotate = 6,
        TypeSize = 7,
        TypeBarStart = 8,
        TypeBar = 9,
        TypeColorSwatch = 10,
        TypeColorSwatchWithTick = 11,
        TypeFillMarker = 12,
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A handle with identifier, provider and view set, the other fields at their defaults.
    static std::shared_ptr<MNDocumentCanvasViewHandle> create(std::string identifier,
                                                              const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object,
                                                              MNDocumentCanvasViewServices* canvas);

    // The view that made the handle. The view owns its handles and outlives them.
    MNDocumentCanvasViewServices* canvas() const { return m_canvas; }
    void setCanvas(MNDocumentCanvasViewServices* canvas) { m_canvas = canvas; }
    // The provider; not owned.
    std::shared_ptr<MNDocumentCanvasViewHandleProvider> object() const { return m_object.lock(); }
    void setObject(const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) { m_object = object; }
    // Unique per provider.
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    // In the coordinate space of the provider's canvas.
    platform::Point position() const { return m_position; }
    void setPosition(platform::Point position) { m_position = position; }
    platform::Point relatedPosition() const { return m_relatedPosition; }
    void setRelatedPosition(platform::Point position) { m_relatedPosition = position; }
    bool showRelatedPositionConnection() const { return m_showRelatedPositionConnection; }
    void setShowRelatedPositionConnection(bool yes) { m_showRelatedPositionConnection = yes; }
    // Degrees; the shape turns about the handle's centre.
    float rotation() const { return m_rotation; }
    void setRotation(float rotation) { m_rotation = rotation; }
    float scaling() const { return m_scaling; }
    void setScaling(float scaling) { m_scaling = scaling; }
    // Higher lies on top and wins the hit test.
    float priority() const { return m_priority; }
    void setPriority(float priority) { m_priority = priority; }
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t type) { m_type = type; }

    // Free for the provider; an equal value keeps the stored one.
    const platform::Value& userData() const { return m_userData; }
    void setUserData(const platform::Value& value);
    const platform::Value& userData2() const { return m_userData2; }
    void setUserData2(const platform::Value& value);

    bool isSelected() const { return m_isSelected; }
    // A change asks the view to redraw the handle.
    void setIsSelected(bool yes);
    bool canBeSelected() const { return m_canBeSelected; }
    void setCanBeSelected(bool yes) { m_canBeSelected = yes; }
    bool supportsAxisAlignedDrag() const { return m_supportsAxisAlignedDrag; }
    void setSupportsAxisAlignedDrag(bool yes) { m_supportsAxisAlignedDrag = yes; }
    bool supportsSnapping() const { return m_supportsSnapping; }
    void setSupportsSnapping(bool yes) { m_supportsSnapping = yes; }
    bool canHideDuringDrag() const { return m_canHideDuringDrag; }
    void setCanHideDuringDrag(bool yes) { m_canHideDuringDrag = yes; }

    // Drag state kept by the view.
    platform::Point dragStartPoint() const { return m_dragStartPoint; }
    void setDragStartPoint(platform::Point point) { m_dragStartPoint = point; }
    platform::Point dragStartPosition() const { return m_dragStartPosition; }
    void setDragStartPosition(platform::Point point) { m_dragStartPosition = point; }
    platform::Point lastDraggingDelta() const { return m_lastDraggingDelta; }
    void setLastDraggingDelta(platform::Point delta) { m_lastDraggingDelta = delta; }
    bool handleHasBeenDraggedAfterMouseDown() const { return m_handleHasBeenDraggedAfterMouseDown; }
    void setHandleHasBeenDraggedAfterMouseDown(bool yes) { m_handleHasBeenDraggedAfterMouseDown = yes; }

    // Redisplay request for the handle's layer.
    void handleDidChange();

    // The size of a kind in view pixels before `scaling`; kinds without a shape take the
    // corner's size.
    static platform::Size baseSizeForType(std::int32_t type);
    // The layer, made by the view on demand (a new one when the old one lost its view) and laid
    // out for the view's zoom: sized in canvas units so it keeps its pixel size, turned about its
    // centre.
    const std::shared_ptr<MNDocumentCanvasViewHandlePresentation>& layer() const { return m_layer; }
    std::shared_ptr<MNDocumentCanvasViewHandlePresentation> handleLayerForCanvas(MNDocumentCanvasViewServices& canvas);
    // Detaches and drops the layer.
    void removeAndForgetLayers();
    // `position` in view coordinates, for pickers placed next to the handle; (0, 0) when the
    // provider's canvas is not shown.
    platform::Point currentPositionInViewCoordinates() const;

    // --- Event steps, sent by the view's handle dragging (points in the provider's canvas).
    void mouseDownInsideHandleWithModifiers(std::uint64_t modifiers);
    void willBeginDraggingWithPoint(platform::Point point);
    // The provider hears the total delta since the press, not the step.
    void draggedToPointWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        platform::Point point, bool proportionalModifier, bool secondaryProportionalModifier, bool snappingDisabledModifier);
    void didEndDraggingWithPoint(platform::Point point);
    void mouseUpInsideHandle();
    void mouseDoubleClickedWithModifiers(std::uint64_t modifiers);

    void teardown() override;

private:
    MNDocumentCanvasViewServices* m_canvas = nullptr;
    std::weak_ptr<MNDocumentCanvasViewHandleProvider> m_object;
    std::string m_identifier;
    platform::Point m_position;
    platform::Point m_relatedPosition;
    bool m_showRelatedPositionConnection = false;
    float m_rotation = 0.0f;
    float m_scaling = 1.0f;
    float m_priority = 0.5f;
    std::int32_t m_type = TypePoint;
    platform::Value m_userData;
    platform::Value m_userData2;
    bool m_isSelected = false;
    bool m_canBeSelected = false;
    bool m_supportsAxisAlignedDrag = true;
    bool m_supportsSnapping = true;
    bool m_canHideDuringDrag = true;
    platform::Point m_dragStartPoint;
    platform::Point m_dragStartPosition;
    platform::Point m_lastDraggingDelta;
    bool m_handleHasBeenDraggedAfterMouseDown = false;
    std::shared_ptr<MNDocumentCanvasViewHandlePresentation> m_layer;
};
