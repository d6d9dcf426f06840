#pragma once

// A document window for tests of filters as a person uses them: the styles panel in the right
// column, objects added with the window's commands, filters added from the styles panel's
// add-filter bar, real mouse events on the canvas, and grabs saved for a look (to
// MONDREL_PICTURE_DIR or the test's folder).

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
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace filterwindowtest {

// Pixels that differ by more than a shade between two grabs of the same size, leaving out the
// strips along the right and bottom edges where the overlay scroll bars come and go.
inline int differingPixels(const QImage& a, const QImage& b)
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
    // The add-filter bar's button of the principal category, pressed and released, `offered`
    // checked against the picker's cells, then the class's cell clicked.
    void addFromTheBar(StylesContentView& panel, std::int32_t category, const std::string& className,
                       const std::vector<std::string>& offered = {})
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>(
            QString("AddFilterButton_%1").arg(category));
        ASSERT_TRUE(button) << "the bar has a button for category " << category;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        const auto cells = picker->cellIdentifiers();
        for (const auto& name : offered)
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

} // namespace filterwindowtest
