#pragma once

// A document window for panel tests: chosen panels in the right column, new rectangles made as
// the Add menu makes them, real mouse input, and pictures written where a person looks at them
// (MONDREL_TEST_PICTURES, else the test's folder).

#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QImage>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class MainWindow;
class MNBaseObject;
class MNDocumentCanvasView;
class MyDocument;
class QWidget;

namespace paneltest {

class WindowPanelTest : public apptest::AppShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Placements in the order of SubViewPlacementSettings::subViewPlacementPossibleClassNames().
    void setPlacements(const std::vector<std::int64_t>& placements);
    MainWindow& openWindow(int width = 1100, int height = 700);
    MyDocument& document() { return *m_documents.back(); }
    std::shared_ptr<MNDocumentCanvasView> canvasView(MainWindow& window) const;
    // A new rectangle, as the Add menu makes it (it comes selected).
    std::shared_ptr<MNBaseObject> addRectangle(MainWindow& window);
    static void click(QWidget* widget, QPoint at);
    static void doubleClick(QWidget* widget, QPoint at);
    void savePicture(const QImage& image, const char* name) const;

private:
    static void clearPlacements();
    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

} // namespace paneltest
