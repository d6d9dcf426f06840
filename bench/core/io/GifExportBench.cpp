// Animated GIF export against rendering the same frames alone, in the same run: 61 frames
// (0 to 2 s at 30 fps) of a 500 x 500 canvas on which 60 filled shapes move and turn.
// - ours: the movie exporter writing the GIF (each frame rendered, quantised and written);
// - baseline: the exporter's frame rendering alone, the same 61 times, nothing written.
// Both must give the same frame pixels (compared before quantising) before anything is timed.
// The quantiser alone, on the same 61 frames rendered once beforehand:
// - ours: the colour quantiser the writer runs on every frame (palette and indices);
// - baseline: libimagequant at its default speed, no dithering (ours does not dither either),
//   remapping each frame to its palette. It is handed straight RGBA made once outside its time,
//   which favours it slightly: ours reads the premultiplied frame inside its time.
// Both report the PSNR of the 61 quantised frames against the rendered ones (RGB, all pixels).
// The LZW coder alone, on the 61 frames quantised once beforehand, into memory:
// - ours: the writer's coder (picture data, sub-blocks and all);
// - baseline: giflib's EGifPutImageDesc and EGifPutLine, the frame's colour table included.
// giflib reads ours back to the quantised indices before anything is timed; the counter
// same_bytes says whether the two coders' picture data are byte for byte the same.
// Argument: threads (1, or 0 for every core); libimagequant's OpenMP team is set to the same
// count. Wall time is the real time of one export (or one pass over the frames), CPU the whole
// process's processor time, worker threads included.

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
#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/GifLzwEncoder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <libimagequant.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>

// libimagequant runs its loops on an OpenMP team; its size follows the benchmark's thread count.
extern "C" void omp_set_num_threads(int count);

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

// --- The quantiser alone ----------------------------------------------------------------------

struct RenderedFrames {
    std::vector<platform::Image> premultiplied; // what the writer is handed
    std::vector<std::vector<std::uint8_t>> rgba; // the same, straight R G B A, for libimagequant
};

const RenderedFrames& renderedFrames()
{
    static const RenderedFrames frames = [] {
        RenderedFrames made;
        auto document = animatedDocument();
        auto exporter = MovieExporter::initWithObjectsContainer(document->primaryObjectsContainer());
        for (int k = 0; k < kFrames; ++k) {
            const platform::Image frame = exporter->renderFrameAtTime(float(k) / kRate).convertedToBGRA();
            std::vector<std::uint8_t> rgba(std::size_t(frame.width()) * std::size_t(frame.height()) * 4);
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const std::uint8_t* p = frame.data() + std::size_t(y) * frame.bytesPerRow() + 4 * std::size_t(x);
                    std::uint8_t* o = &rgba[(std::size_t(y) * std::size_t(frame.width()) + std::size_t(x)) * 4];
                    const unsigned a = p[3];
                    auto straight = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, c * 255u / a); };
                    o[0] = std::uint8_t(straight(p[2])), o[1] = std::uint8_t(straight(p[1])), o[2] = std::uint8_t(straight(p[0]));
                    o[3] = std::uint8_t(a);
                }
            made.premultiplied.push_back(frame);
            made.rgba.push_back(std::move(rgba));
        }
        exporter.reset();
        document->teardown();
        return made;
    }();
    return frames;
}

struct Quantised {
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> palette; // R G B triples
};

Quantised quantiseOurs(const platform::Image& frame)
{
    auto q = platform::ColorQuantizer::quantize(frame.data(), frame.width(), frame.height(), frame.bytesPerRow());
    return {std::move(q.indices), std::move(q.palette)};
}

Quantised quantiseLibimagequant(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    Quantised out;
    liq_attr* attributes = liq_attr_create();
    liq_set_max_colors(attributes, 256);
    liq_image* image = liq_image_create_rgba(attributes, rgba.data(), width, height, 0);
    liq_result* result = nullptr;
    if (image && liq_image_quantize(image, attributes, &result) == LIQ_OK) {
        liq_set_dithering_level(result, 0);
        out.indices.resize(std::size_t(width) * std::size_t(height));
        liq_write_remapped_image(result, image, out.indices.data(), out.indices.size());
        const liq_palette* palette = liq_get_palette(result);
        for (unsigned i = 0; i < palette->count; ++i)
            out.palette.insert(out.palette.end(), {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
        liq_result_destroy(result);
    }
    if (image)
        liq_image_destroy(image);
    liq_attr_destroy(attributes);
    return out;
}

// PSNR in dB of the quantised frames against the straight colours they came from.
double psnrOf(const std::vector<Quantised>& quantised)
{
    const auto& frames = renderedFrames();
    double squares = 0;
    double samples = 0;
    for (std::size_t k = 0; k < quantised.size(); ++k) {
        const auto& rgba = frames.rgba[k];
        const auto& q = quantised[k];
        for (std::size_t i = 0; i < q.indices.size(); ++i) {
            const std::size_t entry = 3 * std::size_t(q.indices[i]);
            for (int c = 0; c < 3; ++c) {
                const double d = double(rgba[4 * i + std::size_t(c)]) - double(entry + 2 < q.palette.size() ? q.palette[entry + std::size_t(c)] : 0);
                squares += d * d;
            }
            samples += 3;
        }
    }
    const double mse = samples > 0 ? squares / samples : 0;
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

void quantiserBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    omp_set_num_threads(threads);
    const auto& frames = renderedFrames();
    const int width = frames.premultiplied.front().width(), height = frames.premultiplied.front().height();
    auto all = [&] {
        std::vector<Quantised> quantised;
        for (int k = 0; k < kFrames; ++k)
            quantised.push_back(ours ? quantiseOurs(frames.premultiplied[std::size_t(k)])
                                     : quantiseLibimagequant(frames.rgba[std::size_t(k)], width, height));
        return quantised;
    };
    const auto first = all();
    for (const auto& q : first)
        if (q.indices.size() != std::size_t(width) * std::size_t(height) || q.palette.empty() || q.palette.size() > 3 * 256) {
            state.SkipWithError("a frame was not quantised");
            return;
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(all());
    state.counters["threads"] = threads;
    state.counters["frames"] = kFrames;
    state.counters["PSNR_dB"] = psnrOf(first);
    state.SetLabel(std::string(ours ? "our quantiser" : "libimagequant, no dithering") + ", the 61 rendered frames");
}

void BM_QuantiseOurs61Frames(benchmark::State& state) { quantiserBenchmark(state, true); }
void BM_QuantiseLibimagequant61Frames(benchmark::State& state) { quantiserBenchmark(state, false); }

// --- The LZW coder alone ----------------------------------------------------------------------

const std::vector<platform::QuantizedImage>& quantisedFrames()
{
    static const std::vector<platform::QuantizedImage> frames = [] {
        std::vector<platform::QuantizedImage> made;
        for (const auto& frame : renderedFrames().premultiplied)
            made.push_back(platform::ColorQuantizer::quantize(frame.data(), frame.width(), frame.height(), frame.bytesPerRow()));
        return made;
    }();
    return frames;
}

int tableSizeOf(const platform::QuantizedImage& q)
{
    int size = 2;
    while (size < q.colorCount())
        size *= 2;
    return size;
}

// Ours: every frame's picture data, one after the other.
std::vector<std::uint8_t> codeOurs()
{
    std::vector<std::uint8_t> out;
    for (const auto& q : quantisedFrames())
        platform::GifLzwEncoder::appendImageData(out, q.indices.data(), q.indices.size(),
                                                 platform::GifLzwEncoder::minCodeSizeForTableSize(tableSizeOf(q)));
    return out;
}

int appendToVector(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// giflib: a whole file of the frames.
std::vector<std::uint8_t> codeGiflib()
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToVector, &error);
    if (!gif)
        return {};
    const auto& frames = quantisedFrames();
    EGifPutScreenDesc(gif, frames.front().width, frames.front().height, 8, 0, nullptr);
    for (const auto& q : frames) {
        const int tableSize = tableSizeOf(q);
        ColorMapObject* map = GifMakeMapObject(tableSize, nullptr);
        for (int i = 0; i < q.colorCount(); ++i)
            map->Colors[i] = {q.palette[std::size_t(3 * i)], q.palette[std::size_t(3 * i + 1)], q.palette[std::size_t(3 * i + 2)]};
        EGifPutImageDesc(gif, 0, 0, q.width, q.height, false, map);
        GifFreeMapObject(map);
        EGifPutLine(gif, const_cast<GifByteType*>(q.indices.data()), int(q.indices.size()));
    }
    EGifCloseFile(gif, &error);
    return out;
}

struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(length), reader->bytes->size() - reader->at);
    std::memcpy(into, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return int(n);
}

// Our picture data wrapped in a file of its own per frame, read back by giflib.
bool giflibReadsOursBack()
{
    for (const auto& q : quantisedFrames()) {
        const int tableSize = tableSizeOf(q);
        int bits = 1;
        while ((1 << bits) < tableSize)
            ++bits;
        const std::uint8_t header[] = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(q.width), std::uint8_t(q.width >> 8),
                                       std::uint8_t(q.height), std::uint8_t(q.height >> 8), 0x70, 0, 0, 0x2c, 0, 0, 0, 0,
                                       std::uint8_t(q.width), std::uint8_t(q.width >> 8), std::uint8_t(q.height),
                                       std::uint8_t(q.height >> 8), std::uint8_t(0x80 | (bits - 1))};
        // The header, then the table: the palette padded with black.
        std::vector<std::uint8_t> file(sizeof header + std::size_t(3 * tableSize), 0);
        std::memcpy(file.data(), header, sizeof header);
        std::memcpy(file.data() + sizeof header, q.palette.data(), std::min(q.palette.size(), std::size_t(3 * tableSize)));
        platform::GifLzwEncoder::appendImageData(file, q.indices.data(), q.indices.size(),
                                                 platform::GifLzwEncoder::minCodeSizeForTableSize(tableSize));
        file.push_back(0x3b);
        MemoryReader reader {&file};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, readFromMemory, &error);
        if (!gif)
            return false;
        const bool same = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 &&
                          std::memcmp(gif->SavedImages[0].RasterBits, q.indices.data(), q.indices.size()) == 0;
        DGifCloseFile(gif, &error);
        if (!same)
            return false;
    }
    return true;
}

void coderBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    if (!giflibReadsOursBack()) {
        state.SkipWithError("giflib does not read our picture data back to the quantised indices");
        return;
    }
    // giflib's file holds each frame's colour table and descriptor before its picture data; ours
    // is the picture data alone: the same bytes when ours is found, in order, inside giflib's.
    const auto theirs = codeGiflib();
    std::size_t bytes = 0;
    bool sameBytes = true;
    {
        std::size_t at = 0;
        for (const auto& q : quantisedFrames()) {
            std::vector<std::uint8_t> one;
            platform::GifLzwEncoder::appendImageData(one, q.indices.data(), q.indices.size(),
                                                     platform::GifLzwEncoder::minCodeSizeForTableSize(tableSizeOf(q)));
            const auto found = std::search(theirs.begin() + std::ptrdiff_t(at), theirs.end(), one.begin(), one.end());
            if (found == theirs.end()) {
                sameBytes = false;
                break;
            }
            at = std::size_t(found - theirs.begin()) + one.size();
        }
    }
    for (auto _ : state) {
        auto out = ours ? codeOurs() : codeGiflib();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["threads"] = threads;
    state.counters["frames"] = kFrames;
    state.counters["bytes"] = double(bytes);
    state.counters["same_bytes"] = sameBytes ? 1 : 0;
    state.SetLabel(std::string(ours ? "our LZW coder" : "giflib's coder") + ", the 61 quantised frames, into memory");
}

void BM_LzwCodeOurs61Frames(benchmark::State& state) { coderBenchmark(state, true); }
void BM_LzwCodeGiflib61Frames(benchmark::State& state) { coderBenchmark(state, false); }

#define GIF_BENCHMARK(name)                                                                                             \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3)

GIF_BENCHMARK(BM_GIFExport61Frames);
GIF_BENCHMARK(BM_RenderSame61FramesAlone);
GIF_BENCHMARK(BM_QuantiseOurs61Frames);
GIF_BENCHMARK(BM_QuantiseLibimagequant61Frames);
// The coders run on one thread.
BENCHMARK(BM_LzwCodeOurs61Frames)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_LzwCodeGiflib61Frames)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);

} // namespace
