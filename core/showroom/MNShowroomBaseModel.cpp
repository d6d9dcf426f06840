/*
 * Builds a node tree from a model file and gives its materials names that are unique to the model
 * and its location. Loading comes first, then the renaming, then the logo locations, since later
 * lookups turn a model's own material name into the prefixed one and search the tree for it.
 * Tinting and the block helpers all rest on that search or on a walk over the same tree. Editing,
 * saving and restoring are passed on to the logo locations, matched by identifier.
 */
#include "core/showroom/MNShowroomBaseModel.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/Gltf.h"

#include <unordered_set>

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
using platform::scene3d::SceneMaterial;
using platform::scene3d::SceneNode;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

const platform::ClassInfo& MNShowroomBaseModel::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomBaseModel>("MNShowroomBaseModel", Object::classInfo()).registerClass();
    return info;
}

// The location is stored first because materialPrefix reads it. The root node exists even if no
// file can be loaded, so callers get an empty model and not a null one.
void MNShowroomBaseModel::initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location)
{
    m_modelLocation = location;
    m_rootNode = SceneNode::create(showroomModelIdentifier());
    const std::string fileName = modelFileName();
    // A name that is not a bare file name is skipped without a log entry, which keeps the path
    // inside the models folder.
    if (MNShowroomSupport::isBareFileName(fileName)) {
        const std::string path =
            platform::FileSystem::appendingPathComponent(MNShowroomController::showroomModelsURL(), fileName);
        auto read = platform::scene3d::Gltf::readFile(path);
        if (read) {
            // The loop runs over its own copy of the list, so moving nodes to a new parent cannot
            // disturb it.
            const auto nodes = read.value()->childNodes();
            for (const auto& node : nodes)
                m_rootNode->addChildNode(node);
        } else {
            // The model stays empty; the scene keeps everything else it loaded.
            HelperLog::systemLog("Error loading model " + fileName + ": " + read.error().description());
        }
    }
    // Must follow loading, or there would be no materials to rename, and precede the logo setup,
    // so that lookups made there already find the prefixed names.
    prefixMaterialNamesWith(materialPrefix());
    setupLogoLocations();
}

std::string MNShowroomBaseModel::localizedShowroomModelName() const
{
    return MNShowroomSupport::localized(showroomModelNameLocalizationKey());
}

void MNShowroomBaseModel::setLogoLocations(std::vector<std::shared_ptr<MNShowroomModelLogoLocation>> locations)
{
    m_logoLocations = std::move(locations);
}

// Identifiers "chair" and "left" give "chair-left-". The location is held weakly; once it is gone
// the result is "chair--", and lookups by model name no longer match the names set at loading.
std::string MNShowroomBaseModel::materialPrefix() const
{
    auto location = modelLocation();
    return showroomModelIdentifier() + "-" + (location ? location->modelLocationIdentifier() : std::string()) + "-";
}

std::string MNShowroomBaseModel::prefixedMaterialNameFromModelMaterialName(const std::string& name) const
{
    return materialPrefix() + name;
}

std::vector<std::string> MNShowroomBaseModel::prefixedMaterialNamesFromMaterialNames(const std::vector<std::string>& names) const
{
    std::vector<std::string> prefixed;
    for (const auto& name : names)
        prefixed.push_back(prefixedMaterialNameFromModelMaterialName(name));
    return prefixed;
}

// A name that already starts with the prefix is left alone, so a second call, or a material shared
// by several nodes, does not get it twice: "chair-left-wood" stays as it is, while "wood" becomes
// "chair-left-wood".
void MNShowroomBaseModel::prefixMaterialNamesWith(const std::string& prefix)
{
    performBlockOnAllMaterials([&](SceneMaterial& material) {
        if (material.name().rfind(prefix, 0) != 0)
            material.setName(prefix + material.name());
    });
}

// Expects the full prefixed name; an empty one finds nothing. A material shared by several
// geometries appears once per geometry, so callers that count or toggle must filter duplicates.
std::vector<std::shared_ptr<SceneMaterial>> MNShowroomBaseModel::findMaterialsWithName(const std::string& name) const
{
    std::vector<std::shared_ptr<SceneMaterial>> found;
    if (name.empty() || !m_rootNode)
        return found;
    const auto visit = [&](SceneNode& node) {
        if (node.geometry())
            if (auto material = node.geometry()->materialNamed(name))
                found.push_back(material);
    };
    // The root is visited by itself because the enumeration covers just its descendants.
    visit(*m_rootNode);
    m_rootNode->enumerateDescendants(visit);
    return found;
}

// Takes the model's own names and adds the prefix itself. Materials are tracked by address, so the
// block runs once for a material even if a name is repeated or geometries share it.
void MNShowroomBaseModel::performBlockOnMaterialsWithNames(const std::function<void(SceneMaterial&)>& block,
                                                           const std::vector<std::string>& names) const
{
    if (!block || names.empty())
        return;
    std::unordered_set<SceneMaterial*> seen;
    for (const auto& name : names)
        for (const auto& material : findMaterialsWithName(prefixedMaterialNameFromModelMaterialName(name)))
            if (seen.insert(material.get()).second)
                block(*material);
}

// Unlike the variant with names, this one does not filter duplicates: a material shared by two
// nodes is passed to the block twice, so the block must bear repetition.
void MNShowroomBaseModel::performBlockOnAllMaterials(const std::function<void(SceneMaterial&)>& block) const
{
    if (!block || !m_rootNode)
        return;
    const auto visit = [&](SceneNode& node) {
        if (node.geometry())
            for (const auto& material : node.geometry()->materials())
                block(*material);
    };
    visit(*m_rootNode);
    m_rootNode->enumerateDescendants(visit);
}

// The first match in node order decides, even if later materials of that name have other colours.
// No match gives no colour.
std::optional<platform::Color> MNShowroomBaseModel::tintColorFromMaterialWithName(const std::string& modelMaterialName) const
{
    const auto found = findMaterialsWithName(prefixedMaterialNameFromModelMaterialName(modelMaterialName));
    if (found.empty())
        return std::nullopt;
    return found.front()->diffuse().color;
}

// No colour means leave the materials untouched, not reset them. Shared materials may be set more
// than once, which changes nothing as the colour is the same.
void MNShowroomBaseModel::applyTintColorToMaterialsWithNames(const std::optional<platform::Color>& color,
                                                             const std::vector<std::string>& names)
{
    if (!color || names.empty())
        return;
    for (const auto& name : names)
        for (const auto& material : findMaterialsWithName(prefixedMaterialNameFromModelMaterialName(name)))
            material->setDiffuseColor(*color);
}

// The order value falls with the position in the list: the first logo gets 1000, the second 999,
// so the groups keep distinct places.
ValueArray MNShowroomBaseModel::propertyEditDictionaries()
{
    ValueArray groups;
    for (std::size_t i = 0; i < m_logoLocations.size(); ++i) {
        const auto& logo = m_logoLocations[i];
        groups.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                         {Keys::kTitle, MNShowroomSupport::localized(logo->logoLocationLocalizationKey())},
                                         {Keys::kGroupValueDescriptionProperties, logo->propertyEditDictionaries()},
                                         {Keys::kOrder, 1000 - std::int64_t(i)},
                                         {Keys::kHasAdditionalSpacingToPrevious, true}});
    }
    return groups;
}

// Logo states are stored under their identifiers. Logos with an empty identifier are left out, as
// restoring could not match them. With nothing to store the result is an empty dictionary, not a
// missing one.
std::optional<ValueDictionary> MNShowroomBaseModel::saveState() const
{
    ValueDictionary logos;
    for (const auto& logo : m_logoLocations)
        if (!logo->logoLocationIdentifier().empty())
            if (auto s = logo->saveState())
                logos[logo->logoLocationIdentifier()] = *s;
    if (logos.empty())
        return ValueDictionary{};
    return ValueDictionary{{"modelLogoLocations", logos}};
}

// Walks the existing logos and not the stored entries, so the logo locations must be set up
// beforehand and entries for unknown identifiers are ignored. A logo without an entry keeps its
// present state.
void MNShowroomBaseModel::restoreFromSaveState(const ValueDictionary& state)
{
    const ValueDictionary* logos = MNShowroomSupport::dictionary(state, "modelLogoLocations");
    if (!logos)
        return;
    for (const auto& logo : m_logoLocations)
        if (!logo->logoLocationIdentifier().empty())
            if (auto entry = MNShowroomSupport::dictionary(*logos, logo->logoLocationIdentifier()))
                logo->restoreFromSaveState(*entry);
}

// Logos are torn down while the list still holds them. Once the root node is gone, the material
// helpers find nothing and simply return.
void MNShowroomBaseModel::teardown()
{
    m_modelLocation.reset();
    for (const auto& logo : m_logoLocations)
        logo->teardown();
    m_logoLocations.clear();
    m_rootNode.reset();
    Object::teardown();
}
