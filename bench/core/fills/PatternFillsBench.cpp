// Pattern paints over 2,000 x 2,000 pixels, each against cairo doing the same work in the same
// run (both single-threaded; the CPU column is the whole process's processor time):
// - an image pattern (a 64-pixel tile at stretch 0.5) drawn through a star-shaped mask, against
//   cairo filling the same rect from the same repeating surface pattern through the same mask;
//   and the pattern fill's whole content pass for a 2,000 x 2,000 object;
// - the checkerboard at its smallest cell (4 points at zoom 2: 8 pixels) through the mask,
//   against cairo filling the same pixels from a repeating pattern of two cells;
// - stripes at 45 degrees and the default grid through the mask (figures only).
// Every pair must draw the same picture before its loop runs.

#include "bench/support/PictureAgreement.h"
#include "bench/support/StarMask.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGridGeneratedPattern.h"
#include "core/paint/MNPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 2000;
constexpr int kTile = 64;

// A seamless 64-pixel tile: soft rings in four colours.
const platform::Image& tile()
{
    static const platform::Image made = [] {
        std::vector<std::uint8_t> bytes(std::size_t(kTile) * kTile * 4);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                std::uint8_t* p = bytes.data() + (std::size_t(y) * kTile + x) * 4;
                const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
                const double ring = 0.5 + 0.5 * std::cos(d / 4.0);
                p[0] = std::uint8_t(60 + 150 * ring);
                p[1] = std::uint8_t(40 + 100 * (x < 32));
                p[2] = std::uint8_t(200 - 120 * ring);
                p[3] = 255;
            }
        return platform::Image::createBGRAFromBytes(bytes.data(), kTile, kTile);
    }();
    return made;
}

// The mask: a seven-pointed star filling most of the picture (alpha only matters).
const platform::Image& mask()
{
    static const platform::Image made = bench::makeStarMask(kSide);
    return made;
}

cairo_surface_t* surfaceOf(const platform::Image& image)
{
    return cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(image.data()), CAIRO_FORMAT_ARGB32, image.width(),
                                               image.height(), int(image.bytesPerRow()));
}

// cairo alone: the repeating source through the mask into a new picture.
platform::Image cairoThroughMask(cairo_pattern_t* source)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_surface_t* maskSurface = surfaceOf(mask());
    cairo_t* cr = cairo_create(target);
    cairo_set_source(cr, source);
    cairo_mask_surface(cr, maskSurface, 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    platform::Image result = platform::Image::createBGRAFromBytes(cairo_image_surface_get_data(target), kSide, kSide);
    cairo_surface_destroy(maskSurface);
    cairo_surface_destroy(target);
    return result;
}

bool agree(benchmark::State& state, const platform::Image& ours, const platform::Image& theirs, double tolerance)
{
    if (ours.isNull() || theirs.isNull()) {
        state.SkipWithError("no picture");
        return false;
    }
    const platform::Image a = ours.convertedToBGRA();
    const platform::Image b = theirs.convertedToBGRA();
    const double difference = bench::meanDifference(a.data(), a.bytesPerRow(), b.data(), b.bytesPerRow(), kSide, kSide);
    return bench::picturesAgree(state, bench::summarize(a.data(), kSide, kSide, a.bytesPerRow()),
                                bench::summarize(b.data(), kSide, kSide, b.bytesPerRow()), difference, tolerance);
}

// --- Image pattern ---------------------------------------------------------------------------------

platform::Image patternThroughMask(const MNPattern& pattern)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(kSide, kSide));
    context->clipToMask(platform::Rect(0, 0, kSide, kSide), mask());
    pattern.drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        platform::Rect(0, 0, kSide, kSide), *context, 0.5, 0.5, platform::Size(0, 0), {});
    return context->takeImage();
}

platform::Image cairoTileThroughMask()
{
    cairo_surface_t* source = surfaceOf(tile());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Tiles half as large, the tile's top row at the top of each tile as in y-up drawing.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, 2, 2);
    cairo_matrix_translate(&matrix, 0, -double(kSide) + std::floor(kSide / 32.0) * 32.0);
    cairo_pattern_set_matrix(pattern, &matrix);
    platform::Image result = cairoThroughMask(pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(source);
    return result;
}

void BM_ImagePatternThroughMask(benchmark::State& state)
{
    auto pattern = MNPattern::initWithPatternImage(tile());
    if (!agree(state, patternThroughMask(*pattern), cairoTileThroughMask(), 1.0))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(patternThroughMask(*pattern));
    state.SetLabel("64-px tile at 0.5 over 2,000 x 2,000 through a star, 1 thread");
}
BENCHMARK(BM_ImagePatternThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CairoRepeatingTileThroughMask(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cairoTileThroughMask());
    state.SetLabel("cairo alone, 1 thread");
}
BENCHMARK(BM_CairoRepeatingTileThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The pattern fill's content pass for a 2,000 x 2,000 object: the bitmap the combine plane then
// clips with the object's planes.
void BM_PatternFillContentPass(benchmark::State& state)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(kSide, kSide));
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    auto fill = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
    fill->setEnabled(true);
    fill->setPattern(MNPattern::initWithPatternImage(tile()));
    const auto render = [&] {
        auto representation = MNCompositorBaseObjectRepresentation::create(compositor, nullptr);
        representation->updateWillBegin();
        auto plane = MNCompositorObjectRepresentationBasePlane::create<MNCompositorObjectRepresentationBitmapPlane>(
            representation, "mask", nullptr);
        representation->addPlane(plane);
        plane->setRect(platform::Rect(0, 0, kSide, kSide));
        plane->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(mask()));
        plane->setTypeFlags(MNCompositorObjectRepresentationBasePlane::kTypeFlagObjectMask);
        compositor->setContentsScaleToUseForCurrentRenderingPass(1);
        const auto made =
            fill->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                representation, 1, *compositor, true, true, 0);
        const bool painted = made.size() == 2;
        representation->updateDidEnd();
        representation->teardown();
        return painted;
    };
    if (!render()) {
        state.SkipWithError("the fill made no planes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(render());
    compositor->teardown();
    canvas->teardown();
    state.SetLabel("the fill's bitmap for a 2,000 x 2,000 object, 1 thread");
}
BENCHMARK(BM_PatternFillContentPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Generated patterns ----------------------------------------------------------------------------

platform::Image generatedThroughMask(const MNBaseGeneratedPattern& pattern, float zoom)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(kSide, kSide));
    const platform::Rect whole(0, 0, kSide, kSide);
    MNGeneratedPatternRenderContext render;
    pattern.alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, mask(), zoom, whole, whole, render);
    return context->takeImage();
}

std::shared_ptr<MNCheckerboardGeneratedPattern> smallestCheckerboard()
{
    auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
    board->setSize(4);
    return board;
}

// cairo alone: a 16-pixel cell pair (colour 2 at the bottom left and top right) repeated.
platform::Image cairoCheckerboardThroughMask()
{
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* c = cairo_create(cell);
    cairo_set_source_rgba(c, 0, 0, 1, 1); // colour 1
    cairo_paint(c);
    cairo_set_source_rgba(c, 0.25, 0.5, 1, 1); // colour 2, the first cell
    cairo_rectangle(c, 0, 8, 8, 8);
    cairo_rectangle(c, 8, 0, 8, 8);
    cairo_fill(c);
    cairo_destroy(c);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // The board starts at the bottom left of the y-up picture.
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, 0, 16 - kSide % 16);
    cairo_pattern_set_matrix(pattern, &matrix);
    platform::Image result = cairoThroughMask(pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(cell);
    return result;
}

void BM_CheckerboardSmallestCellThroughMask(benchmark::State& state)
{
    auto board = smallestCheckerboard();
    if (!agree(state, generatedThroughMask(*board, 2), cairoCheckerboardThroughMask(), 0.5))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(generatedThroughMask(*board, 2));
    state.SetLabel("4-point cells at zoom 2 over 2,000 x 2,000 through a star, 1 thread");
}
BENCHMARK(BM_CheckerboardSmallestCellThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CairoTwoCellPatternThroughMask(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cairoCheckerboardThroughMask());
    state.SetLabel("cairo alone, 1 thread");
}
BENCHMARK(BM_CairoTwoCellPatternThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_StripesThroughMask(benchmark::State& state)
{
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    for (auto _ : state)
        benchmark::DoNotOptimize(generatedThroughMask(*stripes, 2));
    state.SetLabel("20/20 stripes at 45 degrees, zoom 2, 1 thread");
}
BENCHMARK(BM_StripesThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GridThroughMask(benchmark::State& state)
{
    auto grid = MNBaseGeneratedPattern::create<MNGridGeneratedPattern>();
    for (auto _ : state)
        benchmark::DoNotOptimize(generatedThroughMask(*grid, 2));
    state.SetLabel("1/30 grid, zoom 2, 1 thread");
}
BENCHMARK(BM_GridThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
