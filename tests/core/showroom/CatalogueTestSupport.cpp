/*
 * Fetches the shipped models and shows them one at a time on a plain stage, with a camera distance
 * worked out from the size of the model. installShippedPackAndStage has to run before showOnStage:
 * it gets the pack, sets up the test showroom, writes the stage's glTF file and registers the
 * scene class that reads it. Both installers do their work once per process, so the tests share
 * one pack and one stage file.
 */
#include "tests/core/showroom/CatalogueTestSupport.h"

#include "core/model/MNPreferenceController.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/scene3d/Gltf.h"
#include "platform/scene3d/SceneMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using namespace platform::scene3d;

namespace showroomtest {

namespace {

class StageScene : public MNShowroomBaseScene {
public:
    std::string sceneFileName() const override { return "CatalogueStage.gltf"; }
    std::string showroomSceneIdentifier() const override { return kStageScene; }
    std::string showroomSceneNameLocalizationKey() const override { return "Stage"; }
    void setupModelLocations() override
    {
        // The one location accepts every identifier in the catalogue, so each model can be shown
        // without a scene of its own.
        std::set<std::string> all;
        for (const auto& row : MNShowroomModelCatalogue::rows())
            all.insert(row.identifier);
        // Works only while a shared pointer owns the scene, which the factory given to the
        // registry ensures.
        auto self = std::static_pointer_cast<MNShowroomBaseScene>(shared_from_this());
        modelLocations().push_back(
            MNShowroomModelLocation::initWithShowroomScene(self, kStageLocation, kStageLocation, kStageLocation, all, "ShowroomCupModel"));
    }
    void setupLightings() override
    {
        sceneLightings().push_back(makeTestLighting("DefaultLighting"));
        setCurrentSceneLightingIdentifier("DefaultLighting");
    }
    void updateCameraPointOfViewsAnimated(bool animated) override
    {
        MNShowroomBaseScene::updateCameraPointOfViewsAnimated(animated);
        auto p = showroomCameraPointOfViewWithIdentifier("Front");
        // This method can run many times for one scene, so the point of view is created and added
        // only when the lookup fails.
        if (!p) {
            p = getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene("Front");
            cameraPointOfViews().push_back(p);
        }
        // From the front right and above, far enough that the product's bounding sphere fills
        // the picture's height.
        MNShowroomCameraPointOfView::Orbit orbit;
        orbit.azimuth = 0.35;
        orbit.elevation = 0.5;
        orbit.fieldOfView = 35;
        // Stays in force, with the orbit's initial target, while there is no model or its box is
        // empty.
        orbit.distance = 1;
        auto location = modelLocationWithIdentifier(kStageLocation);
        const auto root = location ? location->modelRootNode() : nullptr;
        if (root && !root->boundingBox().isEmpty()) {
            const auto box = root->boundingBox();
            orbit.target = (box.min + box.max) * 0.5;
            const double radius = (box.max - box.min).length() / 2;
            // The field of view is in degrees, and dividing by 360 instead of 180 halves it: 35
            // gives 17.5, whose sine is about 0.301. A radius of 0.1 then needs 0.333, or 0.339
            // with the 2 percent margin. The sine is right for a sphere, whose outline is where
            // the view rays touch it; a tangent would place the camera too close.
            orbit.distance = radius / std::sin(orbit.fieldOfView * std::numbers::pi / 360.0) * 1.02;
        }
        // The default is set along with the present orbit, so a reset to the defaults keeps the
        // model framed.
        p->setDefaultOrbit(orbit);
        p->setOrbit(orbit);
        if (p == currentCameraPointOfView())
            p->updateSceneKitCameraAnimated(animated);
    }
};

void writeStage()
{
    auto stage = SceneNode::create("stage");
    auto floor = SceneNode::create("Floor");
    auto geometry = std::make_shared<SceneGeometry>();
    auto material = SceneMaterial::create("Floor");
    material->setDiffuseColor(platform::Color::rgb(0.55, 0.55, 0.55));
    SceneMeshes::addBox(*geometry, {400, 0.02, 400}, material);
    floor->setGeometry(geometry);
    // Lowers the floor by half its height of 0.02, which brings the top of a centred box to zero,
    // where the model stands.
    floor->setPosition({0, -0.01, 0});
    stage->addChildNode(floor);
    // An empty node under the name that setupModelLocations passes to the location. The two have
    // to stay the same.
    stage->addChildNode(SceneNode::create(kStageLocation));
    ASSERT_TRUE(Gltf::writeFile(
        platform::FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), "CatalogueStage.gltf"), *stage));
}

} // namespace

void installShippedPack()
{
    // A function-local static runs the lambda once, even if an expectation in it fails, so later
    // tests don't try the download again. The lambda returns a value, which rules out ASSERT here.
    static const bool installed = [] {
        // A base URL left in the user defaults would send the download elsewhere.
        MNPreferenceController::userDefaults().removeObjectForKey(MNShowroomDownloadResourcesController::kRemoteBaseURLKey);
        auto downloads = MNShowroomDownloadResourcesController::create();
        downloads->checkStatus();
        downloads->startDownload();
        // Turns the main run loop while waiting, so that work delivered there can proceed. Both
        // conditions count: the status must have moved on and the download itself must have
        // stopped.
        EXPECT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return downloads->status() != MNShowroomResourcesStatusDownloading && !downloads->isDownloadRunning(); }, 60));
        EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusReady)
            << (downloads->lastError() ? downloads->lastError()->description() : std::string("no error"));
        MNShowroomModelCatalogue::registerModelClasses();
        return true;
    }();
    (void)installed;
}

void installShippedPackAndStage()
{
    static const bool installed = [] {
        installShippedPack();
        // Has to come before writeStage, which writes into the showroom's scenes folder.
        installTestShowroom();
        writeStage();
        MNShowroomSceneRegistry::registerSceneClass({"StageScene", kStageScene, "Stage", [] { return std::make_shared<StageScene>(); }});
        return true;
    }();
    (void)installed;
}

std::shared_ptr<MNShowroomModelLocation> showOnStage(Showroom& showroom, const std::string& identifier)
{
    // The stage is opened only if another scene or none is showing, so consecutive calls swap
    // models within the same scene.
    if (!showroom.controller->showroomScene() || showroom.controller->showroomSceneIdentifier() != kStageScene)
        showroom.open(kStageScene);
    auto location = showroom.controller->showroomScene()->modelLocationWithIdentifier(kStageLocation);
    if (!location)
        return nullptr;
    location->setModelIdentifier(identifier);
    // Lets the queued loading work run before the caller looks at the model.
    drainMainQueue();
    return location;
}

} // namespace showroomtest
