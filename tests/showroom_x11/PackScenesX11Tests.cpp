// The thirteen pack scenes drawn for real (Qt Quick 3D on Mesa's llvmpipe, on an X display of the
// test's own) at their first point of view, 1920 x 1080, with the products they start with. A
// person looks at the pictures; the test checks each is lit (neither black nor one flat colour)
// and that the scene's products show.

#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "core/showroom/MNShowroomModelLocation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace showroomtest;

namespace {

struct Spread {
    double meanLuminance = 0;
    double deviation = 0;
};

Spread spread(const platform::Image& image)
{
    double sum = 0, squares = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            const double l = 0.0722 * p[0] + 0.7152 * p[1] + 0.2126 * p[2];
            sum += l;
            squares += l * l;
            ++count;
        }
    const double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

} // namespace

TEST(PackScenesStill, EachSceneDrawsLitAtItsFirstPointOfViewWithItsProducts)
{
    mondreltest::ensureQtApplicationOnXvfb(1.0);
    platform::QtRunLoopDriver::installOnMainRunLoop();
    installTestShowroom();
    auto document = logoDocument({300, 300});
    auto view = std::make_shared<platform::scene3d::QtSceneView>();
    view->widget()->resize(1920, 1080);
    view->widget()->show();
    ASSERT_TRUE(view->hasDevice());
    auto ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view);
    auto& loop = platform::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return ui->showroomController()->showroomScene() != nullptr; }, 20.0));

    for (const char* identifier : {"LivingRoom", "DiningRoom", "DiningRoom2", "Garage", "ArtGallery", "Floor", "PodiumOnPlane",
                                   "Plane", "Stage", "Studio", "StudioWithPodium", "Building", "ExhibitionStand"}) {
        SCOPED_TRACE(identifier);
        auto controller = ui->showroomController();
        controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(identifier, true, nullptr);
        ASSERT_TRUE(loop.runUntil([&] { return controller->showroomSceneIdentifier() == identifier; }, 30.0));
        auto scene = controller->showroomScene();
        ASSERT_TRUE(loop.runUntil(
            [&] {
                for (const auto& location : scene->modelLocations())
                    if (!location->modelRootNode() || !location->modelRootNode()->parent())
                        return false;
                return true;
            },
            30.0));
        // Let the products' pop and the camera's glide finish.
        loop.runUntil([] { return false; }, 1.8);
        platform::Image still;
        controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { still = image; });
        ASSERT_TRUE(loop.runUntil([&] { return !still.isNull(); }, 90.0));
        ASSERT_EQ(still.width(), 1920);
        ASSERT_EQ(still.height(), 1080);
        const std::string path = mondrel::test::picturePath(std::string("showroom/scenes/") + identifier + ".png");
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, still));
        const Spread s = spread(still);
        EXPECT_GT(s.meanLuminance, 12) << path;
        EXPECT_GT(s.deviation, 6) << path;
    }
    ui->teardown();
    loop.runUntilIdle();
    tearDownDocument(document);
}
