/*
 * Holds the values of one lighting and writes them to the scene it is attached to.
 * setShowroomScene is the switch: it clears the old scene, remembers the new one and writes the
 * stored values to it. While attached, the setters pass changes straight on; while detached they
 * only store, and the values go out with the next apply. Property access by name and
 * restoreFromSaveState both end in these setters. The scene is held weakly, so a lighting does not
 * keep its scene alive.
 */
#include "core/showroom/MNShowroomSceneBaseLighting.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNShowroomSupport::localized;

namespace {

std::string textureFileURL(const std::string& fileName)
{
    return platform::FileSystem::appendingPathComponent(MNShowroomController::showroomTexturesURL(), fileName);
}

} // namespace

const platform::ClassInfo& MNShowroomSceneBaseLighting::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomSceneBaseLighting>("MNShowroomSceneBaseLighting", Object::classInfo())
            .property(
                "lightingEnvironmentFilePath",
                [](const MNShowroomSceneBaseLighting& l) {
                    return l.lightingEnvironmentFilePath() ? Value(*l.lightingEnvironmentFilePath()) : Value();
                },
                [](MNShowroomSceneBaseLighting& l, Value v) {
                    // A value that is not a string unsets the path, just as a null one does; the
                    // getter above gives null for an unset path.
                    l.setLightingEnvironmentFilePath(v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt);
                })
            .property(
                "lightingEnvironmentIntensity",
                [](const MNShowroomSceneBaseLighting& l) {
                    return l.lightingEnvironmentIntensity() ? Value(*l.lightingEnvironmentIntensity()) : Value();
                },
                [](MNShowroomSceneBaseLighting& l, Value v) {
                    l.setLightingEnvironmentIntensity(v.isNull() ? std::nullopt : v.toDouble());
                })
            .registerClass();
    return info;
}

// Runs after construction because both set-up calls are virtual: from a constructor they would not
// reach a subclass's override. The identifier is set first so that overrides can read it. Within
// make no scene is attached yet, so values set by an override are only stored.
void MNShowroomSceneBaseLighting::initWithIdentifier(const std::string& identifier)
{
    m_identifier = identifier;
    setupLights();
    setupLightingEnvironment();
}

// The base lighting has no light nodes. The list is private, so a subclass fills it through
// lightNodes().
void MNShowroomSceneBaseLighting::setupLights()
{
    m_lightNodes.clear();
}

std::string MNShowroomSceneBaseLighting::localizedDisplayName() const
{
    // The key is put together at run time, so a new or renamed identifier needs a matching string:
    // "x" looks up "_MNShowroomSceneBaseLighting_x".
    return localized("_MNShowroomSceneBaseLighting_" + m_identifier);
}

std::string MNShowroomSceneBaseLighting::lightingEnvironmentFileURLForFileName(const std::string& fileName)
{
    return platform::FileSystem::appendingPathComponent(MNShowroomController::showroomEnvironmentMapsURL(), fileName);
}

// The names are also the tails of the localization keys in propertyEditorDictionaries and the
// values saveState keeps, so renaming a file affects its menu title and the states that already
// name it.
const std::vector<std::string>& MNShowroomSceneBaseLighting::environmentMapFileNames()
{
    static const std::vector<std::string> names = {"dikhololo_night_1k.hdr", "canary_wharf_1k.hdr",
                                                   "bambanani_sunset_1k.hdr", "metro_noord_1k.hdr",
                                                   "leisure-boardwalk-at-night.hdr"};
    return names;
}

void MNShowroomSceneBaseLighting::setShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene)
{
    auto old = m_showroomScene.lock();
    if (old == scene && (scene || m_showroomScene.expired()))
        return;
    // The old scene is cleared before the new one is written. Both steps work on the same light
    // nodes, so in the other order the removal would take them out of the new scene again.
    removeLightingFromShowroomScene(old);
    m_showroomScene = scene;
    if (scene)
        applyLightingToShowroomScene(scene);
}

void MNShowroomSceneBaseLighting::applyLightingToShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& showroomScene)
{
    if (!showroomScene || !showroomScene->scene())
        return;
    const auto& scene = showroomScene->scene();
    for (const auto& node : m_lightNodes)
        scene->rootNode()->addChildNode(node);
    // Unset values are written as 0 and an empty file name instead of being skipped, so nothing of
    // an earlier environment stays in effect.
    scene->setLightingEnvironmentIntensity(m_intensity.value_or(0.0));
    scene->setLightingEnvironmentFile(m_environmentPath.value_or(std::string()));
    // A picture wins over a colour; with neither, the scene's background is left as it is.
    if (m_backgroundPath)
        scene->setBackground({std::nullopt, *m_backgroundPath});
    else if (backgroundColor)
        scene->setBackground({*backgroundColor, {}});
    // Without a fogColor a default SceneFog is still set, which replaces any fog the scene already
    // had.
    platform::scene3d::SceneFog fog;
    if (fogColor) {
        fog.color = *fogColor;
        fog.startDistance = fogStartDistance;
        fog.endDistance = fogEndDistance;
        fog.densityExponent = fogDensityExponent;
    }
    scene->setFog(fog);
}

void MNShowroomSceneBaseLighting::removeLightingFromShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& showroomScene)
{
    // The nodes are detached before the scene is checked, so they come off their parents even when
    // no scene is passed.
    for (const auto& node : m_lightNodes)
        node->removeFromParentNode();
    if (!showroomScene || !showroomScene->scene())
        return;
    const auto& scene = showroomScene->scene();
    // The scene gets blank values, not the ones it had before this lighting. Removal therefore has
    // to come before the next lighting is applied; afterwards it would wipe that one's settings.
    scene->setLightingEnvironmentIntensity(0);
    scene->setLightingEnvironmentFile({});
    scene->setBackground({});
    scene->setFog({});
}

void MNShowroomSceneBaseLighting::setLightingEnvironmentIntensity(const std::optional<double>& intensity)
{
    // Unset and 0 differ here: going from unset to 0.0 passes this check and is stored, and
    // saveState then writes it, although the scene is given 0 in both cases.
    if (intensity == m_intensity)
        return;
    m_intensity = intensity;
    if (auto scene = showroomScene(); scene && scene->scene())
        scene->scene()->setLightingEnvironmentIntensity(m_intensity.value_or(0.0));
}

void MNShowroomSceneBaseLighting::setLightingEnvironmentFilePath(const std::optional<std::string>& path)
{
    if (path == m_environmentPath)
        return;
    m_environmentPath = path;
    if (auto scene = showroomScene(); scene && scene->scene())
        scene->scene()->setLightingEnvironmentFile(path.value_or(std::string()));
}

void MNShowroomSceneBaseLighting::setSceneBackgroundImageFilePath(const std::optional<std::string>& path)
{
    if (path == m_backgroundPath)
        return;
    m_backgroundPath = path;
    if (auto scene = showroomScene(); scene && scene->scene())
        scene->scene()->setBackground({std::nullopt, path.value_or(std::string())});
}

ValueArray MNShowroomSceneBaseLighting::propertyEditorDictionaries()
{
    // shared_from_this needs the lighting to be owned by a shared_ptr already, as one from make
    // is.
    const Value self = std::static_pointer_cast<platform::Object>(shared_from_this());
    // The two arrays are parallel: a title and its path share the same index, so both are filled
    // in one loop. restoreFromSaveState builds its path with the same function, so a restored map
    // equals its menu entry.
    ValueArray titles, paths;
    for (const auto& name : environmentMapFileNames()) {
        titles.push_back(localized("_MNShowroomSceneBaseLighting_LightingEnvironment_" + name));
        paths.push_back(lightingEnvironmentFileURLForFileName(name));
    }
    return {ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                            {Keys::kValueTargetKey, "lightingEnvironmentFilePath"},
                            {Keys::kValueTarget, self},
                            {Keys::kTextDescription, localized("_MNShowroomSceneBaseLighting_LightingEnvironment_Type")},
                            {Keys::kOrder, -1501},
                            {Keys::kEmphasizedTextDescription, true},
                            {Keys::kPopUpMenuTitles, titles},
                            {Keys::kPopUpMenuRepresentedObjects, paths}},
            ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
                            {Keys::kValueTargetKey, "lightingEnvironmentIntensity"},
                            {Keys::kValueTarget, self},
                            {Keys::kMinValue, 0.0},
                            {Keys::kMaxValue, 2.0},
                            {Keys::kTextDescription, localized("_MNShowroomSceneBaseLighting_LightingEnvironment_Intensity")},
                            {Keys::kOrder, -1502}}};
}

// A value that is unset gets no key, so the dictionary may be empty, but one is returned in every
// case. Colours, fog and light nodes are not kept.
std::optional<ValueDictionary> MNShowroomSceneBaseLighting::saveState() const
{
    // File names only: the pack is found again wherever it lies.
    ValueDictionary state;
    if (m_environmentPath)
        state["lightingEnvironmentFilePath"] = platform::FileSystem::lastPathComponent(*m_environmentPath);
    if (m_intensity)
        state["lightingEnvironmentIntensity"] = *m_intensity;
    if (m_backgroundPath)
        state["sceneBackgroundImageFilePath"] = platform::FileSystem::lastPathComponent(*m_backgroundPath);
    return state;
}

void MNShowroomSceneBaseLighting::restoreFromSaveState(const ValueDictionary& state)
{
    // A value the state does not hold (or holds unusably) was not set when it was kept: it is
    // unset again, so a state taken back onto this lighting (an undo) gives it back exactly.
    std::optional<std::string> environment, background;
    // A name that is not bare leaves the map unset: "../a.hdr" is dropped, while "a.hdr" is joined
    // to the environment map folder. The background below follows the same rule but is looked up
    // in the textures folder.
    if (auto name = MNShowroomSupport::string(state, "lightingEnvironmentFilePath"); name && MNShowroomSupport::isBareFileName(*name))
        environment = lightingEnvironmentFileURLForFileName(*name);
    setLightingEnvironmentFilePath(environment);
    setLightingEnvironmentIntensity(MNShowroomSupport::finiteNumber(state, "lightingEnvironmentIntensity"));
    if (auto name = MNShowroomSupport::string(state, "sceneBackgroundImageFilePath"); name && MNShowroomSupport::isBareFileName(*name))
        background = textureFileURL(*name);
    setSceneBackgroundImageFilePath(background);
}

// The fields are reset directly instead of through the setters, so apart from the detached nodes
// nothing is sent to the scene. The base class is torn down last.
void MNShowroomSceneBaseLighting::teardown()
{
    for (const auto& node : m_lightNodes)
        node->removeFromParentNode();
    m_lightNodes.clear();
    m_showroomScene.reset();
    m_intensity.reset();
    m_environmentPath.reset();
    m_backgroundPath.reset();
    backgroundColor.reset();
    fogColor.reset();
    Object::teardown();
}
