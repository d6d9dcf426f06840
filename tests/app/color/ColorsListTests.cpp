// The picker's colours list with real clicks, double clicks and typing: its rows, the add-button
// row that cannot be selected, adding, choosing and editing palette colours (the list's chooser
// changes every property using the colour), deleting used and unused user colours, naming user
// colours keystroke by keystroke, long names on one line, and palettes of thousands of colours.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerViewColorsTableView.h"
#include "app/color/ColorPickerViewColorsTableViewCellView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

using colortest::ColorWidgetTest;

namespace {

// A test calls openOnList to build the picker, then works through the mouse helpers, which turn a
// row number into a point on the table. The base SetUp runs before the palette is made, and the
// base TearDown after it is closed. The picker is stopped and destroyed while the palette is still
// open.
class ColorsList : public ColorWidgetTest {
protected:
    // The undo manager is attached before the colours are made, so the set-up may leave actions on
    // it. The clearing comes last, after a pump, so that the tests count undo steps from zero.
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        palette = MNColorsContainer::create();
        undo = platform::UndoManager::create();
        palette->setUndoManager(undo);
        // Two properties share the red; the green and the blue have one each.
        edited = property(1, 0, 0);
        // The same components as for `edited` give the same palette colour, not a second one: four
        // properties make three canvas colours, which the row count of the first test relies on.
        sharing = property(1, 0, 0);
        greenProperty = property(0, 0.6, 0);
        blueProperty = property(0, 0, 0.7);
        // User colours stay in the palette unused; a canvas colour goes when nothing uses it.
        userColor = palette->newColor();
        userColor->setIsUserCreated(true);
        userColor->setRAndGAndBAndA(0.9, 0.8, 0.1, 1);
        colortest::pump();
        undo->removeAllActions();
    }
    // The picker is null in a test that makes its own pickers and never calls openOnList, hence
    // the check before stop.
    void TearDown() override
    {
        if (picker)
            picker->stop();
        picker.reset();
        colortest::closePalette(palette);
        ColorWidgetTest::TearDown();
    }
    // The handle is also kept in `handles`, so a caller may drop the result and the colour still
    // has its user, as the loop over 3000 colours does.
    std::shared_ptr<MNColorHandle> property(double r, double g, double b)
    {
        auto handle = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(r, g, b, 1));
        handles.push_back(handle);
        return handle;
    }
    // Returns nothing because ASSERT_EQ can only stand in a void function; handle and palette must
    // exist before the call.
    void openOnList(const std::shared_ptr<MNColorHandle>& handle, int height = 500)
    {
        picker = std::make_unique<ColorPickerView>();
        picker->initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, height), handle, palette);
        picker->show();
        picker->start();
        // Section 1 is the list. A handle with a canvas colour starts on section 0 and needs the
        // click, while one with a user colour is there already.
        if (picker->selectedSection() != 1)
            QTest::mouseClick(picker->segmentButton(1), Qt::LeftButton);
        colortest::pump();
        ASSERT_EQ(picker->selectedSection(), 1);
    }
    ColorPickerViewColorsTableView& table() { return *picker->colorsTableView(); }
    // Scrolling comes first, since visualRect answers in viewport coordinates that change with the
    // scroll position. Only y is taken from the row; x is used as given, and its default of 150 is
    // the middle of the 300 wide picker.
    QPoint rowPoint(int row, int x = 150)
    {
        table().scrollRowToVisible(row);
        const QRect r = table().visualRect(table().colorsModel()->index(row, 0));
        return QPoint(x, r.center().y());
    }
    // The click goes to the viewport, the child widget on which an item view gets its mouse events
    // and to which rowPoint's coordinates belong.
    void clickRow(int row, int x = 150) { QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, rowPoint(row, x)); }
    // The point is worked out once, so the plain click, which selects the row, and the double
    // click land on the same spot.
    void doubleClickRow(int row)
    {
        const QPoint at = rowPoint(row);
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, at);
    }

    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<platform::UndoManager> undo;
    // Keeps the properties' handles alive for the whole test.
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    std::shared_ptr<MNColorHandle> edited, sharing, greenProperty, blueProperty;
    std::shared_ptr<MNColor> userColor;
    std::unique_ptr<ColorPickerView> picker;
};

} // namespace

TEST_F(ColorsList, ListsHeaderUserColoursAddButtonHeaderAndCanvasColours)
{
    openOnList(edited);
    // One header, one user colour, the add button, a second header and three canvas colours: seven
    // rows, numbered 0 to 6.
    ASSERT_EQ(picker->numberOfRowsInTableView(), 1 + 1 + 1 + 1 + 3);
    EXPECT_FALSE(picker->colorForRow(0));
    EXPECT_EQ(picker->colorForRow(1), userColor);
    EXPECT_FALSE(picker->colorForRow(2)) << "the add button";
    EXPECT_FALSE(picker->colorForRow(3));
    EXPECT_EQ(picker->colorForRow(4), edited->color()) << "the most used canvas colour first";
    // Green and blue have one user each, so their order is left open. Red holds row 4, so the two
    // must share rows 5 and 6, and the sum of 11 holds either way round; a missing colour would
    // add -1 and fail.
    EXPECT_EQ(picker->rowForColor(blueProperty->color()) + picker->rowForColor(greenProperty->color()), 5 + 6);
    struct Row {
        int row, height;
        bool group;
    };
    // Both the picker's answer and the height the table really uses are compared, so a table that
    // ignores the picker's height is noticed.
    for (const Row& r : {Row{0, 18, true}, Row{1, 26, false}, Row{2, 26, false}, Row{3, 18, true}, Row{4, 26, false}}) {
        EXPECT_EQ(picker->tableViewHeightOfRow(r.row), r.height) << r.row;
        EXPECT_EQ(table().rowHeight(r.row), r.height) << r.row;
        EXPECT_EQ(picker->tableViewIsGroupRow(r.row), r.group) << r.row;
    }
    EXPECT_EQ(table().selectedRow(), 4) << "the edited colour's row";
    EXPECT_EQ(picker->colorChooserViewInColorList()->isVisible(), true);

    // Presses on the headers and beside the add button never leave the edited colour's row;
    // an edited colour without a row refuses the add-button row's proposal.
    for (int row : {0, 3}) {
        clickRow(row);
        EXPECT_EQ(table().selectedRow(), 4) << row;
    }
    clickRow(2, 10); // beside the button
    EXPECT_EQ(table().selectedRow(), 4);
    // A proposal of the add-button row is turned into the edited colour's row, while a header is
    // refused outright, even though the edited colour has a row to fall back on.
    EXPECT_EQ(picker->tableViewSelectionIndexesForProposedSelection(2), std::optional<int>(4));
    EXPECT_EQ(picker->tableViewSelectionIndexesForProposedSelection(0), std::nullopt);
    // The edited colour taken out of the palette has no row.
    palette->removeColor(edited->color());
    colortest::pump();
    EXPECT_EQ(picker->rowForColor(edited->color()), -1);
    // Read only after the removal has been pumped: the test does not fix which row is selected
    // then, only that the next click leaves it alone.
    const int selected = table().selectedRow();
    EXPECT_EQ(picker->tableViewSelectionIndexesForProposedSelection(2), std::nullopt) << "refused";
    clickRow(2, 10);
    EXPECT_EQ(table().selectedRow(), selected) << "the selection stays";
}

TEST_F(ColorsList, AUserColourOnTheHandleOpensOnTheListACanvasColourOnTheFixedSection)
{
    auto user = MNColorHandle::create(palette, nullptr);
    user->setColor(userColor);
    handles.push_back(user);
    ColorPickerView onUser;
    // Initialising alone settles the section, so these pickers are neither shown nor started.
    onUser.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), user, palette);
    EXPECT_EQ(onUser.selectedSection(), 1);
    ColorPickerView onCanvas;
    onCanvas.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), edited, palette);
    EXPECT_EQ(onCanvas.selectedSection(), 0);
}

TEST_F(ColorsList, ChoosingARowSwitchesThePropertyInOneStepAndTheListChooserEditsThePaletteColour)
{
    openOnList(greenProperty);
    // Both colours are held here, as the property moves from one to the other. The later
    // comparisons are of pointers: undo has to bring back this very colour object, not one with
    // equal components.
    const auto green = greenProperty->color();
    const auto red = edited->color();
    // Rows are looked up again for each click, because the canvas colours are ordered by use and a
    // choice changes how many properties use a colour.
    clickRow(picker->rowForColor(red));
    EXPECT_EQ(greenProperty->color(), red) << "the property shows the palette's red now";
    EXPECT_EQ(table().selectedRow(), picker->rowForColor(red));
    // The steps are counted once the picker has stopped and the events are pumped, so that the
    // whole choice is seen as one step.
    picker->stop();
    colortest::pump();
    EXPECT_EQ(undo->undoCount(), 1u);
    undo->undo();
    EXPECT_EQ(greenProperty->color(), green);
    undo->redo();
    EXPECT_EQ(greenProperty->color(), red);

    // Choosing it again changes nothing.
    picker->start();
    colortest::pump();
    // Clears the step of the first choice; otherwise the count below would be 1 even if choosing
    // the same row again registered nothing.
    undo->removeAllActions();
    clickRow(picker->rowForColor(red));
    picker->stop();
    colortest::pump();
    EXPECT_EQ(undo->undoCount(), 0u);

    // The list chooser recolours the palette colour: every property using it follows.
    picker->start();
    auto* chooser = picker->colorChooserViewInColorList();
    ASSERT_TRUE(chooser->isVisible());
    auto* blue = chooser->blueSlider();
    // The point lies 38 from the slider's right edge (44 - 6), where blue reaches its full value
    // of 1. Press and release share it, so no drag takes part. Red goes from (1, 0, 0) to (1, 0,
    // 1) within the same colour object.
    colortest::press(blue, blue->widgetPointForPoint(platform::Point(blue->width() - 44 + 6, 8)));
    colortest::release(blue, blue->widgetPointForPoint(platform::Point(blue->width() - 44 + 6, 8)));
    EXPECT_EQ(greenProperty->color(), red) << "no new colour for the property";
    EXPECT_NEAR(red->b(), 1, 1e-6);
    for (const auto& user : {edited, sharing, greenProperty})
        EXPECT_EQ(user->color(), red) << "and every user of the colour shows it";
}

TEST_F(ColorsList, AddDeleteAndNameUserColours)
{
    openOnList(edited);
    const auto shown = edited->color();
    // Row 2 holds the button only while there is one user colour; with the second one added it
    // moves down to row 3.
    auto* add = table().cellForRow(2)->findChild<QPushButton*>("AddUserDefinedColorButton");
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    colortest::pump();
    ASSERT_EQ(palette->userCreatedColors().size(), 2u);
    EXPECT_EQ(edited->color(), shown) << "the property keeps its colour";
    // A new user colour is expected at the end of the palette's list, whatever row it gets in the
    // table.
    const auto added = palette->userCreatedColors().back();
    const int addedRow = picker->rowForColor(added);
    ASSERT_GE(addedRow, 1);
    auto* cell = picker->cellViewForRow(addedRow);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->displayedName().toStdString(), added->generatedColorDescription()) << "labelled by its usage";
    EXPECT_TRUE(cell->deleteButton());

    // A double click names a user colour; each keystroke renames it.
    doubleClickRow(addedRow);
    // Fetched again, since a cell pointer taken before the double click need not be the row's cell
    // afterwards.
    cell = picker->cellViewForRow(addedRow);
    ASSERT_TRUE(cell && cell->colorUserDescriptionNameTextField());
    QLineEdit* field = cell->colorUserDescriptionNameTextField();
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_S);
    // Checked after a single key, with no Return and no loss of focus, to show that the name is
    // written while typing.
    EXPECT_EQ(added->userColorDescription(), "s");
    QTest::keyClicks(field, "ky");
    EXPECT_EQ(added->userColorDescription(), "sky");
    // Another row selected ends the editing.
    QPointer<ColorPickerViewColorsTableViewCellView> named = cell;
    clickRow(picker->rowForColor(greenProperty->color()));
    EXPECT_FALSE(named && named->colorUserDescriptionNameTextField());
    cell = picker->cellViewForRow(picker->rowForColor(added));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->colorUserDescriptionNameTextField());
    // A named colour shows its name first and the generated description in brackets; without a
    // name the description stood alone.
    EXPECT_EQ(cell->displayedName().toStdString(), "sky (" + added->generatedColorDescription() + ")");
    // Canvas colours are not named.
    doubleClickRow(picker->rowForColor(blueProperty->color()));
    EXPECT_FALSE(picker->cellViewForRow(picker->rowForColor(blueProperty->color()))->colorUserDescriptionNameTextField());
    EXPECT_FALSE(picker->cellViewForRow(picker->rowForColor(blueProperty->color()))->deleteButton());

    // Deleting an unused user colour removes it; a used one becomes a canvas colour.
    QTest::mouseClick(picker->cellViewForRow(picker->rowForColor(added))->deleteButton(), Qt::LeftButton);
    colortest::pump();
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), added), 0);
    // Gives the user colour a property, so that deleting it has to take the other path: it loses
    // its user-created mark but stays in the palette.
    auto user = MNColorHandle::create(palette, nullptr);
    user->setColor(userColor);
    handles.push_back(user);
    colortest::pump();
    QTest::mouseClick(picker->cellViewForRow(picker->rowForColor(userColor))->deleteButton(), Qt::LeftButton);
    colortest::pump();
    EXPECT_FALSE(userColor->isUserCreated());
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), userColor), 1);
    // With n user colours the canvas header is row n + 2. None is left here, so the header is row
    // 2 and the colour must be at row 3 or below.
    EXPECT_GT(picker->rowForColor(userColor), int(picker->userCreatedColors().size()) + 2) << "among the canvas colours";
}

TEST_F(ColorsList, LongNamesStayOnOneLineAndThousandsOfColoursScroll)
{
    // Both the length and the two line breaks matter: the shown name has to be shortened and also
    // lose its breaks.
    userColor->setUserColorDescription(std::string(400, 'w') + "\nsecond line\n" + std::string(400, 'z'));
    // Made without a clean-up after each, as a document's palette is read.
    palette->suspendCleaningUpColors();
    // Red takes 50 steps from 0 to 1 and green 60, as i / 50 is an integer division running from 0
    // to 59. That makes 3000 different colours, and blue at 0.3 keeps them apart from the
    // fixture's own.
    for (int i = 0; i < 3000; ++i)
        property((i % 50) / 49.0, (i / 50) / 59.0, 0.3);
    palette->resumeCleaningUpColors();
    colortest::pump();
    openOnList(edited, 700);
    // Cells exist only for rows near the visible part, so row 1 has to be on screen before its
    // cell is asked for.
    table().scrollRowToVisible(1);
    auto* cell = picker->cellViewForRow(1);
    ASSERT_TRUE(cell);
    const QString name = cell->displayedName();
    EXPECT_FALSE(name.contains('\n'));
    EXPECT_TRUE(name.contains(QChar(0x2026))) << "cut in the middle";
    EXPECT_TRUE(name.startsWith('w'));
    // The width is measured in an 11 pixel font against the cell's own name rectangle, so a name
    // cut too late fails here.
    EXPECT_LE(QFontMetrics([] {
                  QFont font;
                  font.setPixelSize(11);
                  return font;
              }()).horizontalAdvance(name),
              int(cell->rectForName().size.width));

    ASSERT_GT(picker->numberOfRowsInTableView(), 3000);
    int made = 0;
    // At 700 high and 26 a row, about 27 rows fit, so the limit of 200 leaves room for spare cells
    // but not for one per colour.
    for (int row = 0; row < picker->numberOfRowsInTableView(); ++row)
        made += table().cellForRow(row) != nullptr;
    EXPECT_LT(made, 200) << "cells for the rows on screen only";
    const int last = picker->numberOfRowsInTableView() - 1;
    table().scrollRowToVisible(last);
    EXPECT_TRUE(table().cellForRow(last));
    clickRow(last);
    EXPECT_EQ(edited->color(), picker->colorForRow(last));
}
