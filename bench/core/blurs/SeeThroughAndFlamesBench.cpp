// The flames painting and the frosted pane's pass, each against a plain baseline in the same run:
// - the flames painted over a 2,048 x 2,048 picture of a disc with a 120-pixel band, with all
//   threads and with one, against a plain one-thread loop of the per-pixel formula; the three
//   must give the same bytes first;
// - the frosted pane's pass (a 500 x 500 point pane of radius 10 over 200 shapes, at scale 2,
//   the picture made to pixels) against the named Gaussian alone on a picture of the same size,
//   and against the device's Gaussian alone (the one the pane uses); the pane's picture must
//   equal the composite of what lies below, blurred and cut by hand.
// The CPU column is the whole process's processor time.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/blurs/MNBackgroundBlurPass.h"
#include "core/filters/blurs/MNFlamesPainting.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imaging/Filter.h"

#include "bench/support/BenchShapes.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace {

// --- Flames ----------------------------------------------------------------------------------------

constexpr int kSide = 2048;
constexpr double kBand = 120;

// The inputs shared by the flames runs. Picture and noise hold four bytes per pixel in rows
// without padding, and the distances one float per pixel, so pixel n is distances[n] and starts at
// byte 4 * n in the other two. Runs paint on copies of the picture; the members themselves stay
// unchanged.
struct FlamesInput {
    std::vector<std::uint8_t> picture;
    std::vector<float> distances;
    std::vector<std::uint8_t> noise;
    MNFlamesPainting::Parameters parameters{kBand, 1.5f, 0.5f};

    FlamesInput()
    {
        // A disc of radius 700 pixels in the middle, anti-aliased, as a composite of an object.
        auto context = platform::GraphicsContext::createBitmap(platform::Size(kSide, kSide));
        context->setFillColor(platform::Color::rgb(0.6, 0.1, 0.05, 1));
        context->fillEllipseInRect(platform::Rect(kSide / 2 - 700, kSide / 2 - 700, 1400, 1400));
        const platform::Image mask = context->makeImageCopy().convertedToBGRA();
        picture.resize(std::size_t(kSide) * kSide * 4);
        // Copied row by row because the image's rows may be longer than kSide * 4 bytes, while the
        // painting expects them packed.
        for (int row = 0; row < kSide; ++row)
            std::memcpy(picture.data() + std::size_t(row) * kSide * 4, mask.data() + std::size_t(row) * mask.bytesPerRow(),
                        std::size_t(kSide) * 4);
        float largest = 0;
        distances = *HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(mask, &largest);
        const platform::Image made =
            HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScalingRatioXRatioYOffsetXOffsetY(
                5, 3, platform::Color::rgb(1, 0.25, 0.1, 1), platform::Color::rgb(1, 1, 0, 0.5),
                platform::Size(kSide, kSide), 1, 1, 1, 1000, 1000)
                .convertedToBGRA();
        // Sized like the picture, so one index serves both in the per-pixel loops.
        noise.resize(picture.size());
        for (int row = 0; row < kSide; ++row)
            std::memcpy(noise.data() + std::size_t(row) * kSide * 4, made.data() + std::size_t(row) * made.bytesPerRow(),
                        std::size_t(kSide) * 4);
    }
};

// Built on first use and then shared, which keeps the costly noise and distance map out of the
// timed loops.
FlamesInput& flamesInput()
{
    static FlamesInput made;
    return made;
}

// The per-pixel formula as a plain loop, column by column on one thread.
void paintPlainLoop(std::uint8_t* out, const float* d, const std::uint8_t* noise, int w, int h,
                    const MNFlamesPainting::Parameters& p)
{
    const double t = p.bandWidth;
    for (int x = 0; x < w; ++x)
        for (int i = 0; i < h; ++i) {
            const std::size_t n = std::size_t(x + i * w);
            // Pixels farther away than the band keep their bytes exactly; this is also why the
            // count of painted bytes covers a part of the picture.
            if (d[n] > t)
                continue;
            float v;
            bool zero = false;
            // v is the height factor: 1 in the top band, 0 in the bottom band, and a straight fall
            // between them. With h = 2048 and t = 120, row 1024 gives 1 - 904 / 1808 = 0.5. The
            // branch that sets zero is reached just when h equals 2 * t, at row t, where the last
            // formula would divide 0 by 0.
            if (i < t)
                v = 1;
            else if (i > h - t)
                v = 0;
            else if (!(h - 2 * t > 0))
                zero = true, v = 0;
            else
                v = float(1.0 - (i - t) / (h - 2 * t));
            // Strength across the band: 1 at distance 0 and 0 at the band's outer edge, so
            // distance 30 in a band of 120 gives 0.75. Negative distances count as 0, or the
            // strength would rise above 1.
            const float a = float((t - double(std::max(d[n], 0.f))) / t);
            // Fading weakens the paint towards the bottom: where v is 1 the bracket is 1 whatever
            // the fading, and where v is 0 it is 1 - fading.
            float l = zero ? 0.f : a * p.opacity * (1.f - p.fading + v * p.fading);
            // An opacity above 1 can push the product past 1, hence the clamp. Written this way
            // round, a NaN ends as 0 as well.
            l = l > 0.f ? (l < 1.f ? l : 1.f) : 0.f;
            std::uint8_t* o = out + 4 * n;
            const std::uint8_t* q = noise + 4 * n;
            // The noise pixel's alpha, brought from 0..255 to about 0..1, scales the strength:
            // where the noise is transparent, s is 0 and nothing is mixed in.
            const float s = l * 0.003921569f * float(q[3]);
            // Clamps first, because converting a float outside the byte's range is undefined, then
            // cuts the fraction off: 191.25 becomes 191. Rounding here instead would break the
            // byte-for-byte agreement with the painting.
            auto byte = [](float value) { return std::uint8_t(value > 0.f ? (value < 255.f ? value : 255.f) : 0.f); };
            // The old alpha is weighted by 1 - s and s * s is added, so an opaque pixel doesn't
            // stay opaque: with s = 0.5 it gets 0.5 + 0.25 = 0.75, stored as 191. The colour lines
            // below don't read this new alpha, so the order of the four writes is free.
            o[3] = byte((float(o[3]) * 0.003921569f * (1.f - s) + s * s) * 255.f);
            o[2] = byte(float(o[2]) * (1.f - s) + float(q[2]) * l * s);
            o[1] = byte(float(o[1]) * (1.f - s) + float(q[1]) * l * s);
            o[0] = byte(float(o[0]) * (1.f - s) + float(q[0]) * l * s);
        }
}

// Paints the same input three ways and aborts the program on any difference, so no time is
// reported for a painting that is wrong. Each flames benchmark calls it, and the flag lets the
// work happen once per process, whichever of them runs first.
void checkFlamesAgreement()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    auto& in = flamesInput();
    auto ours = in.picture, oneThread = in.picture, plain = in.picture;
    MNFlamesPainting::paint(ours.data(), in.distances.data(), in.noise.data(), kSide, kSide, in.parameters);
    {
        // The limit holds for all of TBB as long as this object lives. The inner block ends it
        // straight after the one-thread painting.
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        MNFlamesPainting::paint(oneThread.data(), in.distances.data(), in.noise.data(), kSide, kSide, in.parameters);
    }
    paintPlainLoop(plain.data(), in.distances.data(), in.noise.data(), kSide, kSide, in.parameters);
    // Counts the bytes that the loop changed. Without it, three paintings that did nothing would
    // agree and pass.
    std::size_t painted = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        painted += plain[i] != in.picture[i];
    if (ours != plain || oneThread != plain || painted == 0) {
        std::cerr << "the flames painting and the plain loop differ (or nothing was painted)\n";
        std::abort();
    }
    std::cerr << "flames: all threads, one thread and the plain loop give the same bytes (" << painted
              << " bytes painted)\n";
}

// The timed body of both painting benchmarks. The agreement check comes before the thread limit,
// since it needs a painting with all threads as well.
void paintFlames(benchmark::State& state, bool oneThread)
{
    checkFlamesAgreement();
    auto& in = flamesInput();
    // Declared at function level so that the limit, if made, lasts through the whole loop and is
    // lifted on return.
    std::unique_ptr<tbb::global_control> limit;
    if (oneThread)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    auto picture = in.picture;
    for (auto _ : state) {
        state.PauseTiming();
        // The painting works in place, so without this reset each round would paint over the
        // flames of the last one. The copy of 16 MiB is kept out of the timing.
        std::memcpy(picture.data(), in.picture.data(), picture.size());
        state.ResumeTiming();
        MNFlamesPainting::paint(picture.data(), in.distances.data(), in.noise.data(), kSide, kSide, in.parameters);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel(std::string("2,048^2, 120-px band, ") +
                   (oneThread ? "one thread" : std::to_string(std::thread::hardware_concurrency()) + " threads"));
}

void BM_FlamesPainting(benchmark::State& state)
{
    paintFlames(state, false);
}
// Wall time decides how many rounds are run; processor time is taken for the whole process, as the
// benchmark's own thread does just a share of the painting.
BENCHMARK(BM_FlamesPainting)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FlamesPaintingOneThread(benchmark::State& state)
{
    paintFlames(state, true);
}
BENCHMARK(BM_FlamesPaintingOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FlamesPlainLoop(benchmark::State& state)
{
    checkFlamesAgreement();
    auto& in = flamesInput();
    auto picture = in.picture;
    for (auto _ : state) {
        state.PauseTiming();
        // The same reset as in paintFlames, so both start each round from the same bytes.
        std::memcpy(picture.data(), in.picture.data(), picture.size());
        state.ResumeTiming();
        paintPlainLoop(picture.data(), in.distances.data(), in.noise.data(), kSide, kSide, in.parameters);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel("the per-pixel formula as a plain loop, one thread");
}
BENCHMARK(BM_FlamesPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- The frosted pane ------------------------------------------------------------------------------

using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;

// The canvas with its shapes and the pane above them. The pane is added last, so that the shapes
// lie below it and give its blur something to work on.
struct PaneScene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> pane;
    std::shared_ptr<MNGaussianBlurBackgroundFilter> frosted;

    PaneScene()
    {
        canvas->setSize(platform::Size(700, 700));
        // 200 shapes in a 20 x 10 grid over the canvas, in six colours.
        for (int i = 0; i < 200; ++i) {
            // Cells of 34 x 68 points with shapes of 30 x 60: i = 25 is column 5, row 1, at (180,
            // 78). The last shape ends at (686, 682), inside the canvas.
            const platform::Rect frame(10 + 34 * (i % 20), 10 + 68 * (i / 20), 30, 60);
            std::shared_ptr<MNBaseObject> shape;
            if (i % 2)
                shape = benchsupport::addShape<MNEllipseObject>(canvas, frame);
            else
                shape = benchsupport::addShape<MNRectObject>(canvas, frame);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
            fill->setColor(platform::Color::rgb((i % 3) * 0.4, ((i / 3) % 3) * 0.4, (i % 6) * 0.15, 1));
        }
        pane = benchsupport::addShape<MNRectObject>(canvas, platform::Rect(100, 100, 500, 500));
        frosted = MNBaseFilter::createNewFilter<MNGaussianBlurBackgroundFilter>();
        pane->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(frosted, pane);
        // Set after the filter is added, because adding it also assigns its default values.
        frosted->setRadius(10);
    }
    ~PaneScene() { canvas->teardown(); }
};

// One scene for all the pane runs. Its radius is the one thing they change, which is why
// RenderedPane sets it anew.
PaneScene& paneScene()
{
    static PaneScene made;
    return made;
}

// A compositor that has rendered the scene once, with the pane's representation and picture plane
// looked up. The constructor aborts if there is no such plane, so the methods use picture without
// a check.
struct RenderedPane {
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation;
    std::shared_ptr<BitmapPlane> picture;
    bool wider = false;

    RenderedPane()
    {
        // An earlier run with an odd number of passes leaves the radius at 10.25, while the
        // comparisons and the two Gaussian runs count on 10.
        paneScene().frosted->setRadius(10);
        compositor = MNCompositor::create(paneScene().canvas, nullptr, 0);
        // Rebuilding is left to the explicit calls, so that a pass's work falls inside its own
        // rebuild.
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(2);
        // The synchronous form has to be used here: findPicture reads the planes directly
        // afterwards.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        findPicture();
        if (!picture) {
            std::cerr << "the pane made no picture plane\n";
            std::abort();
        }
    }
    ~RenderedPane() { compositor->teardown(); }

    // Searches in two steps: the representation that stands for the pane, then, among its planes,
    // a bitmap plane created by the frosted filter. Planes of another kind or creator are passed
    // over, and picture stays null if none fits.
    void findPicture()
    {
        for (const auto& r : compositor->objectRepresentations())
            if (r->object() == paneScene().pane)
                representation = r;
        picture.reset();
        if (representation)
            for (const auto& p : representation->planes())
                if (p->responsibleCreator() == paneScene().frosted)
                    if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(p))
                        picture = bitmap;
    }
    // The pane's pass as a person causes it (the radius changes between two values that cost
    // the same), the picture made to pixels as the canvas would draw it.
    void pass()
    {
        // The first pass goes to 10.25, the next back to 10, and so on. With an unchanged radius
        // the rebuild would have no reason to blur again.
        wider = !wider;
        paneScene().frosted->setRadius(wider ? 10.25f : 10.0f);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        benchmark::DoNotOptimize(platform::copyAs<MNImageDescriptor>(picture->imageDescriptor())->createCGImageRef());
    }
    // What lies below composited over the work rectangle, blurred and cut by hand.
    std::shared_ptr<MNImageDescriptor> byHand() const
    {
        // Relies on the filter's radius still being the one the picture was rendered with, so it
        // has to be called before the first pass or after an even number of passes.
        const platform::Rect unionRect = picture->rect();
        const float radius = paneScene().frosted->radius();
        // Larger than the pane's rectangle by a padding that follows the radius: pixels near the
        // edge take their blurred colour partly from outside it.
        const auto work = *MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, radius);
        const double k = picture->contentsScale();
        auto image =
            compositor
                ->compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    representation->allOrderedPlanesForBackgroundCompositionFilters(), work,
                    paneScene().canvas->backgroundColor(), k, MNCompositor::kContextTypeAutomatic);
        // Blurred before it is cut. The other way round, the edges would lack the neighbours that
        // the padding was composited for.
        MNGaussianBlurBackgroundFilter::blurPictureWithRadiusAndEffectsScalingAtImageScale(*image, radius, 1, k, nullptr);
        // Turns the pane's rectangle into the work picture's own coordinates at scale k; its size
        // then becomes the size of the returned picture.
        const auto cut = MNBackgroundBlurPass::cropRectForUnionRectInWorkRectAtImageScale(unionRect, work, k);
        image->useCIFilterToCropToRect(cut);
        return MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(image->createCIImage(), cut.size,
                                                                      image->colorSpaceRef());
    }
};

// The image as BGRA bytes, row length times height, taken from a copy of the descriptor. An image
// that can't be made gives an empty vector, which the caller has to treat as a failure.
std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    auto copy = platform::copyAs<MNImageDescriptor>(image);
    const platform::Image pixels = copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
    if (pixels.isNull())
        return {};
    return std::vector<std::uint8_t>(pixels.data(), pixels.data() + std::size_t(pixels.bytesPerRow()) * pixels.height());
}

void checkPaneAgreement(RenderedPane& rendered)
{
    const auto ours = bytesOf(rendered.picture->imageDescriptor());
    const auto hand = bytesOf(rendered.byHand());
    std::size_t differing = 0;
    // Stops at the shorter of the two, so pictures of unequal size can still be counted and
    // reported; the size test below then fails them.
    for (std::size_t i = 0; i < ours.size() && i < hand.size(); ++i)
        differing += ours[i] != hand[i];
    std::cerr << "frosted pane and the hand-made blur: " << differing << " of " << ours.size() << " bytes differ\n";
    if (ours.empty() || ours.size() != hand.size() || differing)
        std::abort();
}

void BM_FrostedPanePass(benchmark::State& state)
{
    RenderedPane rendered;
    // Has to precede the passes, as byHand needs the radius the picture was rendered with. The
    // first full render, done in the constructor, isn't timed either.
    checkPaneAgreement(rendered);
    for (auto _ : state)
        rendered.pass();
    state.SetLabel("500 x 500 pt pane over 200 shapes, scale 2, radius 10, cairo contexts");
}
BENCHMARK(BM_FrostedPanePass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The named Gaussian alone, at the pane's radius in pixels, on a picture of the size the pane
// composites (its work rectangle at scale 2), made to pixels.
void BM_NamedGaussianAlone(benchmark::State& state)
{
    // Rendered just to learn the size and scale of the pane's composite; its passes play no part
    // in the timing.
    RenderedPane rendered;
    const platform::Rect unionRect = rendered.picture->rect();
    // The 10 has to match the radius that RenderedPane sets, or the picture would differ in size
    // from the one the pane blurs.
    const auto work = *MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, 10);
    const double k = rendered.picture->contentsScale();
    auto context = platform::GraphicsContext::createBitmap(platform::Size(work.size.width * k, work.size.height * k));
    // Forty upright bars, 20 pixels wide at a step of 27, so the blur meets edges and gaps instead
    // of a flat colour. The last one spans 1053 to 1073.
    for (int i = 0; i < 40; ++i) {
        context->setFillColor(platform::Color::rgb((i % 3) * 0.4, ((i / 3) % 3) * 0.4, 0.5, 1));
        context->fillRect(platform::Rect(27 * i, 0, 20, work.size.height * k));
    }
    const platform::Image source = context->makeImageCopy();
    for (auto _ : state) {
        // A new descriptor each round, since the filters are applied to it: reusing it would blur
        // an already blurred picture.
        auto image = MNImageDescriptor::initWithCGImageRef(source);
        auto blur = platform::imaging::Filter::filterWithName("CIGaussianBlur");
        // This filter takes its radius in pixels: 10 points at scale 2 make 20.
        blur->setValueForKey(10.0 * k, "inputRadius");
        image->applyCIFilter(blur);
        // Made to pixels over the picture itself (the blur's extent grows beyond it).
        auto crop = platform::imaging::Filter::filterWithName("CICrop");
        crop->setValueForKey(platform::imaging::FilterVector{0, 0, double(source.width()), double(source.height())},
                             "inputRectangle");
        image->applyCIFilter(crop);
        // Asking for the pixels within the loop puts their making into the measured time, as in
        // the pane's own pass.
        benchmark::DoNotOptimize(image->createCGImageRef());
    }
    state.SetLabel("the named Gaussian on a picture of the pane's composite size, made to pixels");
}
BENCHMARK(BM_NamedGaussianAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The device's Gaussian alone (the pane's own blur), on the same picture, made to pixels.
void BM_DeviceGaussianAlone(benchmark::State& state)
{
    RenderedPane rendered;
    const platform::Rect unionRect = rendered.picture->rect();
    const auto work = *MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, 10);
    const double k = rendered.picture->contentsScale();
    auto context = platform::GraphicsContext::createBitmap(platform::Size(work.size.width * k, work.size.height * k));
    // The same bars as for the named Gaussian; the two times can be compared just as long as both
    // loops draw alike.
    for (int i = 0; i < 40; ++i) {
        context->setFillColor(platform::Color::rgb((i % 3) * 0.4, ((i / 3) % 3) * 0.4, 0.5, 1));
        context->fillRect(platform::Rect(27 * i, 0, 20, work.size.height * k));
    }
    const platform::Image source = context->makeImageCopy();
    for (auto _ : state) {
        auto image = MNImageDescriptor::initWithCGImageRef(source);
        // Takes the radius in points and the scale apart, where the named filter gets their
        // product. An effects scaling of 1 leaves the radius as it is, matching the call in
        // byHand.
        MNGaussianBlurBackgroundFilter::blurPictureWithRadiusAndEffectsScalingAtImageScale(*image, 10, 1, k, nullptr);
        benchmark::DoNotOptimize(image->createCGImageRef());
    }
    state.SetLabel("the device's Gaussian on the same picture, made to pixels");
}
BENCHMARK(BM_DeviceGaussianAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
