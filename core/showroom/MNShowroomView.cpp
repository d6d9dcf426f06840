#include "core/showroom/MNShowroomView.h"

#include "core/showroom/MNShowroomController.h"
#include "platform/foundation/ClassBuilder.h"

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
    return view;
}

void MNShowroomView::setShowroomController(const std::shared_ptr<MNShowroomController>& controller)
{
    m_controller = controller;
    if (!m_sceneView)
        return;
    std::weak_ptr<MNShowroomController> weak = controller;
    m_sceneView->setFrameRenderedHandler([weak] {
        if (auto strong = weak.lock())
            strong->sendToDelegates(
                [&](MNShowroomControllerDelegate& d) { d.showroomControllerSceneViewDidRenderScene(*strong); });
    });
}

void MNShowroomView::teardown()
{
    m_controller.reset();
    if (m_sceneView) {
        m_sceneView->setFrameRenderedHandler(nullptr);
        m_sceneView->setPointOfView(nullptr);
        m_sceneView->setScene(nullptr);
    }
    Object::teardown();
}
