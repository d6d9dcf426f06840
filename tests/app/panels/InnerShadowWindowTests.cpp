// The inner shadows and glows and the HDR glow as a person adds them in the document window: the
// Shadows and Glows buttons of the styles panel's add-filter bar offer them, a click on a cell
// adds one and the canvas shows it; the inner gradient glow's Edit Gradient button puts its
// gradient's handles on the canvas, a drag of a handle turns the gradient and undo turns it back.

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

class InnerShadowsInTheWindow : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        StylesContentView::registerClasses();
        clearPlacements();
        // The styles panel in the right column.
        const std::vector<std::int64_t> placements{5, 5, 2, 5, 5, 4};
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i], SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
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
        for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(
                SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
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
        EXPECT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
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
    // The category's button pressed (the picker opens while the mouse is down), the offered cells
    // checked, then the cell of the filter clicked.
    void addFromTheBar(StylesContentView& panel, int category, const std::vector<const char*>& offered,
                       const std::string& filterClass)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>(QString("AddFilterButton_%1").arg(category));
        ASSERT_TRUE(button) << "no button for category " << category;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        const auto cells = picker->cellIdentifiers();
        for (const char* name : offered)
            EXPECT_NE(std::find(cells.begin(), cells.end(), name), cells.end()) << name << " is offered";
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
    QImage grabCanvas()
    {
        auto* area = m_document->mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(m_document->activeObjectsContainer());
        if (layer)
            layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        pump(0.2);
        return area->grab().toImage();
    }
    static int differingPixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        return differing;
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

TEST_F(InnerShadowsInTheWindow, APersonAddsInnerShadowsAndGlowsAndTurnsARimGradientOnTheCanvas)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const platform::Rect frame(150, 150, 240, 160);
    auto rect = addRectangle(window, frame);
    ASSERT_TRUE(rect);
    const QImage plain = grabCanvas();

    // An inner shadow from the Shadows button.
    addFromTheBar(*panel, 2, {"MNInnerShadowFilter", "MNInnerGradientShadowFilter"}, "MNInnerShadowFilter");
    auto shadow = lastFilterOf<MNInnerShadowFilter>(rect);
    ASSERT_TRUE(shadow);
    EXPECT_GT(shadow->xOffset(), 0.f) << "an offset suited to the rectangle";
    const QImage shadowed = grabCanvas();
    savePicture(shadowed, "canvas-inner-shadow-added.png");
    EXPECT_GT(differingPixels(plain, shadowed), 200) << "the rim shows inside the rectangle";

    // An inner gradient glow from the Glows button.
    addFromTheBar(*panel, 3, {"MNInnerGlowFilter", "MNInnerGradientGlowFilter", "MNHDRGlowFilter"},
                  "MNInnerGradientGlowFilter");
    auto glow = lastFilterOf<MNInnerGradientGlowFilter>(rect);
    ASSERT_TRUE(glow);
    const QImage glowing = grabCanvas();
    savePicture(glowing, "canvas-inner-gradient-glow-added.png");
    EXPECT_GT(differingPixels(shadowed, glowing), 200) << "the coloured rim shows";

    // Its Edit Gradient button puts the gradient's handles on the canvas.
    ButtonValueEditor* edit = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* button = dynamic_cast<ButtonValueEditor*>(widget))
            if (PropertyDescription::stringOrEmpty(button->valueDescription(), MNPropertyDescriptionKeys::kTitle) == "Edit Gradient")
                edit = button;
    ASSERT_TRUE(edit) << "the glow's row has its Edit Gradient button";
    QTest::mouseClick(edit->button(), Qt::LeftButton, Qt::NoModifier, edit->button()->rect().center());
    pump(0.2);
    ASSERT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_TRUE(glow->isInSingleObjectToolMode());

    // The end handle sits at the bottom middle; dragged to the right middle it turns the gradient.
    const platform::Point end(frame.origin.x + frame.size.width / 2, frame.origin.y);
    const platform::Point to(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height / 2);
    auto& undo = *canvasView(window)->document()->undoManager();
    pump(0.1);
    const auto stepsBefore = undo.undoCount();
    sendCanvasMouse(QEvent::MouseButtonPress, end, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    for (int i = 1; i <= 4; ++i) {
        sendCanvasMouse(QEvent::MouseMove,
                        platform::Point(end.x + (to.x - end.x) * i / 4, end.y + (to.y - end.y) * i / 4), Qt::NoButton,
                        Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    pump(0.3);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().x, 1.0, 0.02);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().y, 0.5, 0.02);
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1) << "the drag is one step";
    const QImage turned = grabCanvas();
    savePicture(turned, "canvas-inner-gradient-glow-turned.png");
    EXPECT_GT(differingPixels(glowing, turned), 200) << "the rim's colours move";

    // Undo turns it back.
    ASSERT_TRUE(undo.undo());
    pump(0.3);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().x, 0.5, 1e-6);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().y, 0.0, 1e-6);
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.1);

    // An HDR glow from the Glows button lights up the rectangle's surroundings.
    const QImage beforeHDR = grabCanvas();
    addFromTheBar(*panel, 3, {"MNHDRGlowFilter"}, "MNHDRGlowFilter");
    ASSERT_TRUE(lastFilterOf<MNHDRGlowFilter>(rect));
    const QImage hdr = grabCanvas();
    savePicture(hdr, "canvas-hdr-glow-added.png");
    EXPECT_GT(differingPixels(beforeHDR, hdr), 200) << "the glow shows";
}
