#include "tests/core/showroom_catalogue/CatalogueTestSupport.h"

#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/scenes/MNShowroomScenes.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/SceneMeshes.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <set>

using namespace platform::scene3d;

namespace cataloguetest {

namespace {

std::map<std::string, double>& widths()
{
    static std::map<std::string, double> table;
    return table;
}

class BoxModel : public MNShowroomBaseModel {
public:
    explicit BoxModel(std::string identifier) : m_identifier(std::move(identifier)) {}
    std::string showroomModelIdentifier() const override { return m_identifier; }
    std::string showroomModelNameLocalizationKey() const override { return m_identifier; }
    void initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location) override
    {
        MNShowroomBaseModel::initWithShowroomModelLocation(location);
        const auto found = widths().find(m_identifier);
        const double width = found == widths().end() ? 0.2 : found->second;
        auto geometry = std::make_shared<SceneGeometry>();
        auto material = SceneMaterial::create("Body");
        material->setDiffuseColor(platform::Color::rgb(0.8, 0.3, 0.2));
        SceneMeshes::addBox(*geometry, {width, 0.3, width / 2}, material);
        auto box = SceneNode::create("Box");
        box->setGeometry(geometry);
        box->setPosition({0, 0.15, 0});
        rootNode()->addChildNode(box);
        prefixMaterialNamesWith(materialPrefix());
    }

private:
    std::string m_identifier;
};

} // namespace

void setBoxWidth(const std::string& modelIdentifier, double width)
{
    widths()[modelIdentifier] = width;
}

namespace {

showroompack::PackFolders packFolders()
{
    return {{}, MNShowroomController::showroomScenesURL(), MNShowroomController::showroomModelsURL(),
            MNShowroomController::showroomTexturesURL(), MNShowroomController::showroomEnvironmentMapsURL()};
}

} // namespace

SceneFilesRestorer::~SceneFilesRestorer()
{
    EXPECT_TRUE(showroompack::writeScenes(packFolders()).ok());
}

const std::vector<std::string>& installCataloguePack()
{
    static const std::vector<std::string> written = [] {
        using platform::FileSystem;
        const auto folders = packFolders();
        for (const auto& folder : {folders.scenes, folders.models, folders.textures, folders.environmentMaps})
            EXPECT_TRUE(FileSystem::createDirectories(folder));
        auto result = showroompack::writeScenes(folders);
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description());
        std::set<std::string> identifiers = MNShowroomModelRegistry::showroomModelIdentifiersForSizes(7);
        for (const char* extra : {"ShowroomFrameModel", "ShowroomFrameWithBorderModel", "ShowroomCompanySignModel",
                                  "ShowroomExhibitionStandBigLogoModel", "ShowroomExhibitionStandWallLogoModel"})
            identifiers.insert(extra);
        for (const auto& identifier : identifiers)
            MNShowroomModelRegistry::registerModelClass(
                {identifier, identifier, [identifier] { return std::make_shared<BoxModel>(identifier); }});
        return result.ok() ? result.value() : std::vector<std::string>{};
    }();
    return written;
}

ViewState viewState(const MNShowroomCameraPointOfView& pointOfView)
{
    constexpr double degrees = 180.0 / std::numbers::pi;
    const auto& orbit = pointOfView.orbit();
    return {orbit.azimuth * degrees, orbit.elevation * degrees, orbit.distance, orbit.fieldOfView, orbit.target};
}

} // namespace cataloguetest
