// Holes and piles as a person uses them in the document window: round holes added to a
// rectangle from the styles panel's generator button, their size typed into the row's slider,
// undone; snow added on top of them; the document saved and reopened with both. Grabs of the
// window go to MONDREL_PICTURE_DIR (or the test's folder).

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
#include "core/filters/paths/MNRegularHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellTestSupport.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

namespace {

// Pixels that differ by more than a shade, leaving out the strips where the scroll bars come
// and go.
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

class HolesAndPilesInTheWindow : public apptest::AppShellTest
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
                placements[i], SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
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
        auto document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        m_documents.push_back(document);
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(0.2);
        return window;
    }
    MyDocument& document() { return *m_documents.back(); }
    // The generator button of the add-filter bar, pressed and released, then the cell clicked.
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
        for (const char* name : {"MNRegularHolesPathGeneratorFilter", "MNRegularRectHolesPathGeneratorFilter",
                                 "MNScanlinePathGeneratorFilter", "MNSnowPathGeneratorFilter", "MNSandPathGeneratorFilter"})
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

    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

} // namespace

TEST_F(HolesAndPilesInTheWindow, APersonPerforatesARectangleSetsTheHoleSizeUndoesAddsSnowAndReopens)
{
    MainWindow& window = openWindow();
    auto* panel = dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto view = window.documentCanvasView()->canvasView();
    auto& undo = *view->document()->undoManager();

    ASSERT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
    pump(0.3);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    const auto rect = view->selectedObjects().front();
    const QImage plain = canvas->grab().toImage();

    addFromTheBar(*panel, "MNRegularHolesPathGeneratorFilter");
    auto holes = filterOf<MNRegularHolesPathGeneratorFilter>(rect);
    ASSERT_TRUE(holes) << "the holes are in the object's style";
    pump(0.3);
    const QImage perforated = canvas->grab().toImage();
    const int cut = differingPixels(plain, perforated);
    EXPECT_GT(cut, 500) << "holes show on the canvas";

    // The row's size slider: typed 20, the holes grow.
    SliderValueEditor* size = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<SliderValueEditor*>(widget); editor && editor->valueTargetKey() == "dotSize")
            size = editor;
    ASSERT_TRUE(size) << "the row edits the hole size";
    QWidget* field = size->sliderValueTextField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "20");
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.3);
    EXPECT_FLOAT_EQ(holes->dotSize(), 20.f);
    const QImage larger = canvas->grab().toImage();
    EXPECT_GT(differingPixels(perforated, larger), 200) << "larger holes look different";
    undo.undo();
    pump(0.3);
    EXPECT_LT(holes->dotSize(), 20.f);
    undo.redo();
    pump(0.3);

    addFromTheBar(*panel, "MNSnowPathGeneratorFilter");
    ASSERT_TRUE(filterOf<MNSnowPathGeneratorFilter>(rect)) << "snow on the perforated rectangle";
    pump(0.3);
    const QImage snowy = canvas->grab().toImage();
    savePicture(window.grab().toImage(), "holes-and-snow-window.png");
    EXPECT_GT(differingPixels(larger, snowy), 200) << "snow shows on the canvas";

    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    auto readHoles = filterOf<MNRegularHolesPathGeneratorFilter>(objects.front());
    ASSERT_TRUE(readHoles);
    EXPECT_FLOAT_EQ(readHoles->dotSize(), 20.f);
    EXPECT_TRUE(filterOf<MNSnowPathGeneratorFilter>(objects.front()));
}
