// The thirteen default lightings: their lights and shadows, environment, background and fog, and
// the named-node changes made while they are applied (and undone, or not, when they go).

#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/core/showroom_catalogue/CatalogueTestSupport.h"

#include "core/helpers/HelperLog.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/lightings/MNShowroomDefaultLightings.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/Gltf.h"

#include <gtest/gtest.h>

#include <map>

using namespace showroomtest;
using namespace cataloguetest;
using platform::scene3d::LightType;
using platform::scene3d::SceneNode;

namespace {

// Every test starts by asking for the pack, but it is written once per process. The scene files
// are therefore shared between tests, and a test that changes one has to put it back.
class LightingCatalogue : public ::testing::Test {
protected:
    void SetUp() override { installTestShowroom(); }
};

// The shared pointer keeps the lighting alive after a test takes it off its scene, so its light
// nodes can still be looked at then.
std::shared_ptr<MNShowroomSceneBaseLighting> lightingOf(Showroom& showroom, const std::string& scene)
{
    showroom.open(scene);
    return showroom.controller->showroomScene()->currentSceneLighting();
}

// Gives null when the scene has no node of that name. The name is looked up anew on each call, so
// a result shows the node as it is at that moment.
std::shared_ptr<SceneNode> node(Showroom& showroom, const std::string& name)
{
    return showroom.controller->showroomScene()->scene()->rootNode()->childNodeWithName(name, true);
}

} // namespace

TEST_F(LightingCatalogue, EachSceneGetsItsLightsEnvironmentAndFog)
{
    struct Row {
        const char* scene;
        std::vector<const char*> lights;
        const char* map;
        // A float on purpose: the lighting's value went through single precision, so 0.9 comes
        // back as about 0.89999998. Widening 0.9f gives exactly that number, while the double 0.9
        // would fail the exact comparison below.
        float intensity;
        bool blackBackground;
        double fogStart, fogEnd;
    };
    // The light names stand in the order in which the lighting lists its nodes, as the whole lists
    // are compared. A scene without fog has 0 for both distances.
    const std::vector<Row> rows = {
        {"LivingRoom", {"KitchenTableLight", "SunLight"}, "metro_noord_1k.hdr", 0.9f, false, 0, 0},
        {"DiningRoom", {"Sun", "SpotMain"}, "bambanani_sunset_1k.hdr", 0.4f, false, 0, 0},
        {"DiningRoom2", {"SpotMain", "Spot1", "Spot2", "Spot3"}, "bambanani_sunset_1k.hdr", 0.4f, false, 0, 0},
        {"Garage", {"Sun"}, "metro_noord_1k.hdr", 0.4f, true, 0, 0},
        {"ArtGallery", {}, "metro_noord_1k.hdr", 0.7f, false, 0, 0},
        {"Floor", {"Sun"}, "leisure-boardwalk-at-night.hdr", 1, false, 0, 0},
        {"PodiumOnPlane", {"Ambient", "SpotFront", "SpotBack"}, "canary_wharf_1k.hdr", 0.3f, true, 6, 12},
        {"Plane", {"Ambient", "SpotFrontLeft", "SpotFrontRight", "SpotBackLeft", "SpotBackRight"}, "bambanani_sunset_1k.hdr", 0.3f, true, 6, 12},
        {"Stage", {"Sun"}, "metro_noord_1k.hdr", 0.2f, true, 0, 0},
        {"Studio", {"Spot0", "Spot1", "Spot2"}, "bambanani_sunset_1k.hdr", 0.6f, false, 0, 0},
        {"StudioWithPodium", {"Spot0", "Spot1", "Spot2"}, "bambanani_sunset_1k.hdr", 0.6f, false, 0, 0},
        {"Building", {"Ambient", "Sun", "InnerLight"}, "bambanani_sunset_1k.hdr", 1, true, 60, 80},
        {"ExhibitionStand", {"CenterSpot", "SpotFront1", "SpotFront2", "SpotFront3", "SpotSide1", "SpotSide2", "SpotSide3"},
         "dikhololo_night_1k.hdr", 1, true, 25, 35},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        Showroom showroom;
        auto lighting = lightingOf(showroom, row.scene);
        // Fatal, since the lines below dereference the lighting. It ends the whole test, so the
        // rows after a failing one are not run.
        ASSERT_NE(lighting, nullptr);
        std::vector<std::string> names;
        for (const auto& light : lighting->lightNodes()) {
            names.push_back(light->name());
            ASSERT_TRUE(light->light().has_value());
            EXPECT_EQ(light->parent(), showroom.controller->showroomScene()->scene()->rootNode().get()) << "lit while applied";
        }
        EXPECT_EQ(names, std::vector<std::string>(row.lights.begin(), row.lights.end()));
        EXPECT_EQ(lighting->lightingEnvironmentFilePath(),
                  MNShowroomSceneBaseLighting::lightingEnvironmentFileURLForFileName(row.map));
        EXPECT_EQ(lighting->lightingEnvironmentIntensity(), double(row.intensity)) << "kept at single precision";
        const auto& scene = *showroom.controller->showroomScene()->scene();
        EXPECT_EQ(scene.lightingEnvironmentFile(), *lighting->lightingEnvironmentFilePath());
        // A row with false asks that the background is something other than black; it does not fix
        // which colour or image it is.
        EXPECT_EQ(scene.background().color == platform::Color::black(), row.blackBackground);
        EXPECT_EQ(scene.fog().startDistance, row.fogStart);
        EXPECT_EQ(scene.fog().endDistance, row.fogEnd);
        // Colour and density are compared for the scenes that have fog: the podium, the plane, the
        // building and the stand.
        if (row.fogEnd > 0) {
            EXPECT_EQ(scene.fog().color, platform::Color::black());
            EXPECT_EQ(scene.fog().densityExponent, 2);
        }
    }
}

TEST_F(LightingCatalogue, TheStandsSixSmallSpotsCastNoShadowsAndItsCentreSpotDoesFinely)
{
    Showroom showroom;
    auto lighting = lightingOf(showroom, "ExhibitionStand");
    // One centre spot and six small ones. The fixed count is checked first because the loop below
    // indexes nodes 1 to 6.
    ASSERT_EQ(lighting->lightNodes().size(), 7u);
    const auto& centre = *lighting->lightNodes().front()->light();
    EXPECT_EQ(lighting->lightNodes().front()->name(), "CenterSpot");
    EXPECT_TRUE(centre.castsShadow);
    EXPECT_EQ(centre.shadowMapSize, 4096);
    EXPECT_EQ(centre.shadowSampleCount, 32);
    EXPECT_EQ(centre.shadowRadius, 5);
    EXPECT_EQ(centre.shadowBias, 2000);
    EXPECT_EQ(centre.spotOuterAngle, 145);
    EXPECT_EQ(centre.intensity, 100);
    for (std::size_t i = 1; i < 7; ++i) {
        const auto& spot = *lighting->lightNodes()[i]->light();
        SCOPED_TRACE(lighting->lightNodes()[i]->name());
        EXPECT_EQ(spot.type, LightType::Spot);
        EXPECT_FALSE(spot.castsShadow);
        EXPECT_EQ(spot.intensity, 4);
        EXPECT_EQ(spot.spotOuterAngle, 140);
        EXPECT_NEAR(lighting->lightNodes()[i]->position().y, 4.2687, 1e-12);
        // In radians, a hair short of a quarter turn: -1.57 is about -89.95 degrees. The tolerance
        // is tight enough to tell it from an exact -pi/2, which is about 0.0008 away.
        EXPECT_NEAR(lighting->lightNodes()[i]->eulerAngles().x, -1.57, 1e-12);
    }
    // The studio with podium keeps default shadows on its side spots, the studio fine ones.
    Showroom studio;
    auto studioLighting = lightingOf(studio, "Studio");
    EXPECT_EQ(studioLighting->lightNodes()[1]->light()->shadowMapSize, 4096);
    Showroom podium;
    auto podiumLighting = lightingOf(podium, "StudioWithPodium");
    EXPECT_TRUE(podiumLighting->lightNodes()[1]->light()->castsShadow);
    // Size 0 together with a cast shadow marks the default shadow; the fine ones have 4096. Node 0
    // has the fine shadow here too, so the two studios differ at node 1.
    EXPECT_EQ(podiumLighting->lightNodes()[1]->light()->shadowMapSize, 0);
    EXPECT_EQ(podiumLighting->lightNodes()[0]->light()->shadowMapSize, 4096);
}

TEST_F(LightingCatalogue, TheBuildingsBackgroundAndFogAreOpaqueBlack)
{
    Showroom showroom;
    auto lighting = lightingOf(showroom, "Building");
    // Both colours are optional, and the loop's list dereferences them, so the test has to stop
    // here if one is not set.
    ASSERT_TRUE(lighting->backgroundColor && lighting->fogColor);
    for (const auto& colour : {*lighting->backgroundColor, *lighting->fogColor}) {
        EXPECT_EQ(colour.red(), 0);
        EXPECT_EQ(colour.green(), 0);
        EXPECT_EQ(colour.blue(), 0);
        // A fully transparent black would pass the three channel checks, so opacity is compared by
        // itself.
        EXPECT_EQ(colour.alpha(), 1);
    }
    EXPECT_EQ(lighting->fogStartDistance, 60);
    EXPECT_EQ(lighting->fogEndDistance, 80);
    EXPECT_EQ(lighting->fogDensityExponent, 2);
}

TEST_F(LightingCatalogue, TheGallerysLightingHasNoLightNodes)
{
    Showroom showroom;
    auto lighting = lightingOf(showroom, "ArtGallery");
    EXPECT_TRUE(lighting->lightNodes().empty());
    // Counted over the scene's nodes and not just over the lighting's list, so a light that came
    // in with the scene file would be found too.
    int lights = 0;
    showroom.controller->showroomScene()->scene()->rootNode()->enumerateDescendants([&](SceneNode& n) { lights += n.light() ? 1 : 0; });
    EXPECT_EQ(lights, 0);
    // The tolerance takes up the single-precision step: 0.7 kept as a float is off by about
    // 1.2e-8.
    EXPECT_NEAR(showroom.controller->showroomScene()->scene()->lightingEnvironmentIntensity(), 0.7, 1e-6);
}

TEST_F(LightingCatalogue, NamedNodesLoseTheirShadowsWhileLitAndGetThemBackAsTheLightingSays)
{
    struct Row {
        const char* scene;
        std::vector<const char*> nodes;
        // False for the living room: its curtains stay without shadows after the lighting has
        // gone. In the other scenes removing the lighting gives the nodes their shadows back.
        bool shadowsComeBack;
        // True has the black background checked while lit. False leaves it unchecked and does not
        // mean that it stays empty: the garage's is black too, as the first test's table has it.
        bool backgroundCleared;
    };
    const std::vector<Row> rows = {
        {"LivingRoom", {"Curtains1", "Curtains2", "Curtains3"}, false, false},
        {"Garage", {"CeilingLights", "Room"}, true, false},
        {"Floor", {"CeilingLightsNode", "CeilingNode"}, true, false},
        {"Stage", {"CeilingLightsNode", "CeilingNode"}, true, true},
        {"ExhibitionStand", {"CeilingLightsNode", "CeilingNode"}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        Showroom showroom;
        auto lighting = lightingOf(showroom, row.scene);
        auto scene = showroom.controller->showroomScene();
        for (const char* name : row.nodes) {
            ASSERT_NE(node(showroom, name), nullptr) << name;
            EXPECT_FALSE(node(showroom, name)->castsShadow()) << name;
        }
        // Passes as well for a scene that has no node called Floor; where there is one, its shadow
        // must be untouched by the lighting.
        EXPECT_TRUE(node(showroom, "Floor") == nullptr || node(showroom, "Floor")->castsShadow()) << "other nodes keep theirs";
        if (row.backgroundCleared) {
            EXPECT_EQ(scene->scene()->background().color, platform::Color::black());
        }
        // Null takes the current lighting off. What follows looks at what is undone: the nodes'
        // shadows, the background, and the light nodes, which must have left the scene.
        scene->setCurrentSceneLighting(nullptr);
        for (const char* name : row.nodes)
            EXPECT_EQ(node(showroom, name)->castsShadow(), row.shadowsComeBack) << name;
        EXPECT_TRUE(scene->scene()->background().isEmpty());
        for (const auto& light : lighting->lightNodes())
            EXPECT_EQ(light->parent(), nullptr);
        // Applied again, the changes come again.
        scene->setCurrentSceneLightingIdentifier("DefaultLighting");
        for (const char* name : row.nodes)
            EXPECT_FALSE(node(showroom, name)->castsShadow()) << name;
    }
}

TEST_F(LightingCatalogue, ANamedNodeTheSceneFileLacksIsSkippedAndLogged)
{
    // Declared before anything else, so it is destroyed last, after the showroom that uses the
    // files, and it also runs when an ASSERT leaves the test early.
    const SceneFilesRestorer restorer;
    const std::string path = platform::FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), "Garage.gltf");
    auto read = platform::scene3d::Gltf::readFile(path);
    ASSERT_TRUE(read.ok());
    // The node has to be gone from the file before a showroom opens the scene, as the controller
    // reads the garage from there.
    read.value()->childNodeWithName("CeilingLights", true)->removeFromParentNode();
    ASSERT_TRUE(platform::scene3d::Gltf::writeFile(path, *read.value()));

    std::vector<std::string> logged;
    auto previous = HelperLog::setSink([&](HelperLog::Channel, std::string_view, int, std::string_view message) {
        logged.emplace_back(message);
    });
    {
        // In a block of its own, so the showroom is torn down while the sink still listens and
        // whatever it logs on its way out is counted below.
        Showroom showroom;
        auto lighting = lightingOf(showroom, "Garage");
        ASSERT_NE(lighting, nullptr);
        // The sun is still there: a missing node does not cost the lighting its lights.
        EXPECT_EQ(lighting->lightNodes().size(), 1u);
        EXPECT_FALSE(node(showroom, "Room")->castsShadow()) << "the rest of the lighting is applied";
        EXPECT_EQ(showroom.controller->showroomScene()->scene()->background().color, platform::Color::black());
        showroom.controller->showroomScene()->setCurrentSceneLighting(nullptr);
        EXPECT_TRUE(node(showroom, "Room")->castsShadow());
    }
    HelperLog::setSink(previous);
    int mentions = 0;
    for (const auto& message : logged)
        mentions += message.find("CeilingLights") != std::string::npos ? 1 : 0;
    // The exact count also catches a message repeated for one pass. The two passes are the opening
    // of the scene and the removal through setCurrentSceneLighting(nullptr).
    EXPECT_EQ(mentions, 2) << "once when applied, once when removed";
}
