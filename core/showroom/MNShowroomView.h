#pragma once

// The view a showroom draws into: the scene layer's renderer (the Qt Quick 3D view in the
// application, the headless renderer in tests), the back reference to its controller, to which
// it reports every drawn frame, and the mouse handling that orbits and zooms the current
// camera point of view. Coordinates are the view's, origin bottom left, y upwards; the widget
// that hosts the renderer (core/showroom/qt) turns its window events into these calls.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/scene3d/SceneRenderer.h"

#include <memory>

class MNShowroomCameraPointOfView;
class MNShowroomController;

class MNShowroomView : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the renderer and sets its antialiasing to `proposedAntiAliasingMode`.
    static std::shared_ptr<MNShowroomView> create(std::shared_ptr<platform::scene3d::SceneRenderer> renderer);

    // 4x multisampling: every graphics device we draw on does it fast enough (the renderer
    // is the same everywhere), so there is no device list to choose from.
    static platform::scene3d::AntialiasingMode proposedAntiAliasingMode();

    // The drawing view ("the SceneKit view" of the showroom).
    const std::shared_ptr<platform::scene3d::SceneRenderer>& sceneView() const { return m_sceneView; }
    std::shared_ptr<MNShowroomController> showroomController() const { return m_controller.lock(); }
    void setShowroomController(const std::shared_ptr<MNShowroomController>& controller);

    // --- Mouse and wheel (view coordinates, points)
    void mouseDown(const platform::Point& point);
    void mouseDragged(const platform::Point& point);
    void mouseUp(const platform::Point& point);
    // `deltaY`: lines of a wheel, or points of a device with precise deltas (a trackpad).
    void scrollWheel(double deltaY, bool hasPreciseScrollingDeltas);

    const platform::Point& mouseDownPoint() const { return m_mouseDownPoint; }
    bool mouseIsDown() const { return m_mouseIsDown; }
    bool mouseIsDragging() const { return m_mouseIsDragging; }
    const platform::Point& lastMouseDragPoint() const { return m_lastMouseDragPoint; }

    // Forgets the controller and stops showing the scene. Safe to repeat.
    void teardown() override;

private:
    std::shared_ptr<MNShowroomCameraPointOfView> currentPointOfView() const;

    std::shared_ptr<platform::scene3d::SceneRenderer> m_sceneView;
    std::weak_ptr<MNShowroomController> m_controller;
    platform::Point m_mouseDownPoint;
    bool m_mouseIsDown = false;
    bool m_mouseIsDragging = false;
    platform::Point m_lastMouseDragPoint;
    // Between press and release: the point of view the drag turns (it moves the camera only
    // while it stays the scene's current one).
    std::shared_ptr<MNShowroomCameraPointOfView> m_dragPointOfView;
};
