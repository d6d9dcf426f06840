#pragma once

// The base of the showroom's product models: loads its glTF file from the pack's models folder
// under a new root node, puts the location's prefix in front of its material names (so the same
// model in two locations keeps its materials apart), offers tint helpers and owns its logo
// locations. Concrete models name their file and make their logo locations.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/scene3d/SceneNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNShowroomModelLocation;
class MNShowroomModelLogoLocation;

class MNShowroomBaseModel : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    virtual void initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location);
    virtual std::string modelFileName() const { return {}; }
    virtual void setupLogoLocations() {}
    virtual std::string showroomModelIdentifier() const { return {}; }
    virtual std::string showroomModelNameLocalizationKey() const { return {}; }
    std::string localizedShowroomModelName() const;

    std::shared_ptr<MNShowroomModelLocation> modelLocation() const { return m_modelLocation.lock(); }
    const std::vector<std::shared_ptr<MNShowroomModelLogoLocation>>& logoLocations() const { return m_logoLocations; }
    void setLogoLocations(std::vector<std::shared_ptr<MNShowroomModelLogoLocation>> locations);
    const std::shared_ptr<platform::scene3d::SceneNode>& rootNode() const { return m_rootNode; }

    // "<model identifier>-<location identifier>-"
    std::string materialPrefix() const;
    std::string prefixedMaterialNameFromModelMaterialName(const std::string& name) const;
    std::vector<std::string> prefixedMaterialNamesFromMaterialNames(const std::vector<std::string>& names) const;
    void prefixMaterialNamesWith(const std::string& prefix);
    // For every node with a geometry, its first material of that (prefixed) name, in node order.
    std::vector<std::shared_ptr<platform::scene3d::SceneMaterial>> findMaterialsWithName(const std::string& name) const;
    void performBlockOnMaterialsWithNames(const std::function<void(platform::scene3d::SceneMaterial&)>& block,
                                          const std::vector<std::string>& modelMaterialNames) const;
    void performBlockOnAllMaterials(const std::function<void(platform::scene3d::SceneMaterial&)>& block) const;
    std::optional<platform::Color> tintColorFromMaterialWithName(const std::string& modelMaterialName) const;
    void applyTintColorToMaterialsWithNames(const std::optional<platform::Color>& color,
                                            const std::vector<std::string>& modelMaterialNames);

    virtual platform::ValueArray propertyEditDictionaries();
    virtual std::optional<platform::ValueDictionary> saveState() const;
    virtual void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;

private:
    std::weak_ptr<MNShowroomModelLocation> m_modelLocation;
    std::vector<std::shared_ptr<MNShowroomModelLogoLocation>> m_logoLocations;
    std::shared_ptr<platform::scene3d::SceneNode> m_rootNode;
};
