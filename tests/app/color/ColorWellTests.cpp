// The colour well and the floating picker it opens, with real clicks: one widget for two clicks,
// the widget's height (the strips' reserve only with the canvas's colours, 200 more for the
// colours list), a disabled well and a well without colour, the well's actions following every
// change of the property (undo included); the picker's Undo and Redo keys refused while its group
// is open; a picker without undo manager still reporting its bracket; the colour dialog's live
// preview, cancel and confirm; the Touch Bar strip's logic.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerColorPanelCallback.h"
#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerViewTouchBarView.h"
#include "app/color/ColorPickerWidget.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using colortest::ColorWidgetTest;

namespace {

// Each test starts from one palette with an undo manager, one handle whose colour is (0.2, 0.6,
// 0.4, 0.75), and one well showing that handle in a visible window. The 0.6 of green is what the
// tests look for after an undo or a cancel, so changing the start colour means changing those
// numbers too.
class Wells : public ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        palette = MNColorsContainer::create();
        undo = platform::UndoManager::create();
        palette->setUndoManager(undo);
        handle = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(0.2, 0.6, 0.4, 0.75));
        // Queued work runs first and the undo steps are dropped after it, so that making the
        // handle leaves nothing to undo. A later canUndo() then speaks of what the test itself
        // changed.
        colortest::pump();
        undo->removeAllActions();
        window = std::make_unique<QWidget>();
        window->resize(600, 800);
        // The window is the well's Qt parent and deletes it; the fixture's pointer only borrows it
        // and dangles once the window is reset.
        well = new ColorPickerControlView(window.get());
        well->setGeometry(40, 40, 60, 24);
        well->initWithColorHandle(handle);
        window->show();
    }
    // The order matters: floating pickers close first, while the well, the handle and the palette
    // they work on still exist, and the pump lets their closing finish. The window then takes the
    // well with it, the palette is torn down, and the base class comes last because it checks the
    // runtime problems gathered up to then.
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        colortest::pump();
        window.reset();
        colortest::closePalette(palette);
        ColorWidgetTest::TearDown();
    }
    void clickWell() { QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center()); }
    // Makes one whole gesture on the wheel, in the wheel's own y-up points: a press 30 points
    // right of the centre, well away from the grey snap, a move to (dx, 40) from the centre, and a
    // release there. With dx 40 the end lies at 45 degrees, a hue of 0.125 unless a marker is near
    // enough to snap to.
    void dragOnWheel(ColorPickerView& picker, double dx)
    {
        auto* wheel = picker.colorChooserView()->colorWheelView();
        const platform::Rect R = wheel->rectForColorWheel();
        const platform::Point centre(R.origin.x + R.size.width / 2, R.origin.y + R.size.height / 2);
        colortest::press(wheel, wheel->widgetPointForPoint(platform::Point(centre.x + 30, centre.y)));
        colortest::drag(wheel, wheel->widgetPointForPoint(platform::Point(centre.x + dx, centre.y + 40)));
        colortest::release(wheel, wheel->widgetPointForPoint(platform::Point(centre.x + dx, centre.y + 40)));
        colortest::pump();
    }

    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<MNColorHandle> handle;
    std::unique_ptr<QWidget> window;
    ColorPickerControlView* well = nullptr;
};

// Keeps the calls in the order they arrive, so that a test can check that "begin" comes first and
// "end" last, whatever number of changes lies between.
struct CountingDelegate : ColorPickerDelegate {
    void colorPickerWillBeginChangingColorHandle(ColorPickerView&) override { events.push_back("begin"); }
    void colorPickerDidChangeColorHandle(ColorPickerView&) override { events.push_back("change"); }
    void colorPickerDidEndChangingColorHandle(ColorPickerView&) override { events.push_back("end"); }
    std::vector<std::string> events;
};

} // namespace

TEST_F(Wells, TwoClicksOpenOneWidgetSizedForThePickerAndItsSections)
{
    std::vector<std::string> actions;
    well->setBeginAction([&](ColorPickerControlView&) { actions.push_back("begin"); });
    well->setAction([&](ColorPickerControlView&) { actions.push_back("change"); });
    well->setEndAction([&](ColorPickerControlView&) { actions.push_back("end"); });
    clickWell();
    const auto first = well->colorPickerWidget();
    ASSERT_TRUE(first && first->isOpen());
    // The second click is the opener's: it opens no second widget (it closes the first, as a
    // click outside a floating widget does).
    clickWell();
    colortest::pump();
    EXPECT_EQ(well->colorPickerWidget(), first) << "one widget for two clicks";
    EXPECT_LE(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
    // Whether the second click left the widget open or closed, the rest of the test needs it open,
    // so a closed one is clicked open again.
    if (!first->isOpen())
        clickWell();
    auto widget = well->colorPickerWidget();
    ASSERT_TRUE(widget && widget->isOpen() && widget->colorPickerView());
    // 375 points for the picker and 130 for the strips make 505; the colours list below brings it
    // to 705.
    EXPECT_EQ(widget->currentSize(), QSize(300, 375 + 130)) << "the best height with the strips' reserve";
    EXPECT_TRUE(widget->colorPickerView()->isStarted());
    EXPECT_EQ(palette->suspendCleaningUpColorsCounter(), 1) << "the palette keeps colours while it is open";

    // The colours list grows the widget by 200 points; back, it shrinks again.
    QTest::mouseClick(widget->colorPickerView()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(widget->currentSize(), QSize(300, 705));
    EXPECT_EQ(widget->colorPickerView()->height(), 705);
    QTest::mouseClick(widget->colorPickerView()->segmentButton(0), Qt::LeftButton);
    EXPECT_EQ(widget->currentSize(), QSize(300, 505));

    // The well's actions follow the picker's bracket and every change of the colour.
    dragOnWheel(*widget->colorPickerView(), 80);
    // Three is the least a gesture can give: a begin, one change and an end. The end is already
    // there while the widget is still open, so the bracket belongs to the drag and not to the
    // picker's lifetime.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(actions.front(), "begin");
    EXPECT_EQ(actions.back(), "end");
    EXPECT_TRUE(well->isChangingColorFromPicker() == false);
    widget->close();
    colortest::pump();
    // The shared pointer held here keeps the closed widget and its picker alive, so their state
    // can still be read.
    EXPECT_FALSE(widget->colorPickerView()->isStarted()) << "closing stops the picker";
    EXPECT_EQ(palette->suspendCleaningUpColorsCounter(), 0);
    // The undo below needs every group closed; level 0 shows that closing the picker left none
    // open.
    EXPECT_EQ(undo->groupingLevel(), 0);

    // Undoing the change in the document tells the well too.
    actions.clear();
    // A single undo has to bring back the start colour, although the drag wrote the colour in
    // several steps: the group makes them one.
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_FALSE(actions.empty());
    EXPECT_EQ(std::count(actions.begin(), actions.end(), std::string("change")), std::ptrdiff_t(actions.size()))
        << "changes only: no picker brackets them";
    EXPECT_NEAR(handle->color()->g(), 0.6, 1e-9);
}

TEST_F(Wells, WithoutTheCanvasColoursTheWidgetHasNoStripsNoListAndNoReserve)
{
    // Set before the click, since the click is what builds the picker and fixes its size.
    well->setShowColorsFromCanvasIfPossible(false);
    clickWell();
    auto widget = well->colorPickerWidget();
    ASSERT_TRUE(widget && widget->isOpen());
    // This is the 505 of a full picker less the 130 of reserve.
    EXPECT_EQ(widget->currentSize(), QSize(300, 375));
    ColorPickerView* picker = widget->colorPickerView();
    EXPECT_FALSE(picker->autogeneratedColorsCollectionView());
    EXPECT_FALSE(picker->segmentButton(1));
    EXPECT_TRUE(picker->segmentedControl()->isHidden());
}

TEST_F(Wells, ADisabledWellAndAWellWithoutColourShowTheEmptySwatchAndOpenNothing)
{
    const QImage enabled = well->grab().toImage();
    well->setEnabled(false);
    const QImage disabled = well->grab().toImage();
    EXPECT_NE(enabled, disabled);
    clickWell();
    EXPECT_FALSE(well->colorPickerWidget());
    // The empty swatch, as a well without colour draws it.
    ColorPickerControlView empty(window.get());
    // The same geometry gives both grabs the same size, without which the images could not compare
    // equal.
    empty.setGeometry(well->geometry());
    auto none = MNColorHandle::create(palette, nullptr);
    empty.initWithColorHandle(none);
    EXPECT_EQ(empty.grab().toImage(), disabled);
    QTest::mouseClick(&empty, Qt::LeftButton, {}, empty.rect().center());
    EXPECT_FALSE(empty.colorPickerWidget()) << "a handle without colour opens no picker";
    well->setEnabled(true);
    clickWell();
    EXPECT_TRUE(well->colorPickerWidget() && well->colorPickerWidget()->isOpen());
}

TEST_F(Wells, UndoAndRedoWaitForTheClosedGroupAndAPickerWithoutUndoManagerStillReports)
{
    ColorPickerView picker;
    picker.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), handle, palette);
    picker.show();
    picker.start();
    dragOnWheel(picker, 60);
    // The mouse is up by now, yet the group stays open: it lasts until stop(), not until the end
    // of a drag.
    ASSERT_TRUE(picker.hasOpenUndoGroup());
    const auto during = handle->color()->colorHash();
    EXPECT_FALSE(picker.validateUndo()) << "refused while the group is open";
    picker.colorChooserView()->setFocus();
    // The key press must leave the colour as the drag made it, which the hash taken before shows.
    QTest::keyClick(picker.colorChooserView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(handle->color()->colorHash(), during);
    // Stopping closes the group, and from here the same keys that were refused above undo and redo
    // the drag.
    picker.stop();
    colortest::pump();
    EXPECT_TRUE(picker.validateUndo());
    QTest::keyClick(picker.colorChooserView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(handle->color()->g(), 0.6, 1e-9) << "undone from the picker's key";
    EXPECT_TRUE(picker.validateRedo());
    QTest::keyClick(picker.colorChooserView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(handle->color()->colorHash(), during);

    // No undo manager: no group, the bracket still reported.
    auto loose = MNColorsContainer::create();
    // A grey start makes the change easy to see: the wheel keeps the value at 0.5, and saturation
    // above 0 pulls the lowest component under it, so the hash, written with two decimals,
    // differs.
    auto looseHandle = MNColorHandle::createWithColor(loose, nullptr, platform::Color::rgb(0.5, 0.5, 0.5, 1));
    auto delegate = std::make_shared<CountingDelegate>();
    ColorPickerView alone;
    alone.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), looseHandle, loose, delegate);
    alone.show();
    alone.start();
    dragOnWheel(alone, 40);
    EXPECT_FALSE(alone.hasOpenUndoGroup());
    ASSERT_GE(delegate->events.size(), 3u);
    EXPECT_EQ(delegate->events.front(), "begin");
    EXPECT_EQ(delegate->events.back(), "end");
    EXPECT_NE(looseHandle->color()->colorHash(), "0.50;0.50;0.50;1.00") << "the colour changed all the same";
    alone.stop();
}

TEST_F(Wells, TheColourDialogPreviewsLiveAndRestoresOnCancel)
{
    ColorPickerView picker;
    picker.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), handle, palette);
    picker.show();
    QToolButton* button = picker.colorChooserView()->pickColorFromApplePickerButton();
    ASSERT_TRUE(button->isVisible());
    std::vector<double> seen;
    const auto tryColours = [&](bool confirm) {
        // The click on the button does not return until the modal dialog closes, so the dialog's
        // part is queued beforehand and runs inside the dialog's own event loop. This also keeps
        // the locals captured by reference alive while it runs.
        QTimer::singleShot(50, [&, confirm] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog) << "the dialog is modal";
            // QColor stores components in 16 bits, so the colour read back may be off by a small
            // fraction; 1e-4 leaves room for that.
            EXPECT_NEAR(dialog->currentColor().greenF(), handle->color()->g(), 1e-4) << "opened on the colour";
            dialog->setCurrentColor(QColor(255, 0, 0));
            seen.push_back(handle->color()->r());
            // Both second colours have blue at 1, so the same reading works for either ending.
            // White differs from the start colour in all three components, which lets the
            // confirmed result be checked on each.
            dialog->setCurrentColor(confirm ? QColor(255, 255, 255) : QColor(0, 0, 255));
            seen.push_back(handle->color()->b());
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    };
    tryColours(false);
    EXPECT_EQ(seen, (std::vector<double>{1, 1})) << "each colour tried is written at once";
    EXPECT_NEAR(handle->color()->r(), 0.2, 1e-9) << "cancelled: the colour from before";
    EXPECT_NEAR(handle->color()->g(), 0.6, 1e-9);
    EXPECT_NEAR(handle->color()->b(), 0.4, 1e-9);
    EXPECT_EQ(handle->color()->a(), 0.75);
    seen.clear();
    tryColours(true);
    EXPECT_EQ(handle->color()->r(), 1);
    EXPECT_EQ(handle->color()->g(), 1);
    EXPECT_EQ(handle->color()->b(), 1);
    EXPECT_EQ(handle->color()->a(), 0.75) << "the alpha kept";

    // The callback alone, as the dialog calls it.
    ColorPickerColorPanel::test(handle.get(), ColorPickerColorPanelRGBColor{0, 65535, 32768});
    EXPECT_EQ(handle->color()->g(), 1);
    EXPECT_NEAR(handle->color()->b(), 32768 / 65535.0, 1e-9);
    EXPECT_EQ(handle->color()->a(), 0.75);
    // A null handle has to be accepted; the test passes this step simply by coming back from the
    // call.
    ColorPickerColorPanel::test(nullptr, ColorPickerColorPanelRGBColor{});
}

TEST_F(Wells, TheTouchBarStripFollowsAndWritesThroughTheHandle)
{
    ColorPickerView picker;
    picker.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), handle, palette);
    EXPECT_EQ(picker.makeTouchBar().defaultItemIdentifiers, std::vector<std::string>{"ColorPicker"});
    EXPECT_FALSE(picker.touchBarMakeItemForIdentifier("Other"));
    ColorPickerViewTouchBarView* strip = picker.touchBarMakeItemForIdentifier("ColorPicker");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->size(), QSize(100, 30));
    EXPECT_NEAR(strip->g(), 0.6, 1e-6) << "the handle's colour";
    // The colour is changed from outside the strip, which has to pick it up without being asked.
    handle->color()->setRAndGAndBAndAFromColorHandle(0.1, 0.1, 0.9, 0.75, handle);
    EXPECT_NEAR(strip->b(), 0.9, 1e-6) << "kept up to date";
    // A touch on its brightness bar writes through the handle.
    auto other = MNColorHandle::create(palette, nullptr);
    // Both handles now share one colour object, the case in which a write through one of them must
    // not alter the other's colour.
    other->setColor(handle->color());
    // No touch is sent: the value is set directly and the action called by hand. The colour was
    // (0.1, 0.1, 0.9), whose value is its blue, so a value of 0.5 at the same hue and saturation
    // gives blue 0.5.
    strip->setV(0.5);
    strip->callActionOnTargetBeauseColorHasBeenChanged();
    EXPECT_NEAR(handle->color()->b(), 0.5, 1e-6) << "the value of the strongest component";
    EXPECT_NE(other->color(), handle->color()) << "a shared colour is split";
}
