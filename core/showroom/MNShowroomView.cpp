/*
 * Turns mouse and wheel input into pan and zoom steps for the camera point of view, and passes
 * drawn frames on to the controller's delegates. The point of view is found through the weakly
 * held controller and its scene, so input does nothing while either is missing. Frames are
 * reported only once setShowroomController has run on a view that has a renderer.
 */
#include "core/showroom/MNShowroomView.h"

#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomController.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>

const platform::ClassInfo& MNShowroomView::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomView>("MNShowroomView", Object::classInfo()).registerClass();
    return info;
}

std::shared_ptr<MNShowroomView> MNShowroomView::create(std::shared_ptr<platform::scene3d::SceneRenderer> renderer)
{
    auto view = std::make_shared<MNShowroomView>();
    view->m_sceneView = std::move(renderer);
    if (view->m_sceneView)
        view->m_sceneView->setAntialiasingMode(proposedAntiAliasingMode());
    return view;
}

platform::scene3d::AntialiasingMode MNShowroomView::proposedAntiAliasingMode()
{
    return platform::scene3d::AntialiasingMode::Multisampling4X;
}

void MNShowroomView::setShowroomController(const std::shared_ptr<MNShowroomController>& controller)
{
    m_controller = controller;
    if (!m_sceneView)
        return;
    std::weak_ptr<MNShowroomController> weak = controller;
    // The renderer keeps this handler, so a strong capture would keep the controller alive with
    // it. The locked pointer holds the controller until the delegates have been told.
    m_sceneView->setFrameRenderedHandler([weak] {
        if (auto strong = weak.lock())
            strong->sendToDelegates(
                [&](MNShowroomControllerDelegate& d) { d.showroomControllerSceneViewDidRenderScene(*strong); });
    });
}

std::shared_ptr<MNShowroomCameraPointOfView> MNShowroomView::currentPointOfView() const
{
    auto controller = m_controller.lock();
    auto scene = controller ? controller->showroomScene() : nullptr;
    return scene ? scene->currentCameraPointOfView() : nullptr;
}

void MNShowroomView::mouseDown(const platform::Point& point)
{
    // A second press before the release keeps the first press point and its point of view.
    if (m_mouseIsDown)
        return;
    m_mouseIsDown = true;
    m_mouseDownPoint = point;
    // The drag turns the point of view that was current at the press: looking it up again
    // through the controller and the scene on every step cost a tenth of the step.
    m_dragPointOfView = currentPointOfView();
}

void MNShowroomView::mouseDragged(const platform::Point& point)
{
    // A drag without a press of ours (it began outside the view) turns nothing.
    if (!m_mouseIsDown)
        return;
    // The first step is measured from the press, so no movement is lost: a press at (100, 50) and
    // a drag to (104, 47) pan by (4, -3).
    if (!m_mouseIsDragging) {
        m_mouseIsDragging = true;
        m_lastMouseDragPoint = m_mouseDownPoint;
    }
    if (!m_dragPointOfView) // pressed before the scene had one
        m_dragPointOfView = currentPointOfView();
    if (m_dragPointOfView)
        m_dragPointOfView->panByDelta(point.x - m_lastMouseDragPoint.x, point.y - m_lastMouseDragPoint.y);
    // Moves on even without a point of view, so one that appears during the drag does not jump by
    // the whole distance so far.
    m_lastMouseDragPoint = point;
}

void MNShowroomView::mouseUp(const platform::Point&)
{
    if (!m_mouseIsDown)
        return;
    m_mouseIsDown = false;
    m_mouseDownPoint = {0, 0};
    m_mouseIsDragging = false;
    m_dragPointOfView.reset();
}

void MNShowroomView::scrollWheel(double deltaY, bool hasPreciseScrollingDeltas)
{
    if (!std::isfinite(deltaY))
        return;
    // One wheel line counts as ten precise points: it zooms by 1 * 10 * 0.005 = 0.05, a precise
    // delta of 1 by 0.005.
    if (auto pointOfView = currentPointOfView())
        pointOfView->zoomByDelta(deltaY * (hasPreciseScrollingDeltas ? 1.0 : 10.0) * 0.005);
}

void MNShowroomView::teardown()
{
    m_controller.reset();
    m_dragPointOfView.reset();
    // The renderer is shared and may outlive this view, so its handler, point of view and scene
    // are cleared explicitly.
    if (m_sceneView) {
        m_sceneView->setFrameRenderedHandler(nullptr);
        m_sceneView->setPointOfView(nullptr);
        m_sceneView->setScene(nullptr);
    }
    Object::teardown();
}
