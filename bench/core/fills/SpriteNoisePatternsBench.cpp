// The sprite and noise patterns over 2,000 x 2,000 pixels, each against the one step it cannot
// do without, in the same run:
// - 500 random stars with blur 3 at zoom 2 through a star-shaped mask, against the device
//   Gaussian alone on a bitmap of the same size (the picture plus its margin) with the same
//   sigma; before timing, the pattern's picture is checked against the stars drawn unblurred,
//   blurred by the device Gaussian and laid through the mask by hand (goal: at most 1.5x);
// - Perlin noise over the whole picture against the noise image alone (goal: at most 1.2x), and
//   the gradient noise against the same noise image (goal: at most 1.5x); each checked to draw
//   the image itself (mapped through the gradient for the second);
// - a grid of letters: the first render of the process (every glyph outline made) against the
//   next ones (the outlines cached), figures only.
// Sprites draw on one thread; the noise image spreads its columns over every core, and so may
// the device Gaussian.

#include "bench/support/PictureAgreement.h"
#include "bench/support/StarMask.h"

#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNLettersGeneratedPattern.h"
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"
#include "core/paint/MNStarsGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/task_arena.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kSide = 2000;

double everyCore() { return double(tbb::this_task_arena::max_concurrency()); }
constexpr float kZoom = 2;
constexpr float kBlur = 3;
// floor(blur) = 3: a margin of 6 pixels on every side.
constexpr int kMargin = 6;

const platform::Image& mask()
{
    static const platform::Image made = bench::makeStarMask(kSide);
    return made;
}

platform::Image rendered(const MNBaseGeneratedPattern& pattern, const platform::Image& through, int side = kSide,
                         const platform::Rect* maskRect = nullptr, float zoom = kZoom)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(side, side));
    const platform::Rect whole(0, 0, side, side);
    MNGeneratedPatternRenderContext render;
    pattern.alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, through, zoom,
                                                                                  maskRect ? *maskRect : whole, whole, render);
    return context->takeImage().convertedToBGRA();
}

bool agree(benchmark::State& state, const platform::Image& ours, const platform::Image& theirs, double tolerance)
{
    if (ours.isNull() || theirs.isNull() || ours.width() != theirs.width() || ours.height() != theirs.height()) {
        state.SkipWithError("no picture, or pictures of different sizes");
        return false;
    }
    const platform::Image a = ours.convertedToBGRA();
    const platform::Image b = theirs.convertedToBGRA();
    const auto w = std::size_t(a.width()), h = std::size_t(a.height());
    const double difference = bench::meanDifference(a.data(), a.bytesPerRow(), b.data(), b.bytesPerRow(), w, h);
    return bench::picturesAgree(state, bench::summarize(a.data(), w, h, a.bytesPerRow()),
                                bench::summarize(b.data(), w, h, b.bytesPerRow()), difference, tolerance);
}

// --- Stars -----------------------------------------------------------------------------------------

std::shared_ptr<MNStarsGeneratedPattern> stars(float blur)
{
    auto pattern = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    pattern->setPositionsMode(MNBaseSpriteBasedGeneratedPattern::kPositionsModeRandom);
    pattern->setCount(500);
    pattern->setBlur(blur);
    return pattern;
}

// The stars' layer by hand: unblurred on the picture plus margin, blurred by the device, laid
// through the mask.
platform::Image starsByHand()
{
    const int layerSide = kSide + 2 * kMargin;
    const platform::Rect inner(kMargin, kMargin, kSide, kSide);
    auto sharp = stars(0);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(layerSide, layerSide));
    MNGeneratedPatternRenderContext render;
    sharp->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        *context, {}, kZoom, inner, platform::Rect(0, 0, layerSide, layerSide), render);
    auto layer = MNImageDescriptor::initWithCGImageRef(context->takeImage());
    layer->useMetalToBlurWithRadiusWithCommandBuffer(double(kZoom * kBlur), nullptr);
    auto out = platform::GraphicsContext::createBitmap(platform::Size(kSide, kSide));
    out->clipToMask(platform::Rect(0, 0, kSide, kSide), mask());
    out->drawImage(platform::Rect(-kMargin, -kMargin, layerSide, layerSide), layer->createCGImageRef());
    layer->teardown();
    return out->takeImage().convertedToBGRA();
}

void BM_FiveHundredBlurredStarsThroughMask(benchmark::State& state)
{
    auto pattern = stars(kBlur);
    if (!agree(state, rendered(*pattern, mask()), starsByHand(), 0.5))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(*pattern, mask()));
    state.SetLabel("500 random stars, blur 3, zoom 2, 2,000 x 2,000 through a star; sprites on 1 thread");
    state.counters["threads"] = everyCore(); // the blur's
}
BENCHMARK(BM_FiveHundredBlurredStarsThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DeviceGaussianAloneOnTheStarsLayer(benchmark::State& state)
{
    const int layerSide = kSide + 2 * kMargin;
    auto context = platform::GraphicsContext::createBitmap(platform::Size(layerSide, layerSide));
    context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
    context->fillRect(platform::Rect(0, 0, layerSide, layerSide));
    const platform::Image layerImage = context->takeImage();
    for (auto _ : state) {
        auto layer = MNImageDescriptor::initWithCGImageRef(layerImage);
        layer->useMetalToBlurWithRadiusWithCommandBuffer(double(kZoom * kBlur), nullptr);
        benchmark::DoNotOptimize(layer->createCGImageRef());
        layer->teardown();
    }
    state.SetLabel("device Gaussian sigma 6 on 2,012 x 2,012, uploaded and read back");
    state.counters["threads"] = everyCore();
}
BENCHMARK(BM_DeviceGaussianAloneOnTheStarsLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Noise -----------------------------------------------------------------------------------------

platform::Image noiseAlone(float octaves, float frequency, float bands, const platform::Color& c1, const platform::Color& c2)
{
    return MNPerlinNoiseGeneratedPattern::noiseImage(MNPerlinNoiseGeneratedPattern::noiseNumbersWithinRanges(octaves, frequency, bands),
                                                     c1, c2, kZoom, platform::Size(kSide, kSide));
}

void BM_PerlinNoisePass(benchmark::State& state)
{
    auto noise = MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>();
    const platform::Image alone = noiseAlone(5, 10, 1, noise->color1Handle()->platformColor(), noise->color2Handle()->platformColor());
    if (!agree(state, rendered(*noise, {}), alone, 0.01))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(*noise, {}));
    state.SetLabel("noise pattern, 5 octaves, 2,000 x 2,000, zoom 2, noise on every core");
    state.counters["threads"] = everyCore();
}
BENCHMARK(BM_PerlinNoisePass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GradientNoisePass(benchmark::State& state)
{
    auto noise = MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>();
    const platform::Image grey = noiseAlone(4, 5, 1, platform::Color::rgb(0, 0, 0, 1), platform::Color::rgb(1, 1, 1, 1));
    if (!agree(state, rendered(*noise, {}), noise->gradient()->applyToImage(grey).convertedToBGRA(), 0.01))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(*noise, {}));
    state.SetLabel("gradient noise, 4 octaves, 2,000 x 2,000, zoom 2, noise and mapping on every core");
    state.counters["threads"] = everyCore();
}
BENCHMARK(BM_GradientNoisePass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_NoiseImageAlone(benchmark::State& state)
{
    const float octaves = float(state.range(0));
    const float frequency = octaves == 5 ? 10 : 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(noiseAlone(octaves, frequency, 1, platform::Color::rgb(0, 0, 1, 1), platform::Color::rgb(0, 1, 1, 1)));
    state.SetLabel("the noise image alone, every core");
    state.counters["threads"] = everyCore();
}
BENCHMARK(BM_NoiseImageAlone)->Arg(5)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Letters ---------------------------------------------------------------------------------------

std::shared_ptr<MNLettersGeneratedPattern> letterGrid()
{
    auto letters = MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>();
    letters->setSize(10);
    return letters;
}

void BM_LettersGridFirstRender(benchmark::State& state)
{
    if (MNLettersGeneratedPattern::numberOfCachedLetters() != 0) {
        state.SkipWithError("letters were drawn before: run this benchmark first in its process");
        return;
    }
    auto letters = letterGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(*letters, mask(), kSide, nullptr, 1));
    state.counters["glyphs"] = double(MNLettersGeneratedPattern::numberOfCachedLetters());
    state.SetLabel("letters on a grid, 2,000 x 2,000, zoom 1: every outline made, 1 thread");
    state.counters["threads"] = 1;
}
BENCHMARK(BM_LettersGridFirstRender)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_LettersGridCachedRender(benchmark::State& state)
{
    auto letters = letterGrid();
    rendered(*letters, mask(), kSide, nullptr, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(*letters, mask(), kSide, nullptr, 1));
    state.SetLabel("the same with the outlines cached, 1 thread");
    state.counters["threads"] = 1;
}
BENCHMARK(BM_LettersGridCachedRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
