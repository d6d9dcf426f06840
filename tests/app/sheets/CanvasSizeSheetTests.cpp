// The canvas size sheet in the document window, driven by real clicks and keys: typed sizes
// and their limits, the unit, the size suggestions and the two fits, the looks of the canvas,
// and the one undo step of a visit that OK keeps and Cancel takes back.

#include "tests/app/shell/DocumentCommandsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"
#include "tests/support/PictureTestSupport.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/panels/ContainerView.h"
#include "app/panels/LayersContentView.h"
#include "app/panels/LayersContentViewBaseRowView.h"
#include "app/sheets/EditCanvasSheet.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

// Unit codes as the tests pass them to setMeasurementUnit and to the unit name lookup. The canvas
// reports its width and height in points, so with this unit a typed number can be compared with
// container.width() directly.
constexpr std::int32_t kPoints = 5;
// With this unit a typed number is converted on its way to the canvas and back for the fields: 500
// points show as 500 / 72 * 25.4 = 176.39, written 176.4.
constexpr std::int32_t kMillimetres = 3;

// Asks the unit manager for the same localized name the sheet shows, so the label and pop-up
// checks do not depend on the language of the run. A code without a name gives an empty string.
QString unitName(std::int32_t unit)
{
    return QString::fromStdString(MNMeasurementUnitManager::localizedNameForMeasurementUnit(unit).value_or(""));
}

// Compares by component with a tolerance, because a colour typed as hex passes through 8-bit steps
// of 1/255, about 0.004. A difference of two steps (0.0078) still passes and three (0.0118) do
// not. Alpha is left out of the comparison.
bool sameColour(const platform::Color& a, const QColor& b)
{
    // The QColor goes through the platform's own rgb constructor first, so both sides are read
    // through the same accessors.
    const platform::Color c = platform::Color::rgb(b.redF(), b.greenF(), b.blueF(), b.alphaF());
    return std::abs(a.red() - c.red()) < 0.01 && std::abs(a.green() - c.green()) < 0.01 && std::abs(a.blue() - c.blue()) < 0.01;
}

// Fixture for the sheet. A test makes a document in a known unit, opens the sheet through the
// Canvas menu, and works its widgets with the static helpers, which pump the event loop so that
// the sheet has reacted before the next check. Refusals are counted in beeps through a handler
// that is installed for the length of one test.
class CanvasSizeSheet : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        // setBeepHandler hands back the handler it replaces, which is kept for TearDown. The new
        // one captures this, so it must not stay installed after the fixture is gone.
        m_previousBeep = BaseValueEditor::setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test at once, possibly with a sheet still open. Such sheets
        // are confirmed here, while their documents and windows still exist.
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()))
                sheet->confirm();
        // The closing sheets get their turn of the event loop before the handler goes, so a beep
        // from them still lands in the counter of this fixture.
        pump();
        // This has to come before the base class tears down, and the handler is moved because it
        // is not needed again.
        BaseValueEditor::setBeepHandler(std::move(m_previousBeep));
        DocumentCommands::TearDown();
    }
    std::shared_ptr<MyDocument> newDocumentInUnit(std::int32_t unit)
    {
        auto document = newDocument();
        // The unit is set before any sheet opens, so the fields and labels of the sheet start out
        // in it.
        document->document()->setMeasurementUnit(unit);
        // The window is shown because the tests rely on real clicks, on keyboard focus and on the
        // size of the canvas view.
        document->mainWindow()->show();
        pump(0.1);
        return document;
    }
    // The Canvas menu's entry, as a person chooses it.
    static EditCanvasSheet* openFromMenu(MyDocument& document)
    {
        QMenu* menu = ApplicationMenu::findMenu(*document.mainWindow()->menuBar(), "Canvas");
        // EXPECT and a null return are used because ASSERT only compiles in a function returning
        // void. The callers therefore check the returned sheet with ASSERT_TRUE before they use
        // it.
        EXPECT_TRUE(menu);
        if (!menu)
            return nullptr;
        // No menu is really popped up here, so its aboutToShow and aboutToHide signals are emitted
        // by hand around the trigger, giving listeners the same sequence as a visit by mouse.
        emit menu->aboutToShow();
        QAction* item = ApplicationMenu::findItem(*document.mainWindow()->menuBar(), "canvas:");
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        // Triggering a disabled action does nothing in Qt, so a disabled entry fails the check
        // above and then usually shows up again as a missing sheet.
        item->trigger();
        emit menu->aboutToHide();
        pump(0.05);
        return sheettest::openSheetOver<EditCanvasSheet>(*document.mainWindow());
    }
    // Clicks into the field, selects its text and types over it, key by key.
    static void retype(QLineEdit* field, const QString& text)
    {
        // ASSERT in a helper returns from the helper only. The calling test goes on after the
        // failure has been recorded.
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        // With everything selected, the first key typed replaces the old text. An empty text types
        // nothing and leaves the selection in place, which the tests of single keys use.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // The sheet reacts to each key, so typing 640 also passes through 6 and 64. A test that
        // counts beeps has to allow for refusals on the way.
        QTest::keyClicks(field, text);
        pump();
    }
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(widget);
        // A negative x stands for "no position given" and means the centre of the widget. Only x
        // is looked at.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
        pump(0.02);
    }
    // A check box takes clicks on its box and text: on the box.
    static void clickBox(QCheckBox* box)
    {
        ASSERT_TRUE(box);
        // The widget can be wider than its box and label, and a click in the empty part would not
        // toggle it. Eight pixels from the left, at half height, hits the box.
        click(box, QPoint(8, box->height() / 2));
    }
    // The suggestion entry of this size.
    static QString suggestionTitle(EditCanvasSheet& sheet, QPoint size)
    {
        QComboBox* popUp = sheet.sizeSuggestionsPopUpButton();
        // The search starts at 1 because entry 0 is the title of the pop-up and not a size. Each
        // suggestion carries its width and height as a QPoint in its item data, so the lookup does
        // not depend on the wording of the entries.
        for (int i = 1; i < popUp->count(); ++i)
            if (popUp->itemData(i).toPoint() == size)
                return popUp->itemText(i);
        ADD_FAILURE() << "no suggestion of " << size.x() << " x " << size.y();
        return {};
    }

    // Refused entries so far in this test. It is not reset between the cases of a loop, so those
    // compare it with a value noted just before the key in question.
    int beeps = 0;

private:
    // The handler that was in place before SetUp, held until TearDown puts it back.
    BaseValueEditor::BeepHandler m_previousBeep;
};

TEST_F(CanvasSizeSheet, TypedPointsOutsideFiveTo8191BeepAndKeepTheSize)
{
    auto document = newDocumentInUnit(kPoints);
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    MNObjectsContainer& container = canvas(*document);
    EXPECT_EQ(sheet->sizeXTextField()->text(), "500");
    EXPECT_EQ(sheet->sizeXLabel()->text(), unitName(kPoints));
    struct Case {
        const char* typed;
        std::optional<double> width; // none: refused with a beep
    };
    // The cases run in one sheet and build on each other: a refused case must leave the width that
    // its own earlier keys produced. Both limits are tried from both sides, 4 against 5 and 8191
    // against 8191.2, followed by a negative number and texts that are no plain number or far too
    // large.
    for (const Case& c : {Case{"4", std::nullopt}, Case{"5", 5}, Case{"8191.2", std::nullopt}, Case{"8191", 8191},
                          Case{"-20", std::nullopt}, Case{"12a", std::nullopt}, Case{"nan", std::nullopt},
                          Case{"1e9", std::nullopt}, Case{"640", 640}}) {
        SCOPED_TRACE(c.typed);
        const QString typed = c.typed;
        // Every key edits the size; only the last one's answer is the case's.
        retype(sheet->sizeXTextField(), typed.left(typed.size() - 1));
        // Read after the prefix and before the last key. For "12a" the prefix "12" is a valid size
        // of its own, so the refused "a" is expected to leave whatever width is in force at this
        // point.
        const double widthBefore = container.width();
        const int beepsBefore = beeps;
        QTest::keyClicks(sheet->sizeXTextField(), typed.right(1));
        pump();
        // Exactly one beep for a refused key and none for an accepted one. Beeps from the prefix,
        // such as the one for "na" in "nan", are already part of beepsBefore.
        EXPECT_EQ(beeps - beepsBefore, c.width ? 0 : 1);
        EXPECT_EQ(container.width(), c.width.value_or(widthBefore));
        EXPECT_EQ(container.height(), 500);
        // The field keeps what was typed.
        EXPECT_EQ(sheet->sizeXTextField()->text(), typed);
    }
    // The height is edited last, to show that the two fields work independently: the width stays
    // at the 640 of the final case.
    retype(sheet->sizeYTextField(), "300");
    EXPECT_EQ(container.height(), 300);
    EXPECT_EQ(container.width(), 640);
}

TEST_F(CanvasSizeSheet, TypedMillimetresBecomeWholePointsRoundedUpBeforeTheLimits)
{
    auto document = newDocumentInUnit(kMillimetres);
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    MNObjectsContainer& container = canvas(*document);
    // 500 points in millimetres, with the unit's one fraction digit.
    EXPECT_EQ(sheet->sizeXTextField()->text(), "176.4");
    EXPECT_EQ(sheet->sizeYLabel()->text(), unitName(kMillimetres));
    struct Case {
        const char* typed;
        std::optional<double> points;
    };
    // The points are typed / 25.4 * 72, rounded up, and only then held against the limits. So 100
    // gives 283.46 and 284, and 1.5 gives 4.25, which passes as 5, while 1.4 gives 3.97, which
    // becomes 4 and is refused. At the top 2889.5 gives 8190.7 and 8191, and 2890 gives 8192.1,
    // which is over the limit.
    for (const Case& c : {Case{"100", 284}, Case{"1.5", 5}, Case{"1.4", std::nullopt}, Case{"2889.5", 8191},
                          Case{"2890", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        const QString typed = c.typed;
        retype(sheet->sizeXTextField(), typed.left(typed.size() - 1));
        const double widthBefore = container.width();
        // As with points, only the beep of the last key counts, since a prefix such as "1." may be
        // refused by itself.
        const int beepsBeforeLastKey = beeps;
        QTest::keyClicks(sheet->sizeXTextField(), typed.right(1));
        pump();
        EXPECT_EQ(beeps - beepsBeforeLastKey, c.points ? 0 : 1);
        EXPECT_EQ(container.width(), c.points.value_or(widthBefore));
    }
}

TEST_F(CanvasSizeSheet, ASuggestionSetsItsSizeAndZoomsToFitButNeverAbove100Percent)
{
    auto document = newDocumentInUnit(kPoints);
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    MNObjectsContainer& container = canvas(*document);
    MNDocumentCanvasView* view = document->documentCanvasView();
    struct Case {
        QPoint size;
        bool fitsOnlySmaller; // taller than the view: the zoom goes below 100 %
    };
    for (const Case& c : {Case{QPoint(595, 842), true}, Case{QPoint(180, 180), false}, Case{QPoint(3840, 2160), true}}) {
        SCOPED_TRACE(std::to_string(c.size.x()) + " x " + std::to_string(c.size.y()));
        // Each case starts at 300 %, so a zoom of at most 100 % afterwards can only come from
        // choosing the suggestion, not from the case before.
        view->setZoomFactor(3);
        const QString title = suggestionTitle(*sheet, c.size);
        ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->sizeSuggestionsPopUpButton(), title));
        EXPECT_EQ(container.width(), c.size.x());
        EXPECT_EQ(container.height(), c.size.y());
        EXPECT_EQ(sheet->sizeXTextField()->text(), QString::number(c.size.x()));
        EXPECT_EQ(sheet->sizeYTextField()->text(), QString::number(c.size.y()));
        EXPECT_LE(view->zoomFactor(), 1.0);
        if (c.fitsOnlySmaller) {
            EXPECT_LT(view->zoomFactor(), 1.0);
            // The scaled canvas must fit the view on both axes, with one unit of slack for
            // rounding. In a view 600 high, a canvas of 842 would need a zoom of at most 601 /
            // 842, about 0.71.
            EXPECT_LE(view->zoomFactor() * c.size.y(), view->bounds().size.height + 1);
            EXPECT_LE(view->zoomFactor() * c.size.x(), view->bounds().size.width + 1);
        } else {
            // A small canvas would fit at a larger zoom as well, so exactly 1 shows that the fit
            // stops at 100 %.
            EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        }
        // The pop-up goes back to its title, ready for the next choice.
        EXPECT_EQ(sheet->sizeSuggestionsPopUpButton()->currentIndex(), 0);
    }
    // The sheet writes the chosen size into its own fields, and that must not count as a refused
    // entry.
    EXPECT_EQ(beeps, 0);
}

TEST_F(CanvasSizeSheet, ANewUnitWhileTypingEndsTheEditAndShowsBothSidesInIt)
{
    auto document = newDocumentInUnit(kPoints);
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    retype(sheet->sizeXTextField(), "254");
    ASSERT_EQ(canvas(*document).width(), 254);
    // The focus is what makes the next step meaningful: the unit has to change while the field is
    // in the middle of an edit.
    ASSERT_TRUE(sheet->sizeXTextField()->hasFocus());
    QTest::keyClick(sheet->sizeXTextField(), Qt::Key_Backspace); // still editing: "25"
    pump();
    // Choosing the unit must first take over the pending "25" as points and then convert it: 25 /
    // 72 * 25.4 = 8.82, shown as 8.8. Had the edit been lost, the field would show the 254 points
    // from before, about 89.6.
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->measurementUnitsPopupButton(), unitName(kMillimetres)));
    EXPECT_EQ(document->document()->measurementUnit(), kMillimetres);
    EXPECT_FALSE(sheet->sizeXTextField()->hasFocus());
    // 25 points and 500 points in millimetres.
    EXPECT_EQ(sheet->sizeXTextField()->text(), "8.8");
    EXPECT_EQ(sheet->sizeYTextField()->text(), "176.4");
    EXPECT_EQ(sheet->sizeXLabel()->text(), unitName(kMillimetres));
    EXPECT_EQ(sheet->sizeYLabel()->text(), unitName(kMillimetres));
}

TEST_F(CanvasSizeSheet, FitToObjectsAndToTheWindowSizeTheCanvas)
{
    auto document = newDocumentInUnit(kPoints);
    send(*document, "addStar:");
    auto star = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(canvas(*document).objects().back());
    ASSERT_TRUE(star);
    // Gives the star a size and an offset of its own, so the fit has something clearly different
    // from the 500 x 500 canvas to work out.
    star->setMaskTransform(platform::transformConcat(platform::transformMakeScale(120, 80), platform::transformMakeTranslation(30, 40)));
    pump();
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    MNObjectsContainer& container = canvas(*document);

    click(sheet->sizeToFitButton());
    // Measured after the click, and from the container itself, so the expected size follows the
    // objects' real extent rather than a number written down here.
    const platform::Rect objects = platform::rectIntegral(container.rectOfAllObjects());
    EXPECT_EQ(container.width(), std::ceil(objects.size.width));
    EXPECT_EQ(container.height(), std::ceil(objects.size.height));
    EXPECT_EQ(sheet->sizeXTextField()->text(), QString::number(container.width()));

    MNDocumentCanvasView* view = document->documentCanvasView();
    view->setZoomFactor(0.5);
    click(sheet->sizeToFitWindowButton());
    // The window fit leaves 100 view units free on each axis and divides by the zoom to get canvas
    // points. A view 900 wide at zoom 0.5 gives (900 - 100) / 0.5 = 1600.
    EXPECT_EQ(container.width(), std::round((view->bounds().size.width - 100) / 0.5));
    EXPECT_EQ(container.height(), std::round((view->bounds().size.height - 100) / 0.5));
    EXPECT_EQ(sheet->sizeYTextField()->text(), QString::number(container.height()));
    EXPECT_EQ(beeps, 0);
}

TEST_F(CanvasSizeSheet, CancelTakesBackSizeColoursUnitAndRulersInOneUndoAndKeepsTheEarlierEdit)
{
    auto document = newDocumentInUnit(kPoints);
    send(*document, "addStar:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    auto undoManager = document->undoManager();
    // Noted after the star was added, so that Cancel can be held to leaving exactly this number of
    // steps, neither its own nor one fewer.
    const std::size_t stepsBefore = undoManager->undoCount();
    MNObjectsContainer& container = canvas(*document);
    // These values are copies taken before the sheet opens. The container is a reference to the
    // live canvas and changes with each edit below.
    const platform::Size size = container.size();
    const platform::Color background = container.backgroundColor();
    const platform::Color guides = container.rulerGuideColor();
    const bool rulers = container.showRulers();
    const float opacity = container.rulerOpacity();
    const bool clips = container.clipsToBounds();

    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    retype(sheet->sizeXTextField(), "640");
    retype(sheet->sizeYTextField(), "480");
    sheettest::typeColourIntoWell(sheet->backgroundColorWell(), QColor("#3366cc"));
    sheettest::typeColourIntoWell(sheet->rulerGuideColorWell(), QColor("#00aa22"));
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->measurementUnitsPopupButton(), unitName(kMillimetres)));
    clickBox(sheet->showRulersCheckbox());
    click(sheet->rulerOpacitySlider());
    // End moves a slider to its maximum, so the expected opacity is 1 wherever the click before it
    // put the handle.
    QTest::keyClick(sheet->rulerOpacitySlider(), Qt::Key_End);
    clickBox(sheet->clipToBoundsCheckbox());
    pump();
    // Each edit reached the canvas at once.
    EXPECT_EQ(container.width(), 640);
    EXPECT_EQ(container.height(), 480);
    EXPECT_TRUE(sameColour(container.backgroundColor(), QColor("#3366cc")));
    EXPECT_TRUE(sameColour(container.rulerGuideColor(), QColor("#00aa22")));
    EXPECT_EQ(document->document()->measurementUnit(), kMillimetres);
    EXPECT_NE(container.showRulers(), rulers);
    EXPECT_FLOAT_EQ(container.rulerOpacity(), 1.0f);
    EXPECT_NE(container.clipsToBounds(), clips);
    // Undo waits while the sheet is open.
    EXPECT_FALSE(*validate(*document, "undo:"));

    click(sheet->cancelButton());
    EXPECT_FALSE(sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()));
    EXPECT_EQ(container.size().width, size.width);
    EXPECT_EQ(container.size().height, size.height);
    EXPECT_EQ(container.backgroundColor(), background);
    EXPECT_EQ(container.rulerGuideColor(), guides);
    EXPECT_EQ(document->document()->measurementUnit(), kPoints);
    EXPECT_EQ(container.showRulers(), rulers);
    EXPECT_FLOAT_EQ(container.rulerOpacity(), opacity);
    EXPECT_EQ(container.clipsToBounds(), clips);
    // The star added before the sheet opened is still there, and still the step Undo offers.
    EXPECT_EQ(container.objects().size(), 1u);
    // Cancel takes the visit back without leaving a step behind, and without using up the one for
    // the star, which the undo below then removes.
    EXPECT_EQ(undoManager->undoCount(), stepsBefore);
    send(*document, "undo:");
    EXPECT_TRUE(container.objects().empty());
}

TEST_F(CanvasSizeSheet, CancelOrEscapeAfterNoChangeKeepsThePreviousEdit)
{
    auto document = newDocumentInUnit(kPoints);
    send(*document, "addStar:");
    MNObjectsContainer& container = canvas(*document);
    // Three visits in a row over the same document, none of which changes the canvas. If leaving
    // the sheet undid a step although the visit had recorded none, the star would be gone after
    // that round.
    for (const char* how : {"Cancel", "Escape", "refused size then Cancel"}) {
        SCOPED_TRACE(how);
        EditCanvasSheet* sheet = openFromMenu(*document);
        ASSERT_TRUE(sheet);
        if (std::string(how) == "Escape") {
            QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
            pump();
        } else {
            if (std::string(how) != "Cancel") {
                // 3 points are below the lower limit of 5, so the field shows a new text while the
                // canvas keeps its 500.
                retype(sheet->sizeXTextField(), "3");
                EXPECT_EQ(container.width(), 500);
            }
            click(sheet->cancelButton());
        }
        EXPECT_FALSE(sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()));
        EXPECT_EQ(container.objects().size(), 1u);
    }
}

TEST_F(CanvasSizeSheet, OKKeepsTheVisitAsOneNamedUndoStepThatUndoesAndRedoes)
{
    auto document = newDocumentInUnit(kPoints);
    MNObjectsContainer& container = canvas(*document);
    const bool rulers = container.showRulers();
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    retype(sheet->sizeXTextField(), "700");
    clickBox(sheet->showRulersCheckbox());
    // Return confirms, as the default button.
    QTest::keyClick(sheet->sizeXTextField(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()));
    EXPECT_EQ(container.width(), 700);
    // The typed digits and the check box are folded into one step under this name. The single undo
    // below must therefore bring back both the width and the rulers, and the single redo must
    // apply both again.
    EXPECT_EQ(document->undoManager()->undoActionName(), "Canvas");
    send(*document, "undo:");
    EXPECT_EQ(container.width(), 500);
    EXPECT_EQ(container.showRulers(), rulers);
    send(*document, "redo:");
    EXPECT_EQ(container.width(), 700);
    EXPECT_NE(container.showRulers(), rulers);
}

// The layers panel of the document window, wherever the layout puts it.
LayersContentView* layersPanel(MainWindow& window)
{
    // The four docking places are searched in turn. A place without a container is skipped, and
    // the panel is recognised by its type, since its position depends on the layout.
    for (auto* container : {window.leftTopContainerView(), window.leftBottomContainerView(), window.rightTopContainerView(),
                            window.rightBottomContainerView()})
        if (container)
            for (auto* panel : container->allContentViews())
                if (auto* found = dynamic_cast<LayersContentView*>(panel))
                    return found;
    return nullptr;
}

TEST_F(CanvasSizeSheet, EditCanvasInACanvasRowOfTheLayersPanelEditsThatCanvasInOneUndoStep)
{
    auto document = newDocumentInUnit(kPoints);
    const auto model = document->document();
    const auto first = model->primaryObjectsContainer();
    const auto second = model->addNewObjectsContainer();
    second->setTitle(std::string("Second"));
    // Gives the layers panel time to build a row for the new canvas before that row is looked up.
    pump(0.3);
    const platform::Size firstSize = first->size();
    const platform::Size secondSize = second->size();
    LayersContentView* layers = layersPanel(*document->mainWindow());
    ASSERT_TRUE(layers);
    LayersContentViewBaseRowView* row = layers->findRowForObject(second.get());
    ASSERT_TRUE(row);

    // A right click on the row, then a click on the item of the menu it shows.
    const QPoint at = row->rect().center();
    // The request carries the position both in the row and on the screen, as a real right click
    // would, because the menu may use either of them.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &request);
    pump(0.05);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    // The action is found by its object name, which stays the same when the visible title is
    // translated. The title is checked separately below.
    QAction* edit = menu->findChild<QAction*>("editCanvas:");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text().toStdString(), "Edit Canvas\u2026");
    // The click goes to the area the menu reports for this action, so it takes the same path as a
    // person's click instead of calling trigger().
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(edit).center());
    pump(0.05);

    EditCanvasSheet* sheet = sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsContainer(), second) << "the row's canvas, not the active one";
    retype(sheet->sizeXTextField(), "640");
    retype(sheet->sizeYTextField(), "360");
    click(sheet->okButton());
    EXPECT_FALSE(sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()));
    // The second canvas takes the new size while the first keeps its own, which shows that the
    // sheet works on the container it was opened for.
    EXPECT_EQ(second->size(), platform::Size(640, 360));
    EXPECT_EQ(first->size(), firstSize);

    EXPECT_EQ(document->undoManager()->undoActionName(), "Canvas");
    send(*document, "undo:");
    EXPECT_EQ(second->size(), secondSize);
    send(*document, "redo:");
    EXPECT_EQ(second->size(), platform::Size(640, 360));
}

TEST_F(CanvasSizeSheet, AnEditedCanvasSavesAndReopensEqual)
{
    auto document = newDocumentInUnit(kPoints);
    const bool clipped = canvas(*document).clipsToBounds();
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    retype(sheet->sizeXTextField(), "842");
    sheettest::typeColourIntoWell(sheet->backgroundColorWell(), QColor("#ffcc00"));
    clickBox(sheet->clipToBoundsCheckbox());
    click(sheet->okButton());
    // Compared against a document read back from the saved form, not against the live canvas, so a
    // property that is edited but not stored shows up here.
    const auto again = picturetest::reopenedDocument(document->document());
    ASSERT_TRUE(again);
    const auto reopened = again->primaryObjectsContainer();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->width(), 842);
    EXPECT_TRUE(sameColour(reopened->backgroundColor(), QColor("#ffcc00")));
    // The box was clicked once, so the stored value must be the opposite of the one noted at the
    // start, whatever the default is.
    EXPECT_EQ(reopened->clipsToBounds(), !clipped);
    EXPECT_EQ(again->measurementUnit(), kPoints);
}

TEST_F(CanvasSizeSheet, LooksRightWithTheSuggestionsOpenOverTheWindow)
{
    auto document = newDocumentInUnit(kMillimetres);
    send(*document, "addStar:");
    EditCanvasSheet* sheet = openFromMenu(*document);
    ASSERT_TRUE(sheet);
    pump(0.2);
    // The checks here only make sure that the pictures can be taken and written. Whether they look
    // right is judged by eye.
    EXPECT_TRUE(sheet->sheet()->grab().save(mondrel::test::picturePath("mondrel-canvas-size-sheet.png").c_str()));
    QComboBox* popUp = sheet->sizeSuggestionsPopUpButton();
    click(popUp);
    pump(0.2);
    QAbstractItemView* list = popUp->view();
    ASSERT_TRUE(list->isVisible());
    // The list may be longer than its window, so the A4-sized entry is scrolled into view before
    // the picture is taken.
    list->scrollTo(list->model()->index(popUp->findText(suggestionTitle(*sheet, QPoint(595, 842))), 0));
    pump(0.1);
    // The sheet and the open list are windows of their own and are missing from a plain grab of
    // the main window, so they are passed in to be drawn over it.
    const QImage picture = sheettest::windowWithFloatingWindows(*document->mainWindow(), {sheet->sheet(), list->window()});
    EXPECT_TRUE(picture.save(mondrel::test::picturePath("mondrel-canvas-size-sheet-suggestions-open.png").c_str()));
    // The list is closed before the test ends, so that no popup holds the mouse and keyboard while
    // the fixture tears down.
    popUp->hidePopup();
    pump();
}

} // namespace
