// The outline decorations as a person adds them in the document window: the Generators button of
// the styles panel's add-filter bar offers every decoration and the separated outlines, a click
// on the grass cell puts grass round a rectangle, the canvas shows the blades, its length slider
// takes a typed value, undo takes both back, and the saved document reopens with the grass.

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
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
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

#include <cstdlib>

namespace {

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

class OuterDecorationsInTheWindow : public apptest::AppShellTest
{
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
    // The Generators button pressed (the picker opens while the mouse is down), the cells checked,
    // then the cell of the filter clicked.
    void addFromTheBar(StylesContentView& panel, const std::string& className)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>("AddFilterButton_5");
        ASSERT_TRUE(button) << "the bar has a generator button";
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        const auto cells = picker->cellIdentifiers();
        for (const char* name :
             {"MNGrassPathGeneratorFilter", "MNSpikesPathGeneratorFilter", "MNInnerSpikesPathGeneratorFilter",
              "MNBranchesPathGeneratorFilter", "MNSplatterPathGeneratorFilter", "MNCracksPathGeneratorFilter",
              "MNCirclesPathDecorationPathGeneratorFilter", "MNSeparateOutlinesPathGeneratorFilter"})
            EXPECT_NE(std::find(cells.begin(), cells.end(), name), cells.end()) << name << " is offered";
        QWidget* cell = picker->cellWithIdentifier(className);
        ASSERT_TRUE(cell) << className;
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        pump(0.3);
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::shared_ptr<MyDocument> m_document;
};

} // namespace

TEST_F(OuterDecorationsInTheWindow, APersonGrowsGrassRoundARectangleLengthensItUndoesAndReopensIt)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto view = window.documentCanvasView()->canvasView();
    auto& undo = *view->document()->undoManager();

    ASSERT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
    pump(0.3);
    const auto selected = view->selectedObjects();
    ASSERT_EQ(selected.size(), 1u);
    const auto rect = selected.front();
    const QImage bare = canvas->grab().toImage();

    addFromTheBar(*panel, "MNGrassPathGeneratorFilter");
    auto grass = filterOf<MNGrassPathGeneratorFilter>(rect);
    ASSERT_TRUE(grass) << "the grass is in the rectangle's style";
    EXPECT_TRUE(grass->enabled());
    pump(0.3);
    const QImage grown = canvas->grab().toImage();
    const int blades = differingPixels(bare, grown);
    EXPECT_GT(blades, 200) << "blades stand round the rectangle";

    // The blade length slider: typed 45, the blades grow longer.
    SliderValueEditor* length = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<SliderValueEditor*>(widget); editor && editor->valueTargetKey() == "grassLength")
            length = editor;
    ASSERT_TRUE(length) << "the row edits the blade length";
    QWidget* field = length->sliderValueTextField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "45");
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.3);
    EXPECT_DOUBLE_EQ(grass->grassLength(), 45.0);
    const QImage longer = canvas->grab().toImage();
    savePicture(longer, "grass-rectangle-window.png");
    EXPECT_GT(differingPixels(bare, longer), blades) << "longer blades cover more";

    // Undo takes the length back, then the grass: the rectangle is bare again; redo brings both.
    undo.undo();
    pump(0.2);
    EXPECT_LT(grass->grassLength(), 45.0);
    undo.undo();
    pump(0.3);
    EXPECT_FALSE(filterOf<MNGrassPathGeneratorFilter>(rect));
    EXPECT_LT(differingPixels(bare, canvas->grab().toImage()), 20) << "no blade left behind";
    undo.redo();
    undo.redo();
    pump(0.3);
    ASSERT_TRUE(filterOf<MNGrassPathGeneratorFilter>(rect));
    EXPECT_DOUBLE_EQ(filterOf<MNGrassPathGeneratorFilter>(rect)->grassLength(), 45.0);

    const auto data = m_document->dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    auto read = filterOf<MNGrassPathGeneratorFilter>(objects.front());
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->grassLength(), 45.0);
    EXPECT_EQ(read->grassRotationRandomizeSeed(), grass->grassRotationRandomizeSeed());
    reopened->teardown();
}
