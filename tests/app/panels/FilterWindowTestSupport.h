#pragma once

// A document window for tests of filters as a person uses them: the styles panel in the right
// column, objects added with the window's commands, filters added from the styles panel's
// add-filter bar, real mouse events on the canvas, and grabs saved for a look (to
// MONDREL_TEST_PICTURES or the test's folder).

#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace filterwindowtest {

// Pixels that differ by more than a shade between two grabs of the same size; -1 for grabs of
// different sizes.
inline int shadeDifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3 || std::abs(qBlue(p) - qBlue(q)) > 3)
                ++count;
        }
    return count;
}

// The same, leaving out the strips along the right and bottom edges where the overlay scroll
// bars come and go.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QRect inner(0, 0, a.width() - 24, a.height() - 24);
    return shadeDifferingPixels(a.copy(inner), b.copy(inner));
}

// Pixels not exactly the same in two grabs; all of them when the sizes differ.
inline int changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

// The last filter of the class on the object, or null.
template <class T> std::shared_ptr<T> lastFilterOf(const std::shared_ptr<MNBaseObject>& object)
{
    std::shared_ptr<T> found;
    for (const auto& filter : object->filterCollection()->filters())
        if (auto f = std::dynamic_pointer_cast<T>(filter))
            found = f;
    return found;
}

template <class T> std::shared_ptr<T> filterOf(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& filter : object->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<T>(filter))
            return found;
    return nullptr;
}

class FiltersInTheWindow : public apptest::AppShellTest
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
        if (!m_documents.empty())
            beforeClosingDocuments();
        for (auto& document : m_documents)
            document->close();
        m_documents.clear();
        pump();
        clearPlacements();
        AppShellTest::TearDown();
    }
    // What a test's window must leave before its documents close.
    virtual void beforeClosingDocuments() {}
    static void clearPlacements()
    {
        for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(
                SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    }
    MainWindow& openWindow() { return show(MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer())); }
    // The document's window shown (made first where it has none), given `settle` seconds.
    MainWindow& show(const std::shared_ptr<MyDocument>& document, double settle = 0.2)
    {
        m_documents.push_back(document);
        if (!document->mainWindow())
            document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(settle);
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
    // The same of the last window opened.
    StylesContentView* stylesPanel() { return stylesPanel(*document().mainWindow()); }
    std::shared_ptr<MNDocumentCanvasView> canvasView() { return canvasView(*document().mainWindow()); }
    // A new object from the window's command (it comes selected).
    std::shared_ptr<MNBaseObject> add(MainWindow& window, const char* action)
    {
        EXPECT_TRUE(ApplicationResponderChain::sendAction(action, window.firstResponder())) << action;
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        EXPECT_EQ(selected.size(), 1u) << action;
        return selected.empty() ? nullptr : selected.front();
    }
    // A new rectangle, as the Add menu makes it, moved to `frame`.
    std::shared_ptr<MNBaseObject> addRectangle(MainWindow& window, const platform::Rect& frame)
    {
        auto shape = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(add(window, "addRect:"));
        EXPECT_TRUE(shape);
        if (!shape)
            return nullptr;
        shape->setMaskTransform(
            platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        pump(0.1);
        return shape;
    }
    // A press that opens the picker, then the release: the picker must be open in between.
    std::shared_ptr<FilterSelectWidget> pressCategoryButton(StylesContentView& panel, int category)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>(QString("AddFilterButton_%1").arg(category));
        EXPECT_TRUE(button) << "no button for category " << category;
        if (!button)
            return nullptr;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        EXPECT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        return picker;
    }
    // The cell clicked, then `settle` seconds for what it adds.
    static void clickCell(FilterSelectWidget& picker, const std::string& identifier, double settle = 0.05)
    {
        QWidget* cell = picker.cellWithIdentifier(identifier);
        ASSERT_TRUE(cell) << identifier;
        const QPoint at = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, at);
        pump(settle);
    }
    // The add-filter bar's button of the principal category pressed and released, `offered`
    // checked against the picker's cells, then the class's cell clicked.
    void addFromTheBar(StylesContentView& panel, std::int32_t category, const std::string& className,
                       const std::vector<std::string>& offered = {}, double settle = 0.3)
    {
        auto picker = pressCategoryButton(panel, category);
        ASSERT_TRUE(picker);
        expectOffered(*picker, offered);
        clickCell(*picker, className, settle);
    }
    static void expectOffered(FilterSelectWidget& picker, const std::vector<std::string>& offered)
    {
        const auto cells = picker.cellIdentifiers();
        for (const auto& name : offered)
            EXPECT_NE(std::find(cells.begin(), cells.end(), name), cells.end()) << name << " is offered";
    }
    // The picker once the previews in view have come, saved for a look.
    void savePickerPicture(FilterSelectWidget& picker, const char* name)
    {
        for (int i = 0; i < 40 && !picker.imageBrowserView()->itemsWithMissingImage().empty(); ++i)
            pump(0.05);
        pump(0.2);
        if (picker.popover())
            savePicture(picker.popover()->grab().toImage(), name);
    }
    // The row's slider of the key; the last one where several rows edit it. The editors carry no
    // meta-object of their own, so they are told apart by their C++ type.
    static SliderValueEditor* sliderFor(StylesContentView& panel, const std::string& key)
    {
        SliderValueEditor* found = nullptr;
        for (auto* widget : panel.findChildren<QWidget*>())
            if (auto* editor = dynamic_cast<SliderValueEditor*>(widget); editor && editor->valueTargetKey() == key)
                found = editor;
        return found;
    }
    // The text typed over the slider's field and confirmed with Return.
    static void typeInto(SliderValueEditor& slider, const char* text)
    {
        QWidget* field = slider.sliderValueTextField();
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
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
    // The planes the filter made for the object on the screen, once the canvas has rebuilt them.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> screenPlanesOf(const std::shared_ptr<MNBaseObject>& object,
                                                                                          const MNBaseFilter& filter)
    {
        std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> found;
        auto* area = document().mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document().activeObjectsContainer());
        if (!layer)
            return found;
        layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        for (const auto& representation : layer->compositor()->objectRepresentations())
            if (representation->object() == object)
                for (const auto& plane : representation->planes())
                    if (plane->responsibleCreator().get() == &filter)
                        found.push_back(plane);
        return found;
    }
    // The first of them, or null.
    std::shared_ptr<MNCompositorObjectRepresentationBasePlane> screenPlaneOf(const std::shared_ptr<MNBaseObject>& object,
                                                                              const MNBaseFilter& filter)
    {
        const auto planes = screenPlanesOf(object, filter);
        return planes.empty() ? nullptr : planes.front();
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = mondrel::test::keptPicturesFolder();
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

} // namespace filterwindowtest
