// The start-up window's thumbnails of the twenty-one business cards (154 x 114 points at scale 2),
// each made from a new preset as the window makes them: the preset reads its document, registers
// and applies its editors, and the front is rendered. Against a baseline in the same run (the CPU
// column is the whole process's processor time):
// - ours: the presets spread over the workers, each preset on one thread, as the start-up window
//   renders a section;
// - baseline: the same presets one after another on one thread.
// Both give the same thumbnails (checked pixel for pixel before timing). Ours at one thread, four
// threads and all threads.

#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Preset = MNBaseConfigurableObjectsContainerPreset;

constexpr int kCards = 21;

const std::vector<const platform::ClassInfo*>& cardClasses()
{
    static const std::vector<const platform::ClassInfo*> classes = [] {
        std::vector<const platform::ClassInfo*> found;
        for (int number = 1; number <= kCards; ++number)
            if (const auto* info = platform::ClassRegistry::shared().classNamed(
                    "MNBusinessCard" + std::to_string(number) + "FileConfigurableObjectsContainerPreset"))
                found.push_back(info);
        return found;
    }();
    return classes;
}

// One tile's thumbnail: a new preset's document built and its front rendered.
platform::Image thumbnailOfNewPreset(const platform::ClassInfo& presetClass)
{
    auto preset = Preset::createPresetOfClass(presetClass);
    const auto document = preset ? preset->document() : nullptr;
    platform::Image image;
    if (document && !document->objectsContainers().empty()) {
        auto descriptor =
            MNCompositor::imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                document->objectsContainers().front(), platform::Size(154, 114), 2, true, false, std::nullopt);
        if (descriptor)
            image = descriptor->createCGImageRef().convertedToBGRA();
    }
    if (preset)
        preset->teardown();
    return image;
}

std::vector<platform::Image> ours()
{
    const auto& classes = cardClasses();
    std::vector<platform::Image> images(classes.size());
    // One work item per preset, as the start-up window queues them.
    tbb::parallel_for(std::size_t(0), classes.size(), [&](std::size_t i) { images[i] = thumbnailOfNewPreset(*classes[i]); },
                      tbb::simple_partitioner());
    return images;
}

std::vector<platform::Image> oneAfterAnother()
{
    std::vector<platform::Image> images;
    for (const auto* presetClass : cardClasses())
        images.push_back(thumbnailOfNewPreset(*presetClass));
    return images;
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height() || a.bytesPerRow() != b.bytesPerRow())
        return false;
    return std::memcmp(a.data(), b.data(), std::size_t(a.bytesPerRow()) * std::size_t(a.height())) == 0;
}

// Whether the workers and the single thread made the same 21 thumbnails, checked once.
bool thumbnailsAgree()
{
    static const bool agree = [] {
        if (cardClasses().size() != std::size_t(kCards))
            return false;
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(tbb::info::default_concurrency()));
        const auto parallel = ours();
        const auto serial = oneAfterAnother();
        for (std::size_t i = 0; i < serial.size(); ++i)
            if (!samePixels(parallel[i], serial[i]))
                return false;
        return true;
    }();
    return agree;
}

int threadsOf(benchmark::State& state)
{
    return state.range(0) == 0 ? int(tbb::info::default_concurrency()) : int(state.range(0));
}

std::string label(int threads)
{
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

void BM_BusinessCardThumbnailsOnTheWorkers(benchmark::State& state)
{
    if (!thumbnailsAgree())
        state.SkipWithError("the thumbnails made on the workers differ from those made one after another");
    const int threads = threadsOf(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    std::size_t count = 0;
    for (auto _ : state)
        count = ours().size();
    state.counters["thumbnails"] = double(count);
    state.SetLabel(label(threads) + ", 21 presets, each on one thread");
}
BENCHMARK(BM_BusinessCardThumbnailsOnTheWorkers)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_BusinessCardThumbnailsOneAfterAnother(benchmark::State& state)
{
    if (!thumbnailsAgree())
        state.SkipWithError("the thumbnails made on the workers differ from those made one after another");
    std::size_t count = 0;
    for (auto _ : state)
        count = oneAfterAnother().size();
    state.counters["thumbnails"] = double(count);
    state.SetLabel("1 thread, baseline: the 21 presets one after another");
}
BENCHMARK(BM_BusinessCardThumbnailsOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
