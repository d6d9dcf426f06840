// PDF and EPS export: pages, sizes and order read back by poppler, background objects, blend
// modes each format can hold, the size limit, repeatable bytes, Ghostscript's rendering of the
// EPS against our PNG, and the compositor's one-page outputs.

#include "ExportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNCompositorPDFEPSGeneration.h"
#include "core/io/MNCompositorPDFWriter.h"
#include "core/io/MNEPSExportControllerJob.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imageio/PdfDocument.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace exporttest;

namespace {

// Fixes the creator and the creation date written into exported files. With the current time
// instead, two exports of the same document could differ in their bytes.
platform::VectorOutputOptions fixedDate()
{
    platform::VectorOutputOptions options;
    options.creator = "Mondrel";
    options.creationDate = "2024-01-31T12:00:00Z";
    return options;
}

// The first page of a PDF drawn at one pixel per point.
platform::Image firstPage(const std::vector<std::uint8_t>& pdf)
{
    // EXPECT only records a failure and ASSERT cannot be used in a function that returns a value,
    // so the missing document is handled by hand. Callers get an empty image and check isNull()
    // before reading pixels.
    auto document = platform::PdfDocument::createWithData(pdf);
    EXPECT_TRUE(document);
    if (!document)
        return {};
    const platform::Size size = (*document)->firstPageSize();
    return (*document)->renderFirstPage(int(size.width), int(size.height), size.width, size.height);
}

// Builds a compositor for the canvas and renders it before returning. Automatic rebuilds are
// switched off first, so the single explicit rebuild decides what the outputs are made from.
std::shared_ptr<MNCompositor> renderedCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

// Exports a document through a job and collects the result paths, so that the files are deleted
// after the test. Renderings made from those results go into the separate folder instead.
class VectorExport : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so files listed before the failure are still deleted. A path
    // that was never written does no harm, because fs::remove just answers false for it.
    void TearDown() override
    {
        for (const auto& path : m_remove)
            fs::remove(path);
    }
    // Exports with the job and answers the result file's bytes (removed after the test).
    std::vector<std::uint8_t> exportBytes(const std::shared_ptr<MNDocument>& document,
                                          const std::shared_ptr<MNVectorExportControllerJob>& job)
    {
        // Replaces the job's output options before it runs, so results from this helper carry the
        // fixed date.
        job->setVectorOutputOptions(fixedDate());
        const RunResult result = exportJob(document, job);
        // A failed export is recorded but does not stop the helper; it goes on to list and read
        // the path, and callers see whatever bytes were there.
        EXPECT_FALSE(result.error) << (result.error ? result.error->description() : "");
        m_remove.push_back(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        return readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    }
    // Result files to delete in TearDown. Tests that call exportJob directly add their paths
    // themselves.
    std::vector<std::string> m_remove;
    TemporaryFolder folder;
};

TEST_F(VectorExport, CanvasesBecomePagesOfOnePDFInTheChosenOrder)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = document->primaryObjectsContainer();
    first->setSize(platform::Size(100, 50));
    auto second = addCanvas(document, platform::Size(200, 80));
    auto third = addCanvas(document, platform::Size(50, 40));
    // The three canvases differ in size, so the page sizes alone show which canvas became which
    // page.
    for (const auto& canvas : {first, second, third})
        shape<MNRectObject>(canvas, platform::Rect(5, 5, 20, 20), platform::Color::rgb(1, 0, 0));

    // An empty "chosen" means no choice was made, which exports the whole document. The pages are
    // the expected sizes in points, in page order.
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> chosen;
        double zoom;
        std::vector<std::pair<double, double>> pages;
    };
    // Sizes are the canvas times the zoom: 200 x 80 at 2 gives 400 x 160, and 100 x 50 at 0.5
    // gives 50 x 25. An identifier that matches no canvas is passed over without an error.
    const Case cases[] = {
        {"every canvas when none is chosen", std::nullopt, 1, {{100, 50}, {200, 80}, {50, 40}}},
        {"the chosen order", std::vector<std::string>{third->uniqueIdentifier(), first->uniqueIdentifier(), second->uniqueIdentifier()},
         1, {{50, 40}, {100, 50}, {200, 80}}},
        {"one chosen canvas at zoom 2", std::vector<std::string>{second->uniqueIdentifier()}, 2, {{400, 160}}},
        {"gone canvases are left out", std::vector<std::string>{"gone", first->uniqueIdentifier()}, 0.5, {{50, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = MNPDFExportControllerJob::create();
        job->setObjectContainerIdentifiersToExport(c.chosen);
        job->setZoomFactor(c.zoom);
        exportBytes(document, job);
        const PdfInfo info = pdfInfo(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        EXPECT_EQ(info.pages, int(c.pages.size()));
        EXPECT_EQ(info.pageSizes, c.pages);
    }
    document->teardown();
}

TEST_F(VectorExport, APageIsTheCanvasTimesTheZoomInPointsInBothFormats)
{
    auto document = sceneDocument(platform::Size(500, 300));
    auto pdf = MNPDFExportControllerJob::create();
    pdf->setZoomFactor(2);
    exportBytes(document, pdf);
    EXPECT_EQ(pdfInfo(pdf->temporaryURLToSaveExecuteWithDocumentResultTo()).pageSizes,
              (std::vector<std::pair<double, double>>{{1000, 600}}));
    auto eps = MNEPSExportControllerJob::create();
    eps->setZoomFactor(2);
    const std::string text = textOf(exportBytes(document, eps));
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins with this header.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 1000 600"), std::string::npos);
    const std::string png = folder.file("eps.png");
    // At 72 dpi one point becomes one pixel, so the picture must measure the same 1000 x 600 as
    // the bounding box.
    ASSERT_TRUE(renderEPSToPNG(eps->temporaryURLToSaveExecuteWithDocumentResultTo(), 72, png));
    const auto id = identify(png);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->width, 1000);
    EXPECT_EQ(id->height, 600);
    document->teardown();
}

TEST_F(VectorExport, BackgroundObjectsAreLeftOutAlsoInsideGroups)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(60, 40));
    auto background = MNBackgroundObject::create(canvas);
    addFill(background, platform::Color::rgb(0, 0.5, 0));
    auto group = MNGroupObject::create(canvas);
    // The background object reaches the canvas only through this group, so leaving it out requires
    // looking inside groups and not just at the top level.
    group->addSubObject(background);
    group->addSubObject(shape<MNRectObject>(canvas, platform::Rect(0, 0, 20, 20), platform::Color::rgb(1, 0, 0), false));
    canvas->addObject(group);
    for (bool include : {true, false}) {
        SCOPED_TRACE(include);
        auto job = MNPDFExportControllerJob::create();
        // With this mode no background colour fills the page, so an uncovered pixel stays fully
        // transparent. That is how the test below tells a missing background object from a drawn
        // one.
        job->setBackgroundColorMode(0);
        job->setShowBackgroundObjects(include);
        const platform::Image page = firstPage(exportBytes(document, job));
        ASSERT_FALSE(page.isNull());
        const Pixel outside = pixelAt(page, 50, 5);
        // Canvas y runs upwards while image rows run downwards. Row 30 of 40 is therefore height
        // 10, inside the rectangle that covers 0 to 20, and the point at column 50 lies outside
        // it.
        const Pixel rect = pixelAt(page, 10, 30);
        EXPECT_TRUE(near(rect, 255, 0, 0));
        if (include) {
            // The green of 0.5 is 127.5 out of 255, hence 128.
            EXPECT_TRUE(outside.a == 255 && near(outside, 0, 128, 0)) << outside.g;
        } else {
            EXPECT_EQ(outside.a, 0);
        }
    }
    document->teardown();
}

// Plus lighter has no PDF equivalent and is drawn as screen there; EPS output keeps it.
TEST_F(VectorExport, PlusLighterIsScreenInPDFAndKeptInEPS)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(60, 40));
    // Half grey on half grey separates the two modes clearly: screen gives 1 - 0.5 * 0.5 = 0.75,
    // or 191, while adding gives 1.0, or 255.
    canvas->setBackgroundColor(platform::Color::rgb(0.5, 0.5, 0.5, 1));
    auto lighter = shape<MNRectObject>(canvas, platform::Rect(10, 10, 40, 20), platform::Color::rgb(0.5, 0.5, 0.5));
    lighter->setBlendMode(27);

    auto pdf = MNPDFExportControllerJob::create();
    const platform::Image page = firstPage(exportBytes(document, pdf));
    ASSERT_FALSE(page.isNull());
    // screen(0.5, 0.5) = 0.75; plus lighter would be 1.0.
    EXPECT_TRUE(near(pixelAt(page, 30, 20), 191, 191, 191, 3)) << pixelAt(page, 30, 20).r;
    // This pixel lies outside the rectangle and must stay plain background grey, which shows that
    // the difference in the middle comes from blending.
    EXPECT_TRUE(near(pixelAt(page, 3, 3), 128, 128, 128, 3));

    auto eps = MNEPSExportControllerJob::create();
    exportBytes(document, eps);
    const std::string png = folder.file("lighter.png");
    ASSERT_TRUE(renderEPSToPNG(eps->temporaryURLToSaveExecuteWithDocumentResultTo(), 72, png));
    const platform::Image rendered = HVImageHelper::createImageRefFromFile(png);
    ASSERT_FALSE(rendered.isNull());
    // The sum 0.5 + 0.5 reaches full white, so the mode survived into the EPS.
    EXPECT_TRUE(near(pixelAt(rendered, 30, 20), 255, 255, 255, 3)) << pixelAt(rendered, 30, 20).r;
    EXPECT_TRUE(near(pixelAt(rendered, 3, 3), 128, 128, 128, 3));

    // The compositor's direct PDF writer replaces nothing either.
    auto writer = MNCompositorPDFWriter::create(renderedCompositor(canvas), 1, 1);
    const platform::Image direct =
        firstPage(writer->generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(canvas->backgroundColor(), true));
    writer->teardown();
    ASSERT_FALSE(direct.isNull());
    // Only rules out the screen result. Which value the PDF renderer draws for the kept mode is
    // not fixed here.
    EXPECT_FALSE(near(pixelAt(direct, 30, 20), 191, 191, 191, 3));
    document->teardown();
}

TEST_F(VectorExport, CanvasesTooLargeAreRefusedInBothFormats)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto huge = document->primaryObjectsContainer();
    // The zoom of 2 set below makes this 66000 points wide. No canvas is chosen at first, so the
    // large one is part of the export.
    huge->setSize(platform::Size(33000, 100));
    auto small = addCanvas(document, platform::Size(30, 20));
    // Both jobs are cast to their common base because a braced list in a range-based for needs a
    // single element type.
    for (const auto& job : {std::static_pointer_cast<MNVectorExportControllerJob>(MNPDFExportControllerJob::create()),
                            std::static_pointer_cast<MNVectorExportControllerJob>(MNEPSExportControllerJob::create())}) {
        SCOPED_TRACE(job->className());
        job->setZoomFactor(2);
        const RunResult refused = exportJob(document, job);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->code, 1501);
        // A refused job has no result file, which it reports as a size of -1.
        EXPECT_EQ(job->byteSizeOfTemporaryResult(), -1);
        // The same job runs again after its refusal, so a failure must leave it usable. With only
        // the small canvas chosen, the large one in the document no longer matters.
        job->setObjectContainerIdentifiersToExport(std::vector<std::string>{small->uniqueIdentifier()});
        EXPECT_FALSE(exportJob(document, job).error);
        EXPECT_GT(job->byteSizeOfTemporaryResult(), 0);
        m_remove.push_back(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    }
    // The image scale counts too: 40000 x 1 at zoom 1 and 2 x 72 dpi.
    huge->setSize(platform::Size(1000, 40000));
    auto pdf = MNPDFExportControllerJob::create();
    // The small canvas comes first and would fit by itself, yet one canvas that is too large
    // refuses the whole export.
    pdf->setObjectContainerIdentifiersToExport(std::vector<std::string>{small->uniqueIdentifier(), huge->uniqueIdentifier()});
    // 144 dpi is an image scale of 2, so the 40000 points count as 80000 although the zoom is
    // untouched.
    pdf->setDpi(144);
    const RunResult both = exportJob(document, pdf);
    ASSERT_TRUE(both.error);
    EXPECT_EQ(both.error->code, 1501);
    document->teardown();
}

TEST_F(VectorExport, PDFBytesRepeatOnceTheCreationDateIsFixed)
{
    auto document = sceneDocument();
    // Two separate jobs export the same document, so equal bytes also mean that nothing specific
    // to a job ends up in the file.
    auto first = MNPDFExportControllerJob::create();
    auto second = MNPDFExportControllerJob::create();
    const auto a = exportBytes(document, first);
    const auto b = exportBytes(document, second);
    // Two empty results would compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The year comes from fixedDate(); finding it shows that the options really reached the
    // written file.
    EXPECT_NE(textOf(a).find("2024"), std::string::npos);
    document->teardown();
}

// Ghostscript's rendering of our EPS matches the PNG of the same canvas.
TEST_F(VectorExport, TheEPSRenderedByGhostscriptMatchesOurPNG)
{
    auto document = sceneDocument();
    auto eps = MNEPSExportControllerJob::create();
    exportBytes(document, eps);
    const std::string rendered = folder.file("scene-eps.png");
    ASSERT_TRUE(renderEPSToPNG(eps->temporaryURLToSaveExecuteWithDocumentResultTo(), 72, rendered));
    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    m_remove.push_back(png->temporaryURLToSaveExecuteWithDocumentResultTo());

    const platform::Image ours = HVImageHelper::createImageRefFromFile(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    const platform::Image theirs = HVImageHelper::createImageRefFromFile(rendered);
    // The loop below reads both images at the same coordinates, so their sizes have to agree
    // before it starts.
    ASSERT_EQ(ours.width(), theirs.width());
    ASSERT_EQ(ours.height(), theirs.height());
    // A long long, because up to 255 per pixel adds up beyond an int on large images.
    long long total = 0;
    int far = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const Pixel p = pixelAt(ours, x, y);
            const Pixel q = pixelAt(theirs, x, y);
            // A pixel's difference is that of its worst colour channel, so an error in a single
            // channel is not averaged away. Alpha is not compared.
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            total += d;
            if (d > 48)
                ++far;
        }
    const double pixels = double(ours.width()) * ours.height();
    // Edges differ by their anti-aliasing; the areas agree.
    EXPECT_LT(double(total) / pixels, 3.0);
    // The average alone could miss a small wrong area: 2% of the pixels off by 100 add only 2.0 to
    // it and pass the limit of 3.0. Their share of 0.02 fails here.
    EXPECT_LT(far / pixels, 0.01);
    document->teardown();
}

TEST_F(VectorExport, PagesAreDrawnOnTheMainThreadAndTheJobCompletesThere)
{
    auto document = sceneDocument(platform::Size(80, 50));
    for (const auto& job : {std::static_pointer_cast<MNVectorExportControllerJob>(MNPDFExportControllerJob::create()),
                            std::static_pointer_cast<MNVectorExportControllerJob>(MNEPSExportControllerJob::create())}) {
        // Written from the worker or the main thread and read by the test, hence atomic.
        std::atomic<int> completions{0};
        std::atomic<bool> onMain{false};
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            job->executeWithDocumentWithProgressBlockWithCompletionBlock(document, nullptr, [&](const auto& error) {
                EXPECT_FALSE(error);
                onMain = platform::isMainThread();
                ++completions;
            });
            returned = true;
        });
        // The main run loop is not running while this waits. A job that blocked its caller until
        // the main thread had drawn the pages would hang here, so the call has to return first and
        // finish later.
        worker.join();
        EXPECT_TRUE(returned);
        // Nothing may have completed yet, because the main thread has had no chance to run queued
        // work.
        EXPECT_EQ(completions.load(), 0);
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completions.load() > 0; }, 30));
        // Lets any remaining work run, so that a second call of the completion block would show up
        // in the count.
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(completions.load(), 1);
        EXPECT_TRUE(onMain);
        EXPECT_GT(job->byteSizeOfTemporaryResult(), 0);
        m_remove.push_back(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    }
    document->teardown();
}

TEST_F(VectorExport, TheCompositorsOnePageOutputsAndJoiningPDFs)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto a = document->primaryObjectsContainer();
    a->setSize(platform::Size(30, 20));
    auto b = addCanvas(document, platform::Size(70, 10));
    shape<MNEllipseObject>(a, platform::Rect(0, 0, 30, 20), platform::Color::rgb(0, 0, 1));

    auto compositor = renderedCompositor(a);
    // Generating the page also tears the compositor down, so it serves for one output only. The
    // EPS below therefore gets a new one.
    const auto pagePDF = MNCompositorPDFEPSGeneration::generatePDFData(compositor);
    EXPECT_TRUE(compositor->isTornDown());
    auto epsCompositor = renderedCompositor(a);
    const auto pageEPS = MNCompositorPDFEPSGeneration::generateEPSData(epsCompositor);
    EXPECT_TRUE(epsCompositor->isTornDown());
    EXPECT_EQ(textOf(pageEPS).rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    const auto options = fixedDate();
    // At zoom 2 the 70 x 10 canvas becomes a page of 140 x 20, which tells it apart from the 30 x
    // 20 page after joining.
    const auto otherPDF = MNCompositorPDFEPSGeneration::
        generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
            renderedCompositor(b), platform::Color::rgb(1, 1, 0, 1), true, 2, 1, &options);

    using Generation = MNCompositorPDFEPSGeneration;
    EXPECT_FALSE(Generation::combinePDFDatasOfMultiplePDFsIntoSinglePDF({}));
    // A single PDF comes back byte for byte instead of being written anew.
    EXPECT_EQ(Generation::combinePDFDatasOfMultiplePDFsIntoSinglePDF({pagePDF}), pagePDF);
    // Starts like a PDF but holds no document, so a check of the first characters alone would not
    // reject it.
    const std::vector<std::uint8_t> garbage{'%', 'P', 'D', 'F', '-', 'x'};
    // The unreadable part is skipped without failing the rest, and the same data given twice
    // yields two pages: 140 x 20, 30 x 20 and 140 x 20 again.
    const auto joined = Generation::combinePDFDatasOfMultiplePDFsIntoSinglePDF({otherPDF, garbage, pagePDF, otherPDF});
    ASSERT_TRUE(joined);
    const std::string path = folder.file("joined.pdf");
    ASSERT_TRUE(platform::FileSystem::writeFile(path, *joined));
    EXPECT_EQ(pdfInfo(path).pageSizes, (std::vector<std::pair<double, double>>{{140, 20}, {30, 20}, {140, 20}}));
    // When no part can be read there is no result, as with the empty list above.
    EXPECT_FALSE(Generation::combinePDFDatasOfMultiplePDFsIntoSinglePDF({garbage, garbage}));

    // The joined pages still hold their drawings: the ellipse's blue in the middle of page 2.
    const std::string page2 = folder.file("page2.png");
    ASSERT_TRUE(renderPDFPageToPNG(path, 2, 72, page2));
    const platform::Image image = HVImageHelper::createImageRefFromFile(page2);
    ASSERT_FALSE(image.isNull());
    // At 72 dpi the 30 x 20 page is 30 x 20 pixels, so (15, 10) is the centre of the ellipse.
    EXPECT_TRUE(near(pixelAt(image, 15, 10), 0, 0, 255));
    document->teardown();
}

TEST_F(VectorExport, SettingsDescriptionsAndEditors)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(500, 300));
    auto job = MNEPSExportControllerJob::create();
    EXPECT_EQ(job->dpi(), 72);
    job->setDpi(300);
    // The scale is the dpi divided by 72 and is not rounded; only reading it back as dpi gives a
    // whole number.
    EXPECT_DOUBLE_EQ(job->imageScaleFactor(), 300.0 / 72);
    job->setImageScaleFactor(72.5 / 72); // 72.5 dpi rounds away from zero
    EXPECT_EQ(job->dpi(), 73);
    job->setZoomFactor(2);
    job->setImageScaleFactor(1.5);
    // The size shown is 500 x 300 times the zoom. The image scale of 1.5 appears only as the
    // percentage and does not change the size.
    EXPECT_EQ(job->infoStringForUserDisplayForDocument(*document), "Image Resolution: 150%, Size: 1000x600, Zoom: 2");

    auto compositor = job->createCompositorForObjectsContainer(document->primaryObjectsContainer());
    job->prepareCompositorForExecution(*compositor);
    // The compositor draws at image scale times zoom, 1.5 * 2.
    EXPECT_DOUBLE_EQ(compositor->contentsScale(), 3.0);
    EXPECT_FALSE(compositor->renderAntiAliasingBitmapUnderlays());
    auto pdf = MNPDFExportControllerJob::create();
    // The same compositor is prepared a second time, so the flag must change from off for EPS to
    // on for PDF. A job that relied on the previous value would fail here.
    pdf->prepareCompositorForExecution(*compositor);
    EXPECT_TRUE(compositor->renderAntiAliasingBitmapUnderlays());
    compositor->teardown();

    // The copy has to carry over the zoom and image scale set above to be equal to its source.
    auto read = platform::copyAs<MNEPSExportControllerJob>(job);
    EXPECT_TRUE(read->isEqual(*job));
    document->teardown();
}

// The pictures a person looks at, written when MONDREL_TEST_PICTURES names a folder.
TEST_F(VectorExport, WritePicturesToLookAtWhenAsked)
{
    // Into MONDREL_TEST_PICTURES when a person asked to keep them, else this process's own folder.
    const char* out = mondrel::test::picturesFolder().c_str();
    fs::create_directories(out);
    auto document = sceneDocument();
    auto controller = MNExportController::create(document, 20);
    auto pdf = MNPDFExportControllerJob::create();
    // These results go to a named place and are not listed in m_remove, so TearDown leaves them
    // for the person looking.
    pdf->setUrlToFinallySaveTo((fs::path(out) / "scene.pdf").string());
    auto eps = MNEPSExportControllerJob::create();
    eps->setUrlToFinallySaveTo((fs::path(out) / "scene.eps").string());
    // Both files must exist before they are rendered below, so a failed run ends the test here.
    ASSERT_FALSE(runJobs(controller, {pdf, eps}, true).error);
    EXPECT_TRUE(renderPDFPageToPNG((fs::path(out) / "scene.pdf").string(), 1, 72, (fs::path(out) / "scene-pdf-page.png").string()));
    EXPECT_TRUE(renderEPSToPNG((fs::path(out) / "scene.eps").string(), 72, (fs::path(out) / "scene-eps.png").string()));
    controller->teardown();
    document->teardown();
}

} // namespace
