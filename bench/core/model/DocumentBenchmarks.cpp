// Saving and reopening a document of 10,000 objects in 100 groups.

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<MNDocument> largeDocument()
{
    doctest::Rect::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (int g = 0; g < 100; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i)
            group->addSubObject(doctest::Rect::make(canvas, platform::Rect(i * 3.0, g * 4.0, 2, 3)));
    }
    return document;
}

void BM_SaveDocumentOf10000Objects(benchmark::State& state)
{
    auto document = largeDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = MNDocument::archiveDocument(document);
        bytes = data ? data->size() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    document->teardown();
}
BENCHMARK(BM_SaveDocumentOf10000Objects)->Unit(benchmark::kMillisecond);

void BM_ReopenDocumentOf10000Objects(benchmark::State& state)
{
    auto document = largeDocument();
    const auto data = *MNDocument::archiveDocument(document);
    for (auto _ : state) {
        auto read = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        if (read)
            read->teardown();
        read.reset();
        state.ResumeTiming();
    }
    document->teardown();
}
BENCHMARK(BM_ReopenDocumentOf10000Objects)->Unit(benchmark::kMillisecond);

} // namespace
