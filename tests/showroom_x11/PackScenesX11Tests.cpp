// The thirteen scenes of the shipped pack drawn for real (Qt Quick 3D on Mesa's llvmpipe, on an X
// display of the test's own) at their first point of view, 1920 x 1080, with the real products
// they start with, each carrying the canvas's logo. A person looks at the pictures; the test checks
// each is lit (neither black nor one flat colour) and that the logo shows on a product. One scene
// per test, so ctest draws them side by side rather than one process drawing all thirteen.

#include "tests/core/showroom/CatalogueTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/models/MNShowroomCatalogueModel.h"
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

// The logo's shapes in magenta, a colour no scene or product of the pack is made of, so the
// pixels of that hue are the logo's (in light or shade, blurred or sharp).
void paintTheLogoMagenta(const std::shared_ptr<MNDocument>& document)
{
    for (const auto& object : document->primaryObjectsContainer()->objects()) {
        if (std::dynamic_pointer_cast<MNBackgroundObject>(object))
            continue;
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        fill->setColor(platform::Color::rgb(0.95, 0.05, 0.9));
        fill->setEnabled(true);
        object->filterCollection()->setFilters({fill});
    }
}

int magentaPixels(const platform::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.data() + std::size_t(y) * image.bytesPerRow();
        for (int x = 0; x < image.width(); ++x) {
            const int b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
            // Both red and blue well above green: magenta, also where a product's body colour
            // tints the logo (darker on a yellow shirt, redder on a red car) or warm light
            // falls on it.
            count += b > 40 && b > g + 30 && r > g + 30;
        }
    }
    return count;
}

class PackScenesStill : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(PackScenesStill, TheSceneDrawsLitAtItsFirstPointOfViewWithTheLogoOnItsProducts)
{
    const std::string identifier = GetParam();
    mondreltest::ensureQtApplicationOnXvfb(1.0);
    platform::QtRunLoopDriver::installOnMainRunLoop();
    installShippedPack();
    auto document = logoDocument({300, 300});
    paintTheLogoMagenta(document);
    auto view = std::make_shared<platform::scene3d::QtSceneView>();
    view->widget()->resize(1920, 1080);
    view->widget()->show();
    ASSERT_TRUE(view->hasDevice());
    auto ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view);
    auto& loop = platform::RunLoop::main();
    auto controller = ui->showroomController();
    ASSERT_TRUE(loop.runUntil([&] { return controller->showroomScene() != nullptr; }, 30.0));

    if (controller->showroomSceneIdentifier() != identifier)
        controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(identifier, true, nullptr);
    ASSERT_TRUE(loop.runUntil([&] { return controller->showroomSceneIdentifier() == identifier; }, 30.0));
    auto scene = controller->showroomScene();
    ASSERT_FALSE(scene->modelLocations().empty());
    ASSERT_TRUE(loop.runUntil(
        [&] {
            for (const auto& location : scene->modelLocations())
                if (!location->model() || !location->modelRootNode() || !location->modelRootNode()->parent())
                    return false;
            return true;
        },
        60.0));
    for (const auto& location : scene->modelLocations())
        EXPECT_TRUE(std::dynamic_pointer_cast<MNShowroomCatalogueModel>(location->model()))
            << location->model()->showroomModelIdentifier() << " is a product of the catalogue";
    // Let the products' pop and the camera's glide finish.
    loop.runUntil([] { return false; }, 1.8);
    platform::Image still;
    controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { still = image; });
    ASSERT_TRUE(loop.runUntil([&] { return !still.isNull(); }, 90.0));
    ASSERT_EQ(still.width(), 1920);
    ASSERT_EQ(still.height(), 1080);
    const platform::Image bgra = still.convertedToBGRA();
    const std::string path = mondrel::test::picturePath("showroom/scenes/" + identifier + ".png");
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, bgra));
    const Spread s = spread(bgra);
    EXPECT_GT(s.meanLuminance, 12) << path;
    EXPECT_GT(s.deviation, 6) << path;
    EXPECT_GT(magentaPixels(bgra), 30) << "the logo shows on a product: " << path;

    ui->teardown();
    loop.runUntilIdle();
    tearDownDocument(document);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, PackScenesStill,
                         testing::Values("LivingRoom", "DiningRoom", "DiningRoom2", "Garage", "ArtGallery", "Floor",
                                         "PodiumOnPlane", "Plane", "Stage", "Studio", "StudioWithPodium", "Building",
                                         "ExhibitionStand"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
