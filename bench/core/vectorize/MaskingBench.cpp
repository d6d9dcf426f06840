// The masking model's passes on a 4000 x 3000 picture: expanding a mask by 10 pixels, similar
// colours at threshold 0.2 and one wand click at the finest level, each on every core (up to 8)
// against one thread; the results of both are compared byte for byte before timing. Then the
// two gestures that must keep painting at 60 frames per second on a 2000 x 2000 picture: one
// brush segment of radius 50 and one wand click (goal: each under 16.7 ms).
//
// The picture is made here: blocks of 40 x 30 pixels with their own colour (a few shared, so
// that similar colours has something to find) and one label each; the mask hides a few blocks.
// Each timed edit is undone outside the timing, so every iteration starts from the same mask.

#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "core/render/MNImageDescriptor.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <thread>

namespace {


std::shared_ptr<MNImageSegmentationMaskGenerator> makeModel(int width, int height)
{
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    std::vector<std::uint8_t> mask(std::size_t(width) * height, 255);
    const int blocksAcross = (width + 39) / 40;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int block = (y / 30) * blocksAcross + x / 40;
            std::uint8_t* p = bgra.data() + (std::size_t(y) * width + x) * 4;
            const int colour = block % 97;
            p[0] = std::uint8_t(colour * 37 % 256);
            p[1] = std::uint8_t(colour * 91 % 256);
            p[2] = std::uint8_t(colour * 53 % 256);
            p[3] = 255;
            if (block % 211 == 5)
                mask[std::size_t(y) * width + x] = 0;
        }
    auto image = MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bgra.data(), width, height));
    auto maskImage = MNImageDescriptor::initWithCGImageRef(platform::Image::createGrayFromBytes(mask.data(), width, height));
    auto generator = MNImageSegmentationMaskGenerator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(image, maskImage, 1);
    auto segmentation = std::make_unique<MNMeanShiftImage>(bgra.data(), width, height);
    segmentation->labelIndexes.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            segmentation->setLabelIndex(x, y, (y / 30) * blocksAcross + x / 40);
    std::vector<std::unique_ptr<MNMeanShiftImage>> levels;
    levels.push_back(std::move(segmentation));
    generator->adoptMeanShiftImagesForTesting(std::move(levels));
    return generator;
}

MNImageSegmentationMaskGenerator& large()
{
    static auto model = makeModel(4000, 3000);
    return *model;
}

MNImageSegmentationMaskGenerator& medium()
{
    static auto model = makeModel(2000, 2000);
    return *model;
}

std::size_t allThreads()
{
    return std::min<std::size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
}

using Edit = void (*)(MNImageSegmentationMaskGenerator&);

void expand(MNImageSegmentationMaskGenerator& model)
{
    model.expandMaskByPixels(10);
}

void similar(MNImageSegmentationMaskGenerator& model)
{
    model.selectSimilarColorsWithThreshold(0.2);
}

void wand(MNImageSegmentationMaskGenerator& model)
{
    model.addLabelsAtPointsToMask({{2010, 1515}}, 20, 0);
}

void brush(MNImageSegmentationMaskGenerator& model)
{
    model.brushWithTargetPointFromPointWithRadiusMakeTransparent({1100, 1040}, {900, 960}, 50, true);
}

std::vector<std::uint8_t> bytesAfter(MNImageSegmentationMaskGenerator& model, Edit edit, std::size_t threads)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    edit(model);
    const std::vector<std::uint8_t> bytes(model.currentMaskBytes(),
                                          model.currentMaskBytes() + std::size_t(model.maskWidth()) * model.maskHeight());
    model.undo();
    return bytes;
}

void run(benchmark::State& state, MNImageSegmentationMaskGenerator& model, Edit edit, std::size_t threads)
{
    if (bytesAfter(model, edit, 1) != bytesAfter(model, edit, allThreads())) {
        state.SkipWithError("one thread and every core do not give the same mask");
        return;
    }
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    for (auto _ : state) {
        edit(model);
        state.PauseTiming();
        model.undo();
        state.ResumeTiming();
    }
    state.counters["threads"] = double(threads);
}

void BM_Expand4000x3000By10_OneThread(benchmark::State& state) { run(state, large(), expand, 1); }
void BM_Expand4000x3000By10_AllThreads(benchmark::State& state) { run(state, large(), expand, allThreads()); }
void BM_SimilarColors4000x3000At02_OneThread(benchmark::State& state) { run(state, large(), similar, 1); }
void BM_SimilarColors4000x3000At02_AllThreads(benchmark::State& state) { run(state, large(), similar, allThreads()); }
void BM_WandClick4000x3000Finest_OneThread(benchmark::State& state) { run(state, large(), wand, 1); }
void BM_WandClick4000x3000Finest_AllThreads(benchmark::State& state) { run(state, large(), wand, allThreads()); }
void BM_BrushSegmentRadius50_2000x2000(benchmark::State& state) { run(state, medium(), brush, allThreads()); }
void BM_WandClick2000x2000_AllThreads(benchmark::State& state) { run(state, medium(), wand, allThreads()); }

} // namespace

BENCHMARK(BM_Expand4000x3000By10_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_Expand4000x3000By10_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_SimilarColors4000x3000At02_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_SimilarColors4000x3000At02_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_WandClick4000x3000Finest_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK(BM_WandClick4000x3000Finest_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK(BM_BrushSegmentRadius50_2000x2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(10);
BENCHMARK(BM_WandClick2000x2000_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(10);
