// An unchanged combine plane drawn again against its first drawing: the first builds the mask
// image of its 400-point clip, later ones take it from the cache. Both must give the same
// pixels.

#include "core/helpers/MNPathDescriptor.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

using Plane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

constexpr double kSide = 400;  // points
constexpr double kScale = 2;   // pixels per point

std::shared_ptr<MNPathDescriptor> polygon(const platform::Rect& frame, int count)
{
    platform::MutablePath path;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        path.lineTo(platform::Point(platform::rectMidX(frame) + std::cos(angle) * frame.size.width / 2,
                                    platform::rectMidY(frame) + std::sin(angle) * frame.size.height / 2));
    }
    path.close();
    auto descriptor = MNPathDescriptor::create(path.path());
    descriptor->setPlatformFallbackColorIfNoFiltersArePreset(platform::Color::black());
    return descriptor;
}

// A canvas-sized combine plane: three opaque path planes of 400 points in all clip a fill.
// Optimisation mode 0 makes the clip mask in memory, 1 (the canvas) on the device.
struct Scene
{
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation;
    Plane::PlaneList clipPlanes;
    std::shared_ptr<PathPlane> fill;

    explicit Scene(std::int32_t optimizationMode)
        : compositor(MNCompositor::create(optimizationMode)),
          representation(MNCompositorBaseObjectRepresentation::create(compositor, nullptr))
    {
        compositor->setContentsScaleToUseForCurrentRenderingPass(kScale);
        const int counts[] = {134, 133, 133};
        const platform::Rect rects[] = {{0, 0, 250, 250}, {150, 150, 250, 250}, {0, 200, 200, 200}};
        for (int i = 0; i < 3; ++i) {
            auto plane = Plane::create<PathPlane>(representation, "clip " + std::to_string(i), representation);
            plane->setRect(rects[i]);
            plane->setPathDescriptor(polygon(platform::Rect(0, 0, rects[i].size.width, rects[i].size.height), counts[i]));
            clipPlanes.push_back(plane);
        }
        fill = Plane::create<PathPlane>(representation, "fill", representation);
        fill->setRect(platform::Rect(0, 0, kSide, kSide));
        auto path = MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, kSide, kSide)));
        path->setPlatformFallbackColorIfNoFiltersArePreset(platform::Color::rgb(0.9, 0.2, 0.1));
        fill->setPathDescriptor(path);
    }
    ~Scene()
    {
        for (const auto& plane : clipPlanes)
            plane->teardown();
        fill->teardown();
        representation->teardown();
        compositor->teardown();
    }

    std::shared_ptr<MNCompositorObjectRepresentationCombinePlane> newCombinePlane()
    {
        auto plane = Plane::create<MNCompositorObjectRepresentationCombinePlane>(representation, "combine", representation);
        plane->setRect(platform::Rect(0, 0, kSide, kSide));
        plane->setCommands({PlanesCommand::initWithPlanesAndCommandType(clipPlanes, PlanesCommand::kClipIn),
                            PlanesCommand::initWithPlanesAndCommandType({fill}, PlanesCommand::kDraw)});
        return plane;
    }
};

std::shared_ptr<MNImageDescriptorCoreGraphicsDrawingContext> newTarget()
{
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        MNDrawingContextProvider::create()
            ->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                std::int64_t(kSide * kScale), std::int64_t(kSide * kScale), kScale));
    context->beginDrawingToImageDescriptor();
    return context;
}

platform::Image drawOnce(MNCompositorObjectRepresentationCombinePlane& plane)
{
    auto target = newTarget();
    plane.drawInDrawingContextIsVectorContextWithAlpha(*target, false, 1.0);
    auto image = target->endDrawingToImageDescriptor();
    target->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    return !a.isNull() && a.width() == b.width() && a.height() == b.height() && a.dataSize() == b.dataSize() &&
           std::memcmp(a.data(), b.data(), a.dataSize()) == 0;
}

// Both drawings must give the same picture, or the figures mean nothing.
bool checkSameResult(Scene& scene, benchmark::State& state)
{
    auto plane = scene.newCombinePlane();
    const auto first = drawOnce(*plane);
    const auto second = drawOnce(*plane);
    plane->teardown();
    if (!samePixels(first, second)) {
        state.SkipWithError("the cached clip draws a different picture");
        return false;
    }
    return true;
}

void timeDrawing(benchmark::State& state, bool cached)
{
    Scene scene(std::int32_t(state.range(0)));
    if (!checkSameResult(scene, state))
        return;
    auto plane = scene.newCombinePlane();
    if (cached)
        drawOnce(*plane);
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached) {
            plane->teardown();
            plane = scene.newCombinePlane();
        }
        auto target = newTarget();
        state.ResumeTiming();
        plane->drawInDrawingContextIsVectorContextWithAlpha(*target, false, 1.0);
        state.PauseTiming();
        target->teardown();
        state.ResumeTiming();
    }
    plane->teardown();
}

// Baseline: the first drawing of a combine plane builds its clip mask.
void BM_CombinePlaneImageClipFirstDrawing(benchmark::State& state)
{
    timeDrawing(state, false);
}
BENCHMARK(BM_CombinePlaneImageClipFirstDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same plane unchanged, drawn again: the clip comes from the cache.
void BM_CombinePlaneImageClipUnchangedDrawing(benchmark::State& state)
{
    timeDrawing(state, true);
}
BENCHMARK(BM_CombinePlaneImageClipUnchangedDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
