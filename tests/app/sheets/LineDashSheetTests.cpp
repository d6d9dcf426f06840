// The line dash sheet opened from the inspector's button for the selected objects, driven by
// real clicks and keys: the count pop-up, the typed values and their bad input, the copies each
// object gets, undo, and the preview.

#include "tests/app/shell/DocumentCommandsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"
#include "tests/support/PictureTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/panels/InspectorContentView.h"
#include "app/sheets/EditLineDashSheet.h"
#include "app/sheets/EditLineDashSheetDashValueView.h"
#include "app/sheets/EditLineDashSheetPreviewView.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNLineObject.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <functional>

namespace {

// A null descriptor gives an empty list, so a missing dash can be compared like any other.
std::vector<double> lengthsOf(const std::shared_ptr<MNLineDashDescriptor>& dash)
{
    std::vector<double> lengths;
    if (dash)
        for (std::int64_t i = 0; i < dash->dashLengthsCount(); ++i)
            lengths.push_back(dash->dashLengths()[i]);
    return lengths;
}

std::shared_ptr<MNLineDashDescriptor> dashOf(const std::shared_ptr<MNBaseObject>& object)
{
    // Reads by key through the base class, so callers need not know which kind of object carries
    // the dash.
    return object->valueForKey("lineDashDescriptor").objectAs<MNLineDashDescriptor>();
}

class LineDashSheet : public DocumentCommands {
protected:
    void TearDown() override
    {
        // Several tests end with their sheet still open. It is finished here, while its document
        // and window still exist, and the base class cleans up only afterwards.
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = sheettest::openSheetOver<EditLineDashSheet>(*document->mainWindow()))
                sheet->save();
        pump();
        DocumentCommands::TearDown();
    }
    std::shared_ptr<MyDocument> newShownDocument()
    {
        auto document = newDocument();
        document->mainWindow()->show();
        // Lets the window show and lay itself out before anything is looked up or clicked in it.
        pump(0.1);
        return document;
    }
    // A new line, placed from the palette as a person places it.
    static std::shared_ptr<MNBaseObject> addLine(MyDocument& document)
    {
        send(document, "addLine:");
        // Takes the last object on the canvas as the one the command just added; the check below
        // catches a last object that is not a line.
        auto line = canvas(document).objects().back();
        EXPECT_TRUE(std::dynamic_pointer_cast<MNLineObject>(line));
        return line;
    }
    static InspectorContentView* inspector(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        // Looks through the four corners in turn, skipping missing containers, so a test does not
        // depend on where the inspector is docked.
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                for (auto* panel : container->allContentViews())
                    if (auto* found = dynamic_cast<InspectorContentView*>(panel))
                        return found;
        return nullptr;
    }
    // Selects the objects and clicks the inspector's edit-line-dash button.
    static EditLineDashSheet* openForSelection(MyDocument& document, const MNBaseObjectList& objects)
    {
        // The button acts on the selection, so it is set first, and the pump lets the inspector
        // catch up before its editors are read.
        document.documentCanvasView()->setSelectedObjects(objects);
        pump(0.1);
        InspectorContentView* panel = inspector(document);
        EXPECT_TRUE(panel);
        if (!panel)
            return nullptr;
        // The inspector's editors as it lists them (replaced ones may wait for deletion).
        PropertyEditorViewButton* button = nullptr;
        // Searches groups at any depth by calling itself, which is why it needs a named
        // std::function. The button is recognised by its action and not by its title.
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                if (auto* found = dynamic_cast<ButtonValueEditor*>(editor);
                    found && PropertyDescription::stringOrEmpty(found->valueDescription(), MNPropertyDescriptionKeys::kAction) ==
                                 "editLineDash")
                    button = found->button();
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                    walk(group->subPropertyEditorView());
            }
        };
        if (panel->propertyEditorView())
            walk(panel->propertyEditorView());
        EXPECT_TRUE(button) << "the inspector offers the line dash button";
        if (!button)
            return nullptr;
        // Scrolls every enclosing scroll area, since bringing the button into view in an inner one
        // may leave it outside an outer one.
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent))
                area->ensureWidgetVisible(button);
        pump(0.05);
        // Qt ignores clicks on a disabled button; without this check the only symptom would be a
        // null sheet.
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        return sheettest::openSheetOver<EditLineDashSheet>(*document.mainWindow());
    }
    static void chooseCount(EditLineDashSheet& sheet, int count)
    {
        QComboBox* popUp = sheet.lineDashCountPopUpButton();
        // Finds the row by its stored count, not its label; findData gives -1 for a count the
        // pop-up does not offer.
        const int row = popUp->findData(QVariant::fromValue(qlonglong(count)));
        // A failed ASSERT leaves only this helper, and the calling test goes on. Tests therefore
        // check the number of value views again after choosing.
        ASSERT_GE(row, 0);
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, popUp->itemText(row)));
    }
    static void retype(QLineEdit* field, const QString& text)
    {
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        // Selecting everything makes the first typed character replace the old text instead of
        // adding to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty string sends no key at all, so emptying the field takes a Delete.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
        pump();
    }
    // The value views among the sheet's widgets: removed ones are gone, not hidden.
    static std::size_t valueViewsShown(EditLineDashSheet& sheet)
    {
        std::size_t count = 0;
        // Searches the whole widget tree and not the sheet's own list, so a view dropped from the
        // list but left in the window would still be counted. Each match adds 1.
        for (QWidget* widget : sheet.contentView()->findChildren<QWidget*>())
            count += dynamic_cast<EditLineDashSheetDashValueView*>(widget) != nullptr;
        return count;
    }
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        pump(0.02);
    }
    static QLineEdit* field(EditLineDashSheet& sheet, std::size_t index)
    {
        // An index out of range is reported and gives null, which the helpers taking a widget then
        // stop at instead of crashing.
        EXPECT_LT(index, sheet.dashValueViews().size());
        return index < sheet.dashValueViews().size() ? sheet.dashValueViews()[index]->textField() : nullptr;
    }
};

TEST_F(LineDashSheet, ALineWithoutDashOpensOnNoDashWithoutValueFields)
{
    auto document = newShownDocument();
    auto line = addLine(*document);
    EditLineDashSheet* sheet = openForSelection(*document, {line});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsToEditLineDash(), MNBaseObjectList{line});
    EXPECT_EQ(sheet->lineDashCountPopUpButton()->currentData().toLongLong(), 0);
    EXPECT_TRUE(sheet->dashValueViews().empty());
    EXPECT_EQ(valueViewsShown(*sheet), 0u);
    EXPECT_FALSE(sheet->previewView()->lineDashDescriptor());
    // Opening changes nothing.
    EXPECT_FALSE(dashOf(line));
    // Confirming without an edit must also leave the line without a dash, not give it an empty
    // one.
    click(sheet->okButton());
    EXPECT_FALSE(sheettest::openSheetOver<EditLineDashSheet>(*document->mainWindow()));
    EXPECT_FALSE(dashOf(line));
}

TEST_F(LineDashSheet, MoreValuesKeepTheTypedOnesAndFewerKeepTheFirst)
{
    auto document = newShownDocument();
    auto line = addLine(*document);
    EditLineDashSheet* sheet = openForSelection(*document, {line});
    ASSERT_TRUE(sheet);
    chooseCount(*sheet, 2);
    ASSERT_EQ(sheet->dashValueViews().size(), 2u);
    retype(field(*sheet, 0), "10");
    retype(field(*sheet, 1), "5");
    // The line already has the values while the sheet is open: edits are written as they are
    // typed, before OK is clicked.
    EXPECT_EQ(lengthsOf(dashOf(line)), (std::vector<double>{10, 5}));

    chooseCount(*sheet, 4);
    ASSERT_EQ(sheet->dashValueViews().size(), 4u);
    const auto four = lengthsOf(dashOf(line));
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], 10);
    EXPECT_EQ(four[1], 5);
    // The added lengths are not fixed, so only their rule is checked: whole numbers from 5 to 19,
    // shown in the fields exactly as written to the line.
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_GE(four[i], 5);
        EXPECT_LE(four[i], 19);
        EXPECT_EQ(four[i], std::floor(four[i]));
        EXPECT_EQ(field(*sheet, i)->text(), QString::number(four[i]));
    }
    // The kept fields keep what was typed in them.
    EXPECT_EQ(field(*sheet, 0)->text(), "10");
    // The preview has to follow the same four values as the object.
    EXPECT_EQ(lengthsOf(sheet->previewView()->lineDashDescriptor()), four);

    // Line, gap, line, gap from the left, each in its own slot of one row.
    const std::vector<QString> labels{"Line", "Gap", "Line", "Gap"};
    // Starts at -1 so that a first view at x 0 passes. After that it holds the right edge of the
    // view before: one at x 0 with width 50 requires the next to start beyond 50, so views cannot
    // overlap.
    int previousX = -1;
    for (std::size_t i = 0; i < 4; ++i) {
        EditLineDashSheetDashValueView* view = sheet->dashValueViews()[i];
        EXPECT_EQ(view->index(), std::int64_t(i));
        // Even places are lines and odd ones gaps, so index 3 is a gap.
        EXPECT_EQ(view->isGap(), i % 2 == 1);
        EXPECT_EQ(view->gapLabel()->text(), labels[i]);
        EXPECT_GT(view->x(), previousX);
        EXPECT_EQ(view->y(), sheet->dashValueViews()[0]->y());
        previousX = view->x() + view->width();
    }
    // Tab runs through the fields from the left.
    field(*sheet, 0)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field(*sheet, 0), Qt::Key_Tab);
    pump();
    EXPECT_TRUE(field(*sheet, 1)->hasFocus());

    // Going from four values to one drops the last three and leaves the typed 10.
    chooseCount(*sheet, 1);
    ASSERT_EQ(sheet->dashValueViews().size(), 1u);
    EXPECT_EQ(lengthsOf(dashOf(line)), (std::vector<double>{10}));
    EXPECT_EQ(valueViewsShown(*sheet), 1u);

    // A count of 0 removes the descriptor itself, which is why the check is for null and not for
    // an empty list.
    chooseCount(*sheet, 0);
    EXPECT_FALSE(dashOf(line));
    EXPECT_TRUE(sheet->dashValueViews().empty());
    // Each change was a step of its own.
    send(*document, "undo:");
    // One undo takes back only the choice of 0, so the single 10 returns and not the four values
    // before it.
    EXPECT_EQ(lengthsOf(dashOf(line)), (std::vector<double>{10}));
    send(*document, "redo:");
    EXPECT_FALSE(dashOf(line));
}

TEST_F(LineDashSheet, ValuesBelowOneEmptyOrUnreadableWriteOneAndHugeOnesAreCapped)
{
    auto document = newShownDocument();
    auto line = addLine(*document);
    EditLineDashSheet* sheet = openForSelection(*document, {line});
    ASSERT_TRUE(sheet);
    chooseCount(*sheet, 2);
    // Each row is typed over the one before in the second field. NaN has a row of its own because
    // every ordered comparison with it is false, so a bare "less than 1" test would let it
    // through. 7.25 shows that fractions above 1 are kept.
    for (const auto& [typed, written] : std::vector<std::pair<QString, double>>{
             {"12", 12}, {"0.5", 1}, {"", 1}, {"x", 1}, {"-4", 1}, {"nan", 1}, {"1e300", 10000}, {"7.25", 7.25}}) {
        SCOPED_TRACE(typed.toStdString());
        retype(field(*sheet, 1), typed);
        // Indexing is sound only because the count of 2 chosen above stays in force: bad input
        // changes a length and never removes it.
        EXPECT_EQ(lengthsOf(dashOf(line))[1], written);
        // The field keeps what was typed even when another value is written: "0.5" stays visible
        // while the dash holds 1.
        EXPECT_EQ(field(*sheet, 1)->text(), typed);
    }
}

TEST_F(LineDashSheet, SeveralObjectsEachGetTheirOwnCopyOfTheFirstObjectsDash)
{
    auto document = newShownDocument();
    auto first = addLine(*document);
    auto second = addLine(*document);
    // Sets the dash directly by key, giving only the first line one, so the sheet opens on two
    // objects that differ.
    first->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(MNLineDashDescriptor::create({10, 5}, 0))),
                          "lineDashDescriptor");
    pump();
    EditLineDashSheet* sheet = openForSelection(*document, {first, second});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->lineDashCountPopUpButton()->currentData().toLongLong(), 2);
    ASSERT_EQ(sheet->dashValueViews().size(), 2u);
    EXPECT_EQ(field(*sheet, 0)->text(), "10");
    EXPECT_EQ(field(*sheet, 1)->text(), "5");
    EXPECT_FALSE(dashOf(second)) << "opening writes nothing";

    // A single character on purpose: every key that changes the text writes a step, so a longer
    // number would need more than one undo below.
    retype(field(*sheet, 1), "8");
    EXPECT_EQ(lengthsOf(dashOf(first)), (std::vector<double>{10, 8}));
    EXPECT_EQ(lengthsOf(dashOf(second)), (std::vector<double>{10, 8}));
    // Compares pointers, not lengths: the dashes are equal in value but must be separate objects,
    // and neither may be the sheet's own descriptor, or a change to one would show in another.
    EXPECT_NE(dashOf(first), dashOf(second));
    EXPECT_NE(dashOf(first), sheet->currentLineDashDescriptor());
    // One key, one step, for both objects.
    send(*document, "undo:");
    // Undo gives each object back its own earlier state, two lengths for the first and none for
    // the second, not one shared value.
    EXPECT_EQ(lengthsOf(dashOf(first)), (std::vector<double>{10, 5}));
    EXPECT_FALSE(dashOf(second));
}

TEST_F(LineDashSheet, ADocumentDashWithMoreValuesThanOfferedShowsTheLargestCount)
{
    auto document = newShownDocument();
    auto line = addLine(*document);
    std::vector<double> twelve;
    // Lengths 1 to 12, each telling its own place, so the result shows which values survived.
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(i);
    line->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(MNLineDashDescriptor::create(twelve, 0))),
                         "lineDashDescriptor");
    pump();
    EditLineDashSheet* sheet = openForSelection(*document, {line});
    ASSERT_TRUE(sheet);
    // The pop-up goes no higher than 8, so a dash of twelve opens with its first eight values.
    EXPECT_EQ(sheet->lineDashCountPopUpButton()->currentData().toLongLong(), 8);
    EXPECT_EQ(sheet->dashValueViews().size(), 8u);
    EXPECT_EQ(dashOf(line)->dashLengthsCount(), 12) << "untouched until the person edits";
    // Index 7 is the eighth and last field shown. The edit writes the eight values the sheet
    // holds, so 8 becomes 20 and the lengths 9 to 12 are gone.
    retype(field(*sheet, 7), "20");
    EXPECT_EQ(lengthsOf(dashOf(line)), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 20}));
}

TEST_F(LineDashSheet, ADashedLineSavesAndReopensEqualAndThePreviewShowsIt)
{
    auto document = newShownDocument();
    auto line = addLine(*document);
    EditLineDashSheet* sheet = openForSelection(*document, {line});
    ASSERT_TRUE(sheet);
    chooseCount(*sheet, 4);
    // Different lengths for the two dashes, 30 and 5, make a swapped or shortened pattern visible
    // in the preview and after reopening.
    for (const auto& [index, value] : std::vector<std::pair<std::size_t, const char*>>{{0, "30"}, {1, "10"}, {2, "5"}, {3, "10"}})
        retype(field(*sheet, index), value);
    pump(0.1);
    const QImage picture = sheettest::windowWithFloatingWindows(*document->mainWindow(), {sheet->sheet()});
    EXPECT_TRUE(picture.save(mondrel::test::picturePath("mondrel-line-dash-sheet-30-10-5-10.png").c_str()));

    // The preview: dark where the first dash runs, light in the gap after it.
    const QImage preview = sheet->previewView()->grab().toImage();
    // The middle row, where the preview draws its line.
    const int middle = preview.height() / 2;
    // With one pixel to a unit from the left edge, the first dash covers 0 to 30, the gap 30 to 40
    // and the second dash 40 to 45. Pixels 15, 35 and 42 lie inside these, away from the blurred
    // ends, and the limits 80 and 180 leave room for shades that are not pure black or white.
    EXPECT_LT(qGray(preview.pixel(15, middle)), 80);
    EXPECT_GT(qGray(preview.pixel(35, middle)), 180);
    EXPECT_LT(qGray(preview.pixel(42, middle)), 80);
    // Closes the sheet before the document is saved and read back.
    click(sheet->okButton());

    const auto again = picturetest::reopenedDocument(document->document());
    ASSERT_TRUE(again);
    const auto objects = again->primaryObjectsContainer()->objects();
    // Stops here on a wrong number, since front() on an empty list is undefined.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(lengthsOf(dashOf(objects.front())), (std::vector<double>{30, 10, 5, 10}));
}

} // namespace
