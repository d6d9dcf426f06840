// Reopening a document of text: point text and text boxes, half each, every one with a short
// text, against a document of as many rectangles (the baseline of the same run). Reading text
// lays every text out again. Each row checks that the reopened document holds every object and
// reports whether saving it again unedited gave the same bytes.

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

template <class Kind>
std::shared_ptr<Kind> placed(const std::shared_ptr<MNObjectsContainer>& canvas, int n)
{
    auto object = std::make_shared<Kind>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform{160, 0, 0, 60, double(n % 50) * 10, double(n / 50) * 10});
    canvas->addObject(object);
    return object;
}

platform::ValueData savedDocument(int objects, bool text)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (int n = 0; n < objects; ++n) {
        if (!text)
            placed<MNRectObject>(canvas, n);
        else if (n % 2)
            placed<MNTextBoxObject>(canvas, n)->textContainer()->setTextUTF8("Box " + std::to_string(n));
        else
            placed<MNTextObject>(canvas, n)->textContainer()->setTextUTF8("Text " + std::to_string(n));
    }
    auto bytes = MNDocument::archiveDocument(document);
    document->teardown();
    return bytes ? *bytes : platform::ValueData();
}

void reopen(benchmark::State& state, bool text)
{
    const int objects = static_cast<int>(state.range(0));
    const platform::ValueData bytes = savedDocument(objects, text);
    // Once, before timing: an unedited document saved again gives the same bytes only when
    // reading stamped no change date (1 = the same bytes).
    {
        auto read = MNDocument::readDocumentWithData(bytes);
        auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
        const auto again = document ? MNDocument::archiveDocument(document) : std::nullopt;
        state.counters["sameBytes"] = again && *again == bytes ? 1 : 0;
        if (document)
            document->teardown();
    }
    for (auto _ : state) {
        auto read = MNDocument::readDocumentWithData(bytes);
        state.PauseTiming();
        auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
        if (!document || document->primaryObjectsContainer()->objects().size() != std::size_t(objects)) {
            state.SkipWithError("the reopened document lost objects");
            break;
        }
        document->teardown();
        state.ResumeTiming();
    }
}

void BM_ReopenRectangles(benchmark::State& state) { reopen(state, false); }
void BM_ReopenText(benchmark::State& state) { reopen(state, true); }

} // namespace

BENCHMARK(BM_ReopenRectangles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenText)->Arg(1000)->Unit(benchmark::kMillisecond);
