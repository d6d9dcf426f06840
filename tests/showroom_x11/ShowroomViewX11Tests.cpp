// The showroom's view in a window, driven by real mouse and wheel events on an X display of the
// test's own (Qt Quick 3D on Mesa's llvmpipe): wheel and trackpad zoom, drag orbits with the
// wrap and the limits of a point of view, and the camera's post effects drawn (a still with
// depth of field and bloom a person looks at) and torn down with their scene.

#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomView.h"
#include "core/showroom/qt/MNShowroomViewWidget.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace showroomtest;
using platform::Point;
using P = MNShowroomCameraPointOfView;

namespace {

// A showroom sheet's insides: the view widget, the UI controller on its renderer, the test
// room open with its cup.
struct WindowedShowroom {
    std::shared_ptr<MNDocument> document = logoDocument({300, 300});
    std::unique_ptr<MNShowroomViewWidget> view;
    std::shared_ptr<MNShowroomUIController> ui;
    std::shared_ptr<MNShowroomBaseScene> scene;

    explicit WindowedShowroom(QSize size = {800, 600})
    {
        mondreltest::ensureQtApplicationOnXvfb(1.0);
        platform::QtRunLoopDriver::installOnMainRunLoop();
        installTestShowroom();
        view = std::make_unique<MNShowroomViewWidget>();
        view->widget()->resize(size);
        view->widget()->show();
        ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view->renderer());
        view->setShowroomView(ui->showroomView());
        auto& loop = platform::RunLoop::main();
        EXPECT_TRUE(loop.runUntil([&] { return ui->showroomController()->showroomScene() != nullptr; }, 20.0));
        ui->showroomController()->setShowroomSceneIdentifier(std::string(kRoomScene));
        EXPECT_TRUE(loop.runUntil([&] { return ui->showroomController()->showroomSceneIdentifier() == kRoomScene; }, 20.0));
        scene = ui->showroomController()->showroomScene();
        auto cup = scene->modelLocationWithIdentifier("CupAnchor");
        EXPECT_TRUE(loop.runUntil([&] { return cup->model() && cup->modelRootNode()->parent(); }, 20.0));
        loop.runUntil([] { return false; }, 0.3);
    }
    ~WindowedShowroom()
    {
        ui->teardown();
        platform::RunLoop::main().runUntilIdle();
        view.reset();
        tearDownDocument(document);
    }
    std::shared_ptr<P> current() const { return scene->currentCameraPointOfView(); }
    QWidget* widget() const { return view->widget(); }

    // Window coordinates (y downwards), as events carry them.
    void press(QPointF at) const
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, widget()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &e);
    }
    void move(QPointF at) const
    {
        QMouseEvent e(QEvent::MouseMove, at, widget()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &e);
    }
    void release(QPointF at) const
    {
        QMouseEvent e(QEvent::MouseButtonRelease, at, widget()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &e);
    }
    void drag(QPointF from, QPointF by, int steps = 4) const
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + by * (double(i) / steps));
        release(from + by);
    }
    void wheel(QPoint pixelDelta, QPoint angleDelta) const
    {
        const QPointF at(widget()->width() / 2.0, widget()->height() / 2.0);
        QWheelEvent e(at, widget()->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget(), &e);
    }
};

// The art gallery's wall view: around (-1, 2, -6) at 10 (4-10), turning -26..26 and -8..20.
void makeGalleryWallView(P& p)
{
    p.setCenterLocationToRotateAround({-1, 2, -6});
    p.setMinCameraDistanceToCenter(4);
    p.setMaxCameraDistanceToCenter(10);
    p.setMinCameraRotationAroundCenter({-26, -8});
    p.setMaxCameraRotationAroundCenter({26, 20});
    p.setDefaultCameraDistanceToCenter(10);
    p.setDefaultCameraRotationAroundCenter({14, -5});
}

double mean(const platform::Image& image, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            sum += p[0] + p[1] + p[2];
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

// How sharp the edges of an area are: the steepest step between neighbouring pixels of each row
// (all three colours), averaged over the rows. A blurred edge spreads its step over many pixels.
double sharpness(const platform::Image& image, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        int steepest = 0;
        for (int x = x0 + 1; x < x1; ++x) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            int step = 0;
            for (int c = 0; c < 3; ++c)
                step += std::abs(int(p[c]) - int(p[c - 4]));
            steepest = std::max(steepest, step);
        }
        sum += steepest;
    }
    return sum / (y1 - y0);
}

int nearWhite(const platform::Image& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            count += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    return count;
}

platform::Image still(WindowedShowroom& s)
{
    platform::Image image;
    s.ui->showroomController()->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image i) { image = i; });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !image.isNull(); }, 60.0));
    return image;
}

} // namespace

TEST(ShowroomViewWindow, RealWheelAndDragEventsZoomAndOrbitWithinThePointOfViewsLimits)
{
    WindowedShowroom s;
    auto p = s.current();
    ASSERT_TRUE(p);
    EXPECT_EQ(s.view->renderer()->antialiasingMode(), platform::scene3d::AntialiasingMode::Multisampling4X);
    EXPECT_EQ(s.widget()->cursor().shape(), Qt::OpenHandCursor);
    p->setMinCameraDistanceToCenter(0);
    p->setCameraDistanceToCenter(2);

    struct Zoom {
        const char* what;
        QPoint pixelDelta, angleDelta;
        double change;
    };
    const Zoom zooms[] = {
        {"a wheel delta of 3 moves 0.15", {0, 0}, {0, 3 * 120}, 0.15},
        {"a trackpad delta of 3 moves 0.015", {0, 3}, {0, 3 * 120}, 0.015},
        {"a wheel turned back moves away", {0, 0}, {0, -120}, -0.05},
    };
    for (const Zoom& z : zooms) {
        const double before = p->cameraDistanceToCenter();
        s.wheel(z.pixelDelta, z.angleDelta);
        EXPECT_NEAR(before - p->cameraDistanceToCenter(), z.change, 1e-9) << z.what;
    }

    struct Turn {
        const char* what;
        Point start;
        QPointF by;
        Point want;
    };
    // Half a degree of azimuth and a quarter of elevation per point; right and up turn negative.
    const Turn turns[] = {
        {"azimuth 190 wraps to -170", {170, 0}, {-40, 0}, {-170, 0}},
        {"an unset minimum does not stop negative turns", {0, 0}, {200, 0}, {-100, 0}},
        {"dragging down raises the camera", {0, 0}, {0, 40}, {0, 10}},
    };
    for (const Turn& t : turns) {
        p->setCameraRotationAroundCenter(t.start);
        s.drag({300, 300}, t.by);
        EXPECT_NEAR(p->cameraRotationAroundCenter().x, t.want.x, 1e-9) << t.what;
        EXPECT_NEAR(p->cameraRotationAroundCenter().y, t.want.y, 1e-9) << t.what;
    }
    EXPECT_FALSE(s.ui->showroomView()->mouseIsDown());

    // The gallery's wall view: drags far in every direction stay inside its limits, and the
    // camera stays on its sphere around the centre.
    makeGalleryWallView(*p);
    p->resetToDefaults();
    EXPECT_EQ(p->cameraRotationAroundCenter(), (Point{14, -5}));
    double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
    for (QPointF by : {QPointF(-400, 0), QPointF(400, 0), QPointF(0, -400), QPointF(0, 400)}) {
        s.drag({400, 300}, by);
        lowX = std::min(lowX, p->cameraRotationAroundCenter().x);
        highX = std::max(highX, p->cameraRotationAroundCenter().x);
        lowY = std::min(lowY, p->cameraRotationAroundCenter().y);
        highY = std::max(highY, p->cameraRotationAroundCenter().y);
        const auto at = s.scene->cameraNode()->position();
        EXPECT_NEAR((at - platform::scene3d::Vec3{-1, 2, -6}).length(), 10, 1e-9);
    }
    EXPECT_EQ(lowX, -26);
    EXPECT_EQ(highX, 26);
    EXPECT_EQ(lowY, -8);
    EXPECT_EQ(highY, 20);
    for (int i = 0; i < 40; ++i)
        s.wheel({0, 0}, {0, 120 * 5});
    EXPECT_EQ(p->cameraDistanceToCenter(), 4) << "zooming in stops at the minimum";
}

TEST(ShowroomViewWindow, DepthOfFieldAndBloomBlurTheBackgroundAndBrightenTheLightsOfTheStill)
{
    WindowedShowroom s({1920, 1080});
    auto p = s.current();
    ASSERT_TRUE(p);
    p->setDofEnabled(false);
    p->setBloomEnabled(false);
    p->setVignetteEnabled(false);
    platform::RunLoop::main().runUntil([] { return false; }, 1.6); // the move to the cup
    const platform::Image plain = still(s);
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(s.view->renderer()->activePostEffects().empty());

    // Focus on the cup at the orbit's distance; a wide aperture blurs the room behind it.
    p->setFocusDistance(0);
    p->setFStop(0.4);
    p->setDofEnabled(true);
    p->setBloomThreshold(0.6);
    p->setBloomIntensity(1.0);
    p->setBloomBlurRadius(25);
    p->setBloomEnabled(true);
    p->setVignetteEnabled(true);
    p->setScreenSpaceAmbientOcclusionEnabled(true);
    const platform::Image effects = still(s);
    ASSERT_EQ(effects.width(), 1920);
    ASSERT_EQ(effects.height(), 1080);
    const std::string path = mondrel::test::picturePath("showroom/DepthOfFieldAndBloom.png");
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, effects));
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("showroom/NoPostEffects.png"), plain));
    EXPECT_EQ(s.view->renderer()->activePostEffects(), (std::vector<std::string>{"depthOfField", "bloom", "vignette"}));
    EXPECT_GT(s.view->renderer()->ambientOcclusionStrength(), 0);

    // The cup in focus stays about as sharp; the box behind it on the left loses its edges.
    const double cupPlain = sharpness(plain, 860, 400, 1060, 700), cupEffects = sharpness(effects, 860, 400, 1060, 700);
    EXPECT_GT(cupEffects, cupPlain * 0.6) << path;
    const double boxPlain = sharpness(plain, 440, 300, 760, 580), boxEffects = sharpness(effects, 440, 300, 760, 580);
    EXPECT_LT(boxEffects, boxPlain * 0.6) << path;
    // The vignette darkens the corners; bloom makes the cup's white glow (more near-white pixels).
    EXPECT_LT(mean(effects, 0, 0, 120, 120), mean(plain, 0, 0, 120, 120) - 5) << path;
    EXPECT_GT(nearWhite(effects, 780, 300, 1140, 800), nearWhite(plain, 780, 300, 1140, 800) + 1000) << path;

    // Off again: nothing of them is drawn.
    p->setDofEnabled(false);
    p->setBloomEnabled(false);
    p->setVignetteEnabled(false);
    p->setScreenSpaceAmbientOcclusionEnabled(false);
    const platform::Image again = still(s);
    EXPECT_TRUE(s.view->renderer()->activePostEffects().empty());
    EXPECT_NEAR(mean(again, 0, 0, 120, 120), mean(plain, 0, 0, 120, 120), 1.0);
}

TEST(ShowroomViewWindow, EachPostEffectIsTornDownCleanlyWithItsScene)
{
    // Run under the address sanitizer (scripts/test --sanitize) this also shows that no freed
    // memory is touched when an effect's scene goes.
    const std::function<void(P&)> switches[] = {
        [](P& p) { p.setDofEnabled(true); },
        [](P& p) { p.setBloomEnabled(true); },
        [](P& p) { p.setVignetteEnabled(true); },
        [](P& p) { p.setScreenSpaceAmbientOcclusionEnabled(true); },
        [](P& p) {
            p.setDofEnabled(true);
            p.setBloomEnabled(true);
            p.setVignetteEnabled(true);
            p.setScreenSpaceAmbientOcclusionEnabled(true);
        },
    };
    int index = 0;
    for (const auto& on : switches) {
        auto s = std::make_unique<WindowedShowroom>(QSize(320, 240));
        on(*s->current());
        EXPECT_FALSE(still(*s).isNull()) << index;
        // A scene switch drops the old scene while the effects stay on the view.
        s->ui->showroomController()->setShowroomSceneIdentifier(std::string(kPlainScene));
        platform::RunLoop::main().runUntil(
            [&] { return s->ui->showroomController()->showroomSceneIdentifier() == kPlainScene; }, 20.0);
        platform::RunLoop::main().runUntil([] { return false; }, 0.2);
        s.reset();
        platform::RunLoop::main().runUntil([] { return false; }, 0.1);
        ++index;
    }
    SUCCEED();
}
