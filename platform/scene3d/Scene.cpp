/*
 * Setters store their value first and then call changed(), which stamps the scene with a fresh
 * number from the shared counter and raises its own count.
 */
#include "platform/scene3d/Scene.h"

#include "platform/scene3d/SceneChange.h"

namespace platform::scene3d {

Scene::Scene() : m_root(SceneNode::create("root"))
{
    // Takes a number directly instead of through changed(), so a new scene has a revision but zero
    // changes.
    m_revision = nextSceneGraphGeneration();
}

void Scene::changed()
{
    m_revision = nextSceneGraphGeneration();
    ++m_changeCount;
}

void Scene::setBackground(SceneBackground background)
{
    m_background = std::move(background);
    changed();
}

void Scene::setLightingEnvironmentFile(std::string path)
{
    m_probeFile = std::move(path);
    changed();
}

void Scene::setLightingEnvironmentIntensity(double intensity)
{
    m_probeIntensity = intensity;
    changed();
}

void Scene::setFog(const SceneFog& fog)
{
    m_fog = fog;
    changed();
}

void Scene::setWantsScreenSpaceReflection(bool wants)
{
    if (m_wantsReflection == wants)
        return;
    m_wantsReflection = wants;
    changed();
}

} // namespace platform::scene3d
