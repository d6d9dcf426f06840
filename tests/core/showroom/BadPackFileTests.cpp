// Pack files are outside input: a broken model file or scene file is logged, the model or scene
// stays empty and everything else keeps what it loaded.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/helpers/HelperLog.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

using namespace showroomtest;

namespace {

// Supplies only a file name and an identifier, so the loading under test is the base class's own.
class BrokenModel : public MNShowroomBaseModel {
public:
    std::string modelFileName() const override { return "Broken.gltf"; }
    std::string showroomModelIdentifier() const override { return "ShowroomTestBrokenModel"; }
};

class BrokenScene : public MNShowroomBaseScene {
public:
    std::string sceneFileName() const override { return "Broken.glb"; }
    std::string showroomSceneIdentifier() const override { return "ShowroomTestBrokenScene"; }
};

// Takes over the process-wide log sink for as long as it lives and puts the earlier one back at
// the end. Messages caught meanwhile are not passed on to that earlier sink.
struct LogCapture {
    std::vector<std::string> lines;
    HelperLog::Sink previous;
    LogCapture()
    {
        previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
            lines.emplace_back(message);
        });
    }
    ~LogCapture() { HelperLog::setSink(previous); }
};

} // namespace

TEST(ShowroomBadPackFiles, ABrokenModelOrSceneIsLoggedAndLeavesTheRestAsItWas)
{
    installTestShowroom();
    using platform::FileSystem;
    // Well-formed JSON whose accessor asks for too much: 900 vectors of three floats need 10800
    // bytes, while the buffer view has 12. The failure therefore comes from the range check and
    // not from parsing.
    const std::string broken = R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":900,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteLength":12}],"buffers":[{"byteLength":12,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}]})";
    ASSERT_TRUE(FileSystem::writeFile(FileSystem::appendingPathComponent(MNShowroomController::showroomModelsURL(), "Broken.gltf"),
                                      broken.data(), broken.size()));
    // Starts with the GLB magic but ends before the twelve-byte header is complete.
    const std::string notGlb = "glTF\x02\0\0\0";
    ASSERT_TRUE(FileSystem::writeFile(FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), "Broken.glb"),
                                      notGlb.data(), notGlb.size()));
    // The registries are static and outlast the test, so both entries are removed again at the
    // end.
    MNShowroomModelRegistry::registerModelClass({"ShowroomTestBrokenModel", "Broken", [] { return std::make_shared<BrokenModel>(); }});
    MNShowroomSceneRegistry::registerSceneClass(
        {"BrokenScene", "ShowroomTestBrokenScene", "Broken", [] { return std::make_shared<BrokenScene>(); }});

    // Declared before the showroom, so it is destroyed after it and still catches what the
    // showroom logs while closing.
    LogCapture log;
    Showroom showroom;
    showroom.open(kRoomScene);
    auto scene = showroom.controller->showroomScene();
    // This location is never put among the scene's modelLocations, so the test tears it down
    // itself.
    auto location = MNShowroomModelLocation::initWithShowroomScene(scene, "Extra", "CupAnchor", "Extra",
                                                                   {"ShowroomTestBrokenModel"}, std::nullopt);
    location->setModelIdentifier(std::string("ShowroomTestBrokenModel"));
    // The checks below need the work queued on the main queue by the new identifier to have run.
    drainMainQueue();
    // The model object exists although its file failed; only its root node stays without children.
    ASSERT_TRUE(location->model());
    EXPECT_TRUE(location->model()->rootNode()->childNodes().empty());
    ASSERT_FALSE(log.lines.empty());
    // Both fragments are looked for in the last message, so one line has to name the file and give
    // the reason.
    EXPECT_NE(log.lines.back().find("Error loading model Broken.gltf"), std::string::npos) << log.lines.back();
    EXPECT_NE(log.lines.back().find("outside its buffer view"), std::string::npos) << log.lines.back();
    // The scene's own models are still there.
    EXPECT_EQ(scene->modelLocationWithIdentifier("CupAnchor")->modelIdentifier(), kCup);
    location->teardown();

    showroom.open("ShowroomTestBrokenScene");
    ASSERT_TRUE(showroom.controller->showroomScene());
    EXPECT_NE(log.lines.back().find("Error loading scene Broken.glb"), std::string::npos) << log.lines.back();
    // Whatever was read (nothing) plus the camera.
    ASSERT_TRUE(showroom.controller->showroomScene()->scene());
    EXPECT_EQ(showroom.controller->showroomScene()->scene()->rootNode()->childNodes().size(), 1u);
    // Models are unregistered by their identifier, scenes by the class name given at registration,
    // not by the identifier used to open them.
    MNShowroomModelRegistry::unregisterModelClass("ShowroomTestBrokenModel");
    MNShowroomSceneRegistry::unregisterSceneClass("BrokenScene");
}
