#pragma once

// A place in a showroom scene (a named anchor node of the scene file) that holds one
// exchangeable product model: the models allowed there, the default one, and the model's
// rotation about each axis within limits. Changing the model pops the new one in.

#include "platform/foundation/Object.h"
#include "platform/scene3d/SceneMath.h"
#include "platform/scene3d/SceneNode.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class MNShowroomBaseModel;
class MNShowroomBaseScene;

class MNShowroomModelLocation : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default becomes a member of the set when it is none or not in it (none for an empty set).
    static std::shared_ptr<MNShowroomModelLocation> initWithShowroomScene(
        const std::shared_ptr<MNShowroomBaseScene>& scene, const std::string& modelLocationIdentifier,
        const std::string& ankerNodeName, const std::string& localizationKey,
        const std::set<std::string>& supportedModelIdentifiers, const std::optional<std::string>& defaultModelIdentifier);

    static constexpr const char* kNoModelSelected = "No_Model_Selected";

    std::optional<std::string> modelIdentifier() const;
    void setModelIdentifier(const std::optional<std::string>& identifier);
    void loadModelWithIdentifier(const std::optional<std::string>& identifier);
    std::vector<std::string> orderedSupportedModelIdentifiers() const;

    const std::optional<std::string>& defaultModelIdentifier() const { return m_defaultModelIdentifier; }
    const std::shared_ptr<MNShowroomBaseModel>& model() const { return m_model; }
    std::shared_ptr<MNShowroomBaseScene> showroomScene() const { return m_showroomScene.lock(); }
    const std::string& modelLocationIdentifier() const { return m_modelLocationIdentifier; }
    const std::set<std::string>& supportedModelIdentifiers() const { return m_supportedModelIdentifiers; }
    std::shared_ptr<platform::scene3d::SceneNode> ankerNode() const;
    std::shared_ptr<platform::scene3d::SceneNode> modelRootNode() const;

    platform::scene3d::Vec3 modelCenterPosition() const;
    platform::scene3d::Vec3 modelCenterPositionAndMinimalDistance(float& minimalDistance) const;

    // --- Rotation (radians)
    struct Axis {
        bool supported = false;
        double minimum = 0;
        double maximum = 0;
    };
    const Axis& axis(int index) const { return m_axes[index]; }
    void setModelRotationSupported(int axis, bool supported);
    void setModelRotationLimits(int axis, double minimum, double maximum);
    float modelRotationComponent(int axis) const;
    // Taken only strictly between the axis's limits and when it differs.
    void setModelRotationComponent(int axis, double value);
    const platform::scene3d::Vec3& modelRotation() const { return m_modelRotation; }
    void setModelRotation(const platform::scene3d::Vec3& rotation);
    void applyRotationToModel();

    std::string localizedModelLocation() const;
    platform::ValueArray propertyEditDictionaries();
    std::optional<platform::ValueDictionary> saveState() const;
    void restoreFromSaveState(const platform::ValueDictionary* state);

    void teardown() override;

private:
    std::weak_ptr<MNShowroomBaseScene> m_showroomScene;
    std::shared_ptr<MNShowroomBaseModel> m_model;
    Axis m_axes[3];
    platform::scene3d::Vec3 m_modelRotation;
    std::string m_modelLocationIdentifier;
    std::string m_ankerNodeName;
    std::string m_localizationKey;
    std::set<std::string> m_supportedModelIdentifiers;
    std::optional<std::string> m_defaultModelIdentifier;
};
