// Colours at the sizes an imported drawing or a vectorized picture brings, at 1,000, 10,000 and
// 100,000: one palette colour taken by that many handles one at a time (a colour shared by every
// shape of a drawing), and a palette filled with that many different colours, each handle asking
// for its components (found by value, or a new colour added). Both against filling a plain vector
// with the same handles, and the colours made the same way without a palette. The palette has an
// undo manager and the whole fill is one undo step, as one command is. Every row reports its cost
// per handle; the goal is the 100,000 cost within 1.5x of the 1,000 cost. Each row checks that
// the colour lists exactly the handles (or the palette exactly the colours, with their
// components) and that undo takes them all away again.
//
// Single thread; wall time (Google Benchmark's real time) and CPU time per iteration.

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

enum class Work {
    SharedColour = 0,
    SharedColourPlainVector = 1,
    // Each change of a handle runs the palette's whole clean-up (unused colours, identifiers,
    // duplicates), as a change outside a canvas edit does.
    ManyColours = 2,
    ManyColoursWithoutPalette = 3,
    // The clean-up held for the whole fill, as a canvas holds it while objects join it (an
    // import, a paste, an assistant's result).
    ManyColoursInOneCanvasEdit = 4,
};

struct Palette {
    std::shared_ptr<MNColorsContainer> palette = MNColorsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = platform::UndoManager::create();
    Palette()
    {
        undo->setGroupsByEvent(false);
        palette->setUndoManager(undo);
    }
    ~Palette() { palette->teardown(); }
};

// Components that differ at 1/100, so that the palette's clean-up merges none of them.
void componentsOf(std::size_t i, double& r, double& g, double& b)
{
    r = double(i % 100) / 100.0;
    g = double((i / 100) % 100) / 100.0;
    b = double(i / 10000) / 100.0;
}

void BM_SharedColour(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto work = static_cast<Work>(state.range(1));
    bool sound = true;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto palette = std::make_unique<Palette>();
        auto shared = MNColorsContainer::newColorInContainerWithRAndGAndBAndA(palette->palette, 0.2, 0.4, 0.6, 1);
        std::vector<std::shared_ptr<MNColorHandle>> handles;
        handles.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            handles.push_back(MNColorHandle::create(palette->palette, nullptr));
        std::vector<std::shared_ptr<MNColorHandle>> plain;
        std::vector<std::shared_ptr<MNColor>> freeColours;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        palette->undo->beginUndoGrouping();
        switch (work) {
        case Work::SharedColour:
            for (const auto& handle : handles)
                handle->setColor(shared);
            break;
        case Work::SharedColourPlainVector:
            for (const auto& handle : handles)
                plain.push_back(handle);
            break;
        case Work::ManyColours:
        case Work::ManyColoursInOneCanvasEdit:
            if (work == Work::ManyColoursInOneCanvasEdit)
                palette->palette->suspendCleaningUpColors();
            for (std::size_t i = 0; i < count; ++i) {
                double r, g, b;
                componentsOf(i, r, g, b);
                handles[i]->setNewOrEqualColorWithRAndGAndBAndA(r, g, b, 1);
            }
            if (work == Work::ManyColoursInOneCanvasEdit)
                palette->palette->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(true);
            break;
        case Work::ManyColoursWithoutPalette:
            for (std::size_t i = 0; i < count; ++i) {
                double r, g, b;
                componentsOf(i, r, g, b);
                auto colour = MNColor::create();
                colour->setRAndGAndBAndA(r, g, b, 1);
                freeColours.push_back(std::move(colour));
            }
            break;
        }
        palette->undo->endUndoGrouping();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        switch (work) {
        case Work::SharedColour:
            sound = sound && shared->colorHandles() == handles;
            palette->undo->undo();
            sound = sound && shared->colorHandles().empty();
            break;
        case Work::SharedColourPlainVector:
            sound = sound && plain == handles;
            break;
        case Work::ManyColours:
        case Work::ManyColoursInOneCanvasEdit: {
            // One colour per handle, each with the components asked for (the clean-up took the
            // unused shared colour away; undo brings it back).
            sound = sound && palette->palette->colors().size() == count;
            for (std::size_t i = 0; sound && i < count; i += 97) {
                double r, g, b;
                componentsOf(i, r, g, b);
                const auto& colour = handles[i]->color();
                sound = colour && std::abs(colour->r() - r) < 1e-6 && std::abs(colour->g() - g) < 1e-6 && std::abs(colour->b() - b) < 1e-6;
            }
            palette->undo->undo();
            sound = sound && palette->palette->colors().size() == 1;
            break;
        }
        case Work::ManyColoursWithoutPalette:
            sound = sound && freeColours.size() == count;
            break;
        }
        for (const auto& handle : handles)
            handle->teardown();
        palette.reset();
        state.ResumeTiming();
    }
    if (!sound)
        state.SkipWithError("the colours do not hold exactly the handles, or undo did not take them away");
    state.counters["per_handle_ns"] = seconds * 1e9 / (double(count) * double(state.iterations()));
    state.counters["threads"] = 1;
}

} // namespace

BENCHMARK(BM_SharedColour)
    ->ArgNames({"handles", "work"})
    ->ArgsProduct({{1000, 10000, 100000},
                   {int(Work::SharedColour), int(Work::SharedColourPlainVector), int(Work::ManyColoursInOneCanvasEdit),
                    int(Work::ManyColoursWithoutPalette)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// Outside a canvas edit every change pays for the whole palette: kept small, it shows the cost.
BENCHMARK(BM_SharedColour)
    ->ArgNames({"handles", "work"})
    ->ArgsProduct({{1000, 4000}, {int(Work::ManyColours)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
