// Thumbnails of 20 sample documents for the start-up window: rendered on the worker pool, as
// the window does, against the same rendering one after another on one thread. Both must give
// the same pixels.

#include "app/shell/startup/StartupWindowControllerSections.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNStarObject.h"
#include "platform/foundation/DispatchQueue.h"
#include "tests/support/TestOutput.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Writes the sample files and returns their paths in order. The background and the positions
// depend on n, so the documents differ from each other while each run of the program draws the
// same ones.
std::vector<std::string> writeSamples()
{
    std::vector<std::string> paths;
    for (int n = 0; n < 20; ++n) {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        canvas->setSize(platform::Size(1200, 900));
        canvas->setBackgroundColor(platform::Color::rgb(0.9, 0.85 - n * 0.01, 0.7, 1));
        for (int i = 0; i < 60; ++i) {
            std::shared_ptr<MNBaseObject> object;
            if (i % 2) {
                auto star = std::make_shared<MNStarObject>();
                star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                // The remainders keep each star inside the 1,200 x 900 canvas: x is at most 1079 +
                // 120 = 1199, y at most 779 + 120 = 899. For n = 2 and i = 3 the place is (317,
                // 159).
                star->setMaskTransform(platform::AffineTransform(120, 0, 0, 120, (i * 97 + n * 13) % 1080, (i * 53) % 780));
                object = star;
            } else {
                auto ellipse = std::make_shared<MNEllipseObject>();
                ellipse->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                ellipse->setMaskTransform(platform::AffineTransform(90, 0, 0, 70, (i * 71 + n * 7) % 1100, (i * 37) % 820));
                object = ellipse;
            }
            canvas->addObject(object);
        }
        const std::string path = mondrel::test::scratchPath("mondrel-bench-sample-" + std::to_string(n) + ".mondrel");
        (void)MNDocument::writeDocumentToPath(document, path);
        document->teardown();
        paths.push_back(path);
    }
    return paths;
}

// The files are written on the first call; later calls get the same paths.
const std::vector<std::string>& samples()
{
    static const std::vector<std::string> paths = writeSamples();
    return paths;
}

// Makes new entries over the same files, so that no run starts with a thumbnail an earlier run
// left in its entry.
std::vector<std::shared_ptr<StartupWindowControllerSectionSampleDocument>> entries()
{
    std::vector<std::shared_ptr<StartupWindowControllerSectionSampleDocument>> made;
    for (const auto& path : samples())
        made.push_back(std::make_shared<StartupWindowControllerSectionSampleDocument>(path));
    return made;
}

const QSize kSize = StartupWindowControllerSection::sizeToRequestThumbnail();

// Queues one task per entry and blocks until the last has finished. The tasks refer to this
// function's locals, so it must not return earlier. An empty list returns at once, as remaining is
// already 0.
void renderOnWorkerPool(const std::vector<std::shared_ptr<StartupWindowControllerSectionSampleDocument>>& list)
{
    std::mutex mutex;
    std::condition_variable done;
    int remaining = int(list.size());
    for (const auto& entry : list)
        platform::DispatchQueue::global(platform::QualityOfService::UserInteractive).async([&, entry] {
            // Rendered before the lock is taken; under the lock the tasks would run one after
            // another.
            entry->generateThumbnailWithSizeAndContentsScale(kSize, 2.0);
            std::lock_guard lock(mutex);
            if (--remaining == 0)
                done.notify_all();
        });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return remaining == 0; });
}

void renderOnOneThread(const std::vector<std::shared_ptr<StartupWindowControllerSectionSampleDocument>>& list)
{
    for (const auto& entry : list)
        entry->generateThumbnailWithSizeAndContentsScale(kSize, 2.0);
}

// Renders two separate sets of entries, one each way, and compares them pair by pair. A null
// thumbnail counts as a failure, so two failed renderings don't pass as agreement.
bool sameThumbnails()
{
    auto pooled = entries();
    auto serial = entries();
    renderOnWorkerPool(pooled);
    renderOnOneThread(serial);
    for (std::size_t i = 0; i < pooled.size(); ++i)
        if (pooled[i]->thumbnailImage().isNull() || pooled[i]->thumbnailImage() != serial[i]->thumbnailImage())
            return false;
    return true;
}

void BM_SampleThumbnailsOnWorkerPool(benchmark::State& state)
{
    // Outside the timed loop; it also makes the sample files exist before timing starts.
    if (!sameThumbnails()) {
        state.SkipWithError("the two ways give different thumbnails");
        return;
    }
    for (auto _ : state) {
        auto list = entries();
        renderOnWorkerPool(list);
        benchmark::DoNotOptimize(list.front()->thumbnailImage());
    }
}

void BM_SampleThumbnailsOnOneThread(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = entries();
        renderOnOneThread(list);
        benchmark::DoNotOptimize(list.front()->thumbnailImage());
    }
}

} // namespace

// Judged by wall time, because the rendering happens on worker threads while the benchmark's own
// thread mostly waits.
BENCHMARK(BM_SampleThumbnailsOnWorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleThumbnailsOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
