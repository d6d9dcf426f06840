// Model locations, models and logos: which model changes are taken and who hears of them, the
// model pop-up's order, rotation limits, the pop animation, renamed and tinted materials, and
// the logo drawn from the canvas (with or without its background, scaled up to the location's
// size) onto the named materials through the logo shader, and taken off again.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/scene3d/SceneChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace showroomtest;
using platform::ValueDictionary;

namespace {

struct Opened {
    Showroom showroom;
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    std::shared_ptr<MNShowroomModelLocation> cupLocation;
    Opened()
    {
        showroom.open(kRoomScene);
        showroom.controller->addDelegate(recorder);
        cupLocation = showroom.controller->showroomScene()->modelLocationWithIdentifier("CupAnchor");
    }
    std::shared_ptr<MNShowroomModelLogoLocation> logo() const { return cupLocation->model()->logoLocations().front(); }
};

// Premultiplied B, G, R, A of a pixel, y from the top.
std::array<int, 4> pixel(const platform::Image& image, int x, int y)
{
    const platform::Image bgra = image.convertedToBGRA();
    const std::uint8_t* p = bgra.data() + std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(ShowroomModelLocation, ModelChangesAreTakenOnlyForSupportedModelsAndNoneStillNotifies)
{
    Opened o;
    ASSERT_EQ(o.cupLocation->modelIdentifier(), kCup);
    struct Case {
        std::optional<std::string> identifier;
        std::optional<std::string> modelAfter;
        int configurationEvents;
    };
    for (const Case& c : {Case{std::string("ShowroomMugModel"), kCup, 0}, // in a size group, not here
                          Case{std::string(kCup), kCup, 0},              // the current one
                          Case{std::string(kBox), kBox, 1},
                          Case{std::nullopt, std::nullopt, 1},
                          Case{std::nullopt, std::nullopt, 1}}) { // none again, no model: still heard
        o.recorder->events.clear();
        o.cupLocation->setModelIdentifier(c.identifier);
        drainMainQueue();
        EXPECT_EQ(o.cupLocation->modelIdentifier(), c.modelAfter) << c.identifier.value_or("none");
        EXPECT_EQ(std::count(o.recorder->events.begin(), o.recorder->events.end(), "configuration"), c.configurationEvents)
            << c.identifier.value_or("none");
    }
    // A removed model leaves the scene graph at once and saves only the marker.
    EXPECT_TRUE(o.cupLocation->ankerNode()->childNodes().empty());
    EXPECT_EQ(*o.cupLocation->saveState(), (ValueDictionary{{"modelIdentifier", "No_Model_Selected"}}));
    // The editor's none entry is the null marker and removes the model too.
    o.cupLocation->setValueForKey(std::string(kCup), "modelIdentifier");
    EXPECT_EQ(o.cupLocation->modelIdentifier(), kCup);
    o.cupLocation->setValueForKey(platform::Value(), "modelIdentifier");
    EXPECT_FALSE(o.cupLocation->model());
}

TEST(ShowroomModelLocation, ThePopUpStartsWithNoneAndASeparatorThenNamesInAlphabeticalOrder)
{
    Opened o;
    const auto groups = o.cupLocation->propertyEditDictionaries();
    ASSERT_EQ(groups.size(), 1u);
    const auto& group = *groups.front().asDictionary();
    EXPECT_EQ(group.at("Order").int64Value(), -100);
    const auto& editors = *group.at("GroupValueDescriptionProperties").asArray();
    const auto& popUp = *editors.front().asDictionary();
    std::vector<std::string> titles;
    for (const auto& t : *popUp.at("PopUpMenuTitles").asArray())
        titles.push_back(t.stringValue());
    EXPECT_EQ(titles, (std::vector<std::string>{"None", "---", "A Test Box", "Test Cup"}));
    const auto& represented = *popUp.at("PopUpMenuRepresentedObjects").asArray();
    EXPECT_TRUE(represented[0].isNull());
    EXPECT_TRUE(represented[1].isNull());
    EXPECT_EQ(represented[2].stringValue(), kBox);
    // Then the turn slider (y only), then the cup's logo group with its five editors.
    EXPECT_EQ(editors[1].asDictionary()->at("ValueTargetKey").stringValue(), "yModelRotation");
    EXPECT_EQ(editors[1].asDictionary()->at("Order").int64Value(), 998000);
    const auto& logoGroup = *editors[2].asDictionary();
    EXPECT_EQ(logoGroup.at("Order").int64Value(), 1000);
    std::vector<std::string> keys;
    for (const auto& e : *logoGroup.at("GroupValueDescriptionProperties").asArray())
        keys.push_back(e.asDictionary()->at("ValueTargetKey").stringValue());
    EXPECT_EQ(keys, (std::vector<std::string>{"selectedObjectsContainerFromDocument", "hideBackgroundFromObjectsContainer",
                                              "logoScale", "logoOffsetX", "logoOffsetY"}));
    // The second location's group comes after.
    auto side = o.showroom.controller->showroomScene()->modelLocationWithIdentifier("SideAnchor");
    EXPECT_EQ(side->propertyEditDictionaries().front().asDictionary()->at("Order").int64Value(), -200);
}

TEST(ShowroomModelLocation, RotationsAtALimitAreIgnoredAndStoredOnesApplyAsStored)
{
    Opened o;
    const double pi = std::numbers::pi;
    for (const auto& [value, expected] : std::vector<std::pair<double, float>>{{0.5, 0.5f}, {float(pi), 0.5f}, {-float(pi), 0.5f}, {-1.0, -1.0f}})
        o.cupLocation->setValueForKey(value, "yModelRotation");
    EXPECT_FLOAT_EQ(o.cupLocation->modelRotationComponent(1), -1.0f);
    EXPECT_NEAR(o.cupLocation->modelRootNode()->eulerAngles().y, -1.0, 1e-6);
    // x is not supported: stored, not applied.
    o.cupLocation->setModelRotationLimits(0, -1, 1);
    o.cupLocation->setModelRotationComponent(0, 0.3);
    EXPECT_FLOAT_EQ(o.cupLocation->modelRotationComponent(0), 0.3f);
    EXPECT_EQ(o.cupLocation->modelRootNode()->eulerAngles().x, 0.0);
    // A stored rotation outside the limits is applied as stored; non-finite numbers read 0.
    const ValueDictionary stored{{"modelIdentifier", kCup},
                                 {"modelRotationX", 0.0},
                                 {"modelRotationY", 5.0},
                                 {"modelRotationZ", std::nan("")}};
    o.cupLocation->restoreFromSaveState(&stored);
    EXPECT_NEAR(o.cupLocation->modelRootNode()->eulerAngles().y, 5.0, 1e-6);
    EXPECT_EQ(o.cupLocation->modelRotation().z, 0.0);
}

TEST(ShowroomModelLocation, ANewModelPopsInAndUnknownOrMissingStatesFallBackToTheDefault)
{
    Opened o;
    o.cupLocation->setModelIdentifier(kBox);
    // Attached only once the view has prepared it.
    EXPECT_TRUE(o.cupLocation->ankerNode()->childNodes().empty());
    drainMainQueue();
    const auto root = o.cupLocation->modelRootNode();
    ASSERT_EQ(o.cupLocation->ankerNode()->childNodes().size(), 1u);
    EXPECT_EQ(o.cupLocation->ankerNode()->childNodes().front(), root);
    const auto* pop = root->animationForKey("popAnimation");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->values, (std::vector<double>{0.8, 1.1, 1.0}));
    EXPECT_EQ(pop->keyTimes, (std::vector<double>{0, 0.6, 1.0}));
    EXPECT_DOUBLE_EQ(pop->duration, 0.25);
    EXPECT_EQ(pop->timing, platform::scene3d::AnimationTiming::EaseOut);
    EXPECT_NEAR(pop->valueAt(pop->beginTime), 0.8, 1e-9);
    EXPECT_NEAR(pop->valueAt(pop->beginTime + 0.25), 1.0, 1e-9);

    // Two changes before the view is ready: only the latest model is ever attached.
    o.cupLocation->setModelIdentifier(kCup);
    o.cupLocation->setModelIdentifier(kBox);
    drainMainQueue();
    EXPECT_EQ(o.cupLocation->ankerNode()->childNodes().size(), 1u);
    EXPECT_EQ(o.cupLocation->ankerNode()->childNodes().front(), o.cupLocation->modelRootNode());

    // A class name a document carries never picks a class: unknown or unsupported identifiers and
    // no state give the default model.
    const std::vector<std::optional<ValueDictionary>> states = {std::nullopt,
                                                                ValueDictionary{{"modelIdentifier", "ShowroomMugModel"}},
                                                                ValueDictionary{{"modelIdentifier", "../../Evil"}},
                                                                ValueDictionary{{"modelIdentifier", 12}}};
    for (const auto& state : states) {
        o.cupLocation->setModelIdentifier(kBox);
        o.cupLocation->restoreFromSaveState(state ? &*state : nullptr);
        EXPECT_EQ(o.cupLocation->modelIdentifier(), kCup);
    }
    // The mug is a product of the table now, refused all the same where the place does not take it;
    // a name outside the table has no class at all.
    EXPECT_FALSE(o.cupLocation->supportedModelIdentifiers().count("ShowroomMugModel"));
    EXPECT_FALSE(MNShowroomModelRegistry::showroomModelClassForShowroomModelIdentifier("../../Evil"));
    EXPECT_FALSE(MNShowroomModelRegistry::showroomModelClassForShowroomModelIdentifier("ShowroomGoneModel"));
    EXPECT_EQ(MNShowroomModelRegistry::showroomModelIdentifiersForSizes(MNShowroomModelRegistry::kSmall | MNShowroomModelRegistry::kLarge).size(), 27u);
    EXPECT_EQ(MNShowroomModelRegistry::mediumShowroomModelIdentifiers().size(), 5u);
}

TEST(ShowroomModel, MaterialsArePrefixedPerLocationAndTintsReachOnlyThatLocation)
{
    Opened o;
    auto side = o.showroom.controller->showroomScene()->modelLocationWithIdentifier("SideAnchor");
    side->setModelIdentifier(kCup);
    drainMainQueue();
    auto cup = o.cupLocation->model();
    EXPECT_EQ(cup->materialPrefix(), std::string(kCup) + "-CupAnchor-");
    EXPECT_EQ(cup->findMaterialsWithName(cup->prefixedMaterialNameFromModelMaterialName("Body")).size(), 1u);
    EXPECT_TRUE(cup->findMaterialsWithName("Body").empty());
    EXPECT_TRUE(cup->findMaterialsWithName("").empty());
    cup->prefixMaterialNamesWith(cup->materialPrefix()); // never twice
    EXPECT_EQ(cup->findMaterialsWithName(cup->prefixedMaterialNameFromModelMaterialName("Body")).size(), 1u);

    cup->applyTintColorToMaterialsWithNames(platform::Color::rgb(0.8, 0.2, 0.1), {"Body"});
    EXPECT_EQ(cup->tintColorFromMaterialWithName("Body"), platform::Color::rgb(0.8, 0.2, 0.1));
    EXPECT_NE(side->model()->tintColorFromMaterialWithName("Body"), platform::Color::rgb(0.8, 0.2, 0.1));
    EXPECT_FALSE(cup->tintColorFromMaterialWithName("NoSuchMaterial"));
    cup->applyTintColorToMaterialsWithNames(std::nullopt, {"Body"}); // nothing
    int visited = 0;
    cup->performBlockOnMaterialsWithNames([&](platform::scene3d::SceneMaterial&) { ++visited; }, {"Body", "Body", "LogoArea"});
    EXPECT_EQ(visited, 2);
}

TEST(ShowroomLogo, TheCanvasIsDrawnWithOrWithoutItsBackgroundAndScaledUpToTheLocation)
{
    Opened o;
    auto logo = o.logo();
    ASSERT_TRUE(logo->selectedObjectsContainerFromDocument());
    EXPECT_EQ(logo->selectedObjectsContainerFromDocument(), o.showroom.document->primaryObjectsContainer());
    // Background hidden (the default): transparent around the artwork, the disc's red inside.
    const platform::Image hidden = logo->logoImage();
    ASSERT_EQ(hidden.width(), 300);
    EXPECT_EQ(pixel(hidden, 2, 2)[3], 0);
    const auto centre = pixel(hidden, 150, 150);
    EXPECT_GT(centre[2], 180);
    EXPECT_LT(centre[1], 60);
    logo->setValueForKey(false, "hideBackgroundFromObjectsContainer");
    const auto corner = pixel(logo->logoImage(), 2, 2);
    EXPECT_EQ(corner[3], 255);
    EXPECT_GT(corner[1], 120); // the canvas's green

    // A 100 x 100 canvas for a 160 x 200 location draws at scale 2; a larger one at 1.
    for (const auto& [side, scale] : {std::pair{100.0, 2.0}, std::pair{400.0, 1.0}}) {
        auto document = logoDocument({side, side});
        auto location = MNShowroomModelLogoLocation::createLogoLocationForModel(o.cupLocation->model(), "Test", "Test",
                                                                                {"Unused"}, 0, 0, {160, 200});
        location->setSelectedObjectsContainerFromDocument(document->primaryObjectsContainer());
        EXPECT_DOUBLE_EQ(location->lastImageScale(), scale);
        EXPECT_EQ(location->logoImage().width(), int(side * scale));
        location->teardown();
        tearDownDocument(document);
    }
}

TEST(ShowroomLogo, NamedMaterialsGetTheShaderAndItsInputsAndLoseThemWithoutACanvas)
{
    Opened o;
    auto logo = o.logo();
    auto cup = o.cupLocation->model();
    auto band = cup->findMaterialsWithName(cup->prefixedMaterialNameFromModelMaterialName("LogoArea")).front();
    auto body = cup->findMaterialsWithName(cup->prefixedMaterialNameFromModelMaterialName("Body")).front();
    EXPECT_NE(band->surfaceShader().find("diffuseTexcoord"), std::string::npos);
    EXPECT_EQ(band->surfaceShader().find("CHANNELPLACEHOLDER"), std::string::npos);
    EXPECT_TRUE(body->surfaceShader().empty());
    ASSERT_TRUE(band->shaderInput("texture_logo"));
    EXPECT_EQ(std::get<platform::Image>(*band->shaderInput("texture_logo")).width(), 300);
    EXPECT_EQ(std::get<platform::scene3d::Vec4>(*band->shaderInput("aspectRatios")),
              (platform::scene3d::Vec4{300, 300, 128, 110}));
    logo->setValueForKey(0.25, "logoOffsetX");
    logo->setLogoScale(2.5);
    EXPECT_EQ(std::get<platform::scene3d::Vec3>(*band->shaderInput("logoOffset")), (platform::scene3d::Vec3{0.25, 0, 0}));
    EXPECT_DOUBLE_EQ(std::get<double>(*band->shaderInput("logoScale")), 2.5);

    // The emission and multiply types read the pack's black and white pictures.
    for (int type : {2, 3}) {
        auto location = MNShowroomModelLogoLocation::createLogoLocationForModel(cup, "T", "T", {band->name()}, type, 1, {100, 100});
        location->setDefaultObjectsContainer();
        const auto& contents = band->property(platform::scene3d::MaterialPropertyType(type));
        EXPECT_NE(contents.imageFile.find(type == 2 ? "black_texture.png" : "white_texture.png"), std::string::npos);
        EXPECT_EQ(contents.mappingChannel, 1);
        EXPECT_NE(band->surfaceShader().find(type == 2 ? "emissionTexcoord" : "multiplyTexcoord"), std::string::npos);
        location->teardown();
    }
    EXPECT_FALSE(MNShowroomModelLogoLocation::logoShaderStringForMaterialProperty(4));
    EXPECT_FALSE(MNShowroomModelLogoLocation::materialPropertyFromMaterialForMaterialPropertyType(4));

    // The editor's none: logo and shader go.
    logo->setValueForKey(platform::Value(), "selectedObjectsContainerFromDocument");
    EXPECT_TRUE(band->surfaceShader().empty());
    EXPECT_FALSE(band->shaderInput("texture_logo"));
    EXPECT_TRUE(logo->logoImage().isNull());
}

TEST(ShowroomLogo, StatesReadHostileNumbersSafely)
{
    Opened o;
    auto logo = o.logo();
    struct Case {
        ValueDictionary state;
        double scale;
        std::optional<double> offsetX;
        bool hide;
    };
    const std::string id = o.showroom.document->primaryObjectsContainer()->uniqueIdentifier();
    for (const Case& c : {Case{{}, 1.0, std::nullopt, false}, // no scale reads 1, absent flag reads NO
                          Case{{{"logoScale", 100.0}, {"logoOffsetX", -50.0}, {"hideBackgroundFromObjectsContainer", true}}, 20.0, -10.0, true},
                          Case{{{"logoScale", 0.0}, {"logoOffsetX", std::nan("")}}, 0.05, 0.0, false},
                          // an absent offset reads unset, whatever was set before
                          Case{{{"logoScale", "big"}, {"selectedObjectsContainerFromDocumentUniqueIdentifier", "nobody"}}, 1.0, std::nullopt, false},
                          Case{{{"logoScale", 3.0}, {"selectedObjectsContainerFromDocumentUniqueIdentifier", id}}, 3.0, std::nullopt, false}}) {
        logo->restoreFromSaveState(c.state);
        EXPECT_DOUBLE_EQ(logo->logoScale(), c.scale);
        EXPECT_EQ(logo->logoOffsetX(), c.offsetX);
        EXPECT_EQ(logo->hideBackgroundFromObjectsContainer(), c.hide);
        EXPECT_EQ(logo->selectedObjectsContainerFromDocument(), o.showroom.document->primaryObjectsContainer());
    }
    const ValueDictionary saved = *logo->saveState();
    EXPECT_EQ(saved.at("selectedObjectsContainerFromDocumentUniqueIdentifier").stringValue(), id);
    EXPECT_DOUBLE_EQ(saved.at("logoScale").doubleValue(), 3.0);
    logo->teardown();
    logo->teardown();
}
