// Export jobs run through the export controller against the same work done by hand in the same
// run: a 2,000 x 2,000 pt canvas of 1,000 filled shapes
// - as PNG at zoom 1: the job against the compositor's composite-image call and a plain libpng
//   write (default compression); both files must hold exactly the same pixels;
// - as PNG at zoom 1 with anti-aliasing 2 (drawn at 2x, reduced with Lanczos): against the
//   composite at 2x reduced by cairo (pixman's good filter) and the same libpng write; the
//   pictures must agree within half a percent;
// - three such canvases (1,000 x 1,000 pt, 500 shapes) as one PDF: the job against drawing the
//   same canvases into one cairo PDF surface by hand; both files must be the same bytes.
// Argument: threads (1, or 0 for every core). Wall time is the real time of one export, CPU the
// whole process's processor time, worker threads included.

#include "bench/support/PictureAgreement.h"
#include "bench/support/PrivateBenchHome.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNExportController.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The initialiser runs while the program's globals are set up, before main and so before any
// benchmark body. Nothing reads the value; only the call matters.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("export");

// Everything about a shape follows from its index, so equal count and side give equal drawings on
// each call. Side must be above 100, since the positions are taken modulo side - 100. The scale is
// at most 99 by 79, so a unit shape at the origin stays inside the canvas after it is moved.
void addShapes(const std::shared_ptr<MNObjectsContainer>& canvas, int count, double side)
{
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> shape;
        if (i % 2)
            shape = std::make_shared<MNEllipseObject>();
        else
            shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // For i = 60 on a 2,000 pt canvas: 60 * 37 = 2220 wraps at 1900 to x = 320, and 60 * 53 =
        // 3180 wraps to y = 1280. The scale for that shape is 40 by 40.
        const double x = std::fmod(i * 37.0, side - 100);
        const double y = std::fmod(i * 53.0, side - 100);
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                          platform::transformMakeTranslation(x, y)));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        // Each channel wraps at 256 and is divided down to 0..1: i = 4 gives 28, 196 and 116 out
        // of 255. Alpha is 1, so partly covered pixels come from shape edges, not from the fills.
        fill->setColor(platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1));
        shape->filterCollection()->setFilters({fill});
        canvas->addObject(shape);
    }
}

std::shared_ptr<MNDocument> pngDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(2000, 2000));
    addShapes(document->primaryObjectsContainer(), 1000, 2000);
    return document;
}

// The primary canvas plus two added ones make the three pages. They carry identical shapes,
// because addShapes gets the same count and side for each.
std::shared_ptr<MNDocument> pdfDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(1000, 1000));
    addShapes(document->primaryObjectsContainer(), 500, 1000);
    for (int i = 0; i < 2; ++i) {
        auto canvas = document->addNewObjectsContainer();
        canvas->setSize(platform::Size(1000, 1000));
        addShapes(canvas, 500, 1000);
    }
    return document;
}

// Zero or a negative argument means TBB's default concurrency; a positive one is taken as it is.
int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

// Only builds a path and creates nothing. The process id keeps two runs at the same time from
// writing over each other's files.
std::string scratch(const std::string& name)
{
    return (fs::temp_directory_path() / ("mondrel-export-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// --- Ours ---------------------------------------------------------------------------------------

void runJob(const std::shared_ptr<MNExportController>& controller, const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    // The completion callback writes both variables by reference, so this frame has to stay alive
    // until the callback has run.
    bool done = false;
    std::optional<platform::Error> error;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, nullptr, [&](const std::optional<platform::Error>& e) {
            error = e;
            done = true;
        });
    // runUntil can come back with done still false, so the loop enters it again. The function
    // returns only after the callback has run, which makes the asynchronous export a blocking call
    // that can be timed.
    while (!done)
        platform::RunLoop::main().runUntil([&] { return done; }, 600);
    // A failed export ends the whole process, so it can never be counted as a very fast iteration.
    if (error) {
        std::cerr << "export failed: " << error->description() << "\n";
        std::abort();
    }
}

// --- By hand --------------------------------------------------------------------------------------

// An export compositor set up as the jobs set theirs up.
std::shared_ptr<MNCompositor> exportCompositor(const std::shared_ptr<MNObjectsContainer>& canvas, double contentsScale,
                                               bool underlays)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    // With both automatic rebuilds off, the callers ask for the rendering themselves: pngByHand
    // and pdfByHand each call the synchronous rebuild before they draw. Both also tear the
    // compositor down when they are done with it.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    compositor->setFlatnessToUseWhenFlatteningPaths(0.025);
    compositor->setContentsScale(contentsScale);
    compositor->setAntiAliasingEnabledForCoreGraphicsBasedContexts(true);
    compositor->setRenderAntiAliasingBitmapUnderlays(underlays);
    return compositor;
}

// Premultiplied BGRA rows to straight RGBA, written with libpng's defaults.
void writePlainPNG(const std::string& path, const std::uint8_t* bgra, int width, int height, std::size_t stride)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handlers were passed above, so libpng's default one jumps back here when a later
    // call fails. The process then stops instead of leaving half a file to compare.
    if (setjmp(png_jmpbuf(png))) {
        std::cerr << "libpng failed\n";
        std::abort();
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found through the stride, not width * 4, because an image or a cairo surface
        // may pad its rows.
        const std::uint8_t* in = bgra + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Alpha is the fourth byte in both layouts, while blue and red change places: output
            // channel c reads input byte 2 - c, so red comes from byte 2 and blue from byte 0.
            const std::uint8_t a = in[4 * x + 3];
            std::uint8_t* out = &row[4 * std::size_t(x)];
            // A fully transparent pixel has no colour to recover by dividing by alpha, so it is
            // written as four zeros.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // The system's one un-premultiply rule (truncating), as every encoder of ours uses.
            for (int c = 0; c < 3; ++c)
                out[c] = platform::unpremultiplyComponent(in[4 * x + 2 - c], a);
            out[3] = a;
        }
        // libpng is finished with the row's bytes when this returns, so one buffer serves the
        // whole picture.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    // libpng does not close a file handed to png_init_io, so the file is closed separately, after
    // the last write.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Both modes take the same path up to the composite. At scale 2 the 2,000 pt canvas becomes 4,000
// x 4,000 pixels, which cairo then halves; at scale 1 the pixels go straight to the PNG writer.
void pngByHand(const std::shared_ptr<MNObjectsContainer>& canvas, bool antiAliasingTwo, const std::string& path)
{
    const double scale = antiAliasingTwo ? 2 : 1;
    auto compositor = exportCompositor(canvas, scale, true);
    // Must come before the composite: automatic rebuilds are off, and the composite call below is
    // told not to rebuild before drawing.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto image =
        compositor
            ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                std::nullopt, platform::Rect(0, 0, 0, 0), false, std::nullopt, scale);
    // The converted pixels are held in an image of their own, which is still read after the
    // composite image and the compositor are torn down.
    const platform::Image pixels = image->createCGImageRef().convertedToBGRA();
    image->teardown();
    compositor->teardown();
    if (!antiAliasingTwo) {
        writePlainPNG(path, pixels.data(), pixels.width(), pixels.height(), pixels.bytesPerRow());
        return;
    }
    const int width = pixels.width() / 2;
    const int height = pixels.height() / 2;
    // cairo wraps these pixels without copying them, so they must outlive the source surface. The
    // cast only satisfies cairo's signature, as the source is just read. ARGB32 is a native-endian
    // word, which lies in memory as B, G, R, A on a little-endian machine.
    cairo_surface_t* source = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(pixels.data()), CAIRO_FORMAT_ARGB32,
                                                                  pixels.width(), pixels.height(), int(pixels.bytesPerRow()));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    // The scale has to be set before the source: cairo fixes a source to the transform in force
    // when it is set. In the other order the picture would be painted at full size and cropped to
    // its top left quarter.
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it can
    // only be chosen after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // cairo requires a flush before a surface's pixels are read directly.
    cairo_surface_flush(target);
    writePlainPNG(path, cairo_image_surface_get_data(target), width, height, std::size_t(cairo_image_surface_get_stride(target)));
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

// Both PDFs get these same values. A PDF records its creation date, so taking the current time
// would make the byte comparison depend on the clock.
platform::VectorOutputOptions fixedOptions()
{
    platform::VectorOutputOptions options;
    options.creator = "Mondrel";
    options.creationDate = "2024-01-31T12:00:00Z";
    return options;
}

// One PDF context lives across the loop, while each canvas gets its own compositor and drawing
// context, torn down before the next. The document must have at least one canvas, because the
// first one creates the PDF.
void pdfByHand(const std::shared_ptr<MNDocument>& document, const std::string& path)
{
    std::unique_ptr<platform::GraphicsContext> pdf;
    auto provider = MNDrawingContextProvider::create();
    for (const auto& canvas : document->objectsContainers()) {
        auto compositor = exportCompositor(canvas, 1, true);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const platform::Rect page(platform::Point(0, 0), canvas->size());
        // The first page comes with the new context, so beginPage is called only for the second
        // and third canvases.
        if (!pdf)
            pdf = platform::GraphicsContext::createPDF(page, fixedOptions());
        else
            pdf->beginPage(&page);
        auto context = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(
            provider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
                pdf.get(), std::int64_t(page.size.width), std::int64_t(page.size.height), 1));
        context->setIsVectorContext(true);
        context->setBlendModeToReplacementBlendModeMap(MNBaseCoreGraphicsDrawingContext::BlendModeMap{{27, 2}});
        compositor
            ->drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
                std::nullopt, platform::Rect(0, 0, 0, 0), true, std::nullopt, *context, true, 1);
        context->teardown();
        compositor->teardown();
    }
    // The bytes are taken after close, because a PDF's cross-reference table and trailer come at
    // the end of the file.
    pdf->endPage();
    pdf->close();
    platform::FileSystem::writeFile(path, pdf->outputData());
    provider->teardown();
}

// --- Agreement ------------------------------------------------------------------------------------

platform::Image decoded(const std::string& path)
{
    return HVImageHelper::createImageRefFromFile(path).convertedToBGRA();
}

// Returns false after marking the benchmark as skipped when sizes or, in exact mode, pixels
// differ. Otherwise picturesAgree decides, in both modes.
bool pngsAgree(benchmark::State& state, const std::string& oursPath, const std::string& theirsPath, bool exact)
{
    const platform::Image a = decoded(oursPath);
    const platform::Image b = decoded(theirsPath);
    // This comes first because the later steps walk both images with the width and height of the
    // first.
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height()) {
        state.SkipWithError("the two files are not pictures of the same size");
        return false;
    }
    const double difference = bench::meanDifference(a.data(), a.bytesPerRow(), b.data(), b.bytesPerRow(),
                                                    std::size_t(a.width()), std::size_t(a.height()));
    if (exact) {
        // Rows are compared one at a time and only over width * 4 bytes, so different strides or
        // padding do not count as different pixels.
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.data() + std::size_t(y) * a.bytesPerRow(), b.data() + std::size_t(y) * b.bytesPerRow(),
                            std::size_t(a.width()) * 4) != 0) {
                state.SkipWithError("the two files hold different pixels");
                return false;
            }
    }
    auto summary = [&](const platform::Image& image) {
        return bench::summarize(image.data(), std::size_t(image.width()), std::size_t(image.height()), image.bytesPerRow());
    };
    bench::PictureSummary ours = summary(a);
    bench::PictureSummary theirs = summary(b);
    if (!exact) {
        // Lanczos spreads an edge over a few more pixels than cairo's filter (faint rings and
        // tails): the coverage counts the pixels at least half covered, where the two agree.
        auto shown = [](const platform::Image& image) {
            std::uint64_t count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.data()[std::size_t(y) * image.bytesPerRow() + 4 * std::size_t(x) + 3] >= 128;
            // A percentage of all pixels: 1,000,000 shown out of 2,000 x 2,000 gives 25.
            return 100.0 * double(count) / (double(image.width()) * image.height());
        };
        // Both summaries are replaced together, so the two coverages are still measured by the
        // same rule.
        ours.coverage = shown(a);
        theirs.coverage = shown(b);
    }
    return bench::picturesAgree(state, ours, theirs, difference);
}

// --- Benchmarks ------------------------------------------------------------------------------------

void pngBenchmark(benchmark::State& state, bool ours, bool antiAliasingTwo)
{
    const int threads = threadsFor(state.range(0));
    // The limit holds for as long as this object lives, so it covers the comparison and the timed
    // loop and ends with the function.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = pngDocument();
    auto controller = MNExportController::create(document, 10);
    auto job = MNPNGExportControllerJob::create();
    job->setAntiAliasingFactor(antiAliasingTwo ? 2 : 1);
    const std::string byHand = scratch(antiAliasingTwo ? "aa2.png" : "aa1.png");
    // The pictures must agree before anything is timed.
    runJob(controller, job);
    // The canvas is taken from the controller's document, so the work by hand draws what the
    // controller exports.
    pngByHand(controller->document()->primaryObjectsContainer(), antiAliasingTwo, byHand);
    if (!pngsAgree(state, job->temporaryURLToSaveExecuteWithDocumentResultTo(), byHand, !antiAliasingTwo))
        return;
    // Only the chosen side runs in here. Building the document and the first run of both sides
    // stay outside the measured time, and each iteration reuses the same controller and job.
    for (auto _ : state) {
        if (ours)
            runJob(controller, job);
        else
            pngByHand(controller->document()->primaryObjectsContainer(), antiAliasingTwo, byHand);
    }
    state.counters["threads"] = threads;
    state.SetLabel(std::string(ours ? "PNG job" : "composite + libpng") + (antiAliasingTwo ? ", anti-aliasing 2" : "") +
                   ", 1,000 shapes, 2,000 x 2,000 pt");
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(byHand);
    controller->teardown();
    document->teardown();
}

void BM_PNGJob(benchmark::State& state) { pngBenchmark(state, true, false); }
void BM_PNGByHand(benchmark::State& state) { pngBenchmark(state, false, false); }
void BM_PNGJobAntiAliasing2(benchmark::State& state) { pngBenchmark(state, true, true); }
void BM_PNGByHandAt2xDownscaledByCairo(benchmark::State& state) { pngBenchmark(state, false, true); }

void pdfBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = pdfDocument();
    auto controller = MNExportController::create(document, 20);
    auto job = MNPDFExportControllerJob::create();
    // Has to be set before the first run, or the job's file would not carry the same creator and
    // date as the one made by hand.
    job->setVectorOutputOptions(fixedOptions());
    const std::string byHand = scratch("pages.pdf");
    runJob(controller, job);
    pdfByHand(controller->document(), byHand);
    const auto a = platform::FileSystem::readFile(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const auto b = platform::FileSystem::readFile(byHand);
    if (!a || !b || *a != *b) {
        state.SkipWithError("the two PDF files differ");
        return;
    }
    for (auto _ : state) {
        if (ours)
            runJob(controller, job);
        else
            pdfByHand(controller->document(), byHand);
    }
    state.counters["threads"] = threads;
    // Measured on the job's first file; the comparison above showed the other to be identical, so
    // the count holds for both sides.
    state.counters["bytes"] = double(a->size());
    state.SetLabel(std::string(ours ? "PDF job" : "one cairo PDF by hand") + ", 3 canvases of 500 shapes, 1,000 x 1,000 pt");
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(byHand);
    controller->teardown();
    document->teardown();
}

void BM_PDFJobThreeCanvases(benchmark::State& state) { pdfBenchmark(state, true); }
void BM_PDFByHandThreeCanvases(benchmark::State& state) { pdfBenchmark(state, false); }

// Each name is registered twice, for one thread and for every core, so the six names below give
// twelve runs. Real time decides how many iterations fill the minimum of 3 seconds, because the
// calling thread's own processor time would miss work done by other threads.
#define EXPORT_BENCHMARK(name)                                                                                          \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3)

EXPORT_BENCHMARK(BM_PNGJob);
EXPORT_BENCHMARK(BM_PNGByHand);
EXPORT_BENCHMARK(BM_PNGJobAntiAliasing2);
EXPORT_BENCHMARK(BM_PNGByHandAt2xDownscaledByCairo);
EXPORT_BENCHMARK(BM_PDFJobThreeCanvases);
EXPORT_BENCHMARK(BM_PDFByHandThreeCanvases);

} // namespace
