#pragma once

// A lighting preset of a showroom scene: its light nodes, the image-based lighting (an HDR map
// of the pack and its intensity), the background (a picture or a colour) and the fog. Applied
// while current, removed when another lighting becomes current. The user picks the environment
// map and its intensity; the save state keeps file names only, which are looked up in the pack
// again on restoring, so a document never points the showroom at another file on the computer.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/scene3d/SceneNode.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNShowroomBaseScene;

class MNShowroomSceneBaseLighting : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // make_shared + initWithIdentifier (subclasses: MNShowroomSceneBaseLighting::make<T>(id)).
    template <class T = MNShowroomSceneBaseLighting>
    static std::shared_ptr<T> make(const std::string& identifier)
    {
        auto made = std::make_shared<T>();
        made->initWithIdentifier(identifier);
        return made;
    }
    void initWithIdentifier(const std::string& identifier);

    // --- What a concrete lighting gives
    virtual void applyLightingToShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene);
    virtual void removeLightingFromShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene);
    virtual void setupLights();
    virtual void setupLightingEnvironment() {}

    std::shared_ptr<MNShowroomBaseScene> showroomScene() const { return m_showroomScene.lock(); }
    void setShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene);

    const std::string& identifier() const { return m_identifier; }
    std::string localizedDisplayName() const;
    static std::string lightingEnvironmentFileURLForFileName(const std::string& fileName);
    // The five environment maps the user chooses from.
    static const std::vector<std::string>& environmentMapFileNames();

    const std::optional<double>& lightingEnvironmentIntensity() const { return m_intensity; }
    void setLightingEnvironmentIntensity(const std::optional<double>& intensity);
    const std::optional<std::string>& lightingEnvironmentFilePath() const { return m_environmentPath; }
    void setLightingEnvironmentFilePath(const std::optional<std::string>& path);
    const std::optional<std::string>& sceneBackgroundImageFilePath() const { return m_backgroundPath; }
    void setSceneBackgroundImageFilePath(const std::optional<std::string>& path);

    std::optional<platform::Color> backgroundColor;
    std::optional<platform::Color> fogColor;
    double fogStartDistance = 0;
    double fogEndDistance = 0;
    double fogDensityExponent = 0;
    std::vector<std::shared_ptr<platform::scene3d::SceneNode>>& lightNodes() { return m_lightNodes; }

    platform::ValueArray propertyEditorDictionaries();
    std::optional<platform::ValueDictionary> saveState() const;
    void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;

private:
    std::weak_ptr<MNShowroomBaseScene> m_showroomScene;
    std::string m_identifier;
    std::optional<double> m_intensity;
    std::optional<std::string> m_environmentPath;
    std::optional<std::string> m_backgroundPath;
    std::vector<std::shared_ptr<platform::scene3d::SceneNode>> m_lightNodes;
};
