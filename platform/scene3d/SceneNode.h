#pragma once

// A node of the scene layer's graph: a name, a transform (position, Euler angles, scale) relative
// to its parent, children, and what it carries: a geometry with its materials, a light or a
// camera. Nodes are found by name recursively; a node's bounding box includes its descendants.
// Main thread only.

#include "platform/graphics/Color.h"
#include "platform/scene3d/SceneAnimation.h"
#include "platform/scene3d/SceneMaterial.h"
#include "platform/scene3d/SceneMath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::scene3d {

// Triangles sharing one material.
struct GeometryElement {
    std::vector<std::uint32_t> indices;
    std::shared_ptr<SceneMaterial> material;
};

// Vertices (positions, normals, up to two texture-coordinate sets) and the elements that draw them.
class SceneGeometry {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::array<float, 2>> uv0;
    std::vector<std::array<float, 2>> uv1;
    std::vector<GeometryElement> elements;

    std::vector<std::shared_ptr<SceneMaterial>> materials() const;
    // The first material of that name; null when none has it.
    std::shared_ptr<SceneMaterial> materialNamed(const std::string& name) const;
    BoundingBox boundingBox() const;
    std::uint64_t revision() const { return m_revision; }
    // Call after changing the vertex or index arrays.
    void verticesChanged();

private:
    std::uint64_t m_revision = 0;
};

enum class LightType { Ambient, Directional, Spot, Omni };

struct SceneLight {
    LightType type = LightType::Omni;
    Color color = Color::white();
    double intensity = 1000; // lumens
    bool castsShadow = false;
    double spotInnerAngle = 0;  // degrees
    double spotOuterAngle = 45; // degrees
    // A finer shadow than the renderer's default: the map's edge in texels (0 keeps the
    // default), the filter's sample count, the blur radius and the bias in the layer's units.
    int shadowMapSize = 0;
    int shadowSampleCount = 0;
    double shadowRadius = 1;
    double shadowBias = 0;
    friend bool operator==(const SceneLight&, const SceneLight&) = default;
};

// The camera's post effects. An effect whose strength is 0 (bloom and ambient-occlusion
// intensity, vignetting power) is off; depth of field has its own switch.
struct SceneCameraEffects {
    bool wantsHDR = false;
    bool wantsExposureAdaptation = true;
    bool wantsDepthOfField = false;
    double focusDistance = 2.5; // scene units from the camera
    double fStop = 5.6;
    int apertureBladeCount = 6;
    int focalBlurSampleCount = 25;
    double bloomThreshold = 1.0;
    double bloomIntensity = 0;
    double bloomBlurRadius = 4; // points
    double vignettingPower = 0;
    double vignettingIntensity = 1;
    double screenSpaceAmbientOcclusionIntensity = 0;
    double screenSpaceAmbientOcclusionRadius = 5;
    double screenSpaceAmbientOcclusionBias = 0.03;
    double screenSpaceAmbientOcclusionDepthThreshold = 0.2;
    double screenSpaceAmbientOcclusionNormalThreshold = 0.3;
    friend bool operator==(const SceneCameraEffects&, const SceneCameraEffects&) = default;
};

struct SceneCamera {
    double fieldOfView = 60; // vertical, degrees
    double zNear = 1.0;
    double zFar = 100.0;
    SceneCameraEffects effects;
    friend bool operator==(const SceneCamera&, const SceneCamera&) = default;
};

class SceneNode : public std::enable_shared_from_this<SceneNode> {
public:
    explicit SceneNode(std::string name = {});
    static std::shared_ptr<SceneNode> create(std::string name = {}) { return std::make_shared<SceneNode>(std::move(name)); }
    // Children that outlive their parent (held elsewhere) become roots.
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name);

    // --- Transform (relative to the parent). Inside a transaction with a duration, position and
    // Euler changes animate from the value shown at that moment.
    const Vec3& position() const { return m_position; }
    void setPosition(const Vec3& position);
    const Vec3& eulerAngles() const { return m_euler; }
    void setEulerAngles(const Vec3& euler);
    const Vec3& scale() const { return m_scale; }
    void setScale(const Vec3& scale);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool castsShadow() const { return m_castsShadow; }
    void setCastsShadow(bool casts);

    // What the renderer shows at the time: transform with running animations applied.
    Vec3 presentationPosition(double time) const;
    Vec3 presentationEulerAngles(double time) const;
    Vec3 presentationScale(double time) const;
    bool hasRunningAnimations(double time) const;

    // --- Tree
    SceneNode* parent() const { return m_parent; }
    const std::vector<std::shared_ptr<SceneNode>>& childNodes() const { return m_children; }
    void addChildNode(const std::shared_ptr<SceneNode>& child);
    void removeFromParentNode();
    // This node's first descendant (depth first, in child order) with that name; with
    // `recursively` false only the direct children are searched.
    std::shared_ptr<SceneNode> childNodeWithName(const std::string& name, bool recursively = true) const;
    // Every descendant, depth first (this node excluded).
    void enumerateDescendants(const std::function<void(SceneNode&)>& visit) const;

    // --- Contents
    const std::shared_ptr<SceneGeometry>& geometry() const { return m_geometry; }
    void setGeometry(std::shared_ptr<SceneGeometry> geometry);
    const std::optional<SceneLight>& light() const { return m_light; }
    void setLight(std::optional<SceneLight> light);
    const std::optional<SceneCamera>& camera() const { return m_camera; }
    void setCamera(std::optional<SceneCamera> camera);

    // The box of this node's geometry and its descendants' geometry, in this node's own
    // coordinates (before its own transform); empty when there is none.
    BoundingBox boundingBox() const;
    // The transform from this node's coordinates into its parent's.
    Vec3 convertToParent(const Vec3& point) const;

    // --- Key-frame animations by key. Adding one under a key replaces the earlier one.
    void addAnimation(KeyframeAnimation animation, const std::string& key);
    const KeyframeAnimation* animationForKey(const std::string& key) const;
    void removeAllAnimations();

    std::uint64_t revision() const { return m_revision; }
    // A deep copy (materials and geometry shared).
    std::shared_ptr<SceneNode> clone() const;

private:
    void changed();

    std::string m_name;
    Vec3 m_position;
    Vec3 m_euler;
    Vec3 m_scale{1, 1, 1};
    bool m_hidden = false;
    bool m_castsShadow = true;
    SceneNode* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneNode>> m_children;
    std::shared_ptr<SceneGeometry> m_geometry;
    std::optional<SceneLight> m_light;
    std::optional<SceneCamera> m_camera;
    std::map<std::string, KeyframeAnimation> m_animations;
    std::optional<ImplicitAnimation> m_positionAnimation;
    std::optional<ImplicitAnimation> m_eulerAnimation;
    std::uint64_t m_revision = 0;
};

} // namespace platform::scene3d
