#pragma once

// A small showroom of the tests' own: a pack in the test's home folder with a room scene (a
// floor and two anchor nodes), a cup made in code (a turned body and a logo band in front) and
// a box, written as glTF through the scene layer; the scene, model and lighting classes that use
// them; a document whose canvas holds a logo (a red disc and a blue bar on a green background
// object); delegates that record what they hear.

#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/MNShowroomUIController.h"

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/scene3d/HeadlessSceneRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace showroomtest {

inline constexpr const char* kRoomScene = "ShowroomTestRoomScene";
inline constexpr const char* kPlainScene = "ShowroomTestPlainScene";
inline constexpr const char* kCup = "ShowroomTestCupModel";
inline constexpr const char* kBox = "ShowroomTestBoxModel";

// Writes the pack (once per process) and registers the test classes. The pack holds the test's
// own room and the pack's thirteen scene files written by the pack's program, and every product
// the scenes name that has no class yet is a box made in code.
void installTestShowroom();
// The scene files the pack's program wrote.
const std::vector<std::string>& packSceneFiles();
// The width of the box every later box product of that identifier gets (metres; 0.2 unless set).
void setBoxWidth(const std::string& modelIdentifier, double width);
// The cup's node tree as the pack holds it.
std::shared_ptr<platform::scene3d::SceneNode> makeCupNodes();

// A lighting of a sun with shadows and an ambient fill.
std::shared_ptr<MNShowroomSceneBaseLighting> makeTestLighting(const std::string& identifier);

// A document with one canvas of the size holding the logo (and a background object).
std::shared_ptr<MNDocument> logoDocument(platform::Size size = {300, 300});
void tearDownDocument(const std::shared_ptr<MNDocument>& document);

struct EventRecorder : MNShowroomControllerDelegate {
    std::vector<std::string> events;
    void configurationChangedForShowroomController(MNShowroomController&) override { events.push_back("configuration"); }
    void showroomControllerWillSwitchScene(MNShowroomController&) override { events.push_back("willSwitch"); }
    void showroomControllerDidSwitchScene(MNShowroomController&) override { events.push_back("didSwitch"); }
    void showroomControllerSceneViewDidRenderScene(MNShowroomController&) override { events.push_back("didRenderFrame"); }
    void showroomControllerWillRenderSceneToImage(MNShowroomController&) override { events.push_back("willRenderImage"); }
    void showroomControllerDidRenderSceneToImage(MNShowroomController&) override { events.push_back("didRenderImage"); }
};

struct SheetRecorder : MNShowroomUIControllerDelegate {
    std::vector<std::string> requests;
    void showroomUIControllerWantsToShowProgressIndicator(MNShowroomUIController&) override { requests.push_back("show"); }
    void showroomUIControllerWantsToHideProgressIndicator(MNShowroomUIController&) override { requests.push_back("hide"); }
    void propertyEditorDictionariesDidChangeForShowroomUIController(MNShowroomUIController&) override
    {
        requests.push_back("editors");
    }
};

// A controller on a headless view for the document, without a scene yet.
struct Showroom {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<platform::scene3d::HeadlessSceneRenderer> renderer = std::make_shared<platform::scene3d::HeadlessSceneRenderer>();
    std::shared_ptr<MNShowroomController> controller;
    explicit Showroom(std::shared_ptr<MNDocument> doc = logoDocument());
    ~Showroom();
    // Switches and runs the queued part.
    void open(const std::string& identifier, bool defaultModels = true);
};

// Runs the main queue until nothing is left to do.
void drainMainQueue();

} // namespace showroomtest
