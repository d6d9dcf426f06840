#pragma once

// A scene of the layer: the root node, the background (a colour or a picture file), the
// image-based lighting (a Radiance .hdr light probe and its intensity) and the fog.

#include "platform/graphics/Color.h"
#include "platform/scene3d/SceneNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::scene3d {

struct SceneBackground {
    std::optional<Color> color;
    std::string imageFile;
    bool isEmpty() const { return !color && imageFile.empty(); }
    friend bool operator==(const SceneBackground&, const SceneBackground&) = default;
};

struct SceneFog {
    Color color = Color::white();
    double startDistance = 0;
    double endDistance = 0;
    double densityExponent = 0;
    // Fog shows only when it has a depth to fade over.
    bool isOn() const { return endDistance > startDistance; }
    friend bool operator==(const SceneFog&, const SceneFog&) = default;
};

class Scene {
public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }

    const std::shared_ptr<SceneNode>& rootNode() const { return m_root; }

    const SceneBackground& background() const { return m_background; }
    void setBackground(SceneBackground background);

    const std::string& lightingEnvironmentFile() const { return m_probeFile; }
    void setLightingEnvironmentFile(std::string path);
    double lightingEnvironmentIntensity() const { return m_probeIntensity; }
    void setLightingEnvironmentIntensity(double intensity);

    const SceneFog& fog() const { return m_fog; }
    void setFog(const SceneFog& fog);

    // Kept for the scenes that ask for it; nothing draws reflections yet.
    bool wantsScreenSpaceReflection() const { return m_wantsReflection; }
    void setWantsScreenSpaceReflection(bool wants);

    std::uint64_t revision() const { return m_revision; }
    // How many times each setter changed the scene (so callers can see that a repeated value
    // touched nothing).
    int changeCount() const { return m_changeCount; }

private:
    void changed();

    std::shared_ptr<SceneNode> m_root;
    SceneBackground m_background;
    std::string m_probeFile;
    double m_probeIntensity = 1.0;
    SceneFog m_fog;
    bool m_wantsReflection = false;
    std::uint64_t m_revision = 0;
    int m_changeCount = 0;
};

} // namespace platform::scene3d
