// The showroom's part of the document: a scene with changed models, a tint, a turn, a logo
// offset, another lighting and another point of view is saved into the document, and a new
// sheet on that document shows it all again.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"

#include <gtest/gtest.h>

using namespace showroomtest;

// One document passes through two sheet controllers in turn: the first is edited, writes its state
// into the document and is torn down, then the second is built on the same document and compared
// with what was saved. The main queue is drained after steps whose results are read later, because
// scene and model changes are queued. The comparison is made twice, once on the whole state
// dictionary and once on the live objects, so a value that is carried along in the dictionary but
// not applied to the scene still shows.
TEST(ShowroomSaveState, ADocumentsShowroomSavesAndComesBackAsItWas)
{
    installTestShowroom();
    auto document = logoDocument();
    auto first = MNShowroomUIController::initWithDocumentAndDelegate(
        document, nullptr, std::make_shared<platform::scene3d::HeadlessSceneRenderer>());
    drainMainQueue();
    // Going through the plain scene first makes the step to the room a real switch. Setting the
    // scene that is already shown completes without any event.
    first->showroomController()->setShowroomSceneIdentifier(std::string(kPlainScene));
    drainMainQueue();
    first->showroomController()->setShowroomSceneIdentifier(std::string(kRoomScene));
    drainMainQueue();
    auto scene = first->showroomController()->showroomScene();
    ASSERT_TRUE(scene);
    auto cupAnchor = scene->modelLocationWithIdentifier("CupAnchor");
    auto sideAnchor = scene->modelLocationWithIdentifier("SideAnchor");
    // The anchors get different models, so states exchanged between the two locations on restoring
    // would be noticed.
    sideAnchor->setModelIdentifier(kCup);
    cupAnchor->setModelIdentifier(kBox);
    drainMainQueue();
    cupAnchor->setModelRotationComponent(1, 0.7);
    sideAnchor->model()->applyTintColorToMaterialsWithNames(platform::Color::rgb(0.7, 0.1, 0.1), {"Body", "LogoArea"});
    sideAnchor->model()->logoLocations().front()->setLogoOffsetX(0.2);
    scene->setCurrentSceneLightingIdentifier("EveningLighting");
    scene->setCurrentCameraPointOfView(scene->showroomCameraPointOfViewWithIdentifier("Above"));
    first->saveStateToDocument();
    // Taken after the document was written and before the teardown; without a scene the state
    // would be empty.
    const platform::ValueDictionary saved = first->showroomController()->saveState();
    ASSERT_TRUE(document->showroomSaveState());
    EXPECT_EQ(platform::Value(*document->showroomSaveState()), platform::Value(saved));
    EXPECT_EQ(saved.at("sceneIdentifier").stringValue(), kRoomScene);
    first->teardown();

    auto second = MNShowroomUIController::initWithDocumentAndDelegate(
        document, nullptr, std::make_shared<platform::scene3d::HeadlessSceneRenderer>());
    drainMainQueue();
    const auto& controller = second->showroomController();
    EXPECT_EQ(platform::Value(controller->saveState()), platform::Value(saved));
    auto again = controller->showroomScene();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->modelLocationWithIdentifier("CupAnchor")->modelIdentifier(), kBox);
    // The turn is compared with float tolerance, whereas the logo offset further down has to come
    // back exactly as the double 0.2.
    EXPECT_FLOAT_EQ(again->modelLocationWithIdentifier("CupAnchor")->modelRotationComponent(1), 0.7f);
    auto cup = again->modelLocationWithIdentifier("SideAnchor")->model();
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->showroomModelIdentifier(), kCup);
    EXPECT_EQ(cup->tintColorFromMaterialWithName("Body"), platform::Color::rgb(0.7, 0.1, 0.1));
    EXPECT_EQ(cup->logoLocations().front()->logoOffsetX(), 0.2);
    EXPECT_EQ(again->currentSceneLightingIdentifier(), "EveningLighting");
    EXPECT_EQ(again->currentCameraPointOfView()->identifier(), "Above");
    second->teardown();
    tearDownDocument(document);
}
