// The showroom's stills and logos, on Mesa's llvmpipe under a private Xvfb display.
//
// Still: the test room with three models at 1920 x 1080 through the controller's still (the
// request, the queued snapshot through the scene layer, the conversion into our picture)
// against grabbing the same Qt Quick 3D view's framebuffer directly. Before every iteration,
// untimed, the cup turns a little and the view shows the turn (as the view on screen has when a
// person asks for a still), so both sides time the still of a scene that is on screen. Both
// stills must agree.
//
// Logo: a 500-object canvas of 512 x 512 points drawn for a 1024 x 1024 logo location (scale 2,
// with the canvas background) against the compositor's plain export of that canvas at that
// scale. Both pictures must agree.
//
// Post effects: the same still with every post effect of the camera on (depth of field, bloom,
// vignette, ambient occlusion) against none. Both stills must have the same size; their mean
// difference is reported (the effects change the picture by design).
//
// Orbit: 100 drag steps through the showroom's view (press, drags, release; camera updates
// only, on the headless renderer) against setting the same 100 camera transforms on the node
// directly. Both must leave the camera at the same place.
//
// Main thread; the compositor's own worker use is the same on both sides. Wall and process CPU.

#include "bench/support/PictureAgreement.h"
#include "bench/support/PrivateBenchHome.h"
#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/support/XvfbServer.h"

#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNImageDescriptor.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomView.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QQuickWidget>

#include <cstdlib>
#include <memory>
#include <random>

using namespace showroomtest;

namespace {

// Counts the frames the view draws.
struct FrameCounter : MNShowroomControllerDelegate {
    // Only ever grows; nextTurnShown compares it with a value it read earlier, so it needs no
    // reset.
    int frames = 0;
    void showroomControllerSceneViewDidRenderScene(MNShowroomController&) override { ++frames; }
};

// The room on screen that the still and post effect benchmarks share. setUp brings up the display,
// Qt and the scene once; after that nextTurnShown changes the scene, and stillThroughController
// and grabDirectly are the two ways to take its picture. Whatever one benchmark changes here, such
// as the camera's effects, is still set when the next one starts.
struct StillFixture {
    std::shared_ptr<FrameCounter> counter = std::make_shared<FrameCounter>();
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<platform::scene3d::QtSceneView> view;
    std::shared_ptr<MNShowroomUIController> ui;
    std::shared_ptr<MNShowroomModelLocation> cup;
    double turn = 0;

    // Built on first use and never deleted, so the application and the view live until the process
    // ends. The benchmarks call this before their loops, which keeps the long setup out of the
    // times.
    static StillFixture& shared()
    {
        static StillFixture* fixture = [] {
            auto* made = new StillFixture;
            made->setUp();
            return made;
        }();
        return *fixture;
    }

    // The order matters: the private home and the display variables have to be in place before
    // QApplication reads its environment, the application has to exist before the view's widget,
    // and the scene has to be loaded before the cup can be looked up.
    void setUp()
    {
        benchsupport::usePrivateHome("showroom");
        const std::string display = mondreltest::startPrivateXvfbServer();
        if (display.empty()) {
            std::fprintf(stderr, "Xvfb did not start (scripts/setup installs it)\n");
            std::exit(1);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and not locals that end with this function.
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        platform::QtRunLoopDriver::installOnMainRunLoop();
        installTestShowroom();
        document = logoDocument({300, 300});
        view = std::make_shared<platform::scene3d::QtSceneView>();
        // Sets the size of the directly grabbed picture, and checkStillsAgree demands the same
        // size of the controller's still.
        view->widget()->resize(1920, 1080);
        view->widget()->show();
        ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view);
        auto& loop = platform::RunLoop::main();
        // The scene arrives while the main loop runs, so showroomScene is asked for only after its
        // identifier matches.
        loop.runUntil([&] { return ui->showroomController()->showroomSceneIdentifier() == kRoomScene; }, 30.0);
        auto scene = ui->showroomController()->showroomScene();
        cup = scene->modelLocationWithIdentifier("CupAnchor");
        // A model counts as loaded once its root node exists and hangs under a parent node. One
        // location that is not there yet keeps the loop running.
        loop.runUntil([&] {
            for (const auto& location : scene->modelLocations())
                if (!location->modelRootNode() || !location->modelRootNode()->parent())
                    return false;
            return true;
        }, 30.0);
        // The condition is never true, so this waits the full time.
        loop.runUntil([] { return false; }, 2.0); // the pops and the camera's move
        ui->showroomController()->addDelegate(counter);
    }

    // Turns the cup and waits until the view has drawn the turn.
    void nextTurnShown()
    {
        // Climbs by 0.01 until it has passed 1.0, then starts again at 0. Each call therefore
        // gives an angle different from the last one, and the view has something new to draw.
        turn = turn > 1.0 ? 0.0 : turn + 0.01;
        cup->setModelRotationComponent(1, turn);
        // Read before synchronize, so a frame drawn during that call counts too.
        const int before = counter->frames;
        view->synchronize();
        platform::RunLoop::main().runUntil([&] { return counter->frames > before; }, 10.0);
        // Finishes work that is still queued, so that it does not run inside the timed part that
        // follows.
        platform::RunLoop::main().runUntilIdle();
    }

    // The still comes back through a completion handler, so the main loop has to run until the
    // handler has filled it in. That wait is part of what is timed.
    platform::Image stillThroughController()
    {
        platform::Image still;
        ui->showroomController()->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { still = image; });
        platform::RunLoop::main().runUntil([&] { return !still.isNull(); }, 30.0);
        return still;
    }

    // synchronize hands pending scene changes to the view before the grab. The cast relies on the
    // scene view's widget being a QQuickWidget.
    QImage grabDirectly()
    {
        view->synchronize();
        return static_cast<QQuickWidget*>(view->widget())->grabFramebuffer();
    }
};

bench::PictureSummary summaryOf(const platform::Image& image)
{
    const platform::Image bgra = image.convertedToBGRA();
    return bench::summarize(bgra.data(), std::size_t(bgra.width()), std::size_t(bgra.height()), bgra.bytesPerRow());
}

// On a little-endian machine this format lies in memory as blue, green, red, alpha, the same order
// the other overload converts to, so the two summaries can be compared.
bench::PictureSummary summaryOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return bench::summarize(argb.constBits(), std::size_t(argb.width()), std::size_t(argb.height()), std::size_t(argb.bytesPerLine()));
}

// Takes both stills one after the other with no turn in between, so they show the cup at the same
// angle. Sizes are compared first because meanDifference reads both pictures with one width and
// height.
void checkStillsAgree(benchmark::State& state, StillFixture& f)
{
    const platform::Image ours = f.stillThroughController();
    const QImage theirs = f.grabDirectly().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ours.width() != theirs.width() || ours.height() != theirs.height()) {
        state.SkipWithError("the stills differ in size");
        return;
    }
    const platform::Image bgra = ours.convertedToBGRA();
    const double difference = bench::meanDifference(bgra.data(), bgra.bytesPerRow(), theirs.constBits(),
                                                    std::size_t(theirs.bytesPerLine()), std::size_t(theirs.width()),
                                                    std::size_t(theirs.height()));
    bench::picturesAgree(state, summaryOf(ours), summaryOf(theirs), difference);
}

void BM_ShowroomStillThroughController(benchmark::State& state)
{
    auto& f = StillFixture::shared();
    for (auto _ : state) {
        // The turn and the wait for its frame are kept out of the time; only the taking of the
        // still is counted.
        state.PauseTiming();
        f.nextTurnShown();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.stillThroughController());
    }
    state.SetLabel("1920x1080, three models, Mesa llvmpipe");
    // Runs after the loop, on the pose that the last iteration left on screen.
    checkStillsAgree(state, f);
}

void BM_ShowroomStillGrabbingTheViewDirectly(benchmark::State& state)
{
    auto& f = StillFixture::shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.nextTurnShown();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.grabDirectly());
    }
    state.SetLabel("1920x1080, three models, Mesa llvmpipe");
    checkStillsAgree(state, f);
}

// --- Post effects

void setEveryPostEffect(StillFixture& f, bool on)
{
    // Changes the current camera of the shared fixture, so the setting lasts until the next call
    // of this function.
    auto p = f.ui->showroomController()->showroomScene()->currentCameraPointOfView();
    p->setDofEnabled(on);
    p->setBloomEnabled(on);
    p->setVignetteEnabled(on);
    p->setScreenSpaceAmbientOcclusionEnabled(on);
}

// Takes a still with the effects and then one without, and leaves the effects off, also when the
// sizes differ. A benchmark that needs them on has to switch them on again each time it is called.
void checkEffectStillsComparable(benchmark::State& state, StillFixture& f)
{
    setEveryPostEffect(f, true);
    f.nextTurnShown();
    const platform::Image with = f.stillThroughController().convertedToBGRA();
    setEveryPostEffect(f, false);
    // Makes the view draw without the effects before the second still. It also turns the cup one
    // more step, so the reported difference includes that small turn.
    f.nextTurnShown();
    const platform::Image without = f.stillThroughController().convertedToBGRA();
    if (with.isNull() || with.width() != without.width() || with.height() != without.height()) {
        state.SkipWithError("the stills differ in size");
        return;
    }
    // Reported as a number and not judged, unlike the picturesAgree check of the plain stills.
    state.counters["meanDifference"] = bench::meanDifference(with.data(), with.bytesPerRow(), without.data(),
                                                             without.bytesPerRow(), std::size_t(with.width()),
                                                             std::size_t(with.height()));
}

void BM_ShowroomStillWithEveryPostEffect(benchmark::State& state)
{
    auto& f = StillFixture::shared();
    // Needed on every call: the check at the end of the previous call switched the effects off.
    setEveryPostEffect(f, true);
    for (auto _ : state) {
        state.PauseTiming();
        f.nextTurnShown();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.stillThroughController());
    }
    state.SetLabel("1920x1080, three models, depth of field + bloom + vignette + AO, Mesa llvmpipe");
    checkEffectStillsComparable(state, f);
}

void BM_ShowroomStillWithoutPostEffects(benchmark::State& state)
{
    auto& f = StillFixture::shared();
    // Set explicitly, so this row does not depend on which benchmark ran before it.
    setEveryPostEffect(f, false);
    for (auto _ : state) {
        state.PauseTiming();
        f.nextTurnShown();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.stillThroughController());
    }
    state.SetLabel("1920x1080, three models, no post effects, Mesa llvmpipe");
    checkEffectStillsComparable(state, f);
}

// --- Orbit

struct OrbitFixture {
    Showroom showroom;
    std::shared_ptr<MNShowroomCameraPointOfView> pointOfView;
    std::shared_ptr<MNShowroomView> view;
    std::shared_ptr<platform::scene3d::SceneNode> camera;
    OrbitFixture()
    {
        showroom.open(kRoomScene);
        auto scene = showroom.controller->showroomScene();
        pointOfView = scene->currentCameraPointOfView();
        view = showroom.controller->showroomView();
        camera = scene->cameraNode();
    }
    // Both ways begin from here. Without it a second run would go on from where the first one
    // ended, and the end points could not be compared.
    void start()
    {
        pointOfView->setCameraRotationAroundCenter({0, 0});
        pointOfView->setCameraDistanceToCenter(2);
    }
    // A drag step of (3, 1) points.
    static platform::Point step(int i) { return {100.0 + 3.0 * i, 100.0 + 1.0 * i}; }
    void dragThroughTheView()
    {
        // Presses at (100, 100), drags to (400, 200) in 100 steps and releases at that last point,
        // so the release adds no movement.
        view->mouseDown(step(0));
        for (int i = 1; i <= 100; ++i)
            view->mouseDragged(step(i));
        view->mouseUp(step(100));
    }
    // Repeats the camera arithmetic of a drag without the view. The centre and the distance are
    // read once, since an orbit changes only the rotation.
    void setTransformsDirectly()
    {
        const auto centre = pointOfView->centerLocationToRotateAround();
        const double distance = pointOfView->cameraDistanceToCenter();
        platform::Point rotation{0, 0};
        for (int i = 1; i <= 100; ++i) {
            // A step of (3, 1) points turns the camera by -1.5 and -0.25, which adds up to (-150,
            // -25) after 100 steps. These factors have to match those of the view's own drag, or
            // checkOrbitsAgree reports an error.
            rotation = {rotation.x - 3 * 0.5, rotation.y - 1 * 0.25};
            // One transaction per step, as there is one drag per step on the other side. The
            // duration of 0 makes the transform take effect at once instead of being animated.
            platform::scene3d::SceneTransaction::begin();
            platform::scene3d::SceneTransaction::setAnimationDuration(0);
            camera->setPosition(MNShowroomCameraPointOfView::cameraPosition(centre, distance, rotation));
            camera->setEulerAngles(MNShowroomCameraPointOfView::cameraEulerAngles(rotation));
            platform::scene3d::SceneTransaction::commit();
        }
    }
};

// Runs both ways from the same start and compares the camera's final position; the angles are not
// compared. The tolerance of 1e-9 leaves room for rounding only.
void checkOrbitsAgree(benchmark::State& state, OrbitFixture& f)
{
    f.start();
    f.dragThroughTheView();
    const auto viaView = f.camera->position();
    f.start();
    f.setTransformsDirectly();
    const auto direct = f.camera->position();
    if ((viaView - direct).length() > 1e-9)
        state.SkipWithError("the orbits end at different places");
}

void BM_ShowroomOrbit100DragSteps(benchmark::State& state)
{
    OrbitFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration orbits from the same start, and the reset is not timed.
        f.start();
        state.ResumeTiming();
        f.dragThroughTheView();
    }
    state.SetLabel("100 drag steps, camera updates only");
    checkOrbitsAgree(state, f);
}

void BM_ShowroomOrbit100TransformsDirectly(benchmark::State& state)
{
    OrbitFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.start();
        state.ResumeTiming();
        f.setTransformsDirectly();
    }
    state.SetLabel("100 camera transforms set on the node");
    checkOrbitsAgree(state, f);
}

// --- Logo

std::shared_ptr<MNDocument> busyCanvas()
{
    auto document = logoDocument({512, 512});
    auto container = document->primaryObjectsContainer();
    // The fixed seed gives every fixture in one build the same canvas. Another compiler or
    // standard library may place the objects differently, as the order in which arguments draw
    // their numbers is not fixed.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 498; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> object;
        if (i % 2)
            object = std::make_shared<MNEllipseObject>();
        else
            object = std::make_shared<MNRectObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        // Sizes run from 10 to 70 and origins from 0 to 450, so a shape can reach 520 and be cut
        // off at the canvas edge of 512.
        const double size = 10 + 60 * unit(random);
        object->setMaskTransform(platform::AffineTransform(size, 0, 0, size, unit(random) * 450, unit(random) * 450));
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        // At an alpha of 0.8 the colours of overlapping objects mix, so the pictures also depend
        // on the drawing order.
        fill->setColor(platform::Color::rgb(unit(random), unit(random), unit(random), 0.8));
        fill->setEnabled(true);
        object->filterCollection()->setFilters({fill});
        container->addObject(object);
    }
    return document;
}

// One busy canvas with two ways to draw it at 1024 x 1024: through the logo location and through a
// compositor's export. The benchmark that makes it has to tear the document down at its end.
struct LogoFixture {
    std::shared_ptr<MNDocument> document = busyCanvas();
    std::shared_ptr<MNShowroomModelLogoLocation> location;
    LogoFixture()
    {
        location = MNShowroomModelLogoLocation::createLogoLocationForModel(nullptr, "Front", "Front", {"Logo"}, 0, 0, {1024, 1024});
        // Keeps the canvas background in the logo, as the plain export has it too; without this
        // the two pictures would not be comparable.
        location->setHideBackgroundFromObjectsContainer(false);
    }
    platform::Image plainExport() const
    {
        auto compositor = MNCompositor::create(document->primaryObjectsContainer(), nullptr, 0);
        // The scale is 1024 / 512 = 2, so the export has the pixel size of the logo location.
        auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2.0);
        compositor->teardown();
        return image ? image->createCGImageRef() : platform::Image();
    }
};

void checkLogosAgree(benchmark::State& state, LogoFixture& f)
{
    // Clearing the selection first makes the next call a real change even when this container was
    // already selected.
    f.location->setSelectedObjectsContainerFromDocument(nullptr);
    f.location->setSelectedObjectsContainerFromDocument(f.document->primaryObjectsContainer());
    const platform::Image ours = f.location->logoImage().convertedToBGRA();
    const platform::Image theirs = f.plainExport().convertedToBGRA();
    // The width is pinned to 1024 because that number is passed to meanDifference below.
    if (ours.width() != 1024 || theirs.width() != 1024 || ours.height() != theirs.height()) {
        state.SkipWithError("the logos differ in size");
        return;
    }
    bench::picturesAgree(state, summaryOf(ours), summaryOf(theirs),
                         bench::meanDifference(ours.data(), ours.bytesPerRow(), theirs.data(), theirs.bytesPerRow(), 1024,
                                               std::size_t(ours.height())));
}

void BM_ShowroomLogoOf500Objects(benchmark::State& state)
{
    LogoFixture f;
    auto container = f.document->primaryObjectsContainer();
    for (auto _ : state) {
        // Both selection calls are timed together with logoImage, so the drawing is counted
        // whichever of them triggers it.
        f.location->setSelectedObjectsContainerFromDocument(nullptr);
        f.location->setSelectedObjectsContainerFromDocument(container);
        benchmark::DoNotOptimize(f.location->logoImage());
    }
    // Has to come before the teardown, since it draws the document's container again in both ways.
    checkLogosAgree(state, f);
    tearDownDocument(f.document);
}

void BM_CompositorPlainExportOf500Objects(benchmark::State& state)
{
    LogoFixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.plainExport());
    checkLogosAgree(state, f);
    tearDownDocument(f.document);
}

} // namespace

// The rows report wall time because a still waits for work queued on the main loop, and process
// CPU time because drawing may use other threads. The orbits are so much shorter that they are
// shown in microseconds.
BENCHMARK(BM_ShowroomStillThroughController)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomStillGrabbingTheViewDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomStillWithEveryPostEffect)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomStillWithoutPostEffects)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomOrbit100DragSteps)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomOrbit100TransformsDirectly)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ShowroomLogoOf500Objects)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CompositorPlainExportOf500Objects)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
