// A saved document of two canvases opens in its window with its shapes drawn by the canvas
// view, at zoom 1 and zoom 2 (pictures written to the pictures folder).

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/TwoCanvasDocument.h" // tests/core/canvas

#include "platform/foundation/FileSystem.h"
#include "tests/support/TestOutput.h"

#include <QImage>

namespace {

class DocumentWindowCanvas : public apptest::AppShellTest {};

int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += c.red() < 40 && c.green() < 40 && c.blue() < 40 ? 1 : 0;
        }
    return dark;
}

} // namespace

TEST_F(DocumentWindowCanvas, ASavedTwoCanvasDocumentOpensWithItsShapesAtZoomOneAndTwo)
{
    auto model = documentcanvastest::twoCanvasDocument();
    const auto path = pathInFolder("Two Canvases.mondrel");
    ASSERT_TRUE(MNDocument::writeDocumentToPath(model, path).ok());
    model->teardown();

    std::shared_ptr<MyDocument> document;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
    ASSERT_TRUE(document);
    pump(0.2);
    MainWindow* window = document->mainWindow();
    ASSERT_TRUE(window);
    auto& area = *window->documentCanvasView();
    ASSERT_EQ(area.canvasView()->objectContainerLayers().size(), 2u);

    area.setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    area.setZoomFactor(1);
    pump(0.2);
    const QImage one = window->grab().toImage();
    one.save(mondrel::test::picturePath("mondrel-document-window-zoom1.png").c_str());
    area.setZoomFactor(2);
    pump(0.3);
    const QImage two = window->grab().toImage();
    two.save(mondrel::test::picturePath("mondrel-document-window-zoom2.png").c_str());

    EXPECT_EQ(area.canvasView()->zoomFactor(), 2);
    const int shapesAtOne = darkPixels(one);
    EXPECT_GT(shapesAtOne, 10000);
    // Twice the zoom shows the middle of the canvases, larger than the window can show whole.
    EXPECT_GT(darkPixels(two), shapesAtOne);
}
