#pragma once

// The showroom's ready-made scenes are data: the scene file, the model locations (anchor nodes
// of the file holding exchangeable products), the camera points of view with their limits and
// effects, and the one lighting. Each scene class hands one such description to this base, which
// builds the locations, points of view and lighting from it in the base scene's order. Points of
// view are made once; later calls only send the model-linked ones after their model again.

#include "core/showroom/MNShowroomBaseScene.h"
#include "platform/scene3d/SceneMath.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct MNShowroomModelLocationDescription {
    std::string identifier{}; // also the anchor node's name
    std::string localizationKey{};
    int sizes = 0;                          // size groups of the model table; 0: `models` lists them
    std::set<std::string> models{};
    std::string defaultModel{};
    bool turns = false;                     // about the vertical axis, from -pi to pi
    std::optional<double> initialTurn{};      // radians
};

struct MNShowroomPointOfViewDescription {
    struct Effect {
        bool supported = true;
        bool on = false;
    };
    std::string identifier{};
    // The model of this location, or else the fixed point, is what the camera orbits.
    std::string modelLocation{};
    platform::scene3d::Vec3 center{};
    double distance = 0;
    std::optional<double> minimumDistance{}; // none: the model's own minimal distance
    double maximumDistance = 0;
    std::pair<double, double> rotation{};                       // degrees: horizontal, vertical
    std::optional<std::pair<double, double>> horizontalLimits{}; // none: turns all the way round
    std::pair<double, double> verticalLimits{};
    double fieldOfView = 60;
    Effect depthOfField;
    std::optional<double> fStop{};
    Effect bloom;
    std::optional<double> bloomIntensity{}, bloomRadius{}, bloomThreshold{};
    Effect vignette;
    std::optional<double> vignettePower{};
    Effect ambientOcclusion;
    Effect reflections{false, false};
};

struct MNShowroomSceneDescription {
    std::string identifier{};
    std::string nameLocalizationKey{};
    std::string sceneFile{};
    std::vector<MNShowroomModelLocationDescription> modelLocations{};
    std::vector<MNShowroomPointOfViewDescription> pointsOfView{};
    std::function<std::shared_ptr<MNShowroomSceneBaseLighting>()> makeLighting{};
};

class MNShowroomCameraPointOfView;

class MNShowroomCatalogueScene : public MNShowroomBaseScene {
public:
    explicit MNShowroomCatalogueScene(const MNShowroomSceneDescription& description) : m_description(description) {}

    std::string sceneFileName() const override { return m_description.sceneFile; }
    std::string showroomSceneIdentifier() const override { return m_description.identifier; }
    std::string showroomSceneNameLocalizationKey() const override { return m_description.nameLocalizationKey; }
    void setupModelLocations() override;
    void updateCameraPointOfViewsAnimated(bool animated) override;
    void setupLightings() override;

    const MNShowroomSceneDescription& sceneDescription() const { return m_description; }
    // Gives a new point of view the description's defaults, limits and effect switches.
    static void configurePointOfView(MNShowroomCameraPointOfView& pointOfView, const MNShowroomPointOfViewDescription& row);

private:
    const MNShowroomSceneDescription& m_description;
};
