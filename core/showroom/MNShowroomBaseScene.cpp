/*
 * Loads a scene file, adds a camera and then manages which point of view and which lighting are
 * current. Loading comes first, followed by model locations, points of view and lightings, which
 * later calls look up by identifier. Both current selections go through setters that ignore an
 * unchanged value and tell the controller about a change. The editor dictionaries address these
 * selections by the property names registered with the class, and saved state refers to them by
 * identifier, so restoring needs the lists to be filled already.
 */
#include "core/showroom/MNShowroomBaseScene.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/Gltf.h"

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNShowroomSupport::localized;

// The registered names must match the value target keys used in propertyEditDictionaries, since
// the pop-up editors address the scene through them.
const platform::ClassInfo& MNShowroomBaseScene::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomBaseScene>("MNShowroomBaseScene", Object::classInfo())
            .property(
                "currentCameraPointOfView", [](const MNShowroomBaseScene& s) { return s.currentCameraPointOfView(); },
                [](MNShowroomBaseScene& s, std::shared_ptr<MNShowroomCameraPointOfView> p) { s.setCurrentCameraPointOfView(p); })
            .property(
                "currentSceneLightingIdentifier",
                [](const MNShowroomBaseScene& s) {
                    // No current lighting is shown as a null value. The setter does the reverse: a
                    // value that is not a string selects no lighting.
                    auto id = s.currentSceneLightingIdentifier();
                    return id ? Value(*id) : Value();
                },
                [](MNShowroomBaseScene& s, Value v) {
                    s.setCurrentSceneLightingIdentifier(v.asString() ? std::optional<std::string>(*v.asString())
                                                                     : std::nullopt);
                })
            .registerClass();
    return info;
}

// Within a destructor this call runs the teardown of this class, not an override, because the
// derived part is already gone.
MNShowroomBaseScene::~MNShowroomBaseScene()
{
    teardown();
}

// The setup steps run even if loading failed. After a missing file there is neither a scene nor a
// camera node, so those steps must cope with null.
void MNShowroomBaseScene::initWithShowroomController(const std::shared_ptr<MNShowroomController>& controller)
{
    m_controller = controller;
    loadSceneNamed(sceneFileName());
    setupAfterSceneLoaded();
}

std::string MNShowroomBaseScene::localizedShowroomSceneName() const
{
    return localized(showroomSceneNameLocalizationKey());
}

// There are two kinds of failure. A missing or unsuitable file returns early and leaves m_scene
// and m_cameraNode as they were. A file that exists but cannot be read still gives a new scene,
// empty apart from the camera.
void MNShowroomBaseScene::loadSceneNamed(const std::string& fileName)
{
    const std::string path =
        platform::FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), fileName);
    // A name with a path in it is refused like a missing file, so loading stays inside the scenes
    // folder. A directory of the right name is refused as well.
    if (fileName.empty() || !MNShowroomSupport::isBareFileName(fileName) || !platform::FileSystem::fileExists(path) || platform::FileSystem::isDirectory(path)) {
        HelperLog::systemLog("Error loading scene " + fileName + ": Missing scene file in bundle");
        return;
    }
    auto scene = platform::scene3d::Scene::create();
    auto read = platform::scene3d::Gltf::readFile(path);
    if (!read) {
        HelperLog::systemLog("Error loading scene " + fileName + ": " + read.error().description());
    } else {
        // The file's top-level nodes become the scene's.
        auto nodes = read.value()->childNodes();
        // Works on a copy of the list, as the nodes change their parent during the loop.
        for (const auto& node : nodes)
            scene->rootNode()->addChildNode(node);
    }
    m_scene = scene;
    // Set after loading, so the background is opaque white whatever the file contains.
    m_scene->setBackground({platform::Color::rgb(1, 1, 1, 1), {}});
    m_cameraNode = platform::scene3d::SceneNode::create("ShowroomCamera");
    platform::scene3d::SceneCamera camera;
    // Geometry nearer to the camera than 0.01 units is clipped; the small value lets the camera
    // come close to a model.
    camera.zNear = 0.01;
    m_cameraNode->setCamera(camera);
    // The camera has to be part of the scene tree to be positioned within it, and it is therefore
    // also visited when the scene's nodes are enumerated.
    m_scene->rootNode()->addChildNode(m_cameraNode);
}

void MNShowroomBaseScene::setupModelLocations()
{
}

void MNShowroomBaseScene::setupLightings()
{
}

void MNShowroomBaseScene::updateCameraPointOfViewsAnimated(bool)
{
}

// Locations come before the points of view, and lightings come last. The points of view are
// updated without animation, as there is no earlier view to move from.
void MNShowroomBaseScene::setupAfterSceneLoaded()
{
    setupModelLocations();
    updateCameraPointOfViewsAnimated(false);
    setupLightings();
}

// Distinguishes no lighting, which gives no value, from a lighting whose identifier is an empty
// string.
std::optional<std::string> MNShowroomBaseScene::currentSceneLightingIdentifier() const
{
    if (!m_currentSceneLighting)
        return std::nullopt;
    return m_currentSceneLighting->identifier();
}

// With duplicate identifiers the first entry in the list wins; an unknown identifier gives null.
// The two lookups below follow the same rule.
std::shared_ptr<MNShowroomCameraPointOfView>
MNShowroomBaseScene::showroomCameraPointOfViewWithIdentifier(const std::string& identifier) const
{
    for (const auto& p : m_cameraPointOfViews)
        if (p->identifier() == identifier)
            return p;
    return nullptr;
}

std::shared_ptr<MNShowroomModelLocation> MNShowroomBaseScene::modelLocationWithIdentifier(const std::string& identifier) const
{
    for (const auto& l : m_modelLocations)
        if (l->modelLocationIdentifier() == identifier)
            return l;
    return nullptr;
}

std::shared_ptr<MNShowroomSceneBaseLighting> MNShowroomBaseScene::sceneLightingWithIdentifier(const std::string& identifier) const
{
    for (const auto& l : m_sceneLightings)
        if (l->identifier() == identifier)
            return l;
    return nullptr;
}

// A newly created point of view is not added to m_cameraPointOfViews here. The caller has to store
// it, or the next call with the same identifier creates another one. The scene must already be
// owned by a shared pointer, because the new object receives one to it.
std::shared_ptr<MNShowroomCameraPointOfView>
MNShowroomBaseScene::getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene(const std::string& identifier)
{
    if (auto existing = showroomCameraPointOfViewWithIdentifier(identifier))
        return existing;
    return MNShowroomCameraPointOfView::initWithIdentifierAndShowroomScene(
        identifier, std::static_pointer_cast<MNShowroomBaseScene>(shared_from_this()));
}

// Choosing the current point of view again does nothing, so adjustments made to it are kept.
// Choosing another one resets that one to its defaults before the camera moves.
void MNShowroomBaseScene::setCurrentCameraPointOfView(const std::shared_ptr<MNShowroomCameraPointOfView>& pointOfView)
{
    if (pointOfView == m_currentCameraPointOfView)
        return;
    // Taken before the pointer changes: the first point of view is applied at once, while a switch
    // from one to another is animated.
    const bool hadOne = m_currentCameraPointOfView != nullptr;
    if (pointOfView) {
        pointOfView->resetToDefaults();
        m_currentCameraPointOfView = pointOfView;
        pointOfView->updateSceneKitCameraAnimated(hadOne);
    } else {
        m_currentCameraPointOfView.reset();
    }
    // Clearing the selection is reported too. Without a controller the change still takes effect,
    // just unannounced.
    if (auto controller = showroomController())
        controller->sendConfigurationChanged();
}

// The old lighting is detached from the scene before the new one is attached, so the two are not
// linked to it at the same time. Null switches the lighting off. Attaching needs the scene to be
// owned by a shared pointer.
void MNShowroomBaseScene::setCurrentSceneLighting(const std::shared_ptr<MNShowroomSceneBaseLighting>& lighting)
{
    if (lighting == m_currentSceneLighting)
        return;
    if (m_currentSceneLighting)
        m_currentSceneLighting->setShowroomScene(nullptr);
    m_currentSceneLighting = lighting;
    if (lighting)
        lighting->setShowroomScene(std::static_pointer_cast<MNShowroomBaseScene>(shared_from_this()));
    if (auto controller = showroomController())
        controller->sendConfigurationChanged();
}

// An identifier that matches no lighting gives null and so removes the current lighting, just as
// passing no identifier does.
void MNShowroomBaseScene::setCurrentSceneLightingIdentifier(const std::optional<std::string>& identifier)
{
    if (identifier == currentSceneLightingIdentifier())
        return;
    setCurrentSceneLighting(identifier ? sceneLightingWithIdentifier(*identifier) : nullptr);
}

// Iterates over a copy, so the loop stays valid even if setting a model changes the scene's list
// of locations.
void MNShowroomBaseScene::loadDefaultModelsForModelLocations()
{
    const auto locations = m_modelLocations;
    for (const auto& location : locations)
        location->setModelIdentifier(location->defaultModelIdentifier());
}

// Covers the nodes below the root but not the root itself. A material used by several nodes is
// passed to the block once for each of them.
void MNShowroomBaseScene::performBlockOnAllMaterials(const std::function<void(platform::scene3d::SceneMaterial&)>& block) const
{
    if (!block || !m_scene)
        return;
    m_scene->rootNode()->enumerateDescendants([&](platform::scene3d::SceneNode& node) {
        if (node.geometry())
            for (const auto& material : node.geometry()->materials())
                block(*material);
    });
}

// Puts the editors of the model locations first, then a lighting group with order 950 and a camera
// group with order 900. In both groups the pop-up comes ahead of the entries that the current
// lighting or point of view supplies.
ValueArray MNShowroomBaseScene::propertyEditDictionaries()
{
    ValueArray list;
    for (const auto& location : m_modelLocations)
        for (const auto& entry : location->propertyEditDictionaries())
            list.push_back(entry);

    // The pop-ups hold the scene itself as their target and change it through the registered
    // property names.
    const Value self = std::static_pointer_cast<platform::Object>(shared_from_this());
    ValueArray lightingEditors;
    // A pop-up makes sense from two lightings on. With one or none it is left out, but the group
    // is still added and shows the current lighting's own editors, if there is one.
    if (m_sceneLightings.size() >= 2) {
        ValueArray titles, identifiers;
        // Both arrays are filled in the same pass, so a title and its identifier share an index.
        // Choosing the second title thus writes the second identifier to
        // currentSceneLightingIdentifier.
        for (const auto& lighting : m_sceneLightings) {
            titles.push_back(lighting->localizedDisplayName());
            identifiers.push_back(lighting->identifier());
        }
        lightingEditors.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                                  {Keys::kValueTargetKey, "currentSceneLightingIdentifier"},
                                                  {Keys::kValueTarget, self},
                                                  {Keys::kTextDescription, localized("_MNShowroomBaseScene_Lighting")},
                                                  {Keys::kPopUpMenuTitles, titles},
                                                  {Keys::kPopUpMenuRepresentedObjects, identifiers},
                                                  {Keys::kOrder, 1000000},
                                                  {Keys::kEmphasizedTextDescription, true}});
    }
    if (m_currentSceneLighting)
        for (const auto& entry : m_currentSceneLighting->propertyEditorDictionaries())
            lightingEditors.push_back(entry);
    list.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                   {Keys::kTitle, localized("_MNShowroomBaseScene_LightingsGroup")},
                                   {Keys::kOrder, 950},
                                   {Keys::kHasAdditionalSpacingToPrevious, true},
                                   {Keys::kGroupValueDescriptionProperties, lightingEditors}});

    ValueArray cameraEditors;
    // Here the represented objects are the points of view themselves, not identifiers, because the
    // currentCameraPointOfView property takes the object. This pop-up is added however many there
    // are.
    ValueArray titles, pointsOfView;
    for (const auto& p : m_cameraPointOfViews) {
        titles.push_back(p->localizedDisplayName());
        pointsOfView.push_back(Value(std::static_pointer_cast<platform::Object>(p)));
    }
    cameraEditors.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                            {Keys::kValueTargetKey, "currentCameraPointOfView"},
                                            {Keys::kValueTarget, self},
                                            {Keys::kTextDescription, localized("_MNShowroomBaseScene_CameraPointOfView")},
                                            {Keys::kPopUpMenuTitles, titles},
                                            {Keys::kPopUpMenuRepresentedObjects, pointsOfView},
                                            {Keys::kOrder, 1000000},
                                            {Keys::kEmphasizedTextDescription, true}});
    if (m_currentCameraPointOfView)
        for (const auto& entry : m_currentCameraPointOfView->propertyEditorDictionaries())
            cameraEditors.push_back(entry);
    list.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                   {Keys::kTitle, localized("_MNShowroomBaseScene_CameraGroup")},
                                   {Keys::kOrder, 900},
                                   {Keys::kHasAdditionalSpacingToPrevious, true},
                                   {Keys::kGroupValueDescriptionProperties, cameraEditors}});
    return list;
}

// Selections and locations with an empty identifier are left out, because restoring finds them by
// identifier. Parts with nothing to save leave their key out, so a reader must expect missing
// keys.
ValueDictionary MNShowroomBaseScene::saveState() const
{
    ValueDictionary state;
    if (m_currentCameraPointOfView && !m_currentCameraPointOfView->identifier().empty()) {
        state["currentCameraPointOfViewIdentifier"] = m_currentCameraPointOfView->identifier();
        // The details are stored apart from the identifier, so the selection can be restored even
        // when the point of view has no state of its own to save.
        if (auto s = m_currentCameraPointOfView->saveState())
            state["currentCameraPointOfViewSaveState"] = *s;
    }
    if (m_currentSceneLighting && !m_currentSceneLighting->identifier().empty()) {
        state["currentSceneLightingIdentifier"] = m_currentSceneLighting->identifier();
        if (auto s = m_currentSceneLighting->saveState())
            state["currentSceneLightingSaveState"] = *s;
    }
    ValueDictionary locations;
    for (const auto& location : m_modelLocations)
        if (!location->modelLocationIdentifier().empty())
            if (auto s = location->saveState())
                locations[location->modelLocationIdentifier()] = *s;
    if (!locations.empty())
        state["modelLocationSaveStates"] = locations;
    return state;
}

// A missing or unknown identifier leaves the current selection as it is. The lists of points of
// view, lightings and locations must exist before this is called.
void MNShowroomBaseScene::restoreFromSaveState(const ValueDictionary& state)
{
    if (auto identifier = MNShowroomSupport::string(state, "currentCameraPointOfViewIdentifier"))
        if (auto p = showroomCameraPointOfViewWithIdentifier(*identifier)) {
            // Selecting comes before restoring: the setter resets a newly chosen point of view to
            // its defaults, which would wipe out values restored earlier.
            setCurrentCameraPointOfView(p);
            if (auto s = MNShowroomSupport::dictionary(state, "currentCameraPointOfViewSaveState"))
                p->restoreFromSaveState(*s);
        }
    if (auto identifier = MNShowroomSupport::string(state, "currentSceneLightingIdentifier"))
        if (auto l = sceneLightingWithIdentifier(*identifier)) {
            // The lighting is attached to the scene first and receives its saved values
            // afterwards.
            setCurrentSceneLighting(l);
            if (auto s = MNShowroomSupport::dictionary(state, "currentSceneLightingSaveState"))
                l->restoreFromSaveState(*s);
        }
    const ValueDictionary* locations = MNShowroomSupport::dictionary(state, "modelLocationSaveStates");
    const auto list = m_modelLocations;
    // Unlike the selections above, a location is called even without a saved entry and then
    // receives null, so it can react to the absence. The loop uses a copy in case restoring
    // changes the list.
    for (const auto& location : list) {
        const ValueDictionary* entry = locations ? MNShowroomSupport::dictionary(*locations, location->modelLocationIdentifier())
                                                 : nullptr;
        location->restoreFromSaveState(entry);
    }
}

// Clears the current selections directly and not through their setters, so no configuration change
// is sent and no point of view is reset. The list entries are torn down before their list is
// emptied.
void MNShowroomBaseScene::teardown()
{
    m_controller.reset();
    m_scene.reset();
    for (const auto& location : m_modelLocations)
        location->teardown();
    m_modelLocations.clear();
    m_currentCameraPointOfView.reset();
    for (const auto& p : m_cameraPointOfViews)
        p->teardown();
    m_cameraPointOfViews.clear();
    m_cameraNode.reset();
    for (const auto& l : m_sceneLightings)
        l->teardown();
    m_sceneLightings.clear();
    // The setter accepts a lighting that is not in the list, so the current one is torn down here
    // as well. One that is in the list gets a second call and must tolerate it.
    if (m_currentSceneLighting)
        m_currentSceneLighting->teardown();
    m_currentSceneLighting.reset();
    Object::teardown();
}
