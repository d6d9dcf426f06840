// Combine suggestions for four overlapping shapes, against a baseline doing the same previews in
// the same run (the CPU column is the whole process's processor time):
// - ours: the 18 candidates made, the empty ones dropped by rendering each, then the previews of
//   what stays, as the combine widget asks for them (on the workers, several at once);
// - baseline: the previews of the same 18 groups alone, made beforehand.
// Both give the same previews (checked pixel for pixel before timing). Each at one thread and at
// all threads.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/presets/MNCombineSuggestion.h"
#include "core/presets/MNCombineSuggestions.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Suggestions = MNCombineSuggestions;

struct Scene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    MNBaseObjectList shapes;

    Scene()
    {
        canvas->setSize({1000, 1000});
        add<MNStarObject>(platform::Rect(200, 200, 360, 360), platform::Color::rgb(0.95, 0.6, 0.1));
        add<MNEllipseObject>(platform::Rect(320, 260, 360, 300), platform::Color::rgb(0.2, 0.5, 0.9));
        add<MNRectObject>(platform::Rect(260, 380, 380, 220), platform::Color::rgb(0.85, 0.2, 0.4));
        add<MNEllipseObject>(platform::Rect(380, 180, 220, 420), platform::Color::rgb(0.2, 0.7, 0.4));
    }
    ~Scene() { canvas->teardown(); }
    template <class T>
    void add(const platform::Rect& frame, const platform::Color& color)
    {
        auto shape = std::make_shared<T>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        shape->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(color);
        fill->setEnabled(true);
        shape->filterCollection()->setFilters({fill});
        canvas->addObject(shape);
        shapes.push_back(shape);
    }
};

// The previews of every suggestion, drawn on the workers as the widget's browser draws them.
std::vector<platform::Image> previews(const Suggestions::SuggestionList& list)
{
    std::vector<platform::Image> images(list.size());
    tbb::parallel_for(std::size_t(0), list.size(),
                      [&](std::size_t i) { images[i] = list[i]->createPreviewImageWithColorSpace(std::nullopt); });
    return images;
}

std::vector<platform::Image> ours(const Scene& scene)
{
    const auto list = Suggestions::suggestCombinesForObjectsInObjectsContainer(scene.shapes, scene.canvas);
    auto images = previews(list);
    for (const auto& suggestion : list)
        suggestion->teardown();
    return images;
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.bytesPerRow() != b.bytesPerRow())
        return false;
    return std::memcmp(a.data(), b.data(), std::size_t(a.bytesPerRow()) * std::size_t(a.height())) == 0;
}

// Whether ours and the baseline give the same previews, checked once.
bool previewsAgree()
{
    static const bool agree = [] {
        Scene scene;
        const auto candidates = Suggestions::candidateCombinesForObjects(scene.shapes);
        const auto baseline = previews(candidates);
        const auto made = ours(scene);
        for (const auto& candidate : candidates)
            candidate->teardown();
        if (candidates.size() != 18 || made.size() != baseline.size())
            return false;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i].isNull() || !samePixels(made[i], baseline[i]))
                return false;
        return true;
    }();
    return agree;
}

std::string label(int threads)
{
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

int threadsOf(benchmark::State& state)
{
    return state.range(0) == 0 ? int(tbb::info::default_concurrency()) : int(state.range(0));
}

void BM_CombineSuggestionsWithPreviews(benchmark::State& state)
{
    if (!previewsAgree())
        state.SkipWithError("the suggestions' previews differ from the same groups drawn alone");
    const int threads = threadsOf(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    Scene scene;
    std::size_t count = 0;
    for (auto _ : state)
        count = ours(scene).size();
    state.counters["previews"] = double(count);
    state.SetLabel(label(threads) + ", 18 candidates, empty ones dropped, then the previews");
}
BENCHMARK(BM_CombineSuggestionsWithPreviews)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PreviewsOfTheSameGroupsAlone(benchmark::State& state)
{
    if (!previewsAgree())
        state.SkipWithError("the suggestions' previews differ from the same groups drawn alone");
    const int threads = threadsOf(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    Scene scene;
    const auto candidates = Suggestions::candidateCombinesForObjects(scene.shapes);
    std::size_t count = 0;
    for (auto _ : state)
        count = previews(candidates).size();
    for (const auto& candidate : candidates)
        candidate->teardown();
    state.counters["previews"] = double(count);
    state.SetLabel(label(threads) + ", baseline: the 18 previews alone");
}
BENCHMARK(BM_PreviewsOfTheSameGroupsAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
