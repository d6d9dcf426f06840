#pragma once

// The view a showroom draws into: the scene layer's renderer (the Qt Quick 3D view in the
// application, the headless renderer in tests) and the back reference to its controller, to
// which it reports every drawn frame.

#include "platform/foundation/Object.h"
#include "platform/scene3d/SceneRenderer.h"

#include <memory>

class MNShowroomController;

class MNShowroomView : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNShowroomView> create(std::shared_ptr<platform::scene3d::SceneRenderer> renderer);

    // The drawing view ("the SceneKit view" of the showroom).
    const std::shared_ptr<platform::scene3d::SceneRenderer>& sceneView() const { return m_sceneView; }
    std::shared_ptr<MNShowroomController> showroomController() const { return m_controller.lock(); }
    void setShowroomController(const std::shared_ptr<MNShowroomController>& controller);

    // Forgets the controller and stops showing the scene. Safe to repeat.
    void teardown() override;

private:
    std::shared_ptr<platform::scene3d::SceneRenderer> m_sceneView;
    std::weak_ptr<MNShowroomController> m_controller;
};
