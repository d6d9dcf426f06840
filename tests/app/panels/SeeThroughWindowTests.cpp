// The see-through panes and the flames as a person adds them in the document window: the
// Effects button of the styles panel's add-filter bar offers them, a click on a cell adds one,
// the canvas shows the objects behind a pane blurred through it and follows when they are
// dragged, and flames burn round a shape.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/blurs/MNFlamesFilter.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/FilterWindowTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

using filterwindowtest::lastFilterOf;

class SeeThroughInTheWindow : public filterwindowtest::FiltersInTheWindow {
protected:
    // The Effects button's picker offers the see-through effects; the cell of the filter clicked.
    void addFromTheEffectsButton(StylesContentView& panel, const std::string& filterClass)
    {
        addFromTheBar(panel, 4, filterClass, {"MNGaussianBlurBackgroundFilter", "MNGlassBlurBackgroundFilter", "MNFlamesFilter"});
    }
    // The pixel of the canvas widget over a canvas point.
    QRgb canvasPixel(const QImage& grab, platform::Point canvasPoint)
    {
        auto* area = document().mainWindow()->documentCanvasView();
        QWidget* widget = area->canvasWidget();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document().activeObjectsContainer());
        const auto p = layer->convertObjectSpacePointToView(canvasPoint);
        const QPoint inWidget(int(p.x), int(widget->height() - p.y));
        const QPoint inGrab = widget->mapTo(area, inWidget) * grab.devicePixelRatio();
        return grab.pixel(inGrab);
    }
    // The picture plane the filter made for the object on the screen.
    std::shared_ptr<MNCompositorObjectRepresentationBitmapPlane> screenPictureOf(const std::shared_ptr<MNBaseObject>& object,
                                                                                 const MNBaseFilter& filter)
    {
        for (const auto& plane : screenPlanesOf(object, filter))
            if (auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(plane))
                return bitmap;
        return nullptr;
    }
};

} // namespace

TEST_F(SeeThroughInTheWindow, APaneShowsTheShapeBehindItBlurredAndFollowsItWhenDragged)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    // A shape, and a second one partly over it that becomes the pane.
    const auto below = addRectangle(window, {100, 100, 120, 120});
    const auto pane = addRectangle(window, {160, 160, 160, 160});
    ASSERT_TRUE(below && pane);
    QWidget* area = window.documentCanvasView();
    pump(0.3);
    const QImage opaque = area->grab().toImage();
    // Inside the pane over the shape's corner: the pane's own fill hides the shape.
    const platform::Point overCorner(190, 190), paneOnly(290, 290), shapeOnly(120, 120);
    const QRgb shapeColour = canvasPixel(opaque, shapeOnly);
    const QRgb paneColour = canvasPixel(opaque, paneOnly);

    addFromTheEffectsButton(*panel, "MNGaussianBlurBackgroundFilter");
    auto frosted = lastFilterOf<MNGaussianBlurBackgroundFilter>(pane);
    ASSERT_TRUE(frosted) << "the pane has the frosted glass";
    EXPECT_GT(frosted->radius(), 0.f);
    pump(0.3);
    const QImage glass = area->grab().toImage();
    savePicture(glass, "canvas-frosted-pane.png");
    // Through the pane the shape shows; where nothing lies behind, the pane shows the canvas.
    const QRgb throughPane = canvasPixel(glass, overCorner);
    EXPECT_LT(std::abs(qRed(throughPane) - qRed(shapeColour)) + std::abs(qGreen(throughPane) - qGreen(shapeColour)) +
                  std::abs(qBlue(throughPane) - qBlue(shapeColour)),
              40)
        << "the shape shows through the pane";
    EXPECT_NE(canvasPixel(glass, paneOnly), paneColour) << "the pane's own fill is gone";
    auto picture = screenPictureOf(pane, *frosted);
    ASSERT_TRUE(picture);
    const auto firstPicture = picture->imageDescriptor();
    ASSERT_TRUE(firstPicture);

    // Dragging the shape further under the pane makes the picture again.
    sendCanvasMouse(QEvent::MouseButtonPress, shapeOnly, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    for (int i = 1; i <= 4; ++i) {
        sendCanvasMouse(QEvent::MouseMove, platform::Point(shapeOnly.x + 20 * i, shapeOnly.y + 20 * i), Qt::NoButton,
                        Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(QEvent::MouseButtonRelease, platform::Point(shapeOnly.x + 80, shapeOnly.y + 80), Qt::LeftButton,
                    Qt::NoButton);
    pump(0.4);
    const platform::Rect moved = below->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    ASSERT_GT(moved.origin.x, 150) << "the drag moved the shape";
    auto after = screenPictureOf(pane, *frosted);
    ASSERT_TRUE(after);
    EXPECT_NE(after->imageDescriptor(), firstPicture) << "a new picture of what lies behind";
    const QImage followed = area->grab().toImage();
    savePicture(followed, "canvas-frosted-pane-after-drag.png");
    const QRgb nowThrough = canvasPixel(followed, platform::Point(250, 250));
    EXPECT_LT(std::abs(qRed(nowThrough) - qRed(shapeColour)) + std::abs(qGreen(nowThrough) - qGreen(shapeColour)) +
                  std::abs(qBlue(nowThrough) - qBlue(shapeColour)),
              40)
        << "the moved shape shows through the pane";
}

TEST_F(SeeThroughInTheWindow, FlamesBurnRoundAShapeAndUndoTakesThemAway)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto shape = addRectangle(window, {150, 150, 120, 120});
    ASSERT_TRUE(shape);
    QWidget* area = window.documentCanvasView();
    pump(0.3);
    const QImage plain = area->grab().toImage();
    const platform::Point aboveShape(210, 280);
    const QRgb before = canvasPixel(plain, aboveShape);

    addFromTheEffectsButton(*panel, "MNFlamesFilter");
    auto flames = lastFilterOf<MNFlamesFilter>(shape);
    ASSERT_TRUE(flames);
    pump(0.3);
    const QImage burning = area->grab().toImage();
    savePicture(burning, "canvas-flames.png");
    const QRgb flame = canvasPixel(burning, aboveShape);
    EXPECT_NE(flame, before) << "flames above the shape";
    EXPECT_GT(qRed(flame), qBlue(flame)) << "warm";

    auto& undo = *canvasView(window)->document()->undoManager();
    while (lastFilterOf<MNFlamesFilter>(shape) && undo.canUndo()) {
        undo.undo();
        pump(0.2);
    }
    pump(0.3);
    EXPECT_EQ(canvasPixel(area->grab().toImage(), aboveShape), before) << "no flames left behind";
}
