#include "core/showroom/MNShowroomCameraPointOfView.h"

#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/scene3d/SceneAnimation.h"

#include <algorithm>
#include <cmath>

using platform::scene3d::Vec3;

const platform::ClassInfo& MNShowroomCameraPointOfView::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomCameraPointOfView>("MNShowroomCameraPointOfView", Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNShowroomCameraPointOfView> MNShowroomCameraPointOfView::initWithIdentifierAndShowroomScene(
    const std::string& identifier, const std::shared_ptr<MNShowroomBaseScene>& scene)
{
    auto made = std::make_shared<MNShowroomCameraPointOfView>();
    made->m_identifier = identifier;
    made->m_scene = scene;
    return made;
}

std::string MNShowroomCameraPointOfView::localizedDisplayName() const
{
    return MNShowroomSupport::localized("_MNShowroomCameraPointOfView_" + m_identifier);
}

Vec3 MNShowroomCameraPointOfView::cameraPosition(const Orbit& o)
{
    return o.target + Vec3{std::cos(o.elevation) * std::sin(o.azimuth), std::sin(o.elevation),
                           std::cos(o.elevation) * std::cos(o.azimuth)} *
                          o.distance;
}

Vec3 MNShowroomCameraPointOfView::cameraEulerAngles(const Orbit& o)
{
    return {-o.elevation, o.azimuth, 0};
}

void MNShowroomCameraPointOfView::resetToDefaults()
{
    m_orbit = m_defaultOrbit;
    ++m_resetCount;
}

void MNShowroomCameraPointOfView::updateSceneKitCameraAnimated(bool animated)
{
    auto scene = m_scene.lock();
    if (!scene || !scene->cameraNode())
        return;
    const auto& node = scene->cameraNode();
    platform::scene3d::SceneTransaction::begin();
    platform::scene3d::SceneTransaction::setAnimationDuration(animated ? 1.5 : 0.0);
    node->setPosition(cameraPosition(m_orbit));
    node->setEulerAngles(cameraEulerAngles(m_orbit));
    auto camera = node->camera().value_or(platform::scene3d::SceneCamera{});
    camera.fieldOfView = m_orbit.fieldOfView;
    node->setCamera(camera);
    platform::scene3d::SceneTransaction::commit();
}

void MNShowroomCameraPointOfView::updatePropertiesForModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location)
{
    if (!location)
        return;
    float minimal = 0;
    m_orbit.target = location->modelCenterPositionAndMinimalDistance(minimal);
    m_defaultOrbit.target = m_orbit.target;
    // Far enough that the model fills about two thirds of the picture's height.
    const double needed = minimal > 0 ? minimal / std::tan(m_orbit.fieldOfView * M_PI / 360.0) * 1.5 : 0.0;
    m_orbit.distance = std::max(m_orbit.distance, needed);
    m_defaultOrbit.distance = std::max(m_defaultOrbit.distance, needed);
}

std::optional<platform::ValueDictionary> MNShowroomCameraPointOfView::saveState() const
{
    return platform::ValueDictionary{{"azimuth", m_orbit.azimuth},
                                     {"elevation", m_orbit.elevation},
                                     {"distance", m_orbit.distance},
                                     {"fieldOfView", m_orbit.fieldOfView}};
}

void MNShowroomCameraPointOfView::restoreFromSaveState(const platform::ValueDictionary& state)
{
    if (auto v = MNShowroomSupport::finiteNumber(state, "azimuth"))
        m_orbit.azimuth = *v;
    if (auto v = MNShowroomSupport::finiteNumber(state, "elevation"))
        m_orbit.elevation = std::clamp(*v, -1.5, 1.5);
    if (auto v = MNShowroomSupport::finiteNumber(state, "distance"))
        m_orbit.distance = std::clamp(*v, 0.01, 1000.0);
    if (auto v = MNShowroomSupport::finiteNumber(state, "fieldOfView"))
        m_orbit.fieldOfView = std::clamp(*v, 5.0, 120.0);
    updateSceneKitCameraAnimated(false);
}

void MNShowroomCameraPointOfView::teardown()
{
    m_scene.reset();
    Object::teardown();
}
