// Holding Alt over the canvas shows the document in X-ray: outlines with a faint tint of each
// fill, pictures and their fills as thin frames (picture written to mondrel-xray-window.png
// beside the full view in mondrel-full-window.png); letting go brings the full view back.

#include "DocumentCommandsTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"

#include <QImage>
#include <QKeyEvent>

#include <filesystem>
#include "support/SourceTree.h"
#include "tests/support/TestOutput.h"

namespace {

class XRayWindow : public DocumentCommands {
protected:
    static void sendAlt(QWidget* focused, QEvent::Type type)
    {
        // As the window system reports a modifier key: with the state from before it, which
        // the event turns into the state after it.
        QKeyEvent event(type, Qt::Key_Alt, type == QEvent::KeyPress ? Qt::NoModifier : Qt::AltModifier);
        QApplication::sendEvent(focused, &event);
        pump(0.4);
    }
};

// Opaque, near-black pixels of the canvas widget: the outlines in X-ray, never areas.
int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += c.red() < 60 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    return dark;
}

} // namespace

TEST_F(XRayWindow, HoldingAltShowsTheFillsAsThinOutlinesAndLettingGoShowsThemFull)
{
    const auto seed = std::filesystem::path(MONDREL_FIXTURES_DIR) / "documents/seeds/fills.mondrel";
    const auto path = pathInFolder("Fills.mondrel");
    std::filesystem::copy_file(seed, path);
    std::shared_ptr<MyDocument> document;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
    ASSERT_TRUE(document);
    pump(0.3);
    auto& area = *document->mainWindow()->documentCanvasView();
    area.setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    area.setZoomFactor(1);
    pump(0.4);
    QWidget* widget = canvasWidget(*document);
    ASSERT_TRUE(widget);
    // Keys go to the area around the canvas, which keeps the focus.
    area.activateWindow();
    area.setFocus();
    pump(0.1);
    const QImage full = widget->grab().toImage();
    full.save(mondrel::test::picturePath("mondrel-full-window.png").c_str());

    sendAlt(&area, QEvent::KeyPress);
    ASSERT_EQ(area.canvasView()->renderingMode(), 2) << "Alt held shows X-ray";
    const QImage xray = widget->grab().toImage();
    xray.save(mondrel::test::picturePath("mondrel-xray-window.png").c_str());
    // The canvas is 640 x 320 points; its outlines are a few thousand pixels, where a picture's
    // frame drawn as a block would blacken tens of thousands.
    const int dark = darkPixels(xray);
    EXPECT_GT(dark, 1000) << "the outlines show";
    EXPECT_LT(dark, 12000);
    // The picture under a translucent green fill (330, 30, 110, 110) is light inside.
    const QPointF inside = widgetPointOf(*document, platform::Point(385, 85));
    const QColor tint = xray.pixelColor(int(inside.x() * xray.devicePixelRatio()), int(inside.y() * xray.devicePixelRatio()));
    EXPECT_GT(tint.lightness(), 200);
    EXPECT_GE(tint.green(), tint.red());

    sendAlt(&area, QEvent::KeyRelease);
    EXPECT_EQ(area.canvasView()->renderingMode(), 0) << "letting go shows the full view";
}
