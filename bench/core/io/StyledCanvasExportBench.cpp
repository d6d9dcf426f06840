// The layered PSD job and the PNG job of a 1,000 x 1,000 pt canvas of 20 styled objects (colour
// or gradient fill, border, drop shadow, every third a glow), each against rendering the same
// canvas alone in the same run: a fresh compositor set up as the job sets its own up, every
// representation rebuilt and rendered, the composite drawn; nothing encoded or written.
// - PSD: counter "bytes" is the file, "layer PNG bytes" the sum of the files the PNG-per-layer
//   job writes for the same planes. Before timing, the file is read back: one layer per plane,
//   and its merged picture must hold exactly the pixels of the composite rendered alone.
// - PNG: our job against the same composite written by libpng with its defaults (level 6,
//   adaptive filters); both files must decode to the same pixels, and "bytes" gives both sizes.
// Argument: threads (1, or 0 for every core). Wall time is the real time of one run, CPU the
// whole process's processor time, worker threads included.

#include "bench/support/PrivateBenchHome.h"
#include "tests/core/io/PSDTestReader.h"

#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNExportController.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPNGLayersExportControllerJob.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs during static initialisation, ahead of the STYLED_BENCHMARK registrations further down,
// because initialisers in one file run in the order of their definition.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("styled-export");

// Side of the canvas in points. renderAlone sets a contents scale of 1 and draws at image scale 1,
// so it is also the side in pixels that the labels speak of.
constexpr double kSide = 1000;
constexpr int kObjects = 20;

// Turns a benchmark argument into a thread count: 1 stays 1, while 0 becomes what TBB reports as
// its default, for example 8 on a machine where that is 8. Negative values are treated like 0.
int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

// The process id is part of the name, so two runs of the benchmark at the same time do not
// overwrite each other's files.
std::string scratch(const std::string& name)
{
    return (fs::temp_directory_path() / ("mondrel-styled-export-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Gives the same opaque colour for the same number in each run. Number 2 gives 142, 226 and 58 out
// of 255. The three factors are odd, so each channel goes through all 256 values before it
// repeats.
platform::Color colourNumber(int i)
{
    return platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1);
}

// Creates a filter, attaches it to the object and hands it back, so that callers set their own
// values afterwards and those are the last ones written.
template <class F>
std::shared_ptr<F> addFilter(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// Places one shape with a size and position worked out from its number, then gives it a fill, a
// border, a shadow and perhaps a glow. The shape joins the canvas last, when its filters are
// complete.
template <class T> void addStyledShape(const std::shared_ptr<MNObjectsContainer>& canvas, int i)
{
    auto shape = std::make_shared<T>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    const double w = 120 + std::fmod(i * 37.0, 180), h = 100 + std::fmod(i * 53.0, 160);
    // The remainder is taken over the room left after a margin of 20 on both sides, so a shape
    // stays at least 20 points from each edge. For i = 5: w = 120 + 5 = 125, h = 100 + 105 = 205,
    // x = 20 + 955 mod 835 = 140, y = 20 + 1385 mod 755 = 650.
    const double x = 20 + std::fmod(i * 191.0, kSide - w - 40), y = 20 + std::fmod(i * 277.0, kSide - h - 40);
    // The unit square is first scaled to w by h and then moved to x, y. In the other order the
    // offset would be scaled as well.
    shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(w, h), platform::transformMakeTranslation(x, y)));
    // True for 3, 7, 11, 15 and 19, so five shapes have gradients and fifteen a plain colour.
    if (i % 4 == 3) {
        const platform::Color a = colourNumber(i), b = colourNumber(i + 5);
        addFilter<MNFillWithGradientFilter>(shape)->setGradient(
            MNGradient::createWithStartAndEnd(float(a.components[0]), float(a.components[1]), float(a.components[2]), 1,
                                              float(b.components[0]), float(b.components[1]), float(b.components[2]), 1));
    } else {
        addFilter<MNFillWithColorFilter>(shape)->setColor(colourNumber(i));
    }
    addFilter<MNColorBorderFilter>(shape)->setColor(platform::Color::rgb(0.1, 0.1, 0.3, 1));
    auto shadow = addFilter<MNShadowFilter>(shape);
    shadow->setRadius(6);
    shadow->setXOffset(5);
    shadow->setYOffset(-5);
    // The same remainder picks MNRectObject in styledDocument, so it is the seven rectangles that
    // glow. Changing either condition alone changes which kind of shape pays for the glow.
    if (i % 3 == 0)
        addFilter<MNGlowFilter>(shape)->setRadius(10);
    canvas->addObject(shape);
}

// Depends on nothing but the shape number, so each benchmark in this file gets an identical canvas
// and their times can be set against each other. It yields seven rectangles, seven ellipses and
// six stars. The caller tears the document down.
std::shared_ptr<MNDocument> styledDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(kSide, kSide));
    for (int i = 0; i < kObjects; ++i) {
        switch (i % 3) {
        case 0: addStyledShape<MNRectObject>(canvas, i); break;
        case 1: addStyledShape<MNEllipseObject>(canvas, i); break;
        default: addStyledShape<MNStarObject>(canvas, i); break;
        }
    }
    return document;
}

// Makes the controller's completion callback look like a plain call. The false argument leaves the
// result at the job's temporary location, which is where the callers read it and later remove it.
void runJob(const std::shared_ptr<MNExportController>& controller, const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    bool done = false;
    std::optional<platform::Error> error;
    // The block writes to done and error by reference. Both are locals, so this function must not
    // return before the block has run, which the loop below sees to.
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, nullptr, [&](const std::optional<platform::Error>& e) {
            error = e;
            done = true;
        });
    // The completion is waited for by running the main run loop, not by blocking the thread. If
    // runUntil comes back while done is still false, the loop calls it again.
    while (!done)
        platform::RunLoop::main().runUntil([&] { return done; }, 600);
    if (error) {
        std::cerr << "export failed: " << error->description() << "\n";
        std::abort();
    }
}

// The canvas rendered alone as a job renders it: a fresh compositor with the job's settings,
// everything rebuilt, the composite drawn at zoom 1.
platform::Image renderAlone(const std::shared_ptr<MNObjectsContainer>& canvas, bool likeThePNGJob)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    // With both automatic rebuilds switched off, the rendering happens once, at the explicit call
    // below, and not also in response to a change.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    compositor->setFlatnessToUseWhenFlatteningPaths(0.025);
    compositor->setContentsScale(1);
    // The two anti-aliasing settings apply to the PNG variant alone. The pixel comparisons in the
    // job benchmarks rely on this branch matching the job in question.
    if (likeThePNGJob) {
        compositor->setAntiAliasingEnabledForCoreGraphicsBasedContexts(true);
        compositor->setRenderAntiAliasingBitmapUnderlays(true);
    }
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The rebuild flag is false because the representations were rebuilt just above; true would
    // ask for that work a second time. No background colour is passed. The PNG variant hands over
    // an empty rectangle, the PSD variant the whole canvas.
    auto image =
        compositor
            ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                std::nullopt, likeThePNGJob ? platform::Rect(0, 0, 0, 0) : platform::Rect(0, 0, kSide, kSide), false, std::nullopt, 1);
    // Converted before the descriptor is torn down. Without an image the result is a null
    // platform::Image, which callers can recognise by its zero size or through isNull.
    platform::Image pixels = image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
    if (image)
        image->teardown();
    compositor->teardown();
    return pixels;
}

// Premultiplied BGRA to straight RGBA with the system's one (truncating) rule, written by
// libpng with its defaults.
std::vector<std::uint8_t> libpngDefaultFile(const platform::Image& pixels)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns a non-zero
    // value. The program stops here, so no half-written file is ever returned.
    if (setjmp(png_jmpbuf(png))) {
        std::cerr << "libpng failed\n";
        std::abort();
    }
    // Output goes into the vector through the pointer registered here, with no disk access in the
    // measured time. There is nothing to flush in memory, so the flush callback is null.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t length) {
            auto* target = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            target->insert(target->end(), bytes, bytes + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A single row buffer is reused for the whole picture; the loop overwrites all four bytes of
    // each pixel, so nothing carries over from the row before.
    std::vector<std::uint8_t> row(std::size_t(pixels.width()) * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        // The start of each row comes from bytesPerRow, since rows may be longer than width * 4.
        const std::uint8_t* in = pixels.data() + std::size_t(y) * pixels.bytesPerRow();
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint8_t a = in[4 * x + 3];
            // The index 2 - c reverses the colour order: c = 0 reads byte 2, which is red, and c =
            // 2 reads byte 0, which is blue. Alpha is needed to undo the premultiplication and is
            // then copied unchanged, because PNG stores straight colour.
            for (int c = 0; c < 3; ++c)
                row[4 * std::size_t(x) + std::size_t(c)] = platform::unpremultiplyComponent(in[4 * x + 2 - c], a);
            row[4 * std::size_t(x) + 3] = a;
        }
        png_write_row(png, row.data());
    }
    // Writes the remaining compressed data and the closing chunk, so the vector is a complete file
    // only after this call.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A null picture on either side counts as different, so a file that could not be decoded cannot
// pass. Both pictures must be in the same pixel format beforehand; the caller converts them to
// BGRA.
bool samePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height())
        return false;
    // Rows are compared one at a time over width * 4 bytes, because the two pictures may have
    // different row lengths and the padding holds no pixels.
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.data() + std::size_t(y) * a.bytesPerRow(), b.data() + std::size_t(y) * b.bytesPerRow(),
                        std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// The file is copied for looking at when MONDREL_BENCH_PICTURES names a folder.
void keepForLooking(const std::string& path, const std::string& name)
{
    // Without the variable nothing is copied. An existing picture from an earlier run is replaced.
    if (const char* folder = std::getenv("MONDREL_BENCH_PICTURES")) {
        fs::create_directories(folder);
        fs::copy_file(path, fs::path(folder) / name, fs::copy_options::overwrite_existing);
    }
}

// Adds up the entries directly inside the folder without going into subfolders, which suits a
// folder that holds nothing but files.
std::size_t bytesOfFolder(const std::string& folder)
{
    std::size_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        total += std::size_t(entry.file_size());
    return total;
}

// Shared body of the two render-only benchmarks. The document is built once outside the loop,
// while each iteration makes and discards its own compositor through renderAlone.
void BM_StyledRenderAlone(benchmark::State& state, bool likeThePNGJob)
{
    const int threads = threadsFor(state.range(0));
    // The limit holds for as long as this object lives, which is until the function returns. It is
    // declared before the document so that the setup runs under the same cap as the timed work.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = styledDocument();
    std::int64_t pixels = 0;
    for (auto _ : state) {
        const platform::Image image = renderAlone(document->primaryObjectsContainer(), likeThePNGJob);
        pixels = std::int64_t(image.width()) * image.height();
    }
    state.counters["threads"] = threads;
    state.counters["pixels"] = double(pixels);
    state.SetLabel(likeThePNGJob ? "20 styled objects rendered alone as the PNG job renders them"
                                 : "20 styled objects rendered alone as the PSD job renders them");
    document->teardown();
}

// Works in a fixed order: run the PNG-per-layer job for its sizes, run the PSD job once, check
// that file, then time the PSD job. The checks come first, so a wrong file ends in an error and
// never in a time.
void BM_StyledPSDJob(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = styledDocument();
    auto controller = MNExportController::create(document, 40);
    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    // Given the same background mode as the PSD job, because its number of files is used below as
    // the expected number of layers.
    auto layers = MNPNGLayersExportControllerJob::create();
    layers->setBackgroundColorMode(0);
    runJob(controller, layers);
    // For this job the temporary location is a folder, not a file. Its size and number of entries
    // have to be taken before it is removed a few lines down.
    const std::size_t layerPNGBytes = bytesOfFolder(layers->temporaryURLToSaveExecuteWithDocumentResultTo());
    const std::size_t layerCount = std::size_t(std::distance(fs::directory_iterator(layers->temporaryURLToSaveExecuteWithDocumentResultTo()),
                                                             fs::directory_iterator()));
    fs::remove_all(layers->temporaryURLToSaveExecuteWithDocumentResultTo());

    // The file reads back, with a layer per plane and the composite as its merged picture.
    runJob(controller, job);
    const std::string path = job->temporaryURLToSaveExecuteWithDocumentResultTo();
    const auto data = platform::FileSystem::readFile(path);
    std::string why;
    // The reader is called only if the file could be loaded; otherwise the result stays empty and
    // the test below reports it. The reason text is filled by the reader.
    const auto file = data ? psdtest::read(*data, &why) : std::nullopt;
    if (!file || file->layers.size() != layerCount) {
        state.SkipWithError(("the PSD does not read back with one layer per plane: " + why).c_str());
        return;
    }
    const platform::Image alone = renderAlone(document->primaryObjectsContainer(), false);
    // The sizes are compared first and the result guards both loops, so no pixel is read outside
    // either picture when they differ. The loops also stop at the first pixel that does not match.
    bool same = std::size_t(alone.width()) == file->width && std::size_t(alone.height()) == file->height;
    for (std::size_t y = 0; same && y < file->height; ++y)
        for (std::size_t x = 0; same && x < file->width; ++x) {
            // The rendered picture keeps four premultiplied bytes per pixel in the order blue,
            // green, red, alpha, while the merged picture has one plane per channel. Hence p[2] is
            // compared with plane 0, p[0] with plane 2 and p[3] with plane 3, each at y * width +
            // x.
            const std::uint8_t* p = alone.data() + y * alone.bytesPerRow() + 4 * x;
            const std::size_t i = y * file->width + x;
            same = file->merged[3][i] == p[3] && file->merged[0][i] == platform::unpremultiplyComponent(p[2], p[3]) &&
                   file->merged[1][i] == platform::unpremultiplyComponent(p[1], p[3]) &&
                   file->merged[2][i] == platform::unpremultiplyComponent(p[0], p[3]);
        }
    if (!same) {
        state.SkipWithError("the merged picture is not the composite rendered alone");
        return;
    }
    for (auto _ : state)
        runJob(controller, job);
    state.counters["threads"] = threads;
    state.counters["bytes"] = double(fs::file_size(path));
    state.counters["layer PNG bytes"] = double(layerPNGBytes);
    state.counters["layers"] = double(layerCount);
    // What follows the layer section: the merged picture.
    state.counters["merged bytes"] = double(data->size() - (26 + 4 + 4 + 4 + std::size_t(file->sectionLength)));
    state.SetLabel("PSD job, 20 styled objects, 1,000 x 1,000 px, rendering included");
    // The copy has to be taken before the next line deletes the job's file.
    keepForLooking(path, "styled-canvas.psd");
    fs::remove(path);
    controller->teardown();
    document->teardown();
}

// Compares the job's file with libpng's once before timing. The libpng file is there for that
// check and for its size; its writing time is measured in BM_StyledRenderAloneThenLibpngDefault.
void BM_StyledPNGJob(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = styledDocument();
    auto controller = MNExportController::create(document, 10);
    auto job = MNPNGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    runJob(controller, job);
    const std::string path = job->temporaryURLToSaveExecuteWithDocumentResultTo();
    // Both files hold the same pixels: the job's, and the composite written by libpng.
    const std::vector<std::uint8_t> theirs = libpngDefaultFile(renderAlone(document->primaryObjectsContainer(), true));
    const std::string theirsPath = scratch("libpng.png");
    platform::FileSystem::writeFile(theirsPath, theirs);
    // Both files go through the same decoder and the same conversion, so a difference can come
    // only from what the files hold.
    const bool same = samePixels(HVImageHelper::createImageRefFromFile(path).convertedToBGRA(),
                                 HVImageHelper::createImageRefFromFile(theirsPath).convertedToBGRA());
    fs::remove(theirsPath);
    if (!same) {
        state.SkipWithError("the job's file and libpng's do not hold the same pixels");
        return;
    }
    for (auto _ : state)
        runJob(controller, job);
    state.counters["threads"] = threads;
    state.counters["bytes"] = double(fs::file_size(path));
    state.counters["libpng default bytes"] = double(theirs.size());
    state.SetLabel("PNG job, 20 styled objects, 1,000 x 1,000 px, rendering included");
    keepForLooking(path, "styled-canvas.png");
    fs::remove(path);
    controller->teardown();
    document->teardown();
}

// The plain counterpart of BM_StyledPNGJob: each iteration renders afresh and encodes, but the
// file stays in memory, so no disk write is included.
void BM_StyledRenderAloneThenLibpngDefault(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = styledDocument();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = libpngDefaultFile(renderAlone(document->primaryObjectsContainer(), true)).size();
    state.counters["threads"] = threads;
    state.counters["bytes"] = double(bytes);
    state.SetLabel("the same rendered alone, then libpng with its defaults (in memory)");
    document->teardown();
}

// The registration below passes a function that takes nothing but the state, so these two wrappers
// fix the flag and give each variant its own name in the results.
void BM_StyledRenderAloneLikePSD(benchmark::State& state) { BM_StyledRenderAlone(state, false); }
void BM_StyledRenderAloneLikePNG(benchmark::State& state) { BM_StyledRenderAlone(state, true); }

// Each benchmark runs with one thread and then with the default number. Five repetitions of at
// least a second each are made, and only summary rows such as mean and median are printed. New
// benchmarks must read their thread count from range(0).
#define STYLED_BENCHMARK(name)                                                                                          \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true)

STYLED_BENCHMARK(BM_StyledRenderAloneLikePSD);
STYLED_BENCHMARK(BM_StyledPSDJob);
STYLED_BENCHMARK(BM_StyledRenderAloneLikePNG);
STYLED_BENCHMARK(BM_StyledPNGJob);
STYLED_BENCHMARK(BM_StyledRenderAloneThenLibpngDefault);

} // namespace
