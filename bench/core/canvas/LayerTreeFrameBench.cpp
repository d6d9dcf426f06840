// One frame of 1,000 layers, each holding one shape, on a 2,000 x 2,000 pixel view, drawn
// through the accelerated view's layer tree (frame loop, culling, transforms, z order), against
// the same shapes drawn straight into the same kind of view context each frame. Both must give
// the same pixels. Argument: the anti-aliasing preference value (0: one sample without smoothing,
// 2: four-sample smoothing, which is coverage at one sample).

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"
#include "platform/graphics/Path.h"

#include "bench/support/PrivateBenchHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kSide = 2000;
constexpr int kShapes = 1000;

// Settings written here stay out of the real home.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("canvas");

// The path runs in its own 0 to 40 box and frame says where that box sits in the view. The tree
// applies the offset through the layer's frame, the direct scene through a translation, so both
// can share one descriptor.
struct Shape {
    platform::Rect frame;
    std::shared_ptr<MNPathDescriptor> path;
    platform::Color color;
};

// A grid of stars and rounded squares, 40 x 40 points each, over the whole view.
std::vector<Shape> makeShapes()
{
    std::vector<Shape> shapes;
    const int perRow = 32;
    for (int i = 0; i < kShapes; ++i) {
        // A pitch of 62 for 40-wide shapes leaves gaps of 22, so no two shapes overlap and their
        // order among themselves cannot change a pixel. The last one, i = 999, falls in column 7,
        // row 31, at (438, 1926), and ends at y = 1966, inside the 2,000 of the view.
        const platform::Rect frame((i % perRow) * 62.0 + 4, (i / perRow) * 62.0 + 4, 40, 40);
        platform::MutablePath path;
        if (i % 2) {
            for (int k = 0; k < 10; ++k) {
                // Ten corners, 36 degrees apart, alternate between radius 20 and 9 around (20,
                // 20), which gives five points. The first, k = 0, is at (20, 40), on the edge of
                // the box.
                const double angle = M_PI / 2 + k * M_PI / 5;
                const double radius = k % 2 ? 9 : 20;
                const platform::Point p(20 + radius * std::cos(angle), 20 + radius * std::sin(angle));
                k ? path.lineTo(p) : path.moveTo(p);
            }
            path.close();
        } else {
            path.addRoundedRect(platform::Rect(0, 0, 40, 40), 8, 8);
        }
        shapes.push_back({frame, MNPathDescriptor::create(path.path()), platform::Color::hsb(i / 1000.0, 0.7, 0.9, 0.8)});
    }
    return shapes;
}

class ShapeLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    // Borrowed, not owned: it points into the vector that shapes() keeps until the program ends.
    // It has to be set before the first frame, as drawing dereferences it unchecked.
    const Shape* shape = nullptr;
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&) override
    {
        if (context)
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(shape->path, shape->color, 1.0, 0);
    }
};

// Fills just the visible rectangle it is handed, with the same colour, alpha and mode value as the
// direct scene's fill of the whole view, since the two frames are compared byte for byte.
class BackgroundLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visible) override
    {
        if (context)
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                visible, platform::Color::rgb(1, 1, 1, 1), 1.0, 17);
    }
};

class BenchView : public MNAcceleratedContextView
{
public:
    bool supportsScrolling() const override { return true; }
};

const std::vector<Shape>& shapes()
{
    // Built on the first call and never changed afterwards, so addresses of its elements stay
    // valid for the layers that hold them.
    static const std::vector<Shape> all = makeShapes();
    return all;
}

// Has to run before a view is built, because the view picks the value up while it is being set up.
// The value stays in force for scenes built later.
void setAntiAliasing(std::int64_t value)
{
    MNPreferenceController::userDefaults().setIntegerForKey(value, MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
}

struct TreeScene {
    std::shared_ptr<BenchView> view;
    TreeScene()
    {
        view = std::make_shared<BenchView>();
        view->initWithFrame(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setFrameSize(platform::Size(kSide, kSide)); // reads the anti-aliasing preference
        view->setScrollOffsetAndScrollableSize(platform::Point(0, 0), platform::Size(kSide, kSide));
        view->forceSynchronousRelayout();
        auto background = std::make_shared<BackgroundLayer>();
        background->initWithView(view);
        background->setFrame(platform::Rect(0, 0, kSide, kSide));
        // Keeps the white beneath the shape layers, which are left at their default order, just as
        // the direct scene fills before it draws shapes.
        background->setZOrder(-100);
        view->rootLayer()->addSubLayer(background);
        for (const auto& shape : shapes()) {
            auto layer = std::make_shared<ShapeLayer>();
            layer->initWithView(view);
            // The loop variable must remain a reference: with a copy, this address would dangle
            // after each pass.
            layer->shape = &shape;
            layer->setFrame(shape.frame);
            view->rootLayer()->addSubLayer(layer);
        }
    }
    ~TreeScene() { view->teardown(); }
    // Draws one frame now and returns its texture as a plain pointer. The caller does not own it
    // and should be done with it before drawing again or destroying the scene.
    const platform::gpu::Texture* frame()
    {
        view->forceSynchronousRedisplay();
        return view->innerMTKView()->metalView()->lastPresentedDrawable()->texture().get();
    }
};

struct DirectScene {
    std::shared_ptr<MNDrawingContextProvider> provider = MNDrawingContextProvider::create();
    std::shared_ptr<MNMTKViewMetalDrawingContext> context;
    std::shared_ptr<platform::gpu::View> surface;
    // The sample count and edge smoothing the preference gave the tree's view.
    DirectScene(std::uint32_t sampleCount, bool smoothsEdges)
    {
        context = std::dynamic_pointer_cast<MNMTKViewMetalDrawingContext>(provider->newDrawingContextForMTKView());
        context->setSmoothsEdgesByCoverage(smoothsEdges);
        surface = std::make_shared<platform::gpu::View>(MNDrawingContextProvider::metalDevice());
        surface->setBoundsSize(kSide, kSide);
        surface->setSampleCount(sampleCount);
    }
    ~DirectScene()
    {
        // The context goes before the provider that made it.
        context->teardown();
        provider->teardown();
    }
    const platform::gpu::Texture* frame()
    {
        context->beginDrawingToMTKView(surface);
        context->setFlatnessForPathTriangulation(0.1);
        context->setTransform(platform::AffineTransform());
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(0, 0, kSide, kSide), platform::Color::rgb(1, 1, 1, 1), 1.0, 17);
        for (const auto& shape : shapes()) {
            // Replaces the previous transform instead of adding to it, so nothing is restored
            // between shapes. Shape 33, in column 1 and row 1, gets the offset (66, 66), which
            // puts its first corner (20, 40) at (86, 106).
            context->setTransform(platform::transformMakeTranslation(shape.frame.origin.x, shape.frame.origin.y));
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(shape.path, shape.color, 1.0, 0);
        }
        // Waiting here puts the rendering itself inside the measured time and means the pixels are
        // finished before they are compared.
        context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(nullptr, true);
        return surface->lastPresentedDrawable()->texture().get();
    }
};

bool sameFrames(const platform::gpu::Texture* a, const platform::gpu::Texture* b)
{
    if (!a || !b || a->width() != b->width() || a->height() != b->height())
        return false;
    // Exact equality with no tolerance: one differing byte fails the check.
    return std::memcmp(a->bytes(), b->bytes(), a->bytesPerRow() * a->height()) == 0;
}

// The preference comes first, then the tree, whose resulting settings are handed to the direct
// scene. Both scenes are gone on return, but the preference remains, and the callers' own scenes
// depend on it.
bool checkAgreement(benchmark::State& state, std::int64_t antiAliasing)
{
    setAntiAliasing(antiAliasing);
    TreeScene tree;
    DirectScene direct(tree.view->sampleCount(), tree.view->smoothsEdgesByCoverage());
    if (!sameFrames(tree.frame(), direct.frame())) {
        // Skipping does not leave the function by itself, hence the false that makes the caller
        // return before its timed loop.
        state.SkipWithError("the tree's frame differs from the shapes drawn directly");
        return false;
    }
    return true;
}

void BM_FrameThroughLayerTree(benchmark::State& state)
{
    if (!checkAgreement(state, state.range(0)))
        return;
    // Built once, outside the loop, so creating 1,001 layers is not part of the frame time.
    TreeScene scene;
    state.counters["samples"] = scene.view->sampleCount();
    state.counters["coverage"] = scene.view->smoothsEdgesByCoverage() ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame());
}

void BM_FrameDrawnDirectly(benchmark::State& state)
{
    if (!checkAgreement(state, state.range(0)))
        return;
    // Never asked for a frame, so its layers add no drawing to the timed loop.
    TreeScene reference; // for the sample count the preference gives
    DirectScene scene(reference.view->sampleCount(), reference.view->smoothsEdgesByCoverage());
    state.counters["samples"] = reference.view->sampleCount();
    state.counters["coverage"] = reference.view->smoothsEdgesByCoverage() ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame());
}

} // namespace

namespace {

// On a shared machine the fastest of the repetitions says most about the frame itself.
double fastest(const std::vector<double>& values)
{
    // For an empty list min_element returns end(), which must not be dereferenced.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

} // namespace

// The extra statistic is computed across repetitions. None are set here, so it shows up when the
// command line asks for several.
BENCHMARK(BM_FrameThroughLayerTree)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_FrameDrawnDirectly)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
