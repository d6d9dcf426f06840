// PNG, JPEG and HEIF export: pixel sizes and resolution tags read back by ImageMagick, the size
// limit, anti-aliasing, backgrounds, background objects and X-ray output.

#include "ExportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNHEIFExportControllerJob.h"
#include "core/io/MNJPGExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/compositor/MNCompositor.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace exporttest;

namespace {

std::shared_ptr<MNBitmapExportControllerJob> makeJob(const std::string& format)
{
    if (format == "png")
        return MNPNGExportControllerJob::create();
    if (format == "jpg")
        return MNJPGExportControllerJob::create();
    return MNHEIFExportControllerJob::create();
}

std::shared_ptr<MNDocument> documentOfSize(platform::Size size)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(0, 0, size.width / 2, size.height / 2),
                        platform::Color::rgb(0.2, 0.4, 0.8));
    return document;
}

platform::Image readImage(const std::string& path)
{
    return HVImageHelper::createImageRefFromFile(path);
}

TEST(BitmapExport, PixelSizesAndResolutionTagsReadBackByAnotherProgram)
{
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kIdentify), "ImageMagick's identify (imagemagick)");
    struct Case {
        const char* name;
        const char* format;
        platform::Size canvas;
        double zoom;
        double dpi;
        double antiAliasing;
        int width;
        int height;
        double tag; // resolution written, dots per inch
    };
    const Case cases[] = {
        {"PNG at 300 dpi is tagged 72", "png", {500, 500}, 1, 300, 1, 2083, 2083, 72},
        {"JPEG at 300 dpi is tagged 300", "jpg", {500, 500}, 1, 300, 1, 2083, 2083, 300},
        {"JPEG tags the whole dpi", "jpg", {100, 60}, 1, 72.9, 1, 101, 60, 72},
        {"PNG at 144 dpi drawn twice as large", "png", {500, 500}, 1, 144, 2, 1000, 1000, 72},
        {"JPEG at 144 dpi drawn twice as large", "jpg", {500, 500}, 1, 144, 2, 1000, 1000, 144},
        {"zoom 2 without anti-aliasing", "png", {500, 300}, 2, 72, 0, 1000, 600, 72},
        {"fractional canvas sizes are cut to whole points", "png", {100.9, 50.5}, 1, 72, 3, 100, 50, 72},
        {"HEIF at zoom 2 ignores the dpi", "heic", {500, 300}, 2, 300, 1, 1000, 600, 0},
        {"anti-aliasing 4", "heic", {120, 80}, 0.5, 72, 4, 60, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.format) == "heic" && !HVImageHelper::supportsHEIFImageEncode())
            continue;
        auto document = documentOfSize(c.canvas);
        auto job = makeJob(c.format);
        job->setZoomFactor(c.zoom);
        job->setDpi(c.dpi);
        job->setAntiAliasingFactor(c.antiAliasing);
        const RunResult result = exportJob(document, job);
        ASSERT_FALSE(result.error) << result.error->description();
        const std::string path = job->temporaryURLToSaveExecuteWithDocumentResultTo();
        const auto id = identify(path);
        ASSERT_TRUE(id) << path;
        EXPECT_EQ(id->width, c.width);
        EXPECT_EQ(id->height, c.height);
        if (c.tag > 0) {
            EXPECT_NEAR(id->xResolution, c.tag, 0.02);
            EXPECT_NEAR(id->yResolution, c.tag, 0.02);
        }
        EXPECT_EQ(job->byteSizeOfTemporaryResult(), std::int64_t(fs::file_size(path)));
        fs::remove(path);
        document->teardown();
    }
}

TEST(BitmapExport, TheCompositorDrawsAtTheOutputScaleTimesTheAntiAliasing)
{
    auto document = documentOfSize(platform::Size(500, 500));
    struct Case {
        double dpi;
        double antiAliasing;
        double contentsScale;
        bool antiAliased;
    };
    for (const Case& c : {Case{144, 2, 4, true}, Case{72, 4, 4, true}, Case{300, 1, 300.0 / 72, true}, Case{144, 0, 2, false}}) {
        auto job = MNPNGExportControllerJob::create();
        job->setDpi(c.dpi);
        job->setAntiAliasingFactor(c.antiAliasing);
        auto compositor = job->createCompositorForObjectsContainer(document->primaryObjectsContainer());
        job->prepareCompositorForExecution(*compositor);
        EXPECT_DOUBLE_EQ(compositor->contentsScale(), c.contentsScale);
        EXPECT_EQ(compositor->antiAliasingEnabledForCoreGraphicsBasedContexts(), c.antiAliased);
        EXPECT_EQ(compositor->renderAntiAliasingBitmapUnderlays(), c.antiAliased);
        compositor->teardown();
    }
    document->teardown();
}

// Without anti-aliasing an edge is hard: every pixel of an ellipse's rim is either in or out.
TEST(BitmapExport, NoAntiAliasingLeavesNoHalfCoveredPixels)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(80, 60));
    shape<MNEllipseObject>(document->primaryObjectsContainer(), platform::Rect(5, 5, 70, 50), platform::Color::rgb(0, 0, 0));
    auto partlyCovered = [&](double antiAliasing) {
        auto job = MNPNGExportControllerJob::create();
        job->setBackgroundColorMode(0);
        job->setAntiAliasingFactor(antiAliasing);
        EXPECT_FALSE(exportJob(document, job).error);
        const platform::Image image = readImage(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const int a = pixelAt(image, x, y).a; a > 0 && a < 255)
                    ++count;
        return count;
    };
    EXPECT_EQ(partlyCovered(0), 0);
    EXPECT_GT(partlyCovered(1), 20);
    EXPECT_GT(partlyCovered(2), 20);
    document->teardown();
}

TEST(BitmapExport, NoSideMayExceed64000Pixels)
{
    struct Case {
        const char* name;
        platform::Size canvas;
        double zoom;
        double dpi;
        bool refused;
    };
    const Case cases[] = {
        {"exactly 64000 wide", {32000, 10}, 2, 72, false},
        {"64000.5 wide", {32000.25, 10}, 2, 72, true},
        {"64000.5 high through the dpi", {10, 32000.25}, 1, 144, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->primaryObjectsContainer()->setSize(c.canvas);
        auto job = MNPNGExportControllerJob::create();
        job->setZoomFactor(c.zoom);
        job->setDpi(c.dpi);
        job->setAntiAliasingFactor(1);
        const RunResult result = exportJob(document, job);
        ASSERT_TRUE(result.error);
        if (c.refused) {
            EXPECT_EQ(result.error->code, 1501);
            EXPECT_EQ(result.error->domain, "Export");
            EXPECT_EQ(result.error->localizedDescription,
                      MNBaseExportControllerJob::localized("_MNExportController_ExportSizeTooLarge"));
        } else {
            // Allowed by the limit, but larger than cairo can draw: refused before drawing,
            // with its own error.
            EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeToDrawError);
        }
        EXPECT_EQ(job->byteSizeOfTemporaryResult(), -1);
        document->teardown();
    }
}

TEST(BitmapExport, ASmallCanvasExportsWhileAHugeOneOfTheSameDocumentIsRefused)
{
    auto document = documentOfSize(platform::Size(40000, 100));
    auto small = addCanvas(document, platform::Size(64, 48));
    auto controller = MNExportController::create(document, 10);
    auto huge = MNPNGExportControllerJob::create();
    huge->setZoomFactor(2);
    auto little = MNPNGExportControllerJob::create();
    little->setZoomFactor(2);
    little->setObjectContainerIdentifiersToExport(std::vector<std::string>{small->uniqueIdentifier()});
    const RunResult refused = runJobs(controller, {huge}, false);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 1501);
    const RunResult exported = runJobs(controller, {little}, false);
    EXPECT_FALSE(exported.error);
    const auto id = identify(little->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_TRUE(id);
    EXPECT_EQ(id->width, 128);
    EXPECT_EQ(id->height, 96);
    fs::remove(little->temporaryURLToSaveExecuteWithDocumentResultTo());
    controller->teardown();
    document->teardown();
}

TEST(BitmapExport, TheBackgroundAndBackgroundObjectsFollowTheJob)
{
    auto document = sceneDocument(platform::Size(200, 125));
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0, 0, 1, 1));
    struct Case {
        const char* name;
        std::int32_t mode;
        bool backgroundObjects;
        std::optional<platform::Color> custom;
        Pixel corner;
    };
    // The corner (top right) is outside every shape: it shows the background object, or else
    // the background colour, or else nothing.
    const Case cases[] = {
        {"background object", 1, true, std::nullopt, Pixel{247, 240, 219, 255}},
        {"canvas colour", 1, false, std::nullopt, Pixel{0, 0, 255, 255}},
        {"custom colour", 2, false, platform::Color::rgb(1, 0, 0, 1), Pixel{255, 0, 0, 255}},
        {"transparent custom colour", 2, false, platform::Color::rgb(1, 0, 0, 0), Pixel{0, 0, 0, 0}},
        {"transparent", 0, false, std::nullopt, Pixel{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = MNPNGExportControllerJob::create();
        job->setBackgroundColorMode(c.mode);
        job->setShowBackgroundObjects(c.backgroundObjects);
        job->setPlatformCustomBackgroundColor(c.custom);
        ASSERT_FALSE(exportJob(document, job).error);
        const platform::Image image = readImage(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        ASSERT_FALSE(image.isNull());
        const Pixel corner = pixelAt(image, image.width() - 2, 1);
        EXPECT_EQ(corner.a, c.corner.a);
        if (c.corner.a) {
            EXPECT_TRUE(near(corner, c.corner.r, c.corner.g, c.corner.b)) << corner.r << " " << corner.g << " " << corner.b;
        }
    }
    document->teardown();
}

TEST(BitmapExport, XRayExportsShowOutlinesInsteadOfFills)
{
    auto document = documentOfSize(platform::Size(100, 100));
    auto controller = MNExportController::create(document, 10);
    auto centre = [&](std::uint64_t flags) {
        MNExportController::setModifierFlagsSource([flags] { return flags; });
        auto job = MNPNGExportControllerJob::create();
        job->setBackgroundColorMode(0);
        EXPECT_FALSE(runJobs(controller, {job}, false).error);
        const platform::Image image = readImage(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        // The middle of the filled quarter at the bottom left.
        return pixelAt(image, 25, 75);
    };
    const Pixel normal = centre(0);
    const Pixel xRay = centre(0x40000 | 0x80000 | 0x100000);
    MNExportController::setModifierFlagsSource({});
    EXPECT_EQ(normal.a, 255);
    EXPECT_TRUE(near(normal, 51, 102, 204));
    EXPECT_FALSE(xRay.a == 255 && near(xRay, 51, 102, 204)) << xRay.r << " " << xRay.g << " " << xRay.b << " " << xRay.a;
    controller->teardown();
    document->teardown();
}

TEST(BitmapExport, InformationEntriesDescribeTheOutput)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(500, 300));
    auto png = MNPNGExportControllerJob::create();
    png->setZoomFactor(2);
    png->setDpi(144);
    png->setAntiAliasingFactor(2);
    const auto info = png->infoDictionaryForUserDisplayForDocument(*document);
    EXPECT_EQ(info.size(), 3u);
    EXPECT_EQ(*info.at("Size").asString(), "1000x600");
    EXPECT_EQ(*info.at("Zoom").asString(), "2");
    EXPECT_EQ(*info.at("Anti-Aliasing").asString(), "2x");
    auto heif = MNHEIFExportControllerJob::create();
    heif->setZoomFactor(0.333);
    heif->setCompression(0.456);
    const auto heifInfo = heif->infoDictionaryForUserDisplayForDocument(*document);
    EXPECT_EQ(*heifInfo.at("Size").asString(), "166x99");
    EXPECT_EQ(*heifInfo.at("Zoom").asString(), "0.33");
    EXPECT_EQ(*heifInfo.at("Quality").asString(), "45%");

    auto keys = [&](const MNBaseExportControllerJob& job) {
        std::vector<std::string> out;
        for (const auto& editor : job.propertyEditorDictionariesForDocument(*document))
            out.push_back(*editor.asDictionary()->at("ValueTargetKey").asString());
        return out;
    };
    const std::vector<std::string> base{"showBackgroundObjects", "backgroundColorMode", "platformCustomBackgroundColor"};
    auto with = [&](std::vector<std::string> own) {
        own.insert(own.end(), base.begin(), base.end());
        return own;
    };
    EXPECT_EQ(keys(*png), with({"zoomFactor", "dpi", "antiAliasingFactor"}));
    EXPECT_EQ(keys(*MNJPGExportControllerJob::create()), with({"zoomFactor", "dpi", "antiAliasingFactor", "compression"}));
    EXPECT_EQ(keys(*heif), with({"zoomFactor", "antiAliasingFactor", "compression"}));
    document->teardown();
}

// The pictures a person looks at, written when MONDREL_TEST_PICTURES names a folder.
TEST(BitmapExport, WritePicturesToLookAtWhenAsked)
{
    // Into MONDREL_TEST_PICTURES when a person asked to keep them, else this process's own folder.
    const char* folder = mondrel::test::picturesFolder().c_str();
    fs::create_directories(folder);
    auto document = sceneDocument();
    auto controller = MNExportController::create(document, 10);
    auto plain = MNPNGExportControllerJob::create();
    plain->setUrlToFinallySaveTo((fs::path(folder) / "scene-zoom1.png").string());
    auto large = MNPNGExportControllerJob::create();
    large->setZoomFactor(2);
    large->setAntiAliasingFactor(2);
    large->setUrlToFinallySaveTo((fs::path(folder) / "scene-zoom2-aa2.png").string());
    auto jpeg = MNJPGExportControllerJob::create();
    jpeg->setUrlToFinallySaveTo((fs::path(folder) / "scene-zoom1.jpg").string());
    EXPECT_FALSE(runJobs(controller, {plain, large, jpeg}, true).error);
    controller->teardown();
    document->teardown();
}

} // namespace
