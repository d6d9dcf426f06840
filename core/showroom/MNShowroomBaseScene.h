#pragma once

// The base of the showroom's scenes: one scene file of the pack with its exchangeable model
// locations, camera points of view and lightings, which of them are current, the scene's editors
// and its part of the document's save state. A concrete scene names its file and fills the
// three lists; scenes are made through MNShowroomSceneRegistry.

#include "platform/foundation/Object.h"
#include "platform/scene3d/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNShowroomCameraPointOfView;
class MNShowroomController;
class MNShowroomModelLocation;
class MNShowroomSceneBaseLighting;

class MNShowroomBaseScene : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Stores the controller, loads the scene file and sets the lists up (no point of view is
    // made current here).
    void initWithShowroomController(const std::shared_ptr<MNShowroomController>& controller);

    // --- What a concrete scene gives
    virtual std::string sceneFileName() const { return {}; }
    virtual void setupModelLocations();
    virtual void setupLightings();
    // Called again, animated, whenever a location's model has loaded: reuse the points of view
    // made before (look them up by identifier) and only move them.
    virtual void updateCameraPointOfViewsAnimated(bool animated);
    void setupAfterSceneLoaded();
    virtual std::string showroomSceneIdentifier() const { return {}; }
    virtual std::string showroomSceneNameLocalizationKey() const { return {}; }
    std::string localizedShowroomSceneName() const;

    void loadSceneNamed(const std::string& fileName);

    // --- State
    std::shared_ptr<MNShowroomController> showroomController() const { return m_controller.lock(); }
    const std::shared_ptr<platform::scene3d::Scene>& scene() const { return m_scene; }
    const std::shared_ptr<platform::scene3d::SceneNode>& cameraNode() const { return m_cameraNode; }
    std::vector<std::shared_ptr<MNShowroomModelLocation>>& modelLocations() { return m_modelLocations; }
    const std::vector<std::shared_ptr<MNShowroomModelLocation>>& modelLocations() const { return m_modelLocations; }
    std::vector<std::shared_ptr<MNShowroomCameraPointOfView>>& cameraPointOfViews() { return m_cameraPointOfViews; }
    std::vector<std::shared_ptr<MNShowroomSceneBaseLighting>>& sceneLightings() { return m_sceneLightings; }
    const std::shared_ptr<MNShowroomCameraPointOfView>& currentCameraPointOfView() const { return m_currentCameraPointOfView; }
    const std::shared_ptr<MNShowroomSceneBaseLighting>& currentSceneLighting() const { return m_currentSceneLighting; }
    std::optional<std::string> currentSceneLightingIdentifier() const;

    std::shared_ptr<MNShowroomCameraPointOfView> showroomCameraPointOfViewWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<MNShowroomModelLocation> modelLocationWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<MNShowroomSceneBaseLighting> sceneLightingWithIdentifier(const std::string& identifier) const;
    // The existing point of view, else a new one (not appended).
    std::shared_ptr<MNShowroomCameraPointOfView> getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene(
        const std::string& identifier);

    void setCurrentCameraPointOfView(const std::shared_ptr<MNShowroomCameraPointOfView>& pointOfView);
    void setCurrentSceneLighting(const std::shared_ptr<MNShowroomSceneBaseLighting>& lighting);
    void setCurrentSceneLightingIdentifier(const std::optional<std::string>& identifier);

    void loadDefaultModelsForModelLocations();
    void performBlockOnAllMaterials(const std::function<void(platform::scene3d::SceneMaterial&)>& block) const;

    platform::ValueArray propertyEditDictionaries();
    platform::ValueDictionary saveState() const;
    void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;
    ~MNShowroomBaseScene() override;

private:
    std::weak_ptr<MNShowroomController> m_controller;
    std::shared_ptr<platform::scene3d::Scene> m_scene;
    std::vector<std::shared_ptr<MNShowroomModelLocation>> m_modelLocations;
    std::vector<std::shared_ptr<MNShowroomCameraPointOfView>> m_cameraPointOfViews;
    std::shared_ptr<MNShowroomCameraPointOfView> m_currentCameraPointOfView;
    std::shared_ptr<platform::scene3d::SceneNode> m_cameraNode;
    std::vector<std::shared_ptr<MNShowroomSceneBaseLighting>> m_sceneLightings;
    std::shared_ptr<MNShowroomSceneBaseLighting> m_currentSceneLighting;
    bool m_listsMade = false;
};
