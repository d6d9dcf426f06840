// The scene layer's Qt Quick 3D view on an X display of the test's own: it draws the graph from
// the point of view (a camera on an orbit sees what lies at the centre), in the background
// colour around it, at the pixel size asked for whatever the widget's size, follows the graph
// as nodes go, and tells when it has drawn.

#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "platform/foundation/RunLoop.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"
#include "platform/scene3d/SceneMeshes.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::scene3d;

namespace {

std::array<int, 4> pixelAt(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool reddish(const std::array<int, 4>& p)
{
    return p[2] > 100 && p[2] > 2 * p[1] && p[2] > 2 * p[0];
}

bool blueish(const std::array<int, 4>& p)
{
    return p[0] > 150 && p[2] < 80 && p[1] < 80;
}

} // namespace

TEST(QtSceneView, DrawsTheGraphFromThePointOfViewAtTheAskedSizeAndFollowsItsChanges)
{
    mondreltest::ensureQtApplicationOnXvfb(1.0);
    platform::QtRunLoopDriver::installOnMainRunLoop();
    QtSceneView view;
    view.widget()->resize(320, 180);
    view.widget()->show();
    ASSERT_TRUE(view.hasDevice());
    int frames = 0;
    view.setFrameRenderedHandler([&] { ++frames; });

    auto scene = Scene::create();
    scene->setBackground({platform::Color::rgb(0, 0, 1), {}});
    auto box = SceneNode::create("Box");
    auto geometry = std::make_shared<SceneGeometry>();
    auto paint = SceneMaterial::create("Paint");
    paint->setDiffuseColor(platform::Color::rgb(1, 0, 0));
    SceneMeshes::addBox(*geometry, {0.2, 0.2, 0.2}, paint);
    box->setGeometry(geometry);
    scene->rootNode()->addChildNode(box);
    auto light = SceneNode::create("Light");
    SceneLight ambient;
    ambient.type = LightType::Ambient;
    ambient.intensity = 1000;
    light->setLight(ambient);
    scene->rootNode()->addChildNode(light);
    // A camera at elevation e and azimuth a, three metres out, turned by (-e, a, 0).
    const double e = 0.4, a = -0.9, d = 3;
    auto camera = SceneNode::create("Camera");
    camera->setCamera(SceneCamera{30, 0.1, 100, {}});
    camera->setPosition({d * std::cos(e) * std::sin(a), d * std::sin(e), d * std::cos(e) * std::cos(a)});
    camera->setEulerAngles({-e, a, 0});
    scene->rootNode()->addChildNode(camera);
    view.setScene(scene);
    view.setPointOfView(camera);

    const platform::Image first = view.snapshot({640, 360});
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("showroom/ViewBoxOnBlue.png"), first));
    ASSERT_EQ(first.width(), 640);
    ASSERT_EQ(first.height(), 360);
    EXPECT_TRUE(reddish(pixelAt(first, 320, 180))) << "the box at the centre";
    EXPECT_TRUE(blueish(pixelAt(first, 5, 5))) << "the background colour around it";
    EXPECT_EQ(view.widget()->width(), 320); // the widget keeps its size

    box->removeFromParentNode();
    const platform::Image second = view.snapshot({640, 360});
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("showroom/ViewBoxRemoved.png"), second));
    EXPECT_TRUE(blueish(pixelAt(second, 320, 180))) << "the box has gone";
    platform::RunLoop::main().runUntil([&] { return frames > 0; }, 10.0);
    EXPECT_GT(frames, 0);

    view.setScene(nullptr);
    EXPECT_TRUE(view.snapshot({64, 64}).isNull());
}
