// One hue-slider move of the colour adjust controller over a 1,000-object selection holding
// 3,000 colour handles (three colour fills per object, in 24 palette colours): every handle's
// saved colour to hue, saturation and value and back, written through the handle, the palettes'
// clean-up suspended around the pass. The baseline, in the same run: a plain loop that writes the
// same final colours through the same handles, clean-up suspended the same way. Before timing,
// both must leave the same colour behind every handle. Each at one thread and at all threads
// (the controller runs on the main thread only; the figures show that nothing else is in play).
//
// Wall time and the whole process's CPU time are reported.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNColorAdjustController.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

struct Selection {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    MNBaseObjectList objects;
    std::shared_ptr<MNColorAdjustController> controller;
    // The two hue shifts a move alternates between, and the colours each leaves behind every
    // handle, worked out beforehand for the baseline.
    std::array<double, 2> shifts{0.3, 0.6};
    std::array<std::vector<std::array<double, 4>>, 2> targets;
    int step = 0;

    Selection()
    {
        canvas->setSize({2000, 2000});
        for (int i = 0; i < 1000; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            rect->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 50.0 * (i % 40), 50.0 * (i / 40)));
            MNFilterCollection::FilterList fills;
            for (int k = 0; k < 3; ++k) {
                auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
                const int c = (i + 7 * k) % 24;
                double r = 0, g = 0, b = 0;
                convertHSVtoRGB(c / 24.0, 0.4 + 0.02 * c, 0.5 + 0.02 * c, &r, &g, &b);
                fill->setColor(platform::Color::rgb(r, g, b, 1));
                fill->setEnabled(true);
                fills.push_back(fill);
            }
            rect->filterCollection()->setFilters(fills);
            canvas->addObject(rect);
            objects.push_back(rect);
        }
        controller = MNColorAdjustController::create(objects, nullptr);
        if (controller->allCollectedColorHandles().size() != 3000)
            disagree("3,000 colour handles collected");
        for (int which = 0; which < 2; ++which) {
            for (const auto& handle : controller->allCollectedColorHandles()) {
                const auto saved = controller->savedColorForColorHandle(handle);
                double h = 0, s = 0, v = 0;
                convertRGBtoHSV(saved->r(), saved->g(), saved->b(), &h, &s, &v);
                double r = 0, g = 0, b = 0;
                convertHSVtoRGB(h + shifts[std::size_t(which)] * 0.5, s, v, &r, &g, &b);
                targets[std::size_t(which)].push_back({r, g, b, handle->color()->a()});
            }
        }
    }
    ~Selection()
    {
        controller->teardown();
        canvas->teardown();
    }
    void controllerMove()
    {
        controller->setHueAdjust(shifts[std::size_t(step++ % 2)]);
    }
    void plainMove()
    {
        const auto& target = targets[std::size_t(step++ % 2)];
        const auto& palette = canvas->colorsContainer();
        palette->suspendCleaningUpColors();
        const auto& handles = controller->allCollectedColorHandles();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            const auto& handle = handles[i];
            handle->color()->setRAndGAndBAndAFromColorHandle(target[i][0], target[i][1], target[i][2], target[i][3], handle);
        }
        palette->resumeCleaningUpColors();
    }
    std::vector<std::string> colours() const
    {
        std::vector<std::string> made;
        for (const auto& handle : controller->allCollectedColorHandles())
            made.push_back(handle->color()->colorHash());
        return made;
    }
};

Selection& selection()
{
    static Selection* made = [] {
        auto* s = new Selection;
        s->step = 0;
        s->controllerMove(); // to the first shift
        const auto ours = s->colours();
        s->controllerMove(); // to the second
        s->step = 0;
        s->plainMove(); // the plain loop back to the first
        if (s->colours() != ours)
            disagree("the controller and the plain loop leave the same colours behind every handle");
        std::cerr << "colours agree: " << ours.size() << " handles, " << s->canvas->colorsContainer()->colors().size()
                  << " palette colours\n";
        s->step = 1;
        return s;
    }();
    return *made;
}

void run(benchmark::State& state, bool controller)
{
    auto& s = selection();
    const int threads = int(state.range(0));
    std::optional<tbb::global_control> limit;
    if (threads > 0)
        limit.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    for (auto _ : state) {
        if (controller)
            s.controllerMove();
        else
            s.plainMove();
    }
    state.counters["threads"] = threads > 0 ? double(threads) : double(std::thread::hardware_concurrency());
}

void BM_ColorAdjustHueSliderMove(benchmark::State& state)
{
    run(state, true);
    state.SetLabel("1,000 objects, 3,000 handles: saved colour to HSV and back, through each handle");
}
BENCHMARK(BM_ColorAdjustHueSliderMove)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ColorAdjustPlainLoopWritingTheSameColours(benchmark::State& state)
{
    run(state, false);
    state.SetLabel("the same final colours written through the same handles");
}
BENCHMARK(BM_ColorAdjustPlainLoopWritingTheSameColours)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
