// A saved document with one shape per blur opens in its window and shows the blurs at zoom 1 and
// zoom 2: the soft edge of the Gaussian-blurred star and the red motion trail behind the blue
// disc (pictures written to the pictures folder).

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"

#include "platform/foundation/FileSystem.h"

#include <QImage>

#include <fstream>
#include <iterator>
#include "support/SourceTree.h"
#include "tests/support/TestOutput.h"

namespace {

class BlurDocumentWindow : public apptest::AppShellTest {};

struct Counts {
    int softOrange = 0; // the star's blurred edge over the light board
    int redTrail = 0;   // the trail's red over the board
};

Counts count(const QImage& image)
{
    Counts counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 225 && c.green() > 150 && c.green() < 215 && c.blue() > 90 && c.blue() < 190)
                ++counts.softOrange;
            if (c.red() > c.green() + 50 && c.red() > c.blue() + 50 && c.green() < 200 && c.blue() > 60)
                ++counts.redTrail;
        }
    return counts;
}

} // namespace

TEST_F(BlurDocumentWindow, TheBlursOfASavedDocumentShowAtZoomOneAndTwo)
{
    std::ifstream seed(std::string(MONDREL_FIXTURES_DIR) + "/documents/seeds/blurs.mondrel", std::ios::binary);
    ASSERT_TRUE(seed);
    const std::string bytes((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    const auto path = pathInFolder("Blurs.mondrel");
    {
        std::ofstream copy(path, std::ios::binary);
        copy << bytes;
    }

    std::shared_ptr<MyDocument> document;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
    ASSERT_TRUE(document);
    pump(0.3);
    MainWindow* window = document->mainWindow();
    ASSERT_TRUE(window);
    // Earlier windows of this run may have put the panels in two columns: room for the canvas
    // whatever the arrangement.
    window->resize(1600, window->height());
    pump(0.3);
    auto& area = *window->documentCanvasView();
    area.setAutoAdjustZoomSizeToFitIfViewIsResized(false);

    area.setZoomFactor(1);
    pump(0.3);
    const QImage one = window->grab().toImage();
    one.save(mondrel::test::picturePath("mondrel-blurs-window-zoom1.png").c_str());
    area.setZoomFactor(2);
    pump(0.5);
    const QImage two = window->grab().toImage();
    two.save(mondrel::test::picturePath("mondrel-blurs-window-zoom2.png").c_str());

    const Counts atOne = count(one);
    EXPECT_GT(atOne.softOrange, 20) << "the star's edge is soft";
    EXPECT_GT(atOne.redTrail, 20) << "the disc leaves a red trail";
    const Counts atTwo = count(two);
    EXPECT_GT(atTwo.softOrange + atTwo.redTrail, atOne.softOrange + atOne.redTrail) << "larger at twice the zoom";
}
