// The thirteen pack scenes opened from the files the pack's program writes: the point of view each
// opens at, the products it places, the turns it starts with, the places that take one product
// only, the cameras following a swapped product, and a scene file missing an anchor.

#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/core/showroom_catalogue/CatalogueTestSupport.h"

#include "core/helpers/HelperLog.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/MNShowroomSupport.h"
#include "core/showroom/scenes/MNShowroomScenes.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/Gltf.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

using namespace showroomtest;
using namespace cataloguetest;

namespace {

// What a scene must show right after it is opened with its default products. Angles are in
// degrees, and the models stand in the order of the scene's own list of places, since the two are
// compared index by index.
struct FirstView {
    const char* scene;
    const char* pointOfView;
    double horizontal, vertical, distance, fieldOfView;
    std::vector<std::pair<const char*, const char*>> models; // location, default product
};

// Four tests walk this table, and its row order is itself checked against the registry. A new
// scene needs a row at the position where the registry lists it, and a changed default product or
// opening view has to be changed here as well.
const std::vector<FirstView>& firstViews()
{
    static const std::vector<FirstView> table = {
        {"LivingRoom", "CoffeeTableCloseup", -42, 11.49, 1.03, 35,
         {{"TableAnker1", "ShowroomDrinkingBottleModel"}, {"TableAnker2", "ShowroomNotebookModel"}, {"TableAnker3", "ShowroomMugModel"}}},
        {"DiningRoom", "FullRoom", -60, 13, 3.5, 60,
         {{"TableAnker1", "ShowroomMugModel"}, {"TableAnker2", "ShowroomPlateModel"}, {"CabinetAnker1", "ShowroomDrinkingBottleModel"}}},
        {"DiningRoom2", "FullRoom", -114, 13, 2.5, 60, {{"TableAnker", "ShowroomNotebookModel"}}},
        {"Garage", "RightSide", 52, 0.4, 5.77, 70, {{"Anker1", "ShowroomPickupTruck2Model"}}},
        {"ArtGallery", "Bench1", 28.43, 5.12, 0.43, 60,
         {{"BenchAnker1", "ShowroomDrinkingBottleModel"}, {"BenchAnker2", "ShowroomBallModel"}, {"BenchAnker3", "ShowroomLaptopModel"},
          {"WallAnker1", "ShowroomFrameWithBorderModel"}}},
        {"Floor", "LeftSide", 62, 2, 4.5, 70, {{"Anker1", "ShowroomSprinterModel"}}},
        {"PodiumOnPlane", "Front", -20, 13, 1.2, 70, {{"PodiumAnker1", "ShowroomTShirtModel"}}},
        {"Plane", "Front", -50.42, 6.39, 8.4, 70, {{"Anker1", "ShowroomBusModel"}}},
        {"Stage", "RightSide", 60, 19, 8, 50, {{"Anker1", "ShowroomVanModel"}}},
        {"Studio", "LeftSide", 60, 10, 4.15, 70, {{"Anker1", "ShowroomCarModel"}}},
        {"StudioWithPodium", "LeftSide", 60, 10, 4.15, 70, {{"Anker1", "ShowroomTShirtModel"}}},
        {"Building", "Front", 13, 7, 10, 70,
         {{"AnkerOutside1", "ShowroomCompanySignModel"}, {"AnkerOutside2", "ShowroomCompanySignModel"}, {"AnkerTable", "ShowroomTShirtModel"},
          {"AnkerFloor", "ShowroomCarModel"}, {"AnkerCounter", "ShowroomBaseballCapModel"}}},
        {"ExhibitionStand", "RightSide", 60, 9.83, 10, 50,
         {{"BigLogoLeftAnker", "ShowroomExhibitionStandBigLogoModel"}, {"BigLogoRightAnker", "ShowroomExhibitionStandBigLogoModel"},
          {"WallAnker", "ShowroomExhibitionStandWallLogoModel"}, {"FrontDeskAnker", "ShowroomLaptopModel"},
          {"TableAnker", "ShowroomPaperCoffeeCupModel"}}},
    };
    return table;
}

// The scene files on disk are shared by the tests of the process, because installing writes them
// once. Tests that read them rely on those that spoil one to restore it.
class SceneCatalogue : public ::testing::Test {
protected:
    void SetUp() override { installTestShowroom(); }
};

// The queued part of the switch has run by the time open returns, so the scene can be looked at
// straight away. Callers keep the showroom alive for as long as they use the scene.
std::shared_ptr<MNShowroomBaseScene> openScene(Showroom& showroom, const std::string& identifier)
{
    showroom.open(identifier);
    return showroom.controller->showroomScene();
}

} // namespace

TEST_F(SceneCatalogue, TheRegistryListsTheThirteenScenesInTheirOrderWithEnglishNames)
{
    std::vector<std::string> expected;
    for (const auto& row : firstViews())
        expected.push_back(row.scene);
    auto identifiers = MNShowroomSceneRegistry::availableShowroomSceneIdentifiers();
    // The registry may list more than the pack's scenes, as the test support registers classes of
    // its own, so just the first thirteen are compared. The size is checked before the resize,
    // which would otherwise fill a short list up with empty strings.
    ASSERT_GE(identifiers.size(), expected.size());
    identifiers.resize(expected.size());
    EXPECT_EQ(identifiers, expected);
    // Samples where the shown name differs from the identifier by a space, so showing the bare
    // identifier would fail.
    const std::map<std::string, std::string> names = {{"LivingRoom", "Living Room"}, {"ArtGallery", "Art Gallery"},
                                                      {"ExhibitionStand", "Exhibition Stand"}};
    for (const auto& [identifier, name] : names)
        EXPECT_EQ(MNShowroomSceneRegistry::localizedShowroomSceneNameForShowroomSceneWithItentifier(identifier), name);
    // Every scene, place and point-of-view name is written out, none shows its key.
    for (const auto& identifier : expected) {
        const auto* description = MNShowroomSceneDescriptionForIdentifier(identifier);
        ASSERT_NE(description, nullptr) << identifier;
        // A text equal to its key is taken as a missing translation. The key itself is the
        // expected failure value, so no wording is fixed here.
        EXPECT_NE(MNShowroomSupport::localized(description->nameLocalizationKey), description->nameLocalizationKey);
        for (const auto& location : description->modelLocations)
            EXPECT_NE(MNShowroomSupport::localized(location.localizationKey), location.localizationKey);
        for (const auto& view : description->pointsOfView) {
            // Point-of-view keys are put together from the identifier, so FullRoom is looked up as
            // _MNShowroomCameraPointOfView_FullRoom. Two scenes using the same identifier share
            // one text.
            const std::string key = "_MNShowroomCameraPointOfView_" + view.identifier;
            EXPECT_NE(MNShowroomSupport::localized(key), key);
        }
    }
}

TEST_F(SceneCatalogue, EachSceneOpensAtItsFirstPointOfViewWithItsDefaultProductsAndLighting)
{
    for (const auto& row : firstViews()) {
        SCOPED_TRACE(row.scene);
        Showroom showroom;
        auto scene = openScene(showroom, row.scene);
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->currentCameraPointOfView(), nullptr);
        // Compares the objects, not the identifiers: the current view must be the very one that
        // stands first in the scene's list. The next line then checks that it is the expected one.
        EXPECT_EQ(scene->currentCameraPointOfView(), scene->cameraPointOfViews().front());
        EXPECT_EQ(scene->currentCameraPointOfView()->identifier(), row.pointOfView);
        const ViewState state = viewState(*scene->currentCameraPointOfView());
        EXPECT_NEAR(state.horizontal, row.horizontal, 1e-9);
        EXPECT_NEAR(state.vertical, row.vertical, 1e-9);
        EXPECT_NEAR(state.distance, row.distance, 1e-9);
        EXPECT_EQ(state.fieldOfView, row.fieldOfView);
        // Fatal because the loop below uses one index for both lists.
        ASSERT_EQ(scene->modelLocations().size(), row.models.size());
        for (std::size_t i = 0; i < row.models.size(); ++i) {
            const auto& location = scene->modelLocations()[i];
            EXPECT_EQ(location->modelLocationIdentifier(), row.models[i].first);
            EXPECT_EQ(location->modelIdentifier(), row.models[i].second);
            ASSERT_NE(location->modelRootNode(), nullptr);
            // Being a child of the anchor is what makes the product follow the anchor's place in
            // the room, so a product hung elsewhere in the tree would fail here.
            EXPECT_EQ(location->modelRootNode()->parent(), location->ankerNode().get()) << "the product stands on its anchor";
        }
        EXPECT_EQ(scene->currentSceneLightingIdentifier(), "DefaultLighting");
        ASSERT_EQ(scene->sceneLightings().size(), 1u);
        EXPECT_FALSE(scene->scene()->lightingEnvironmentFile().empty());
    }
}

TEST_F(SceneCatalogue, TheDiningRoomTurnsItsProductsAndEveryOtherPlaceStartsStraight)
{
    // Turns in radians, as the limits of plus and minus pi below show: -2.54 is about -145.5
    // degrees. The keys are the dining room's places.
    const std::map<std::string, double> diningRoom = {{"TableAnker1", -0.76}, {"TableAnker2", -2.54}, {"CabinetAnker1", -1}};
    for (const auto& row : firstViews()) {
        SCOPED_TRACE(row.scene);
        Showroom showroom;
        auto scene = openScene(showroom, row.scene);
        ASSERT_NE(scene, nullptr);
        for (const auto& location : scene->modelLocations()) {
            const auto& axis = location->axis(1);
            double expected = 0;
            // Places outside the dining room are expected at 0. For the dining room, at() throws
            // on a place that the map lacks, so a place added to the scene fails the test instead
            // of passing as unturned.
            if (std::string(row.scene) == "DiningRoom")
                expected = diningRoom.at(location->modelLocationIdentifier());
            // Compared in single precision, where -0.76 and its float neighbour count as the same
            // value; an exact comparison with the double would be too strict.
            EXPECT_FLOAT_EQ(location->modelRotationComponent(1), float(expected)) << location->modelLocationIdentifier();
            EXPECT_FALSE(location->axis(0).supported);
            EXPECT_FALSE(location->axis(2).supported);
            // The range matters just where the place can be turned; a fixed place still has to
            // pass the check of its rotation above.
            if (axis.supported) {
                EXPECT_DOUBLE_EQ(axis.minimum, -std::numbers::pi);
                EXPECT_DOUBLE_EQ(axis.maximum, std::numbers::pi);
            }
            if (expected != 0) {
                // The location's number alone would not turn anything, so the product's node is
                // checked as well. Axis 1 of the location is the y angle of the node.
                EXPECT_FLOAT_EQ(float(location->modelRootNode()->eulerAngles().y), float(expected));
            }
        }
    }
    // Which places turn at all.
    Showroom showroom;
    auto building = openScene(showroom, "Building");
    std::vector<bool> turns;
    for (const auto& location : building->modelLocations())
        turns.push_back(location->axis(1).supported);
    // In the order of the building's places: the two signs outside are fixed, while the products
    // on the table, the floor and the counter can be turned.
    EXPECT_EQ(turns, (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(SceneCatalogue, TheSignsAndTheStandsLogoPlacesTakeOneProductEach)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> cases = {
        {"Building", {"AnkerOutside1", "AnkerOutside2"}},
        {"ExhibitionStand", {"BigLogoLeftAnker", "BigLogoRightAnker", "WallAnker"}},
    };
    for (const auto& [identifier, places] : cases) {
        Showroom showroom;
        auto scene = openScene(showroom, identifier);
        for (const char* place : places) {
            SCOPED_TRACE(place);
            auto location = scene->modelLocationWithIdentifier(place);
            ASSERT_NE(location, nullptr);
            EXPECT_EQ(location->supportedModelIdentifiers().size(), 1u);
            const auto before = location->modelIdentifier();
            // The mug is a product the registry knows and the living room places by default, so a
            // refusal here comes from the place and not from an unknown identifier.
            location->setModelIdentifier(std::string("ShowroomMugModel"));
            EXPECT_EQ(location->modelIdentifier(), before) << "a product of another kind is refused";
        }
    }
    // The open places take whole size groups.
    Showroom showroom;
    auto stand = openScene(showroom, "ExhibitionStand");
    // Compared with the registry's own group, so a small product added to the registry needs no
    // change in this test.
    EXPECT_EQ(stand->modelLocationWithIdentifier("FrontDeskAnker")->supportedModelIdentifiers(),
              MNShowroomModelRegistry::smallShowroomModelIdentifiers());
    EXPECT_EQ(stand->modelLocationWithIdentifier("TableAnker")->supportedModelIdentifiers().count("ShowroomTShirtModel"), 0u);
}

TEST_F(SceneCatalogue, AfterASwapTheLinkedViewsOrbitTheNewProductAndKeepItsMinimalDistance)
{
    // The width counts for boxes made from now on, so it is set before the swap. It also outlasts
    // this test; the hoodie and the backpack are in no scene's default products in the table
    // above, which keeps the other openings unaffected.
    setBoxWidth("ShowroomHoodieModel", 0.9);
    Showroom showroom;
    auto scene = openScene(showroom, "LivingRoom");
    auto location = scene->modelLocationWithIdentifier("TableAnker1");
    // A copy of the list from before the swap. As it holds pointers, comparing it later shows that
    // the view objects themselves were kept and not replaced by equal ones.
    const auto views = scene->cameraPointOfViews();
    const std::size_t count = views.size();
    location->setModelIdentifier(std::string("ShowroomHoodieModel"));
    // The swap leaves work on the main queue, so it is drained before the new product and the
    // views linked to it are read.
    drainMainQueue();
    ASSERT_EQ(location->modelIdentifier(), "ShowroomHoodieModel");
    EXPECT_EQ(scene->cameraPointOfViews().size(), count) << "the views are reused, not made again";
    EXPECT_EQ(scene->cameraPointOfViews(), views);
    float minimal = 0;
    const auto centre = location->modelCenterPositionAndMinimalDistance(minimal);
    // Half the box's width and a tenth more: 0.9 / 2 = 0.45, and 0.45 * 1.1 = 0.495. The tolerance
    // covers the float it is returned in.
    EXPECT_NEAR(minimal, 0.45 * 1.1, 1e-6);
    const auto linked = scene->showroomCameraPointOfViewWithIdentifier("CoffeeTableCloseup");
    EXPECT_EQ(viewState(*linked).center, centre);
    EXPECT_FLOAT_EQ(float(linked->minCameraDistanceToCenter()), minimal);
    // It cannot come closer than the new product allows.
    linked->setCameraDistanceToCenter(0.1);
    // The 0.1 asked for lies below the minimum, so the view ends at 0.495.
    EXPECT_FLOAT_EQ(float(viewState(*linked).distance), minimal);
    // A product wider than the view's farthest distance stops at that distance.
    setBoxWidth("ShowroomBackpackModel", 4);
    // A width of 4 would ask for 2 * 1.1 = 2.2, more than the 1.03 this view may be away at most.
    // The minimum is cut to 1.03, which leaves 1.03 as the one distance the view can have.
    location->setModelIdentifier(std::string("ShowroomBackpackModel"));
    drainMainQueue();
    EXPECT_FLOAT_EQ(float(linked->minCameraDistanceToCenter()), 1.03f) << "kept at single precision";
    EXPECT_NEAR(viewState(*linked).distance, 1.03, 1e-6);
    // The fixed view stays where it was.
    EXPECT_EQ(viewState(*scene->showroomCameraPointOfViewWithIdentifier("FullRoom")).center,
              (platform::scene3d::Vec3{0, 1.1, 0}));
}

TEST_F(SceneCatalogue, TheGallerysWallViewOrbitsItsFixedPoint)
{
    Showroom showroom;
    auto scene = openScene(showroom, "ArtGallery");
    auto wall = scene->showroomCameraPointOfViewWithIdentifier("Wall");
    ASSERT_NE(wall, nullptr);
    scene->setCurrentCameraPointOfView(wall);
    const ViewState state = viewState(*wall);
    // The centre is a point of the room and does not come from a product, so it has to stay the
    // same through all the moves below.
    EXPECT_EQ(state.center, (platform::scene3d::Vec3{-1, 2, -6}));
    EXPECT_NEAR(state.horizontal, 14, 1e-9);
    EXPECT_NEAR(state.vertical, -5, 1e-9);
    EXPECT_NEAR(state.distance, 10, 1e-9);
    // Turned and moved past its limits, it stops at them.
    struct Case {
        platform::Point asked;
        double distance;
        platform::Point shown;
        double shownDistance;
    };
    // The first two cases overshoot each limit in turn: 26 degrees to either side, 20 and -8
    // degrees vertically, and a distance of 4 to 10. The third lies within them and must come
    // through unchanged, which shows that values are limited and not scaled.
    for (const Case& c : {Case{{40, 30}, 2, {26, 20}, 4}, Case{{-40, -30}, 14, {-26, -8}, 10}, Case{{10, 5}, 6, {10, 5}, 6}}) {
        wall->setCameraRotationAroundCenter(c.asked);
        wall->setCameraDistanceToCenter(c.distance);
        const ViewState moved = viewState(*wall);
        EXPECT_NEAR(moved.horizontal, c.shown.x, 1e-9);
        EXPECT_NEAR(moved.vertical, c.shown.y, 1e-9);
        EXPECT_NEAR(moved.distance, c.shownDistance, 1e-9);
        EXPECT_EQ(moved.center, (platform::scene3d::Vec3{-1, 2, -6}));
    }
    // The bench views turn all the way round.
    auto bench = scene->showroomCameraPointOfViewWithIdentifier("Bench1");
    scene->setCurrentCameraPointOfView(bench);
    // Far outside the wall view's 26 degrees, and negative, so it shows both that the bench has no
    // such limit and that the angle is not turned into 190.
    bench->setCameraRotationAroundCenter({-170, 10});
    EXPECT_NEAR(viewState(*bench).horizontal, -170, 1e-9);
}

TEST_F(SceneCatalogue, EachPointOfViewOffersTheEffectsItsSceneGivesWithTheirStartingValues)
{
    struct Row {
        const char* scene;
        const char* pointOfView;
        // The first four say whether an effect is switched on at the start. Whether it is offered
        // at all is a separate matter, with columns for reflections and ambient occlusion alone.
        bool dof, bloom, vignette, ambientOcclusion, reflectionsOffered, reflections;
        bool aoOffered;
        double bloomIntensity, bloomThreshold, fStop, vignettePower;
    };
    // Engine defaults where the scene sets none: bloom intensity 1, threshold 0.2, f-stop 0.4,
    // vignette power 0.5.
    const std::vector<Row> rows = {
        {"LivingRoom", "KitchenTableCloseup", true, true, true, false, false, false, true, 0.1, 0.2, 0.4, 0.5},
        {"DiningRoom", "TableCloseupRight", true, false, true, false, false, false, false, 0.1, 0.2, 0.4, 0.5},
        {"Garage", "LeftSide", false, true, false, false, true, true, true, 0.4, 1, 0.4, 0.5},
        {"ArtGallery", "Bench2", true, true, false, false, false, false, false, 1, 0.4, 2.5, 0.5},
        {"ArtGallery", "Wall", false, true, false, false, false, false, false, 2.2, 0.52, 0.4, 0.5},
        {"Floor", "RightSide", false, true, true, false, true, true, false, 0.4, 0.3, 0.4, 0.5},
        {"StudioWithPodium", "LeftSide", false, false, false, false, true, true, true, 0.9, 0.3, 0.4, 0.5},
        {"StudioWithPodium", "RightSide", false, false, false, false, true, true, false, 0.9, 0.3, 0.4, 0.5},
        {"Building", "Counter", false, false, true, true, false, false, true, 0.1, 0.47, 0.4, 0.5},
        {"ExhibitionStand", "TableCloseup", false, false, true, false, false, false, true, 0.1, 0.47, 0.4, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.scene) + " " + row.pointOfView);
        // A new showroom for each row, so the values read are starting values even when the row
        // before used the same scene.
        Showroom showroom;
        auto scene = openScene(showroom, row.scene);
        auto view = scene->showroomCameraPointOfViewWithIdentifier(row.pointOfView);
        ASSERT_NE(view, nullptr);
        scene->setCurrentCameraPointOfView(view);
        // Depth of field, bloom and vignette are offered by every view listed, so they have no
        // column of their own.
        EXPECT_TRUE(view->dofSupported());
        EXPECT_TRUE(view->bloomSupported());
        EXPECT_TRUE(view->vignetteSupported());
        EXPECT_EQ(view->screenSpaceAmbientOcclusionSupported(), row.aoOffered);
        EXPECT_EQ(view->screenSpaceReflectionsSupported(), row.reflectionsOffered);
        EXPECT_EQ(view->dofEnabled(), row.dof);
        EXPECT_EQ(view->bloomEnabled(), row.bloom);
        EXPECT_EQ(view->vignetteEnabled(), row.vignette);
        EXPECT_EQ(view->screenSpaceAmbientOcclusionEnabled(), row.ambientOcclusion);
        EXPECT_EQ(view->screenSpaceReflectionsEnabled(), row.reflections);
        // The numbers are checked for effects that are off as well: the podium studio starts
        // without bloom, yet its intensity is already 0.9 for when it is switched on.
        EXPECT_DOUBLE_EQ(view->bloomIntensity(), row.bloomIntensity);
        EXPECT_DOUBLE_EQ(view->bloomThreshold(), row.bloomThreshold);
        EXPECT_DOUBLE_EQ(view->fStop(), row.fStop);
        EXPECT_DOUBLE_EQ(view->vignettePower(), row.vignettePower);
    }
}

TEST_F(SceneCatalogue, ThePacksSceneFilesHoldEveryAnchorAndEveryNodeTheLightingsChange)
{
    const auto& written = packSceneFiles();
    ASSERT_EQ(written.size(), 13u);
    // The same nodes as in the lightings' test of named nodes. When a lighting comes to change
    // another node, both tables need it.
    const std::map<std::string, std::vector<std::string>> named = {
        {"LivingRoom", {"Curtains1", "Curtains2", "Curtains3"}},
        {"Garage", {"CeilingLights", "Room"}},
        {"Floor", {"CeilingLightsNode", "CeilingNode"}},
        {"Stage", {"CeilingLightsNode", "CeilingNode"}},
        {"ExhibitionStand", {"CeilingLightsNode", "CeilingNode"}},
    };
    for (const auto& row : firstViews()) {
        SCOPED_TRACE(row.scene);
        const auto* description = MNShowroomSceneDescriptionForIdentifier(row.scene);
        // Reads the file itself without opening a showroom, so a failure here points at the pack's
        // program and not at the scene classes.
        auto read = platform::scene3d::Gltf::readFile(
            platform::FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), description->sceneFile));
        ASSERT_TRUE(read.ok()) << read.error().description();
        for (const auto& [place, model] : row.models)
            EXPECT_NE(read.value()->childNodeWithName(place, false), nullptr) << place;
        // Five of the scenes have lightings that change named nodes; for the others this step is
        // passed over.
        if (auto found = named.find(row.scene); found != named.end())
            for (const auto& name : found->second) {
                auto node = read.value()->childNodeWithName(name, true);
                ASSERT_NE(node, nullptr) << name;
                // A node without geometry would be found by name and still have no surface of its
                // own to cast a shadow, so finding it is not enough.
                EXPECT_NE(node->geometry(), nullptr) << name << " carries what its lighting changes";
            }
        // Something to stand on and materials to see.
        int materials = 0;
        // Adds up the materials of each geometry, so one used by two geometries counts twice. The
        // check asks for a furnished room, not for a number of different materials.
        read.value()->enumerateDescendants([&](platform::scene3d::SceneNode& node) {
            if (node.geometry())
                materials += int(node.geometry()->materials().size());
        });
        EXPECT_GE(materials, 2);
    }
}

TEST_F(SceneCatalogue, ASceneFileWithoutAnAnchorLeavesThatPlaceEmptyAndSaysSo)
{
    // Has to outlive the showroom below, and brings the complete file back even if an ASSERT ends
    // the test early.
    const SceneFilesRestorer restorer;
    // A living room whose file lacks the side table's anchor.
    const std::string path =
        platform::FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), "LivingRoom.gltf");
    auto read = platform::scene3d::Gltf::readFile(path);
    ASSERT_TRUE(read.ok());
    auto root = read.value();
    // Removed before the file is written and before a showroom is made, so the scene class meets a
    // file that never had this anchor.
    root->childNodeWithName("TableAnker2", false)->removeFromParentNode();
    ASSERT_TRUE(platform::scene3d::Gltf::writeFile(path, *root));

    std::vector<std::string> logged;
    auto previous = HelperLog::setSink([&](HelperLog::Channel, std::string_view, int, std::string_view message) {
        logged.emplace_back(message);
    });
    {
        // The block ends the showroom before the log sink is put back, so messages from its
        // teardown are collected too.
        Showroom showroom;
        auto scene = openScene(showroom, "LivingRoom");
        ASSERT_NE(scene, nullptr);
        // The place is still listed, but holds no product. Its neighbours and the opening view,
        // checked next, must be as usual: one missing anchor may not stop the rest of the scene.
        EXPECT_EQ(scene->modelLocationWithIdentifier("TableAnker2")->modelIdentifier(), std::nullopt);
        EXPECT_EQ(scene->modelLocationWithIdentifier("TableAnker1")->modelIdentifier(), "ShowroomDrinkingBottleModel");
        EXPECT_EQ(scene->modelLocationWithIdentifier("TableAnker3")->modelIdentifier(), "ShowroomMugModel");
        EXPECT_EQ(scene->currentCameraPointOfView()->identifier(), "CoffeeTableCloseup");
    }
    HelperLog::setSink(previous);
    bool said = false;
    // Both words have to be in the same message. A mention of the anchor in one and of something
    // empty in another does not count.
    for (const auto& message : logged)
        said = said || (message.find("TableAnker2") != std::string::npos && message.find("empty") != std::string::npos);
    EXPECT_TRUE(said);
}
