// The stored doodle layer files (the fuzz target's seeds) read into a controller and are used
// the way the panels use them, without harm. With MONDREL_WRITE_DOODLE_LAYER_SEEDS set to a
// folder the seeds are written there first:
//
//   MONDREL_WRITE_DOODLE_LAYER_SEEDS=tests/fixtures/doodle/layers core_doodle_tests --gtest_filter='DoodleLayersFileSeeds*'

#include "DoodleControllerTestSupport.h"
#include "DoodleLayersFileExercise.h"
#include "DoodleTestSupport.h"

#include "tests/support/SourceTree.h"

#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace doodletest;

namespace {

void writeSeeds(const std::string& folder)
{
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name) {
        const auto bytes = controller->dataForLayers();
        ASSERT_TRUE(bytes) << name;
        ASSERT_TRUE(platform::FileSystem::writeFile(folder + "/" + name, *bytes)) << name;
    };
    write("one-empty-layer.mondrelDoodleLayers");
    controller->layers()[0]->setStrokesPath(regionOf({square(0, 0, 100), square(20, 20, 30, false)}));
    controller->layers()[0]->setPlatformStrokePathColor(platform::Color::rgb(0.2, 0.4, 0.6, 1));
    auto second = MNDoodleControllerLayer::initWithDoodleController(controller);
    controller->addLayer(second);
    second->setStrokesPath(regionOf({circle({50, 50}, 40, 64)}));
    second->setEnabled(false);
    write("two-layers.mondrelDoodleLayers");
    controller->teardown();
}

} // namespace

TEST(DoodleLayersFileSeeds, EveryStoredLayerFileReadsAndIsUsedWithoutHarm)
{
    if (const char* folder = std::getenv("MONDREL_WRITE_DOODLE_LAYER_SEEDS"))
        writeSeeds(folder);
    const std::string folder = std::string(MONDREL_FIXTURES_DIR) + "/doodle/layers";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto bytes = platform::FileSystem::readFile(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        if (doodleexercise::exerciseLayersFile(*bytes))
            ++read;
    }
    EXPECT_EQ(read, 2);
    // Bytes that are no layer file are refused and change nothing.
    EXPECT_FALSE(doodleexercise::exerciseLayersFile(platform::ValueData{0x62, 0x70, 0x6c, 0x69, 0x73, 0x74}));
}
