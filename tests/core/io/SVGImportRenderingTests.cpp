// An SVG drawing of our own imported and drawn by us, beside the same drawing drawn by Qt's SVG
// renderer into the rectangle where the import placed it: the two pictures agree area by area.

#include "ExportTestSupport.h"
#include "SVGImportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNPNGExportControllerJob.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include "support/SourceTree.h"

using namespace exporttest;

TEST(SVGImportRendering, AnImportedDrawingLooksLikeTheSameDrawingRenderedByQt)
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "core_io_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    TemporaryFolder folder;
    const std::string text = textOf(readBytes(std::string(MONDREL_FIXTURES_DIR) + "/svg/seeds/render-check.svg"));
    ASSERT_FALSE(text.empty());

    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(400, 300));
    auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(svgimporttest::bytesOf(text), canvas);
    ASSERT_FALSE(importer->import());
    importer->teardown();
    ASSERT_EQ(canvas->objects().size(), 1u);
    // The drawing's background fills its whole view box, so the group's rectangle is the box.
    const platform::Rect placed = canvas->objects()[0]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(placed.size.width, 300, 1e-6);
    EXPECT_NEAR(placed.size.height, 225, 1e-6);

    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    const std::string oursPath = png->temporaryURLToSaveExecuteWithDocumentResultTo();
    const platform::Image ours = HVImageHelper::createImageRefFromFile(oursPath);
    ASSERT_FALSE(ours.isNull());
    ASSERT_EQ(ours.width(), 400);

    QSvgRenderer renderer(QByteArray::fromStdString(text));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(ours.width(), ours.height(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        // The canvas's y runs up, the picture's down.
        renderer.render(&painter, QRectF(placed.origin.x, 300 - placed.origin.y - placed.size.height, placed.size.width,
                                         placed.size.height));
    }
    const std::string theirsPath = folder.file("render-check-by-qt.png");
    ASSERT_TRUE(drawn.save(QString::fromStdString(theirsPath)));
    if (const char* pictures = std::getenv("MONDREL_EXPORT_PICTURES")) {
        fs::create_directories(pictures);
        fs::copy_file(theirsPath, fs::path(pictures) / "svg-import-by-qt.png", fs::copy_options::overwrite_existing);
        fs::copy_file(oursPath, fs::path(pictures) / "svg-import-ours.png", fs::copy_options::overwrite_existing);
    }
    const platform::Image theirs = HVImageHelper::createImageRefFromFile(theirsPath);
    ASSERT_EQ(theirs.height(), ours.height());
    // Inside the placed drawing: strokes are drawn inside the shape's frame by us and centred on
    // it by SVG, and edges differ by their anti-aliasing; the areas must agree.
    long long total = 0;
    long long far = 0, pixels = 0;
    const int top = int(300 - placed.origin.y - placed.size.height) + 1, bottom = int(300 - placed.origin.y) - 1;
    for (int y = std::max(0, top); y < std::min(ours.height(), bottom); ++y)
        for (int x = int(placed.origin.x) + 1; x < int(placed.origin.x + placed.size.width) - 1; ++x) {
            const Pixel p = pixelAt(ours, x, y);
            const Pixel q = pixelAt(theirs, x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            total += d;
            far += d > 60;
            ++pixels;
        }
    ASSERT_GT(pixels, 0);
    EXPECT_LT(double(total) / pixels, 6.0);
    EXPECT_LT(double(far) / pixels, 0.03);
    fs::remove_all(oursPath);
    document->teardown();
}
