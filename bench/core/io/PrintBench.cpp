// Printing against exporting, in the same run: four 1,000 x 1,000 pt canvases of 500 filled
// shapes each
// - printed as a 2 x 2 grid onto one page of a PDF (the print view's whole run: page range,
//   compositors made and rendered, the page drawn) at 72 dpi on paper where each canvas fits its
//   cell at full size;
// - against the PDF export job of the same four canvases (one page each, image scale 1) through
//   the export controller.
// Before timing, the printed page and the four exported pages, rendered by poppler at a quarter
// point per pixel and the exported ones laid out as the grid, must show the same picture.
// Argument: threads (1, or 0 for every core). Wall time is the real time of one run, CPU the
// whole process's processor time, worker threads included.

#include "bench/support/PictureAgreement.h"
#include "bench/support/PrivateBenchHome.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/io/MNExportController.h"
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/PdfDocument.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <filesystem>

namespace {

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("print");

constexpr double kSide = 1000;
// A whole number of pixels at kPixelsPerPoint, so both pictures sample the same grid.
constexpr double kPaperMargin = 48;
constexpr double kPixelsPerPoint = 0.25;

int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

void addShapes(const std::shared_ptr<MNObjectsContainer>& canvas, int count, int seed)
{
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> shape;
        if ((i + seed) % 2)
            shape = std::make_shared<MNEllipseObject>();
        else
            shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        const double x = std::fmod((i + seed) * 37.0, kSide - 100);
        const double y = std::fmod((i + 3 * seed) * 53.0, kSide - 100);
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                          platform::transformMakeTranslation(x, y)));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(platform::Color::rgb(((i + seed) * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1));
        shape->filterCollection()->setFilters({fill});
        canvas->addObject(shape);
    }
}

std::shared_ptr<MNDocument> fourCanvases()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    for (int i = 0; i < 4; ++i) {
        auto canvas = i == 0 ? document->primaryObjectsContainer() : document->addNewObjectsContainer();
        canvas->setSize(platform::Size(kSide, kSide));
        addShapes(canvas, 500, i * 7);
    }
    return document;
}

std::vector<std::string> identifiersOf(const MNDocument& document)
{
    std::vector<std::string> identifiers;
    for (const auto& canvas : document.objectsContainers())
        identifiers.push_back(canvas->uniqueIdentifier());
    return identifiers;
}

platform::VectorOutputOptions fixedOptions()
{
    platform::VectorOutputOptions options;
    options.creator = "Mondrel";
    options.creationDate = "2024-01-31T12:00:00Z";
    return options;
}

std::vector<std::uint8_t> printGrid(const std::shared_ptr<MNDocument>& document)
{
    MNPrintInfo info;
    info.paperSize = platform::Size(2 * kSide + 2 * kPaperMargin, 2 * kSide + 2 * kPaperMargin);
    info.imageablePageBounds = platform::Rect(kPaperMargin, kPaperMargin, 2 * kSide, 2 * kSide);
    info.printSettings = MNPrintOptions::initialSettings();
    info.printSettings[kMNRasterDPIKey] = platform::Value(72.0f);
    info.printSettings[kMNColumnsPerPageKey] = platform::Value(std::int64_t(2));
    info.printSettings[kMNRowsPerPageKey] = platform::Value(std::int64_t(2));
    platform::ValueArray identifiers;
    for (const auto& identifier : identifiersOf(*document))
        identifiers.emplace_back(identifier);
    info.printSettings[kMNObjectContainerIdentifiersToPrintKey] = platform::Value(std::move(identifiers));
    auto operation = MNPrintOperation::create(std::move(info));
    auto view = MNMacPrintView::initWithDocument(document);
    view->setPrintOperation(operation);
    auto data = operation->pdfDataByPrintingView(*view, fixedOptions());
    return data ? std::move(*data) : std::vector<std::uint8_t>();
}

void runJob(const std::shared_ptr<MNExportController>& controller, const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    bool done = false;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, nullptr, [&](const std::optional<platform::Error>&) { done = true; });
    while (!done)
        platform::RunLoop::main().runUntil([&] { return done; }, 600);
}

// The printed page, and the exported pages laid out as the grid, at kPixelsPerPoint.
platform::Image printedPicture(const std::vector<std::uint8_t>& pdf)
{
    auto document = platform::PdfDocument::createWithData(pdf);
    if (!document || (*document)->pageCount() != 1)
        return {};
    const int side = int(2 * kSide * kPixelsPerPoint);
    const double paper = (2 * kSide + 2 * kPaperMargin) * kPixelsPerPoint;
    const double margin = kPaperMargin * kPixelsPerPoint;
    // The page is drawn so that its imageable area fills the picture.
    auto picture = platform::GraphicsContext::createBitmap(platform::Size(side, side));
    const platform::Image page = (*document)->renderPage(0, int(paper), int(paper), paper, paper);
    picture->drawImage(platform::Rect(-margin, -margin, paper, paper), page);
    return picture->makeImageCopy();
}

platform::Image exportedPicture(const std::vector<std::uint8_t>& pdf)
{
    auto document = platform::PdfDocument::createWithData(pdf);
    if (!document || (*document)->pageCount() != 4)
        return {};
    const int cell = int(kSide * kPixelsPerPoint);
    auto picture = platform::GraphicsContext::createBitmap(platform::Size(2 * cell, 2 * cell));
    for (int i = 0; i < 4; ++i) {
        const platform::Image page = (*document)->renderPage(i, cell, cell, cell, cell);
        // Row by row from the top, left to right; the picture's y runs up.
        picture->drawImage(platform::Rect((i % 2) * cell, (1 - i / 2) * cell, cell, cell), page);
    }
    return picture->makeImageCopy();
}

bool agree(benchmark::State& state, const platform::Image& a, const platform::Image& b)
{
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height()) {
        state.SkipWithError("a PDF could not be read back");
        return false;
    }
    const platform::Image x = a.convertedToBGRA(), y = b.convertedToBGRA();
    const auto ours = bench::summarize(x.data(), std::size_t(x.width()), std::size_t(x.height()), x.bytesPerRow());
    const auto theirs = bench::summarize(y.data(), std::size_t(y.width()), std::size_t(y.height()), y.bytesPerRow());
    const double difference = bench::meanDifference(x.data(), x.bytesPerRow(), y.data(), y.bytesPerRow(),
                                                    std::size_t(x.width()), std::size_t(x.height()));
    return bench::picturesAgree(state, ours, theirs, difference);
}

void printBenchmark(benchmark::State& state, bool print)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = fourCanvases();
    auto controller = MNExportController::create(document, 20);
    auto job = MNPDFExportControllerJob::create();
    job->setVectorOutputOptions(fixedOptions());
    job->setObjectContainerIdentifiersToExport(identifiersOf(*document));
    runJob(controller, job);
    const auto exported = platform::FileSystem::readFile(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const auto printed = printGrid(document);
    if (!exported || !agree(state, printedPicture(printed), exportedPicture(*exported)))
        return;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (print) {
            bytes = printGrid(document).size();
        } else {
            runJob(controller, job);
            bytes = std::filesystem::file_size(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        }
    }
    state.counters["threads"] = threads;
    state.counters["bytes"] = double(bytes);
    state.SetLabel(std::string(print ? "print, 2 x 2 grid on one page" : "PDF export job, one page per canvas") +
                   ", 4 canvases of 500 shapes, 1,000 x 1,000 pt");
    std::filesystem::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    controller->teardown();
    document->teardown();
}

void BM_PrintFourCanvasesAsGrid(benchmark::State& state) { printBenchmark(state, true); }
void BM_PDFExportJobFourCanvases(benchmark::State& state) { printBenchmark(state, false); }

BENCHMARK(BM_PrintFourCanvasesAsGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_PDFExportJobFourCanvases)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);

} // namespace
