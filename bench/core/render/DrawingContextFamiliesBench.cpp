// One frame of a 2,000 x 2,000 pixel canvas with 1,000 shapes (filled rects, stars, gradient
// ellipses, stroked outlines, a few translucent) drawn through the accelerated texture context
// (4 and 1 samples per pixel) and through the cairo bitmap context. Path descriptors are made
// once, as the canvas keeps them between frames, so the accelerated family tessellates once.
// Before timing, the two families' frames are compared at 1 and at 4 samples per pixel: each must
// agree with cairo's within a small mean difference per channel. The CPU column is the whole
// process's processor time (every worker thread's included), beside the frame's wall time; each
// row states how many threads its family draws with (cairo: one).

#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/View.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <oneapi/tbb/task_arena.h>

namespace {

constexpr int kSide = 2000;
constexpr int kShapes = 1000;

struct Shape
{
    enum Kind { Fill, Gradient, Stroke } kind;
    std::shared_ptr<MNPathDescriptor> path;
    platform::Color color;
    double alpha;
    platform::Point start, end;
};

std::shared_ptr<MNPathDescriptor> star(double cx, double cy, double r)
{
    platform::MutablePath path;
    for (int i = 0; i < 5; ++i) {
        const double angle = M_PI / 2 + i * 4 * M_PI / 5;
        const platform::Point p(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.close();
    return MNPathDescriptor::create(path.path());
}

const std::vector<Shape>& scene()
{
    static const std::vector<Shape> shapes = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> position(0, kSide);
        std::uniform_real_distribution<double> size(8, 90);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<Shape> result;
        for (int i = 0; i < kShapes; ++i) {
            const double x = position(random), y = position(random), s = size(random);
            const platform::Color color = platform::Color::rgb(unit(random), unit(random), unit(random));
            const double alpha = i % 10 == 0 ? 0.5 : 1.0;
            switch (i % 4) {
            case 0:
                result.push_back({Shape::Fill, MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(x, y, s, s * 0.7))),
                                  color, alpha, {}, {}});
                break;
            case 1:
                result.push_back({Shape::Fill, star(x, y, s / 2), color, alpha, {}, {}});
                break;
            case 2:
                result.push_back({Shape::Gradient,
                                  MNPathDescriptor::create(platform::Path::fromEllipseInRect(platform::Rect(x, y, s, s))),
                                  color, alpha, platform::Point(x, y), platform::Point(x + s, y + s)});
                break;
            default:
                result.push_back({Shape::Stroke,
                                  MNPathDescriptor::create(platform::Path::fromRoundedRect(platform::Rect(x, y, s, s), 6, 6)),
                                  color, alpha, {}, {}});
                break;
            }
        }
        return result;
    }();
    return shapes;
}

void drawScene(MNBaseDrawingContext& c)
{
    static const auto gradient = MNGradient::createWithStartAndEnd(0.1f, 0.3f, 0.9f, 1, 0.9f, 0.9f, 0.2f, 1);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect(0, 0, kSide, kSide),
                                                                        platform::Color::white(), 1, 0);
    for (const Shape& s : scene()) {
        switch (s.kind) {
        case Shape::Fill:
            c.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(s.path, s.color, s.alpha, 0);
            break;
        case Shape::Gradient:
            c.fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
                s.path, gradient, platform::Rect(), s.start, s.end, s.alpha, 0, {});
            break;
        case Shape::Stroke:
            c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(s.path, 2, s.color,
                                                                                                 s.alpha, 0);
            break;
        }
    }
}

void acceleratedFrame(const std::shared_ptr<MNDrawingContextProvider>& provider, std::int64_t samples)
{
    auto context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
        provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kSide, kSide, 1));
    context->setSampleCount(samples);
    context->beginDrawingToImageDescriptor();
    drawScene(*context);
    auto image = context->endDrawingToImageDescriptor();
    // Waiting for the work is part of the frame; reading the pixels back is not.
    image->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes()->waitUntilCompleted();
    image->teardown();
    context->teardown();
}

platform::Image cairoFrame(const std::shared_ptr<MNDrawingContextProvider>& provider, bool keep)
{
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kSide, kSide, 1));
    context->beginDrawingToImageDescriptor();
    drawScene(*context);
    auto image = context->endDrawingToImageDescriptor();
    platform::Image pixels;
    if (keep)
        pixels = image->createCGImageRef();
    image->teardown();
    context->teardown();
    return pixels;
}

// Mean absolute difference per channel between the two families' frames.
double meanDifference(std::int64_t samples)
{
    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
        provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kSide, kSide, 1));
    context->setSampleCount(samples);
    context->beginDrawingToImageDescriptor();
    drawScene(*context);
    auto image = context->endDrawingToImageDescriptor();
    const platform::Image a = image->createCGImageRef().convertedToBGRA();
    image->teardown();
    context->teardown();
    const platform::Image b = cairoFrame(provider, true).convertedToBGRA();
    double sum = 0;
    for (int y = 0; y < kSide; ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < kSide * 4; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(kSide) * kSide * 4);
}

void checkSameResult()
{
    static const bool checked = [] {
        for (const std::int64_t samples : {1, 4}) {
            const double difference = meanDifference(samples);
            std::fprintf(stderr, "mean difference per channel between the families at %lld sample(s): %.3f\n",
                         static_cast<long long>(samples), difference);
            if (difference > 2.0) {
                std::fprintf(stderr, "the two families disagree\n");
                std::abort();
            }
        }
        return true;
    }();
    (void)checked;
}

void BM_AcceleratedFrame4Samples(benchmark::State& state)
{
    checkSameResult();
    auto provider = MNDrawingContextProvider::create();
    for (auto _ : state)
        acceleratedFrame(provider, 4);
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
}
BENCHMARK(BM_AcceleratedFrame4Samples)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_AcceleratedFrame1Sample(benchmark::State& state)
{
    checkSameResult();
    auto provider = MNDrawingContextProvider::create();
    for (auto _ : state)
        acceleratedFrame(provider, 1);
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
}
BENCHMARK(BM_AcceleratedFrame1Sample)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Live frames as the canvas draws them: the view keeps its multisample texture and alternates
// two drawables, so no frame allocates.
void viewFrames(benchmark::State& state, std::uint32_t samples, bool postProcess)
{
    checkSameResult();
    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNMTKViewMetalDrawingContext>(provider->newDrawingContextForMTKView());
    auto view = std::make_shared<platform::gpu::View>(MNDrawingContextProvider::metalDevice());
    view->setBoundsSize(kSide, kSide);
    view->setSampleCount(samples);
    context->setUsesFXAAPostProcess(postProcess);
    for (auto _ : state) {
        context->beginDrawingToMTKView(view);
        drawScene(*context);
        context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(nullptr, true);
    }
    context->teardown();
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
}

void BM_ViewFrame4Samples(benchmark::State& state)
{
    viewFrames(state, 4, false);
}
BENCHMARK(BM_ViewFrame4Samples)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ViewFrame1SampleWithPostProcess(benchmark::State& state)
{
    viewFrames(state, 1, true);
}
BENCHMARK(BM_ViewFrame1SampleWithPostProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CairoFrame(benchmark::State& state)
{
    checkSameResult();
    auto provider = MNDrawingContextProvider::create();
    for (auto _ : state)
        cairoFrame(provider, false);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_CairoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
