// Enhancement of a 1000 x 1000 picture at scale 2, denoise 3, with the shipped models: every
// core predicting tiles against one worker, in the same run. Both give the same bytes (checked
// before timing). The models' own operations run on one thread in both, so the figures compare
// the tiles' parallelism alone. Also the background detection of a vectorised result of 2,000
// shapes (a figure only).

#include "core/ml/background/MNGeneratedBackgroundRemoval.h"
#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/ml/ModelConfiguration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>

namespace {

// Smooth waves and ramps with a little grain, the same for each run because the seed is fixed. For
// a side of 1000 the values stay inside the byte range even without the clamp: the second channel
// ends at 40 + 999 * 200 / 1000 + 12 = 251. The clamp covers any change of these constants, since
// converting a double outside the range to a byte is undefined.
std::shared_ptr<MNImageDescriptor> photoLike(int side)
{
    std::vector<std::uint8_t> bytes(std::size_t(side) * std::size_t(side) * 4);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4;
            const double wave = 0.5 + 0.5 * std::sin(x / 37.0) * std::cos(y / 23.0);
            p[0] = static_cast<std::uint8_t>(std::clamp(60 + 150 * wave + grain(random), 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(40.0 + (x * 200) / side + grain(random), 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(30.0 + (y * 210) / side + grain(random), 0.0, 255.0));
            p[3] = 255;
        }
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), side, side));
}

// Builds a new task for each call, so no result is carried over from the last one. The failure is
// read as soon as executeWithCompletionBlock returns, so this relies on the completion having been
// called by then. An empty vector stands for an error or a missing result.
std::vector<std::uint8_t> enhance(const std::shared_ptr<MNImageDescriptor>& image, std::size_t workers)
{
    auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(image, 2, 3);
    task->setMaximumConcurrentPredictions(workers);
    std::optional<platform::Error> failure;
    task->executeWithCompletionBlock([&](const std::optional<platform::Error>& error) { failure = error; });
    if (failure || !task->resultImageDescriptor())
        return {};
    const platform::Image result = task->resultImageDescriptor()->createCGImageRef();
    // The bytes are copied because the image they belong to ends with this function.
    return std::vector<std::uint8_t>(result.data(), result.data() + result.dataSize());
}

std::size_t allThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// The picture and the one-worker reference are made once and shared by both benchmarks, while the
// comparison with every core is repeated on each call. The models' thread count is set first, so
// the reference is computed under it as well.
void runEnhancement(benchmark::State& state, std::size_t workers)
{
    platform::ml::setComputeThreadCount(1);
    static const auto image = photoLike(1000);
    static const std::vector<std::uint8_t> reference = enhance(image, 1);
    if (reference.empty() || enhance(image, allThreads()) != reference) {
        state.SkipWithError("one worker and every core do not give the same bytes");
        return;
    }
    for (auto _ : state) {
        auto bytes = enhance(image, workers);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = static_cast<double>(workers);
    // Reported in both rows, so that the one-worker figure also shows how many cores the machine
    // has.
    state.counters["cores"] = static_cast<double>(allThreads());
}

void BM_Enhance1000x1000Scale2Denoise3_OneThread(benchmark::State& state)
{
    runEnhancement(state, 1);
}

void BM_Enhance1000x1000Scale2Denoise3_AllThreads(benchmark::State& state)
{
    runEnhancement(state, allThreads());
}

BENCHMARK(BM_Enhance1000x1000Scale2Denoise3_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_Enhance1000x1000Scale2Denoise3_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

// A vectorised result: a flat background and 1,999 flat shapes over it.
std::shared_ptr<MNDocument> vectorisedDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSizeWithoutMovingObjects(platform::Size(1000, 1000));
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    // Shape 0 is the background; after it, odd numbers give ellipses and even ones rectangles.
    for (int i = 0; i < 2000; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> object;
        if (i % 2)
            object = std::make_shared<MNEllipseObject>();
        else
            object = std::make_shared<MNRectObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // The background runs from -5 to 1005 on both axes and so covers the 1000 x 1000 canvas
        // with a margin of 5. The other shapes measure 10 to 130, and half their size is
        // subtracted from a random centre: a centre of 20 with a width of 100 gives x = -30, so
        // shapes may cross the edge.
        const double w = i == 0 ? 1010 : 10 + 120 * unit(random);
        const double h = i == 0 ? 1010 : 10 + 120 * unit(random);
        const double x = i == 0 ? -5 : unit(random) * 1000 - w / 2;
        const double y = i == 0 ? -5 : unit(random) * 1000 - h / 2;
        object->setMaskTransform(platform::AffineTransform(w, 0, 0, h, x, y));
        canvas->addObject(object);
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(i == 0 ? platform::Color::rgb(0.95, 0.95, 0.9)
                              : platform::Color::rgb(unit(random), unit(random), unit(random)));
        object->filterCollection()->setFilters({fill});
    }
    return document;
}

// The document is built once and shared by all iterations, while the removal object is new in
// each, so every pass does the detection from the start. The counter shows what the last pass
// found, with 0 when there is no list of identifiers.
void BM_BackgroundDetection2000Shapes(benchmark::State& state)
{
    static const auto document = vectorisedDocument();
    std::size_t found = 0;
    for (auto _ : state) {
        MNGeneratedBackgroundRemoval removal;
        removal.prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(document, true);
        found = removal.backgroundObjectUniqueIdentifiersToRemove() ? removal.backgroundObjectUniqueIdentifiersToRemove()->size() : 0;
    }
    state.counters["threads"] = 1;
    state.counters["background shapes"] = static_cast<double>(found);
}

BENCHMARK(BM_BackgroundDetection2000Shapes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
