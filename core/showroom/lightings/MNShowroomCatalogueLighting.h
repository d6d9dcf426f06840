#pragma once

// The showroom's ready-made lightings are data: which lights they add, the environment map and
// its intensity, the background and fog, and a few changes to named nodes of the scene file while
// they are applied. Each lighting class hands one such description to this base, which builds the
// lights and the environment from it and makes the node changes after the base lighting has been
// applied or removed. A node the scene file lacks is skipped (and logged), never fatal.

#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "platform/scene3d/SceneMath.h"

#include <optional>
#include <string>
#include <vector>

struct MNShowroomLightDescription {
    enum class Shadows { None, Default, Fine };
    std::string name{};
    platform::scene3d::LightType type = platform::scene3d::LightType::Omni;
    double intensity = 1000;                   // lumens
    std::optional<double> outerAngle{};          // degrees; none keeps the layer's default
    Shadows shadows = Shadows::None;
    std::optional<platform::scene3d::Vec3> position{};
    std::optional<platform::scene3d::Vec3> eulerAngles{}; // radians
};

struct MNShowroomLightingDescription {
    std::vector<MNShowroomLightDescription> lights{};
    std::string environmentMap{};
    double environmentIntensity = 1;
    std::optional<platform::Color> backgroundColor{};
    std::optional<platform::Color> fogColor{};
    double fogStart = 0, fogEnd = 0, fogExponent = 0;
    // While applied, these nodes cast no shadows; `restoresShadows` gives them back on removal.
    std::vector<std::string> shadowlessNodes{};
    bool restoresShadows = false;
    // The scene's background is black while applied and cleared on removal.
    bool blackBackgroundWhileApplied = false;
};

class MNShowroomCatalogueLighting : public MNShowroomSceneBaseLighting {
public:
    explicit MNShowroomCatalogueLighting(const MNShowroomLightingDescription& description) : m_description(description) {}

    void setupLights() override;
    void setupLightingEnvironment() override;
    void applyLightingToShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene) override;
    void removeLightingFromShowroomScene(const std::shared_ptr<MNShowroomBaseScene>& scene) override;

    const MNShowroomLightingDescription& lightingDescription() const { return m_description; }

private:
    void setNamedNodesCastShadows(const std::shared_ptr<MNShowroomBaseScene>& scene, bool casts) const;

    const MNShowroomLightingDescription& m_description;
};
