// The showroom drawn for real (Qt Quick 3D on Mesa's llvmpipe, on an X display of the test's
// own): the test room with a tinted cup carrying the logo of a real canvas, saved as the still a
// person gets, at 1920 x 1080. A person looks at the picture; the test checks the logo's colours
// sit on the cup's front and the cup's tint and the room's light show.

#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace showroomtest;

namespace {

// Premultiplied B, G, R, A at (x, y), y from the top.
std::array<int, 4> pixelAt(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// How many pixels of the area are "red" (the logo's disc), "blue" (its bar) or "tint" (the cup).
struct Census {
    int red = 0, blue = 0, tint = 0;
};

Census census(const platform::Image& image, int x0, int y0, int x1, int y1)
{
    Census c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = pixelAt(image, x, y);
            const int b = p[0], g = p[1], r = p[2];
            if (r > 120 && r > 2 * g && r > 2 * b)
                ++c.red;
            else if (b > 100 && b > 2 * r && b > g + 40)
                ++c.blue;
            else if (g > 90 && g > r + 25 && b > r + 10)
                ++c.tint; // the teal body
        }
    return c;
}

} // namespace

TEST(ShowroomStill, ATintedCupCarriesTheCanvasLogoInTheTestRoom)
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
    ui->showroomController()->setShowroomSceneIdentifier(std::string(kRoomScene));
    ASSERT_TRUE(loop.runUntil([&] { return ui->showroomController()->showroomSceneIdentifier() == kRoomScene; }, 20.0));
    auto scene = ui->showroomController()->showroomScene();
    auto cupLocation = scene->modelLocationWithIdentifier("CupAnchor");
    ASSERT_TRUE(loop.runUntil([&] { return cupLocation->model() && cupLocation->modelRootNode()->parent(); }, 20.0));
    cupLocation->model()->applyTintColorToMaterialsWithNames(platform::Color::rgb(0.1, 0.55, 0.6), {"Body", "LogoArea"});
    // Let the pop and the camera's move finish.
    loop.runUntil([] { return false; }, 2.0);

    platform::Image still;
    ui->showroomController()->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { still = image; });
    ASSERT_TRUE(loop.runUntil([&] { return !still.isNull(); }, 60.0));
    ASSERT_EQ(still.width(), 1920);
    ASSERT_EQ(still.height(), 1080);
    const std::string path = mondrel::test::picturePath("showroom/TintedCupWithLogo.png");
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, still));

    // The cup stands in the middle: the logo's red disc and blue bar lie on its front, inside the
    // middle of the picture, with the teal body around them.
    const Census middle = census(still, 660, 200, 1260, 1000);
    EXPECT_GT(middle.red, 2000) << path;
    EXPECT_GT(middle.blue, 300) << path;
    EXPECT_GT(middle.tint, 5000) << path;
    const Census outside = census(still, 0, 0, 500, 1080);
    EXPECT_LT(outside.red, 50) << path;
    // The disc sits above the bar, as on the canvas (its y grows downwards here).
    double redY = 0, blueY = 0;
    int reds = 0, blues = 0;
    for (int y = 200; y < 1000; ++y)
        for (int x = 660; x < 1260; ++x) {
            const Census one = census(still, x, y, x + 1, y + 1);
            redY += one.red * y;
            reds += one.red;
            blueY += one.blue * y;
            blues += one.blue;
        }
    ASSERT_GT(reds, 0);
    ASSERT_GT(blues, 0);
    EXPECT_LT(redY / reds, blueY / blues) << path;

    ui->teardown();
    loop.runUntilIdle();
    tearDownDocument(document);
}
