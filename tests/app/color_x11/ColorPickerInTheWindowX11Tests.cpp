// The floating colour picker in the document window, on a real X display at scale 2, as a person
// uses it: a click on the fill's colour well in the styles panel opens it attached to the well; a
// drag on the wheel, a click on a swatch of the canvas's colours, the colours list, a user colour
// added and named, the alternate palettes and a double click on a triadic colour; the picker
// closes, and Edit > Undo takes the whole visit back in one step. Pictures of the window with the
// picker on both sections and of the alternate page go where a person looks at them.

#include "app/color/ColorPickerAlternateColorSuggestionsResultView.h"
#include "app/color/ColorPickerAlternateColorSuggestionsView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerColorCollectionView.h"
#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerViewColorsTableView.h"
#include "app/color/ColorPickerViewColorsTableViewCellView.h"
#include "app/color/ColorPickerWidget.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/XvfbDisplay.h"
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Drives a real document window with synthetic mouse and key events and checks the colours in the
// model behind it. SetUp stores where the panels go before a window is built, openWindow puts
// three filled rectangles on a canvas and selects the first, and fillWell finds the colour well
// belonging to that rectangle's fill. Each test clicks this well to open the picker and then works
// on the picker's own views. The vectors objects and fills share their indices: fills[0] is the
// colour being edited, fills[1] the blue that is later taken from a swatch. TearDown closes the
// floating widgets before the document they are attached to.
class FloatingPickerInTheWindow : public apptest::AppShellTest {
protected:
    // The order matters here: the display first, then the base fixture, then the defaults, all
    // before openWindow makes a window that could read them.
    void SetUp() override
    {
        // Before the application exists: a display of this process's own, at scale 2.
        mondreltest::ensureQtApplicationOnXvfb(2.0);
        AppShellTest::SetUp();
        // The tests wait fixed short times and then read sizes and take pictures, so nothing may
        // still be moving when a wait ends.
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        // The inspector in the right column, the styles panel inside it.
        const std::vector<std::int64_t> placements = {5, 2, 6, 5, 5, 4};
        // Names and placements pair up by index, and the loop ends with the shorter of the two, so
        // a class name beyond the sixth keeps the placement it has by default.
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i], SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    }
    void TearDown() override
    {
        // The picker hangs on a well inside the document's window, so it has to go while that
        // window still exists.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        if (m_document)
            m_document->close();
        // The fixture lets go of the document before the pump, so that work left over from closing
        // runs without this reference keeping it alive.
        m_document.reset();
        pump(0.05);
        // These keys sit in the standard defaults, which outlive the fixture, so each is removed
        // again. The loop covers every class name, including one for which SetUp had no placement
        // to store.
        for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(
                SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
        AppShellTest::TearDown();
    }
    // A window on a canvas with a rectangle wearing a colour fill and two other colours in use.
    MainWindow& openWindow()
    {
        // The model is filled completely before MyDocument wraps it, so the window opens on
        // finished content and none of this building goes through the user interface.
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = model->primaryObjectsContainer();
        for (const auto& colour : {platform::Color::rgb(0.9, 0.2, 0.1), platform::Color::rgb(0.1, 0.5, 0.9),
                                   platform::Color::rgb(0.95, 0.8, 0.2)}) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // Scaled to 120 by 90 and then moved, in steps of 160: objects.size() is 0, 1 and 2 on
            // the three passes, which gives x = 60, 220 and 380 with gaps of 40. This relies on
            // the rectangle being appended to objects only at the end of the pass.
            rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(120, 90),
                                                             platform::transformMakeTranslation(60 + 160 * objects.size(), 80)));
            canvas->addObject(rect);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            fill->setEnabled(true);
            // This is a local copy of the filter list. Appending to it changes nothing on the
            // rectangle until setFilters hands the longer list back, and filters already there are
            // kept.
            auto filters = rect->filterCollection()->filters();
            filters.push_back(fill);
            rect->filterCollection()->setFilters(filters);
            // The colour is set once the fill belongs to the rectangle's collection, and so to a
            // canvas whose colours the picker later offers as swatches.
            fill->setColor(colour);
            objects.push_back(rect);
            fills.push_back(fill);
        }
        m_document = MyDocument::initWithDocument(model);
        m_document->makeWindowControllers();
        MainWindow& window = *m_document->mainWindow();
        window.resize(1200, 760);
        window.show();
        // Clicks and screen pictures need a window that the X server really shows, not merely one
        // that was asked to show.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        pump(0.3);
        // The selection decides which filters the styles panel lists. With the first rectangle
        // selected, the row for fills.front() can appear, and that is the row fillWell searches
        // for.
        window.documentCanvasView()->canvasView()->setSelectedObjects({objects.front()});
        pump(0.3);
        return window;
    }
    // Returns null as long as the panel, the row or its editors are not there yet, so a caller may
    // simply ask again after pumping. On success the well has also been scrolled into view.
    ColorPickerControlView* fillWell(MainWindow& window)
    {
        for (QWidget* child : window.findChildren<QWidget*>())
            if (auto* panel = dynamic_cast<StylesContentView*>(child); panel && child->isVisible())
                for (auto* row : panel->subviews()) {
                    auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row);
                    // Rows are recognised by the identity of their filter, not by title or
                    // position, so other filters on the same rectangle cannot be mistaken for the
                    // fill.
                    if (!filterRow || filterRow->filter() != fills.front() || !filterRow->propertyEditorView())
                        continue;
                    ColorHandleValueEditor* found = nullptr;
                    // The colour editor may sit inside a group, whose editors live in a property
                    // view of their own, so the search goes down into each group. It is a
                    // std::function because the lambda has to call itself by name.
                    std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
                        for (BaseValueEditor* editor : view->valueEditors()) {
                            // The test on found keeps the first colour editor in the order of the
                            // walk; later ones are passed over although the walk runs to its end.
                            if (auto* colour = dynamic_cast<ColorHandleValueEditor*>(editor); colour && !found)
                                found = colour;
                            if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                                walk(group->subPropertyEditorView());
                        }
                    };
                    walk(filterRow->propertyEditorView());
                    if (found) {
                        // Scroll areas can be nested, so every one above the editor is scrolled. A
                        // click at the centre of a well that is scrolled out of sight would not be
                        // what a person can do.
                        for (QWidget* parent = found->parentWidget(); parent; parent = parent->parentWidget())
                            if (auto* area = qobject_cast<QScrollArea*>(parent))
                                area->ensureWidgetVisible(found);
                        return found->colorPickerControlView();
                    }
                }
        return nullptr;
    }
    // Takes the area from the screen rather than rendering a widget, so that one picture can hold
    // the window together with the popover beside it. The area is in global points.
    void savePicture(const QRect& globalArea, const char* name)
    {
        // The folder for kept pictures wins when there is one; a null result sends the picture to
        // the test's own folder.
        const char* folder = mondrel::test::keptPicturesFolder();
        const std::string path = (folder ? std::string(folder) : this->folder()) + "/" + name;
        const QPixmap grab = QGuiApplication::primaryScreen()->grabWindow(0, globalArea.x(), globalArea.y(),
                                                                          globalArea.width(), globalArea.height());
        EXPECT_TRUE(grab.save(QString::fromStdString(path))) << path;
    }
    static QRect globalRect(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

    std::vector<std::shared_ptr<MNBaseObject>> objects;
    std::vector<std::shared_ptr<MNFillWithColorFilter>> fills;
    std::shared_ptr<MyDocument> m_document;
};

} // namespace

TEST_F(FloatingPickerInTheWindow, AVisitToEveryPartOfThePickerIsOneUndoStep)
{
    MainWindow& window = openWindow();
    auto handle = fills.front()->colorHandle();
    // A copy of the text, not a reference into the handle, so it still holds the starting colour
    // after all the edits and can be compared at the end.
    const std::string before = handle->colorString();
    auto undo = m_document->document()->undoManager();
    ColorPickerControlView* well = nullptr;
    // The panel fills itself while the run loop turns, so the well is asked for up to 40 times at
    // 0.05 seconds each, about two seconds at most.
    for (int attempt = 0; attempt < 40 && !well; ++attempt) {
        pump(0.05);
        well = fillWell(window);
    }
    ASSERT_TRUE(well) << "the fill's colour well in the styles panel";
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    pump(0.2);
    auto widget = well->colorPickerWidget();
    ASSERT_TRUE(widget && widget->isOpen() && widget->colorPickerView());
    EXPECT_EQ(widget->attachedToView(), well) << "attached to the well";
    ColorPickerView* picker = widget->colorPickerView();
    ASSERT_EQ(picker->selectedSection(), 0);

    // A drag on the wheel.
    auto* wheel = picker->colorChooserView()->colorWheelView();
    // The positions below are worked out in the wheel view's own coordinates and pass through
    // widgetPointForPoint, because QTest expects widget coordinates.
    const platform::Rect R = wheel->rectForColorWheel();
    const platform::Point centre(R.origin.x + R.size.width / 2, R.origin.y + R.size.height / 2);
    // The drag starts 20 to the right of the centre and ends 40 to the left and 60 along the other
    // axis, about 72 from the centre. Both the direction and the distance change on the way, so
    // the colour cannot end where it began.
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->widgetPointForPoint(platform::Point(centre.x + 20, centre.y)).toPoint());
    QTest::mouseMove(wheel, wheel->widgetPointForPoint(platform::Point(centre.x - 40, centre.y + 60)).toPoint());
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, wheel->widgetPointForPoint(platform::Point(centre.x - 40, centre.y + 60)).toPoint());
    pump(0.05);
    EXPECT_NE(handle->colorString(), before);

    // A swatch of the canvas's colours: the blue of the second rectangle.
    auto* strip = picker->autogeneratedColorsCollectionView();
    ASSERT_TRUE(strip);
    ColorPickerColorCollectionViewColorCell* blue = nullptr;
    // Blue 0.9 together with green 0.5 fits only the second rectangle; the other two have blue 0.1
    // and 0.2. The tolerance is there because the components are floating-point numbers.
    for (auto* cell : strip->colorCells())
        if (cell->color() && std::abs(cell->color()->b() - 0.9) < 1e-6 && std::abs(cell->color()->g() - 0.5) < 1e-6)
            blue = cell;
    ASSERT_TRUE(blue);
    QTest::mouseClick(blue, Qt::LeftButton, {}, blue->rect().center());
    pump(0.05);
    // This compares the colour objects themselves and not their components: after the click the
    // handle refers to the very colour that the second fill uses.
    EXPECT_EQ(handle->color(), fills[1]->colorHandle()->color()) << "an equal palette colour is shared";
    savePicture(globalRect(&window).united(globalRect(widget->popover())), "floating-picker-fixed-section.png");

    // The colours list: a user colour added and named.
    QTest::mouseClick(picker->segmentButton(1), Qt::LeftButton);
    pump(0.1);
    ASSERT_EQ(picker->selectedSection(), 1);
    // The list section makes the picker 200 taller than its original height.
    EXPECT_EQ(widget->currentSize().height(), widget->originalHeight() + 200);
    auto* table = picker->colorsTableView();
    auto* add = table->cellForRow(1)->findChild<QPushButton*>("AddUserDefinedColorButton");
    ASSERT_TRUE(add) << "no user colours yet: the add button is row 1";
    QTest::mouseClick(add, Qt::LeftButton);
    pump(0.05);
    auto palette = m_document->document()->primaryObjectsContainer()->colorsContainer();
    ASSERT_EQ(palette->userCreatedColors().size(), 1u);
    const auto mine = palette->userCreatedColors().front();
    // The row is looked up through the colour, since adding it changed the rows. visualRect
    // answers in coordinates of the viewport, which is why the clicks go to viewport() and not to
    // the table.
    const QRect row = table->visualRect(table->colorsModel()->index(picker->rowForColor(mine), 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
    pump(0.05);
    // The cell is fetched only now, after the double click has opened the name field that the next
    // lines type into.
    auto* cell = picker->cellViewForRow(picker->rowForColor(mine));
    ASSERT_TRUE(cell && cell->colorUserDescriptionNameTextField());
    QTest::keyClicks(cell->colorUserDescriptionNameTextField(), "Sea");
    // Checked before Return is pressed: the name reaches the colour while it is being typed, and
    // Return only ends the editing.
    EXPECT_EQ(mine->userColorDescription(), "Sea");
    pump(0.05);
    savePicture(globalRect(&window).united(globalRect(widget->popover())), "floating-picker-colours-list-renaming.png");
    QTest::keyClick(cell->colorUserDescriptionNameTextField(), Qt::Key_Return);
    pump(0.05);

    // The alternate palettes of the list's colour; a double click on a triadic colour.
    auto* listChooser = picker->colorChooserViewInColorList();
    ASSERT_TRUE(listChooser->pickColorFromAlternateColorSuggestionsButton()->isVisible());
    QTest::mouseClick(listChooser->pickColorFromAlternateColorSuggestionsButton(), Qt::LeftButton);
    pump(0.05);
    auto* page = picker->currentAlternateColorSuggestionsView();
    ASSERT_TRUE(page);
    ColorPickerAlternateColorSuggestionsResultView* triadic = nullptr;
    for (auto* view : page->resultViews())
        if (view->result()->identifier() == "TriadicColor")
            triadic = view;
    ASSERT_TRUE(triadic);
    auto* third = triadic->colorCells()[2];
    // Kept before the clicks, so the checks below do not have to ask the page's cells again once
    // the page has taken a new reference colour.
    const auto chosen = third->color();
    QTest::mouseClick(third, Qt::LeftButton);
    QTest::mouseDClick(third, Qt::LeftButton);
    pump(0.05);
    EXPECT_TRUE(handle->color()->isEqual(*chosen)) << "the palette colour took the triadic colour";
    EXPECT_TRUE(page->color()->isEqual(*chosen)) << "and became the reference";

    // Closed: Edit > Undo takes the whole visit back.
    widget->close();
    pump(0.1);
    // Level 0 means that no undo group is still open, so the whole visit is a finished step by the
    // time the menu item is triggered.
    EXPECT_EQ(undo->groupingLevel(), 0);
    QAction* undoItem = ApplicationMenu::findItem(*window.menuBar(), "undo:");
    ASSERT_TRUE(undoItem);
    // Triggered a single time, although the visit made a drag, a swatch click, a new colour, a
    // name and a palette pick.
    undoItem->trigger();
    pump(0.1);
    EXPECT_EQ(handle->colorString(), before);
    EXPECT_TRUE(palette->userCreatedColors().empty()) << "the user colour went with it";
}

TEST_F(FloatingPickerInTheWindow, TheAlternatePageOfADarkColourHasFivePalettes)
{
    MainWindow& window = openWindow();
    auto handle = fills.front()->colorHandle();
    // Value 0.1 at full saturation: three tone palettes, "Light" and "Brightness".
    handle->color()->setRAndGAndBAndAFromColorHandle(0.1, 0.0, 0.05, 1, handle);
    pump(0.1);
    ColorPickerControlView* well = fillWell(window);
    ASSERT_TRUE(well);
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    pump(0.2);
    auto widget = well->colorPickerWidget();
    ASSERT_TRUE(widget && widget->isOpen());
    ColorPickerView* picker = widget->colorPickerView();
    // The picker opens on its first section, so the button is taken from that section's chooser
    // and not from the one in the list.
    QTest::mouseClick(picker->colorChooserView()->pickColorFromAlternateColorSuggestionsButton(), Qt::LeftButton);
    pump(0.1);
    auto* page = picker->currentAlternateColorSuggestionsView();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->resultViews().size(), 5u);
    savePicture(globalRect(widget->popover()), "alternate-palettes-five.png");
}
