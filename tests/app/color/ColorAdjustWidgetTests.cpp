// The colour adjust widget and its multi-colour wheel under real presses, drags and slider
// moves: where the wheel and the dots go, clicks, Shift-clicks and rubber bands, dragging dots to
// new hues and saturations (held on the rim, hue 1 at the centre, nothing moved by a Shift
// drag), the brightness slider of one selected colour, the labels, and one undo step for the
// whole visit.

#include "tests/app/color/ColorDesignTestSupport.h"
#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/color/ColorAdjustWidgetMultiColorEditView.h"
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"
#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNColorAdjustController.h"

#include <QLabel>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace {

using Wheel = ColorAdjustWidgetMultiColorEditViewWheelView;
using colordesigntest::Design;

// Drives the widget and the wheel with mouse events sent to them directly. The helpers work in the
// wheel's own coordinates, where y grows upwards, and convert to widget points only at the last
// step, so the tests can aim by hue and saturation or by the dot of a colour.
class ColorAdjust : public colortest::ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        // Made here, once the application exists: a test run on its own has none before.
        m_host = std::make_unique<QWidget>();
        host().resize(700, 600);
        host().show();
        // Clears the steps left from building the design; the undo test relies on this when it
        // expects nothing to undo after one step.
        design.document->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // Open widgets are closed while the host they were shown over still exists, since the host
        // is released only with the fixture.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        colortest::pump();
        ColorWidgetTest::TearDown();
    }
    // The widget over the whole logo, open.
    std::shared_ptr<ColorAdjustWidget> openWidget()
    {
        auto controller = MNColorAdjustController::create(design.canvas->objects(), design.document->undoManager());
        auto widget = std::make_shared<ColorAdjustWidget>();
        widget->initWithColorAdjustController(controller);
        widget->showAtPointOfView(QPoint(300, 100), &host());
        colortest::pump();
        return widget;
    }
    // The point (y-up, wheel coordinates) of a hue and saturation on the wheel.
    static platform::Point wheelPoint(const Wheel& wheel, double hue, double saturation)
    {
        const platform::Rect W = wheel.rectForColorWheel();
        const double a = hue * 2 * M_PI;
        return platform::Point(W.origin.x + W.size.width / 2 + saturation * W.size.width / 2 * std::cos(a),
                               W.origin.y + W.size.height / 2 + saturation * W.size.height / 2 * std::sin(a));
    }
    // Uses the wheel's own conversion, so the y-up points end up where the widget expects its
    // mouse events.
    static QPointF at(const Wheel& wheel, platform::Point p) { return wheel.widgetPointForPoint(p); }
    // Asks for the dot's present rectangle each time, because a dot moves with its colour and
    // grows when it is selected.
    static platform::Point centreOfDot(const Wheel& wheel, const std::shared_ptr<MNColor>& color)
    {
        const platform::Rect m = wheel.markerRectForColor(color);
        return platform::Point(m.origin.x + m.size.width / 2, m.origin.y + m.size.height / 2);
    }
    // Finds a colour by its present value and gives null if the wheel lists none like it. Editing
    // a colour changes its hash, so look it up before moving it and hold on to the pointer.
    static std::shared_ptr<MNColor> colourWithHash(const Wheel& wheel, const std::string& hash)
    {
        for (const auto& color : wheel.colors())
            if (color->colorHash() == hash)
                return color;
        return nullptr;
    }

    // Valid only once SetUp has made the widget.
    QWidget& host() { return *m_host; }
    std::unique_ptr<QWidget> m_host;
    Design design;
};

TEST_F(ColorAdjust, TheWheelSitsInTheMiddleAndDotsSitByHueAndSaturation)
{
    Wheel wheel(&host());
    // Made without a surrounding edit view, so that geometry, layers and the image can be tested
    // on the wheel alone.
    wheel.initWithFrameAndColorAdjustWidgetMultiColorEditView(QRect(0, 0, 200, 172), nullptr);
    wheel.show();
    colortest::pump();
    // The wheel is a square with 7 points above and below: 172 - 14 = 158. It is centred across
    // the width: (200 - 158) / 2 = 21.
    EXPECT_EQ(wheel.rectForColorWheel(), platform::Rect(21, 7, 158, 158));
    const auto top = colortest::hsvColor(0.25, 1, 1), left = colortest::hsvColor(0.5, 1, 1), grey = colortest::freeColor(0.5, 0.5, 0.5);
    wheel.setColors({top, left, grey});
    // Centre (100, 86), radius 79: diameter 8 for an unselected dot.
    EXPECT_EQ(wheel.markerRectForColor(top), platform::Rect(96, 161, 8, 8));
    EXPECT_EQ(wheel.markerRectForColor(left), platform::Rect(17, 82, 8, 8));
    EXPECT_EQ(wheel.markerRectForColor(grey), platform::Rect(96, 82, 8, 8));
    wheel.setSelectedColors(Wheel::ColorList{grey});
    // A diameter of 13 around (100, 86) would start at (93.5, 79.5), which is rounded to (94, 80).
    EXPECT_EQ(wheel.markerRectForColor(grey), platform::Rect(94, 80, 13, 13)) << "a selected dot is larger";
    // The higher position keeps a selected dot in front of the others where they overlap.
    EXPECT_EQ(wheel.colorLayerForColor(grey)->zPosition(), 2);
    EXPECT_EQ(wheel.colorLayerForColor(grey)->borderWidth(), 1.75);
    EXPECT_EQ(wheel.colorLayerForColor(top)->zPosition(), 1);
    EXPECT_EQ(wheel.colorLayerCount(), 3u);
    // The wheel image at full value, made again only when its size changes.
    EXPECT_EQ(wheel.currentV(), 1.0f);
    const int builds = wheel.colorWheelImageBuilds();
    EXPECT_GE(builds, 1);
    wheel.updateColorWheelLayer();
    EXPECT_EQ(wheel.colorWheelImageBuilds(), builds);
    // The height still limits the wheel, so only its place changes and the image can be used
    // again.
    wheel.resize(240, 172);
    EXPECT_EQ(wheel.colorWheelImageBuilds(), builds) << "a wider view: the same 158-point wheel";
    // Now 212 - 14 = 198 points fit, and the new diameter calls for a new image.
    wheel.resize(240, 212);
    EXPECT_EQ(wheel.colorWheelImageBuilds(), builds + 1);
    EXPECT_EQ(wheel.rectForColorWheel(), platform::Rect(21, 7, 198, 198));
    // Grey was selected and is no longer listed, so it has to leave the selection along with its
    // dot.
    wheel.setColors({top});
    EXPECT_EQ(wheel.colorLayerCount(), 1u) << "dots of colours no longer listed go";
    EXPECT_TRUE(wheel.selectedColors().empty());
    wheel.teardown();
    // A second teardown (the closing widget's, then the view's own) finds nothing left to do.
    wheel.teardown();
    EXPECT_EQ(wheel.colorLayerCount(), 0u);
    EXPECT_TRUE(wheel.colors().empty());
}

TEST_F(ColorAdjust, ClicksShiftClicksAndRubberBandsSelectDots)
{
    auto widget = openWidget();
    Wheel& wheel = *widget->multiColorEditView()->colorWheelView();
    // The canvas has five fills, but red is used three times, and a colour gets one dot however
    // many objects use it.
    ASSERT_EQ(wheel.colors().size(), 3u);
    const auto red = colourWithHash(wheel, "0.90;0.12;0.10;1.00");
    const auto blue = colourWithHash(wheel, "0.10;0.25;0.80;1.00");
    const auto grey = colourWithHash(wheel, "0.55;0.55;0.55;1.00");
    ASSERT_TRUE(red && blue && grey);

    // A plain click replaces the selection, while Shift adds or removes the clicked dot and leaves
    // the others alone.
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, red)));
    EXPECT_EQ(wheel.selectedColors(), (Wheel::ColorList{red}));
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, blue)), Qt::ShiftModifier);
    EXPECT_EQ(wheel.selectedColors(), (Wheel::ColorList{red, blue}));
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, red)), Qt::ShiftModifier);
    EXPECT_EQ(wheel.selectedColors(), (Wheel::ColorList{blue})) << "Shift-click toggles";
    colortest::click(&wheel, at(wheel, platform::Point(8, 8)));
    EXPECT_TRUE(wheel.selectedColors().empty()) << "a click on the background selects nothing";

    // A band around all three dots.
    const platform::Rect W = wheel.rectForColorWheel();
    // The corner of the square around the wheel lies outside the disc, so the press hits no dot
    // and starts a band.
    colortest::press(&wheel, at(wheel, platform::Point(W.origin.x, W.origin.y)));
    colortest::drag(&wheel, at(wheel, platform::Point(W.origin.x + W.size.width, W.origin.y + W.size.height)));
    // The band has a frame only while the button is down; after the release it is gone again.
    ASSERT_TRUE(wheel.selectionRectLayerFrame());
    EXPECT_EQ(wheel.selectionRectLayerFrame()->size.width, W.size.width);
    colortest::release(&wheel, at(wheel, platform::Point(W.origin.x + W.size.width, W.origin.y + W.size.height)));
    EXPECT_FALSE(wheel.selectionRectLayerFrame());
    EXPECT_EQ(wheel.selectedColors().size(), 3u);
    // With Shift, over dots already selected: each colour stays once.
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, red)));
    const platform::Point g = centreOfDot(wheel, grey);
    colortest::press(&wheel, at(wheel, platform::Point(g.x - 12, g.y - 12)), Qt::ShiftModifier);
    // The band runs from just left of grey at the centre to the right rim, 12 points above and
    // below. Red, with a hue near 0, lies inside it, and blue on the left side does not.
    colortest::drag(&wheel, at(wheel, platform::Point(W.origin.x + W.size.width, g.y + 12)), Qt::ShiftModifier);
    colortest::release(&wheel, at(wheel, platform::Point(W.origin.x + W.size.width, g.y + 12)), Qt::ShiftModifier);
    const auto& selection = wheel.selectedColors();
    // Unlike a Shift-click, a Shift band does not toggle: red was selected before and must still
    // be there, exactly once.
    EXPECT_EQ(std::count(selection.begin(), selection.end(), red), 1);
    EXPECT_EQ(std::count(selection.begin(), selection.end(), grey), 1);
}

TEST_F(ColorAdjust, DraggingDotsMovesTheirColoursAndAShiftDragMovesNothing)
{
    auto widget = openWidget();
    Wheel& wheel = *widget->multiColorEditView()->colorWheelView();
    const auto blue = colourWithHash(wheel, "0.10;0.25;0.80;1.00");
    ASSERT_TRUE(blue);
    // Copied as a number before the drag, because the drag edits the colour.
    const double value = blue->v();

    // Past the rim at 3 o'clock: held on the rim, a red of full saturation, the value kept.
    colortest::press(&wheel, at(wheel, centreOfDot(wheel, blue)));
    // A saturation of 1.4 aims well outside the wheel, where it has to be limited to 1.
    colortest::drag(&wheel, at(wheel, wheelPoint(wheel, 0.0, 1.4)));
    colortest::release(&wheel, at(wheel, wheelPoint(wheel, 0.0, 1.4)));
    ASSERT_EQ(wheel.selectedColors().size(), 1u);
    // Taken from the selection after the drag, which is the colour the wheel now works on.
    auto moved = wheel.selectedColors().front();
    EXPECT_NEAR(moved->s(), 1.0, 0.02);
    // Hue is circular, and red sits at both 0 and 1. The smaller distance to either end is
    // measured, so 0.995 counts as 0.005 away.
    EXPECT_LT(std::min(moved->h(), 1 - moved->h()), 0.02);
    EXPECT_NEAR(moved->v(), value, 1e-6);
    // Fill 4 belongs to the blue bar.
    EXPECT_EQ(colordesigntest::fillColorsOf(*design.canvas)[4], moved->colorHash()) << "the canvas follows";
    const auto dot = centreOfDot(wheel, moved);
    const platform::Rect W = wheel.rectForColorWheel();
    EXPECT_NEAR(dot.x, W.origin.x + W.size.width, 2) << "on the rim";

    // Onto the centre: hue 1, saturation 0.
    colortest::press(&wheel, at(wheel, centreOfDot(wheel, moved)));
    colortest::drag(&wheel, at(wheel, wheelPoint(wheel, 0, 0)));
    colortest::release(&wheel, at(wheel, wheelPoint(wheel, 0, 0)));
    moved = wheel.selectedColors().front();
    EXPECT_EQ(moved->s(), 0.0);
    // Without saturation the channels are equal, so the colour has become a grey.
    EXPECT_EQ(moved->r(), moved->b());

    // With Shift on the selected dot, a drag moves nothing.
    const std::string before = moved->colorHash();
    // Shift on a selected dot takes it out of the selection, so the drag that follows has nothing
    // to carry.
    colortest::press(&wheel, at(wheel, centreOfDot(wheel, moved)), Qt::ShiftModifier);
    colortest::drag(&wheel, at(wheel, wheelPoint(wheel, 0.3, 0.8)), Qt::ShiftModifier);
    colortest::release(&wheel, at(wheel, wheelPoint(wheel, 0.3, 0.8)), Qt::ShiftModifier);
    EXPECT_EQ(colordesigntest::fillColorsOf(*design.canvas)[4], before);
    EXPECT_EQ(wheel.suspendedColorsContainerCount(), 0u) << "every palette resumed";
}

TEST_F(ColorAdjust, TheSlidersShiftEveryColourClearTheSelectionAndLabelTheirValues)
{
    // The hue adjustment is scaled by 180 degrees: 0.5 gives +90 and -0.25 gives -45. The sign is
    // written even for 0, while saturation is a plain factor with two decimals.
    EXPECT_EQ(ColorAdjustWidget::hueLabelForHueAdjust(0.5), "+90");
    EXPECT_EQ(ColorAdjustWidget::hueLabelForHueAdjust(-0.25), "-45");
    EXPECT_EQ(ColorAdjustWidget::hueLabelForHueAdjust(0), "+0");
    EXPECT_EQ(ColorAdjustWidget::saturationLabelForSaturationFactor(1.5), "1.50");
    EXPECT_EQ(ColorAdjustWidget::brightnessLabelForBrightnessAdjust(-0.2), "-0.20");

    auto widget = openWidget();
    auto* edit = widget->multiColorEditView();
    Wheel& wheel = *edit->colorWheelView();
    EXPECT_EQ(widget->hueSlider()->value(), 0);
    // Hue is an offset and rests at 0; saturation is a factor and rests at one whole unit of
    // steps.
    EXPECT_EQ(widget->saturationSlider()->value(), ColorAdjustWidget::kSteps) << "the neutral values";
    EXPECT_EQ(widget->hueLabel()->text().toStdString(), "+0");

    const auto red = colourWithHash(wheel, "0.90;0.12;0.10;1.00");
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, red)));
    auto* brightness = edit->brightnessSliderView();
    ASSERT_TRUE(brightness->isVisible()) << "one colour selected: its brightness slider";
    // The slider shows the value of the colour, which is its largest channel, here 0.90.
    EXPECT_NEAR(brightness->value(), 0.9, 1e-6);
    const auto blue = colourWithHash(wheel, "0.10;0.25;0.80;1.00");
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, blue)), Qt::ShiftModifier);
    EXPECT_FALSE(brightness->isVisible()) << "two: none";
    // A click without Shift narrows the two selected colours to red again, and the slider comes
    // back.
    colortest::click(&wheel, at(wheel, centreOfDot(wheel, red)));
    ASSERT_TRUE(brightness->isVisible());

    // The brightness slider dragged to a fifth: the red keeps its hue and saturation.
    const QPointF left = brightness->widgetPointForPoint(platform::Point(brightness->width() * 0.2, 8));
    colortest::press(brightness, left);
    colortest::release(brightness, left);
    const auto darker = wheel.selectedColors().front();
    // A wide bound: it only has to show that the value fell clearly from 0.9, not the exact place
    // on the track.
    EXPECT_LT(darker->v(), 0.4);
    EXPECT_NEAR(darker->h(), red->h(), 1e-3);

    // A slider of the widget dragged by a person: every colour turns, the selection goes.
    QSlider* hue = widget->hueSlider();
    // Real mouse events from the middle to three quarters, so the slider goes through being
    // pressed, moved and released as it would by hand.
    QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(hue->width() / 2, hue->height() / 2));
    QTest::mouseMove(hue, QPoint(hue->width() * 3 / 4, hue->height() / 2));
    QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(hue->width() * 3 / 4, hue->height() / 2));
    colortest::pump();
    // Where the drag ends depends on the slider's geometry, so an exact position is set for the
    // checks: 500 steps are 0.5, shown as +90.
    hue->setValue(500);
    EXPECT_EQ(widget->controller()->hueAdjust(), 0.5);
    EXPECT_EQ(widget->hueLabel()->text().toStdString(), "+90");
    EXPECT_TRUE(wheel.selectedColors().empty());
    EXPECT_FALSE(brightness->isVisible());
    // With a tolerance of 0 this asks for exactly five fills: adjusting adds and removes none.
    EXPECT_NEAR(colordesigntest::fillColorsOf(*design.canvas).size(), 5, 0);
}

TEST_F(ColorAdjust, EverythingDoneWhileTheWidgetIsOpenUndoesInOneStep)
{
    // Taken before the widget opens, as the state a single undo has to bring back.
    const auto before = colordesigntest::fillColorsOf(*design.canvas);
    auto widget = openWidget();
    auto undo = design.document->undoManager();
    widget->hueSlider()->setValue(500);
    colortest::pump();
    Wheel& wheel = *widget->multiColorEditView()->colorWheelView();
    // Grey has no saturation, so turning the hue by 500 steps leaves its hash as it was and it can
    // still be found.
    const auto grey = colourWithHash(wheel, "0.55;0.55;0.55;1.00");
    ASSERT_TRUE(grey);
    colortest::press(&wheel, at(wheel, centreOfDot(wheel, grey)));
    colortest::drag(&wheel, at(wheel, wheelPoint(wheel, 0.6, 0.7)));
    colortest::release(&wheel, at(wheel, wheelPoint(wheel, 0.6, 0.7)));
    colortest::pump();
    // The undo group stays open with the widget, which is how the slider move and the dot drag
    // become one step.
    EXPECT_GT(undo->groupingLevel(), 0) << "Undo is refused while the widget is open";
    const auto after = colordesigntest::fillColorsOf(*design.canvas);
    // Makes sure something did change; otherwise the undo check below would pass without proving
    // anything.
    ASSERT_NE(after, before);
    // Closing ends the open undo group and lets go of the controller, so undoing is possible only
    // from here on.
    widget->close();
    colortest::pump();
    EXPECT_FALSE(widget->controller());
    EXPECT_EQ(undo->groupingLevel(), 0);
    undo->undo();
    EXPECT_EQ(colordesigntest::fillColorsOf(*design.canvas), before);
    // The stack was emptied in SetUp, so a step left over here would mean the visit had been
    // recorded in several parts.
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(colordesigntest::fillColorsOf(*design.canvas), after);
}

} // namespace
