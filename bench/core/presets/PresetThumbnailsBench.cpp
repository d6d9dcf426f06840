// The start-up window's thumbnails of the twenty-one business cards and of all ninety-five presets
// (154 x 114 points at scale 2), each made from a new preset as the window makes them: the preset reads its document, registers
// and applies its editors, and the front is rendered. Against a baseline in the same run (the CPU
// column is the whole process's processor time):
// - ours: the presets spread over the workers, each preset on one thread, as the start-up window
//   renders a section;
// - baseline: the same presets one after another on one thread.
// Both give the same thumbnails (checked pixel for pixel before timing). Ours at one thread, four
// threads and all threads.
//
// And what a slider move in the preset window costs: the Metal logo's HDR-glow strength set (one
// regeneration) and the logo redrawn, against the same redraw alone; both draw the same picture
// for the same strength (checked).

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
constexpr int kAllPresets = 95;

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

const std::vector<const platform::ClassInfo*>& allClasses()
{
    static const std::vector<const platform::ClassInfo*> classes = Preset::allAvailablePresetClasses();
    return classes;
}

// The set a benchmark works on: its second argument, 0 for the cards, 1 for all presets.
const std::vector<const platform::ClassInfo*>& classesOf(std::int64_t set)
{
    return set == 0 ? cardClasses() : allClasses();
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

std::vector<platform::Image> ours(const std::vector<const platform::ClassInfo*>& classes)
{
    std::vector<platform::Image> images(classes.size());
    // One work item per preset, as the start-up window queues them.
    tbb::parallel_for(std::size_t(0), classes.size(), [&](std::size_t i) { images[i] = thumbnailOfNewPreset(*classes[i]); },
                      tbb::simple_partitioner());
    return images;
}

std::vector<platform::Image> oneAfterAnother(const std::vector<const platform::ClassInfo*>& classes)
{
    std::vector<platform::Image> images;
    for (const auto* presetClass : classes)
        images.push_back(thumbnailOfNewPreset(*presetClass));
    return images;
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height() || a.bytesPerRow() != b.bytesPerRow())
        return false;
    return std::memcmp(a.data(), b.data(), std::size_t(a.bytesPerRow()) * std::size_t(a.height())) == 0;
}

// Whether the workers and the single thread made the same thumbnails of the set, checked once.
bool thumbnailsAgree(std::int64_t set)
{
    static bool checked[2] = {false, false};
    static bool results[2] = {false, false};
    if (!checked[set]) {
        checked[set] = true;
        const auto& classes = classesOf(set);
        bool same = classes.size() == std::size_t(set == 0 ? kCards : kAllPresets);
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(tbb::info::default_concurrency()));
        const auto parallel = ours(classes);
        const auto serial = oneAfterAnother(classes);
        for (std::size_t i = 0; same && i < serial.size(); ++i)
            same = samePixels(parallel[i], serial[i]);
        results[set] = same;
    }
    return results[set];
}

int threadsOf(benchmark::State& state)
{
    return state.range(0) == 0 ? int(tbb::info::default_concurrency()) : int(state.range(0));
}

std::string label(int threads)
{
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

std::string setName(std::int64_t set)
{
    return set == 0 ? "21 business cards" : "all 95 presets";
}

void BM_PresetThumbnailsOnTheWorkers(benchmark::State& state)
{
    const std::int64_t set = state.range(1);
    if (!thumbnailsAgree(set))
        state.SkipWithError("the thumbnails made on the workers differ from those made one after another");
    const int threads = threadsOf(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    std::size_t count = 0;
    for (auto _ : state)
        count = ours(classesOf(set)).size();
    state.counters["thumbnails"] = double(count);
    state.SetLabel(label(threads) + ", " + setName(set) + ", each on one thread");
}
BENCHMARK(BM_PresetThumbnailsOnTheWorkers)
    ->Args({1, 0})->Args({4, 0})->Args({0, 0})->Args({1, 1})->Args({4, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PresetThumbnailsOneAfterAnother(benchmark::State& state)
{
    const std::int64_t set = state.range(0);
    if (!thumbnailsAgree(set))
        state.SkipWithError("the thumbnails made on the workers differ from those made one after another");
    std::size_t count = 0;
    for (auto _ : state)
        count = oneAfterAnother(classesOf(set)).size();
    state.counters["thumbnails"] = double(count);
    state.SetLabel("1 thread, baseline: " + setName(set) + " one after another");
}
BENCHMARK(BM_PresetThumbnailsOneAfterAnother)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- A slider move in the preset window

// The Metal logo's canvas as the preset window shows it (its 480 x 360 points at scale 2).
platform::Image redraw(Preset& preset)
{
    auto descriptor =
        MNCompositor::imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            preset.document()->objectsContainers().front(), platform::Size(480, 360), 2, true, false, std::nullopt);
    return descriptor ? descriptor->createCGImageRef().convertedToBGRA() : platform::Image();
}

struct MetalLogo {
    std::shared_ptr<Preset> preset;
    std::string strengthKey;
    MetalLogo()
    {
        if (const auto* info = platform::ClassRegistry::shared().classNamed("MNMetalConfigurableObjectsContainerPreset"))
            preset = Preset::createPresetOfClass(*info);
        if (!preset || !preset->document())
            return;
        // The HDR glow is the text's third editor; its strength slider is the last description.
        for (const auto& point : preset->pointsOfInterest()) {
            const auto descriptions = preset->propertyEditDictionariesForPointOfInterest(point);
            for (const auto& description : descriptions)
                if (const auto* d = description.asDictionary())
                    if (auto it = d->find("ValueTargetKey"); it != d->end() && it->second.stringValue().ends_with(".strength"))
                        strengthKey = it->second.stringValue();
        }
    }
    ~MetalLogo()
    {
        if (preset)
            preset->teardown();
    }
};

void BM_MetalStrengthSliderMoveAndRedraw(benchmark::State& state)
{
    MetalLogo logo;
    if (logo.strengthKey.empty()) {
        state.SkipWithError("the Metal logo has no strength slider");
        return;
    }
    // The same strength gives the same picture after a move as by a plain redraw.
    logo.preset->setValueForKeyPath(platform::Value(6.0f), logo.strengthKey);
    const auto moved = redraw(*logo.preset);
    if (!samePixels(moved, redraw(*logo.preset)))
        state.SkipWithError("a redraw after the move differs from a plain redraw");
    float strength = 2;
    for (auto _ : state) {
        strength = strength >= 10 ? 2 : strength + 0.5f;
        logo.preset->setValueForKeyPath(platform::Value(strength), logo.strengthKey);
        benchmark::DoNotOptimize(redraw(*logo.preset));
    }
    state.SetLabel("1 thread, the strength set (one regeneration) and the logo redrawn");
}
BENCHMARK(BM_MetalStrengthSliderMoveAndRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MetalRedrawAlone(benchmark::State& state)
{
    MetalLogo logo;
    if (logo.strengthKey.empty()) {
        state.SkipWithError("the Metal logo has no strength slider");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(redraw(*logo.preset));
    state.SetLabel("1 thread, baseline: the same redraw alone");
}
BENCHMARK(BM_MetalRedrawAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
