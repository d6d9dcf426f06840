// The catalogue's 37 products drawn for real (Qt Quick 3D on Mesa's llvmpipe, on an X display of
// the test's own), one after the other on the stage, each carrying the logo of a real canvas: the
// logo's red must show in every still. The stills go onto one contact sheet of 1920 x 1080 that a
// person looks at.

#include "tests/core/showroom/CatalogueTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/models/MNShowroomCatalogueModel.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace showroomtest;

namespace {

constexpr int kColumns = 7, kCellWidth = 274, kCellHeight = 180;

// Pixels of the logo's red disc and blue bar (premultiplied BGRA, opaque here).
std::pair<int, int> logoPixels(const platform::Image& image)
{
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.data() + std::size_t(y) * image.bytesPerRow();
        for (int x = 0; x < image.width(); ++x) {
            const int b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
            // By hue, not brightness: a logo in the shade is still the logo.
            red += r > 50 && r > 2 * g && r > 2 * b;
            blue += b > 50 && b > 2 * r && b > g + 25;
        }
    }
    return {red, blue};
}

// The still, halved by averaging 2 x 2 blocks, into its cell of the sheet.
void placeOnSheet(std::vector<std::uint8_t>& sheet, const platform::Image& still, int index)
{
    const int left = (index % kColumns) * kCellWidth, top = (index / kColumns) * kCellHeight;
    for (int y = 0; y < kCellHeight && 2 * y + 1 < still.height(); ++y)
        for (int x = 0; x < kCellWidth && 2 * x + 1 < still.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += still.data()[std::size_t(2 * y + dy) * still.bytesPerRow() + std::size_t(2 * x + dx) * 4 + c];
                sheet[(std::size_t(top + y) * 1920 + std::size_t(left + x)) * 4 + c] = std::uint8_t(sum / 4);
            }
}

} // namespace

TEST(ModelCatalogueStill, EveryProductLoadsOnTheStageAndShowsTheCanvasLogo)
{
    mondreltest::ensureQtApplicationOnXvfb(1.0);
    platform::QtRunLoopDriver::installOnMainRunLoop();
    installShippedPackAndStage();
    auto document = logoDocument({300, 300});
    auto view = std::make_shared<platform::scene3d::QtSceneView>();
    view->widget()->resize(2 * kCellWidth, 2 * kCellHeight);
    view->widget()->show();
    ASSERT_TRUE(view->hasDevice());

    auto ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view);
    auto& loop = platform::RunLoop::main();
    auto controller = ui->showroomController();
    ASSERT_TRUE(loop.runUntil([&] { return controller->showroomScene() != nullptr; }, 20.0));
    controller->setShowroomSceneIdentifier(std::string(kStageScene));
    ASSERT_TRUE(loop.runUntil([&] { return controller->showroomSceneIdentifier() == kStageScene; }, 20.0));
    auto location = controller->showroomScene()->modelLocationWithIdentifier(kStageLocation);
    ASSERT_TRUE(location);

    std::vector<std::uint8_t> sheet(std::size_t(1920) * 1080 * 4, 0);
    for (std::size_t i = 3; i < sheet.size(); i += 4)
        sheet[i] = 255;
    int index = 0;
    for (const auto& row : MNShowroomModelCatalogue::rows()) {
        SCOPED_TRACE(row.identifier);
        location->setModelIdentifier(std::string(row.identifier));
        ASSERT_TRUE(loop.runUntil(
            [&] { return location->model() && location->model()->showroomModelIdentifier() == row.identifier && location->modelRootNode()->parent(); },
            20.0));
        // A neutral body, so only the logo is red or blue.
        if (auto model = std::dynamic_pointer_cast<MNShowroomCatalogueModel>(location->model())) {
            model->setBodyColor(platform::Color::rgb(0.62, 0.62, 0.6));
            model->setSecondColor(platform::Color::rgb(0.35, 0.35, 0.35));
        }
        // Let the pop and the camera's move to the new product finish.
        loop.runUntil([] { return false; }, 1.8);
        platform::Image still;
        controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { still = image; });
        ASSERT_TRUE(loop.runUntil([&] { return !still.isNull(); }, 60.0));
        const platform::Image bgra = still.convertedToBGRA();
        const auto [red, blue] = logoPixels(bgra);
        EXPECT_GT(red, 15) << "the logo's red does not show (blue " << blue << ")";
        placeOnSheet(sheet, bgra, index++);
    }
    const std::string path = mondrel::test::picturePath("showroom/ModelCatalogueContactSheet.png");
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, platform::Image::createBGRAFromBytes(sheet.data(), 1920, 1080)));

    ui->teardown();
    loop.runUntilIdle();
    tearDownDocument(document);
}
