// A document whose objects carry colour and gradient borders opens in its window, and the canvas
// view draws the rings (picture written to mondrel-borders-window.png).

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QImage>

#include <filesystem>
#include "support/SourceTree.h"
#include "tests/support/TestOutput.h"

namespace {

class BorderDocumentWindow : public apptest::AppShellTest {};

// Pixels of the star's red ring, as the window shows it.
int redRingPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    return red;
}

} // namespace

TEST_F(BorderDocumentWindow, ADocumentWithBordersOpensAndTheCanvasDrawsTheRings)
{
    const auto seed = std::filesystem::path(MONDREL_FIXTURES_DIR) / "documents/seeds/borders.mondrel";
    const auto path = pathInFolder("Borders.mondrel");
    std::filesystem::copy_file(seed, path);

    std::shared_ptr<MyDocument> document;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
    ASSERT_TRUE(document);
    pump(0.3);
    MainWindow* window = document->mainWindow();
    ASSERT_TRUE(window);

    int borders = 0;
    for (const auto& object : document->activeObjectsContainer()->objects())
        for (const auto& filter : object->filterCollection()->filters())
            borders += std::dynamic_pointer_cast<MNBaseBorderFilter>(filter) ? 1 : 0;
    EXPECT_GE(borders, 8) << "every border of the document was read";

    auto& area = *window->documentCanvasView();
    area.setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    area.setZoomFactor(1);
    pump(0.4);
    const QImage shown = window->grab().toImage();
    shown.save(mondrel::test::picturePath("mondrel-borders-window.png").c_str());
    // The word's and the star's red rings: about 2 x 5 points along some 900 points of outline.
    EXPECT_GT(redRingPixels(shown), 2000);
}
