// Children added to one group of a canvas, at 1,000, 10,000 and 100,000: one at a time (as a
// hand-made drawing or a script grows a group) and in one batch (as importers, pastes and the
// assistants' results build one), against filling a plain vector with the same handles. The
// canvas belongs to a document with an undo manager and a change manager, as an open document's
// does, and the whole fill is one undo step, as one command is. Every row reports its cost per
// child; the goal is the 100,000-child cost within 1.5x of the 1,000-child cost. Each row checks
// that the group holds exactly the children, in order, and that undo empties it again.
//
// Single thread; wall time (Google Benchmark's real time) and CPU time per iteration.

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

enum class Fill { OneAtATime = 0, OneBatch = 1, PlainVector = 2 };

struct Canvas {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    Canvas()
    {
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        undo = platform::UndoManager::create();
        // No run loop here closes groups by event: the fill is one explicit step.
        undo->setGroupsByEvent(false);
        document->setUndoManager(undo);
        canvas = document->primaryObjectsContainer();
    }
    ~Canvas() { document->teardown(); }
};

std::vector<std::shared_ptr<MNBaseObject>> children(const std::shared_ptr<MNObjectsContainer>& canvas, std::size_t count)
{
    std::vector<std::shared_ptr<MNBaseObject>> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setMaskTransform(platform::AffineTransform(4, 0, 0, 4, double(i % 100) * 5, double(i / 100) * 5));
        made.push_back(std::move(rect));
    }
    return made;
}

void BM_GroupInsertion(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto fill = static_cast<Fill>(state.range(1));
    MNRectObject::classInfo();
    bool sound = true;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = std::make_unique<Canvas>();
        const auto made = children(canvas->canvas, count);
        auto group = MNGroupObject::create(canvas->canvas, std::nullopt);
        canvas->canvas->addObject(group);
        std::vector<std::shared_ptr<MNBaseObject>> plain;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        canvas->undo->beginUndoGrouping();
        switch (fill) {
        case Fill::OneAtATime:
            for (const auto& child : made)
                group->addSubObject(child);
            break;
        case Fill::OneBatch:
            group->addSubObjects(made);
            break;
        case Fill::PlainVector:
            for (const auto& child : made)
                plain.push_back(child);
            break;
        }
        canvas->undo->endUndoGrouping();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (fill == Fill::PlainVector) {
            sound = sound && plain == made;
        } else {
            sound = sound && group->subObjects() == made;
            canvas->undo->undo();
            sound = sound && group->subObjects().empty();
        }
        canvas.reset();
        state.ResumeTiming();
    }
    if (!sound)
        state.SkipWithError("the group does not hold exactly the children, or undo did not empty it");
    // Nanoseconds per child added, over every iteration.
    state.counters["per_child_ns"] = seconds * 1e9 / (double(count) * double(state.iterations()));
    state.counters["threads"] = 1;
}

} // namespace

BENCHMARK(BM_GroupInsertion)
    ->ArgNames({"children", "fill"})
    ->ArgsProduct({{1000, 10000, 100000}, {int(Fill::OneAtATime), int(Fill::OneBatch), int(Fill::PlainVector)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
