// Animated GIF export against rendering the same frames alone, in the same run: 61 frames
// (0 to 2 s at 30 fps) of a 500 x 500 canvas on which 60 filled shapes move and turn.
// - ours: the movie exporter writing the GIF (each frame rendered, quantised and written);
// - baseline: the exporter's frame rendering alone, the same 61 times, nothing written.
// Both must give the same frame pixels (compared before quantising) before anything is timed.
// Argument: threads (1, or 0 for every core). Wall time is the real time of one export, CPU the
// whole process's processor time, worker threads included.

#include "bench/support/PrivateBenchHome.h"

#include "app/sheets/GIFMovieExporterWriter.h"
#include "app/sheets/MovieExporter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("gif");

constexpr int kFrames = 61;
constexpr float kRate = 30;

std::shared_ptr<MNDocument> animatedDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setUndoManager(platform::UndoManager::create());
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(500, 500));
    canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
    if (!canvas->timelineManager())
        canvas->setTimelineManager(MNObjectsTimelineManager::create());
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    for (int i = 0; i < 60; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> shape;
        if (i % 2)
            shape = std::make_shared<MNEllipseObject>();
        else
            shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        const double x = std::fmod(i * 37.0, 400);
        const double y = std::fmod(i * 53.0, 400);
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(30 + i % 40, 20 + i % 30),
                                                          platform::transformMakeTranslation(x, y)));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1));
        shape->filterCollection()->setFilters({fill});
        canvas->addObject(shape);
        shapes.push_back(shape);
    }
    canvas->timelineManager()->setCurrentTime(2);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        shapes[i]->moveByDelta(std::fmod(double(i) * 29.0, 120) - 60, std::fmod(double(i) * 17.0, 100) - 50);
    canvas->timelineManager()->setCurrentTime(0);
    return document;
}

std::uint64_t hashOf(const platform::Image& image)
{
    const platform::Image pixels = image.convertedToBGRA();
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * pixels.bytesPerRow();
        for (std::size_t i = 0; i < std::size_t(pixels.width()) * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// The GIF writer, keeping a fingerprint of every frame it is handed, before quantising.
class FingerprintingWriter : public GIFMovieExporterWriter {
public:
    std::optional<platform::Error> addFrameWithImageAtTime(const platform::Image& image, float time) override
    {
        if (keep)
            hashes.push_back(hashOf(image));
        return GIFMovieExporterWriter::addFrameWithImageAtTime(image, time);
    }
    bool keep = false;
    std::vector<std::uint64_t> hashes;
};

int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

void gifBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = animatedDocument();
    auto exporter = MovieExporter::initWithObjectsContainer(document->primaryObjectsContainer());
    auto writer = std::make_shared<FingerprintingWriter>();
    exporter->setMovieExporterWriter(writer);
    exporter->setStartTime(0);
    exporter->setEndTime(2);
    exporter->setFramesPerSecond(kRate);
    const std::string path = (fs::temp_directory_path() / ("mondrel-gif-bench-" + std::to_string(::getpid()) + ".gif")).string();

    // The frames must agree before anything is timed.
    writer->keep = true;
    exporter->exportToPath(path);
    writer->keep = false;
    std::vector<std::uint64_t> alone;
    for (int k = 0; k < kFrames; ++k)
        alone.push_back(hashOf(exporter->renderFrameAtTime(float(k) / kRate)));
    if (writer->hashes != alone || !fs::exists(path)) {
        state.SkipWithError("the exported frames differ from the frames rendered alone");
        return;
    }
    const auto bytes = fs::file_size(path);
    for (auto _ : state) {
        if (ours) {
            exporter->exportToPath(path);
        } else {
            for (int k = 0; k < kFrames; ++k)
                benchmark::DoNotOptimize(exporter->renderFrameAtTime(float(k) / kRate));
        }
    }
    state.counters["threads"] = threads;
    state.counters["frames"] = kFrames;
    state.counters["bytes"] = double(bytes);
    state.SetLabel(std::string(ours ? "GIF export" : "frames rendered alone") + ", 61 frames of 500 x 500, 60 moving shapes");
    fs::remove(path);
    exporter.reset();
    document->teardown();
}

void BM_GIFExport61Frames(benchmark::State& state) { gifBenchmark(state, true); }
void BM_RenderSame61FramesAlone(benchmark::State& state) { gifBenchmark(state, false); }

#define GIF_BENCHMARK(name)                                                                                             \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3)

GIF_BENCHMARK(BM_GIFExport61Frames);
GIF_BENCHMARK(BM_RenderSame61FramesAlone);

} // namespace
