// A canvas of 1,000 shapes on 2,000 x 2,000 pixels: a full rebuild and render by a new
// compositor against the incremental rebuild of a kept compositor after one shape moved. Before
// timing, both compositors must draw the moved state into the same pixels.

#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

constexpr int kShapes = 1000;
constexpr double kSide = 2000;

struct Canvas
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;

    Canvas()
    {
        canvas->setSize(platform::Size(kSide, kSide));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            const double x = (i * 37) % 1900;
            const double y = (i * 53) % 1900;
            shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                              platform::transformMakeTranslation(x, y)));
            canvas->addObject(shape);
            shapes.push_back(shape);
        }
    }
    ~Canvas() { canvas->teardown(); }
};

std::shared_ptr<MNCompositor> newCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    return compositor;
}

platform::Image fullRebuildAndRender(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = newCompositor(canvas);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.data() + y * a.bytesPerRow(), b.data() + y * b.bytesPerRow(), std::size_t(a.width()) * 4))
            return false;
    return true;
}

// Both ways must agree on the moved state before anything is timed.
void checkAgreement()
{
    Canvas scene;
    auto kept = newCompositor(scene.canvas);
    kept->rebuildAndRenderObjectRepresentationsSynchronously();
    scene.shapes[500]->moveByDelta(13, -7);
    kept->rebuildAndRenderObjectRepresentationsSynchronously();
    auto incremental = kept->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
        std::nullopt, platform::Rect(0, 0, 0, 0), false, std::nullopt, 1);
    const bool agree = incremental && samePixels(incremental->createCGImageRef(), fullRebuildAndRender(scene.canvas));
    kept->teardown();
    if (!agree) {
        std::cerr << "incremental and full rebuilds draw different pixels\n";
        std::abort();
    }
}

void BM_FullRebuildAndRender(benchmark::State& state)
{
    checkAgreement();
    Canvas scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(fullRebuildAndRender(scene.canvas));
    state.SetLabel("1,000 shapes, 2,000 x 2,000 px, new compositor");
}
BENCHMARK(BM_FullRebuildAndRender)->Unit(benchmark::kMillisecond);

void BM_IncrementalRebuildAfterMovingOne(benchmark::State& state)
{
    Canvas scene;
    auto compositor = newCompositor(scene.canvas);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    double dx = 1;
    for (auto _ : state) {
        scene.shapes[500]->moveByDelta(dx, 0);
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    compositor->teardown();
    state.SetLabel("1,000 shapes, one moved, kept compositor");
}
BENCHMARK(BM_IncrementalRebuildAfterMovingOne)->Unit(benchmark::kMillisecond);

} // namespace
