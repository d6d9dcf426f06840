// Distorters as a person uses them in the document window: a wave added to a rectangle and to a
// text from the styles panel's add-filter bar, its strength typed into the row's slider, undone,
// saved and reopened; a freeform distorter whose corners are dragged on the canvas with the
// mouse after the row's "Edit Corners" button, each drag one undo step. Grabs of the window go to
// MONDREL_PICTURE_DIR (or the test's folder).

#include "app/inspector/EnterSingleObjectsToolsModeValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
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
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/filters/paths/MNFreeformPathDistorterFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

// Pixels that differ by more than a shade between two grabs of the same size, leaving out the
// strips along the right and bottom edges where the overlay scroll bars come and go.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QRect inner(0, 0, a.width() - 24, a.height() - 24);
    const QImage x = a.copy(inner).convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.copy(inner).convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3 ||
                std::abs(qBlue(p) - qBlue(q)) > 3)
                ++count;
        }
    return count;
}

template <class T> std::shared_ptr<T> filterOf(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& filter : object->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<T>(filter))
            return found;
    return nullptr;
}

class DistortersInTheWindow : public apptest::AppShellTest
{
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        StylesContentView::registerClasses();
        clearPlacements();
        // Layers, inspector, styles, shared styles, style presets, tools: the styles panel in
        // the right column.
        const std::vector<std::int64_t> placements{5, 5, 2, 5, 5, 4};
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i],
                SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    }
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (auto& document : m_documents)
            document->close();
        m_documents.clear();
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
        auto document =
            MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        m_documents.push_back(document);
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(0.2);
        return window;
    }
    MyDocument& document() { return *m_documents.back(); }
    std::shared_ptr<MNDocumentCanvasView> canvasView(MainWindow& window) const
    {
        return window.documentCanvasView()->canvasView();
    }
    StylesContentView* stylesPanel(MainWindow& window) const
    {
        return dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    }
    // A new object from the window's command (it comes selected).
    std::shared_ptr<MNBaseObject> add(MainWindow& window, const char* action)
    {
        EXPECT_TRUE(ApplicationResponderChain::sendAction(action, window.firstResponder()));
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        EXPECT_EQ(selected.size(), 1u);
        return selected.empty() ? nullptr : selected.front();
    }
    // The distorter button of the add-filter bar, pressed and released, then the cell clicked.
    void addFromTheBar(StylesContentView& panel, const std::string& className)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>("AddFilterButton_6");
        ASSERT_TRUE(button) << "the bar has a distorter button";
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        const auto cells = picker->cellIdentifiers();
        for (const char* name :
             {"MNWavePathDistorterFilter", "MNOffsetPathDistorterFilter", "MNCirclePathDistorterFilter",
              "MNFreeformPathDistorterFilter", "MNSheerPathDistorterFilter"})
            EXPECT_NE(std::find(cells.begin(), cells.end(), name), cells.end()) << name << " is offered";
        QWidget* cell = picker->cellWithIdentifier(className);
        ASSERT_TRUE(cell) << className;
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        pump(0.3);
    }
    // A real mouse event on the canvas widget at a point of the active canvas.
    void sendCanvasMouse(QEvent::Type type, platform::Point canvasPoint, Qt::MouseButton button,
                         Qt::MouseButtons held)
    {
        auto* area = document().mainWindow()->documentCanvasView();
        QWidget* widget = area->canvasWidget();
        auto layer =
            area->canvasView()->objectsContainerLayerForObjectsContainer(document().activeObjectsContainer());
        ASSERT_TRUE(layer);
        const auto p = layer->convertObjectSpacePointToView(canvasPoint);
        const QPointF at(p.x, widget->height() - p.y);
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    void dragOnCanvas(platform::Point from, platform::Point to)
    {
        sendCanvasMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        pump(0.02);
        for (int step = 1; step <= 4; ++step) {
            const double t = step / 4.0;
            sendCanvasMouse(QEvent::MouseMove, {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)},
                            Qt::NoButton, Qt::LeftButton);
            pump(0.02);
        }
        sendCanvasMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        pump(0.2);
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

} // namespace

TEST_F(DistortersInTheWindow, APersonWavesARectangleAndATextEditsTheStrengthUndoesSavesAndReopens)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto& undo = *canvasView(window)->document()->undoManager();

    for (const char* action : {"addRect:", "addText:"}) {
        SCOPED_TRACE(action);
        const auto object = add(window, action);
        ASSERT_TRUE(object);
        pump(0.3);
        const QImage flat = canvas->grab().toImage();
        const std::size_t before = object->filterCollection()->filters().size();
        addFromTheBar(*panel, "MNWavePathDistorterFilter");
        auto wave = filterOf<MNWavePathDistorterFilter>(object);
        ASSERT_TRUE(wave) << "the wave is in the object's style";
        EXPECT_EQ(object->filterCollection()->filters().size(), before + 1);
        EXPECT_GT(wave->strength(), 0.f);
        pump(0.3);
        const QImage waved = canvas->grab().toImage();
        const int bent = differingPixels(flat, waved);
        EXPECT_GT(bent, 100) << "the outline bends on the canvas";

        // The row's strength slider: typed 40, the wave grows.
        SliderValueEditor* strength = nullptr;
        for (auto* widget : panel->findChildren<QWidget*>())
            if (auto* editor = dynamic_cast<SliderValueEditor*>(widget);
                editor && editor->valueTargetKey() == "strength")
                strength = editor;
        ASSERT_TRUE(strength) << "the row edits the strength";
        QWidget* field = strength->sliderValueTextField();
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, "40");
        QTest::keyClick(field, Qt::Key_Return);
        pump(0.3);
        EXPECT_FLOAT_EQ(wave->strength(), 40.f);
        const QImage stronger = canvas->grab().toImage();
        savePicture(stronger,
                    std::string(action) == "addRect:" ? "wave-rectangle-window.png" : "wave-text-window.png");
        EXPECT_GT(differingPixels(flat, stronger), bent) << "a stronger wave bends further";

        // Undo takes the strength back, then the wave: the canvas is flat again; redo brings both.
        undo.undo();
        pump(0.2);
        EXPECT_LT(wave->strength(), 40.f);
        undo.undo();
        pump(0.3);
        EXPECT_FALSE(filterOf<MNWavePathDistorterFilter>(object));
        EXPECT_LT(differingPixels(flat, canvas->grab().toImage()), 20) << "no wave left behind";
        undo.redo();
        undo.redo();
        pump(0.3);
        ASSERT_TRUE(filterOf<MNWavePathDistorterFilter>(object));
        EXPECT_FLOAT_EQ(filterOf<MNWavePathDistorterFilter>(object)->strength(), 40.f);
        // Out of the way of the next object, which comes in the middle of the canvas.
        object->setValueForKey(platform::Value(platform::Point(-150, 20)), "position");
        pump(0.3);
    }

    // Saved and reopened, both objects keep their waves.
    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 2u);
    for (const auto& object : objects) {
        auto wave = filterOf<MNWavePathDistorterFilter>(object);
        ASSERT_TRUE(wave);
        EXPECT_FLOAT_EQ(wave->strength(), 40.f);
        EXPECT_EQ(wave->direction(), 1);
    }
}

TEST_F(DistortersInTheWindow, APersonDragsTheFreeformCornersOnTheCanvasOneUndoStepPerDrag)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = add(window, "addRect:");
    ASSERT_TRUE(rect);
    addFromTheBar(*panel, "MNFreeformPathDistorterFilter");
    auto freeform = filterOf<MNFreeformPathDistorterFilter>(rect);
    ASSERT_TRUE(freeform);
    pump(0.3);

    // The row's "Edit Corners" button puts the canvas into the filter's tools mode.
    EnterSingleObjectsToolsModeValueEditor* edit = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<EnterSingleObjectsToolsModeValueEditor*>(widget))
            edit = editor;
    ASSERT_TRUE(edit && edit->button());
    QTest::mouseClick(edit->button(), Qt::LeftButton, Qt::NoModifier, edit->button()->rect().center());
    pump(0.3);
    auto view = canvasView(window);
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->objectForSingleObjectToolMode().get(),
              static_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol*>(freeform.get()));
    const auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(
        std::static_pointer_cast<platform::Object>(freeform));
    for (const char* identifier : {"LeftTop", "RightTop", "RightBottom", "LeftBottom"})
        EXPECT_TRUE(view->findHandleForIdentifierForObject(identifier, provider))
            << identifier << " is on the canvas";
    savePicture(window.grab().toImage(), "freeform-corners-window.png");

    auto& undo = *view->document()->undoManager();
    const platform::Rect frame = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    struct Drag
    {
        const char* handle;
        platform::Point by;
    };
    const Drag drags[] = {{"RightBottom", {30, 20}}, {"LeftBottom", {-20, 10}}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.handle);
        auto handle = view->findHandleForIdentifierForObject(drag.handle, provider);
        ASSERT_TRUE(handle);
        const platform::Point from = handle->position();
        const std::int32_t corner = std::string(drag.handle) == "RightBottom"
                                        ? MNFreeformPathDistorterFilter::RightBottom
                                        : MNFreeformPathDistorterFilter::LeftBottom;
        const platform::Point before = freeform->cornerOffset(corner);
        dragOnCanvas(from, {from.x + drag.by.x, from.y + drag.by.y});
        const platform::Point after = freeform->cornerOffset(corner);
        EXPECT_NEAR(after.x - before.x, drag.by.x / frame.size.width, 0.02);
        EXPECT_NEAR(after.y - before.y, drag.by.y / frame.size.height, 0.02);
        EXPECT_TRUE(view->isInSingleObjectToolMode()) << "a handle drag keeps the mode";
        EXPECT_EQ(rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), frame)
            << "the object stays";
    }
    savePicture(window.grab().toImage(), "freeform-corners-dragged-window.png");

    // Each drag is one step: one undo takes the last drag back whole, the next the first.
    undo.undo();
    pump(0.2);
    EXPECT_EQ(freeform->leftBottomPointRelativeOffset(), platform::Point(0, 0));
    EXPECT_NE(freeform->rightBottomPointRelativeOffset(), platform::Point(0, 0));
    undo.undo();
    pump(0.2);
    EXPECT_EQ(freeform->rightBottomPointRelativeOffset(), platform::Point(0, 0));
    EXPECT_TRUE(filterOf<MNFreeformPathDistorterFilter>(rect)) << "the filter itself stays";
}
