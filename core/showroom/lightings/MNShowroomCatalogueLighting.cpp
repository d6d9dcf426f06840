/*
 * Builds light nodes and environment values from a lighting description, and changes the scene
 * while the lighting is applied. Each override runs the base class's step first and then adds to
 * it or overwrites its values. The two setup methods fill only this object, while applying and
 * removing change the scene itself. The description is held by reference, so it must outlive the
 * lighting.
 */
#include "core/showroom/lightings/MNShowroomCatalogueLighting.h"

#include "core/helpers/HelperLog.h"
#include "core/showroom/MNShowroomBaseScene.h"

using platform::scene3d::SceneLight;
using platform::scene3d::SceneNode;

namespace {

// The lighting's numbers are kept at single precision, as documents and the editors see them.
double single(double value)
{
    // The nearest float is widened again: 0.9 comes back as about 0.89999998, so it no longer
    // equals the double 0.9.
    return double(float(value));
}

} // namespace

void MNShowroomCatalogueLighting::setupLights()
{
    MNShowroomSceneBaseLighting::setupLights();
    for (const auto& row : m_description.lights) {
        // A fresh light for each row: what the row leaves unset keeps the light's own default and
        // never carries over from the row before.
        SceneLight light;
        light.type = row.type;
        light.intensity = row.intensity;
        if (row.outerAngle)
            light.spotOuterAngle = *row.outerAngle;
        light.castsShadow = row.shadows != MNShowroomLightDescription::Shadows::None;
        // Default shadows keep the light's own map settings; only Fine replaces these four values.
        if (row.shadows == MNShowroomLightDescription::Shadows::Fine) {
            light.shadowMapSize = 4096;
            light.shadowSampleCount = 32;
            light.shadowRadius = 5;
            light.shadowBias = 2000;
        }
        auto node = SceneNode::create(row.name);
        node->setLight(light);
        if (row.position)
            node->setPosition(*row.position);
        if (row.eulerAngles)
            node->setEulerAngles(*row.eulerAngles);
        lightNodes().push_back(node);
    }
}

void MNShowroomCatalogueLighting::setupLightingEnvironment()
{
    MNShowroomSceneBaseLighting::setupLightingEnvironment();
    setLightingEnvironmentFilePath(lightingEnvironmentFileURLForFileName(m_description.environmentMap));
    setLightingEnvironmentIntensity(single(m_description.environmentIntensity));
    if (m_description.backgroundColor)
        backgroundColor = m_description.backgroundColor;
    // The fog distances and exponent count only together with a fog colour; without one, all four
    // fog values stay as the base set them.
    if (m_description.fogColor) {
        fogColor = m_description.fogColor;
        fogStartDistance = single(m_description.fogStart);
        fogEndDistance = single(m_description.fogEnd);
        fogDensityExponent = single(m_description.fogExponent);
    }
}

void MNShowroomCatalogueLighting::applyLightingToShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene)
{
    MNShowroomSceneBaseLighting::applyLightingToShowroomScene(scene);
    // Read after the base call; without a loaded scene the background and the nodes are left
    // alone.
    auto own = showroomScene();
    if (!own || !own->scene())
        return;
    if (m_description.blackBackgroundWhileApplied)
        own->scene()->setBackground({platform::Color::black(), {}});
    setNamedNodesCastShadows(own, false);
}

void MNShowroomCatalogueLighting::removeLightingFromShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene)
{
    MNShowroomSceneBaseLighting::removeLightingFromShowroomScene(scene);
    if (!scene || !scene->scene())
        return;
    // Removal sets an empty background; the one from before the lighting was applied is not
    // remembered.
    if (m_description.blackBackgroundWhileApplied)
        scene->scene()->setBackground({});
    // Without this flag the named nodes stay shadowless after the lighting has gone.
    if (m_description.restoresShadows)
        setNamedNodesCastShadows(scene, true);
}

void MNShowroomCatalogueLighting::setNamedNodesCastShadows(const std::shared_ptr<MNShowroomBaseScene>& scene, bool casts) const
{
    // Both callers have checked that the scene and its loaded content exist; this loop relies on
    // it.
    for (const auto& name : m_description.shadowlessNodes) {
        auto node = scene->scene()->rootNode()->childNodeWithName(name, true);
        if (!node) {
            HelperLog::systemLog("Showroom lighting " + identifier() + ": the scene has no node \"" + name +
                                 "\"; its shadows stay as they are");
            continue;
        }
        node->setCastsShadow(casts);
    }
}
