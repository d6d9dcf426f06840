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
#include "app/shell/ApplicationMenu.h"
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
#include "tests/app/shell/AppShellTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

class SeeThroughInTheWindow : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        StylesContentView::registerClasses();
        clearPlacements();
        // The styles panel in the right column.
        const std::vector<std::int64_t> placements{5, 5, 2, 5, 5, 4};
        const auto names = MainWindow::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i], MainWindow::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    }
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        if (m_document)
            m_document->close();
        m_document.reset();
        pump();
        clearPlacements();
        AppShellTest::TearDown();
    }
    static void clearPlacements()
    {
        for (const auto& name : MainWindow::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(
                MainWindow::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    }
    MainWindow& openWindow()
    {
        m_document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        m_document->makeWindowControllers();
        MainWindow& window = *m_document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(0.2);
        return window;
    }
    StylesContentView* stylesPanel(MainWindow& window) const
    {
        return dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    }
    std::shared_ptr<MNDocumentCanvasView> canvasView(MainWindow& window) const
    {
        return window.documentCanvasView()->canvasView();
    }
    // A new rectangle, as the Add menu makes it, moved to `frame`.
    std::shared_ptr<MNBaseObject> addRectangle(MainWindow& window, const platform::Rect& frame)
    {
        EXPECT_TRUE(ApplicationMenu::sendAction("addRect:", window.firstResponder()));
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        EXPECT_EQ(selected.size(), 1u);
        if (selected.empty())
            return nullptr;
        auto shape = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(selected.front());
        EXPECT_TRUE(shape);
        if (!shape)
            return nullptr;
        shape->setMaskTransform(
            platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        pump(0.1);
        return shape;
    }
    // The Effects button pressed (the picker opens while the mouse is down), then the cell of
    // the filter clicked.
    void addFromTheEffectsButton(StylesContentView& panel, const std::string& filterClass)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>("AddFilterButton_4");
        ASSERT_TRUE(button) << "no Effects button";
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        const auto cells = picker->cellIdentifiers();
        for (const char* offered : {"MNGaussianBlurBackgroundFilter", "MNGlassBlurBackgroundFilter", "MNFlamesFilter"})
            EXPECT_NE(std::find(cells.begin(), cells.end(), offered), cells.end()) << offered << " is offered";
        QWidget* cell = picker->cellWithIdentifier(filterClass);
        ASSERT_TRUE(cell) << filterClass;
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        pump(0.3);
    }
    // A real mouse event on the canvas widget at a point of the canvas.
    void sendCanvasMouse(QEvent::Type type, platform::Point canvasPoint, Qt::MouseButton button, Qt::MouseButtons held)
    {
        auto* area = m_document->mainWindow()->documentCanvasView();
        QWidget* widget = area->canvasWidget();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(m_document->activeObjectsContainer());
        ASSERT_TRUE(layer);
        const auto p = layer->convertObjectSpacePointToView(canvasPoint);
        const QPointF at(p.x, widget->height() - p.y);
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // The pixel of the canvas widget over a canvas point.
    QRgb canvasPixel(const QImage& grab, platform::Point canvasPoint)
    {
        auto* area = m_document->mainWindow()->documentCanvasView();
        QWidget* widget = area->canvasWidget();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(m_document->activeObjectsContainer());
        const auto p = layer->convertObjectSpacePointToView(canvasPoint);
        const QPoint inWidget(int(p.x), int(widget->height() - p.y));
        const QPoint inGrab = widget->mapTo(area, inWidget) * grab.devicePixelRatio();
        return grab.pixel(inGrab);
    }
    // The picture plane the filter made for the object on the screen.
    std::shared_ptr<MNCompositorObjectRepresentationBitmapPlane> screenPictureOf(const std::shared_ptr<MNBaseObject>& object,
                                                                                 const MNBaseFilter& filter)
    {
        auto* area = m_document->mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(m_document->activeObjectsContainer());
        if (!layer)
            return nullptr;
        layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        for (const auto& representation : layer->compositor()->objectRepresentations())
            if (representation->object() == object)
                for (const auto& plane : representation->planes())
                    if (plane->responsibleCreator().get() == &filter)
                        if (auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(plane))
                            return bitmap;
        return nullptr;
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::shared_ptr<MyDocument> m_document;
};

template <class T> std::shared_ptr<T> lastFilterOf(const std::shared_ptr<MNBaseObject>& object)
{
    std::shared_ptr<T> found;
    for (const auto& filter : object->filterCollection()->filters())
        if (auto f = std::dynamic_pointer_cast<T>(filter))
            found = f;
    return found;
}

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
