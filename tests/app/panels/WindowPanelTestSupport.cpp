/*
 * Opens document windows for panel tests and undoes everything a test leaves behind. Panel
 * placements are kept in the standard user defaults, which outlive a single test, so they are
 * cleared both in SetUp and in TearDown. Each opened document is held in m_documents until
 * TearDown closes it. Input and action helpers run the event loop before they return, so a test
 * can check the result at once.
 */
#include "tests/app/panels/WindowPanelTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestOutput.h"

#include <QTest>

#include <cstdlib>

namespace paneltest {

void WindowPanelTest::SetUp()
{
    AppShellTest::SetUp();
    clearPlacements();
}

void WindowPanelTest::TearDown()
{
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    for (auto& document : m_documents)
        document->close();
    // The fixture's references go before the loop runs, so work queued by the closing finds them
    // already released.
    m_documents.clear();
    pump();
    // Cleared after the documents are closed, so placements written up to that point are removed
    // too.
    clearPlacements();
    AppShellTest::TearDown();
}

void WindowPanelTest::clearPlacements()
{
    for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
        platform::UserDefaults::standard().removeObjectForKey(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
}

void WindowPanelTest::setPlacements(const std::vector<std::int64_t>& placements)
{
    const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
    // Stops at the shorter list: two placements set the first two names and leave the rest unset,
    // and surplus placements are ignored.
    for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
        platform::UserDefaults::standard().setIntegerForKey(placements[i],
                                                            SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
}

MainWindow& WindowPanelTest::openWindow(int width, int height)
{
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto document = MyDocument::initWithDocument(model);
    m_documents.push_back(document);
    document->makeWindowControllers();
    MainWindow& window = *document->mainWindow();
    window.resize(width, height);
    window.show();
    pump(0.2);
    return window;
}

std::shared_ptr<MNDocumentCanvasView> WindowPanelTest::canvasView(MainWindow& window) const
{
    return window.documentCanvasView()->canvasView();
}

std::shared_ptr<MNBaseObject> WindowPanelTest::addRectangle(MainWindow& window)
{
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion cannot be used in a function
    // that returns a value. With nothing selected the caller gets null.
    EXPECT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
    pump(0.1);
    const auto selected = canvasView(window)->selectedObjects();
    EXPECT_EQ(selected.size(), 1u);
    return selected.empty() ? nullptr : selected.front();
}

void WindowPanelTest::click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    pump(0.02);
}

void WindowPanelTest::doubleClick(QWidget* widget, QPoint at)
{
    // As a window system delivers it: a click, then a press that is a double click, a release.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    pump(0.02);
}

void WindowPanelTest::savePicture(const QImage& image, const char* name) const
{
    const char* directory = mondrel::test::keptPicturesFolder();
    // The name needs its extension, from which QImage::save picks the format.
    const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
}

} // namespace paneltest
