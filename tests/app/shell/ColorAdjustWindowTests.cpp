// Adjusting many colours in a document window, as a person does it: the toolbar's Adjust and
// Object > Adjust Colors… open the colour adjust widget for the selection; the hue slider is
// dragged, the blue dot is dragged towards green, the widget closes, and Edit > Undo brings every
// colour back at once (Undo is refused while the widget is open); the document saves and reads
// back the adjusted colours. In the inspector with nothing to edit, one swatch of the canvas's
// colours changes the logo's red everywhere.

#include "ColorAdjustTestSupport.h"
#include "SheetTestSupport.h"
#include "tests/app/color/ColorDesignTestSupport.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/color/ColorAdjustWidgetMultiColorEditView.h"
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"
#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/panels/InspectorContentView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNPreferenceController.h"
#include "core/presets/MNColorAdjustController.h"
#include "core/paint/MNColor.h"
#include "platform/foundation/UserDefaults.h"

#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

using colordesigntest::fillColorsOf;
using Wheel = ColorAdjustWidgetMultiColorEditViewWheelView;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ColorAdjustWindow : public coloradjusttest::ColorAdjustInTheWindow {};

TEST_F(ColorAdjustWindow, TheAdjustButtonTurnsTheSelectionsColoursAndOneUndoBringsThemBack)
{
    auto document = logoDocument();
    MainWindow& window = *document->mainWindow();
    // One string per fill, in drawing order: index 0 is the grey frame, 1 to 3 the red discs and 4
    // the blue bar. The indices below rely on this order.
    const auto before = fillColorsOf(canvas(*document));
    // Nothing selected: nothing to adjust.
    document->documentCanvasView()->setSelectedObjects({});
    pump();
    QWidget* button = toolbarButton(window, "ColorAdjust");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(validate(*document, "colorAdjust:"), std::optional<bool>(false));

    document->documentCanvasView()->setSelectedObjects(canvas(*document).objects());
    pump();
    // Looked up again because the helper validates the toolbar first, which is what brings the
    // enabled state up to date with the new selection.
    button = toolbarButton(window, "ColorAdjust");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
    auto widget = openWidget();
    ASSERT_TRUE(widget && widget->isOpen()) << "the Adjust button opens the widget";
    EXPECT_EQ(widget->attachedToView(), button);
    EXPECT_EQ(widget->controller()->objects().size(), 5u);
    // Sharing the document's undo manager is what lets Edit > Undo take back changes made in the
    // widget.
    EXPECT_EQ(widget->controller()->undoManager(), document->undoManager());

    // The hue slider dragged by a person to the right, then set exactly to +90.
    QSlider* hue = widget->hueSlider();
    // The drag starts at the middle of the slider, where the handle rests while nothing is
    // adjusted, so the press takes hold of it.
    const QPoint middle(hue->width() / 2, hue->height() / 2);
    QTest::mousePress(hue, Qt::LeftButton, {}, middle);
    QTest::mouseMove(hue, QPoint(hue->width() * 3 / 4, middle.y()));
    QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(hue->width() * 3 / 4, middle.y()));
    pump();
    // A loose bound, since the exact value at three quarters of the width depends on the handle's
    // size. The exact value is set next.
    EXPECT_GT(widget->controller()->hueAdjust(), 0.2) << "dragged to the right";
    // Half of `kSteps` reads as +90 degrees on the label.
    hue->setValue(ColorAdjustWidget::kSteps / 2);
    pump();
    EXPECT_EQ(widget->hueLabel()->text().toStdString(), "+90");
    const auto turned = fillColorsOf(canvas(*document));
    EXPECT_NE(turned[1], before[1]);
    EXPECT_EQ(turned[0], before[0]) << "a grey keeps its look";

    // The blue bar's dot (now turned) dragged towards green.
    Wheel* wheel = widget->multiColorEditView()->colorWheelView();
    // Read after the turn: the dot sits at the bar's current colour, so the position of the former
    // blue would miss it.
    auto bar = canvas(*document).objects()[4]->collectAllUsedColorHandles().front()->color();
    const platform::Rect dot = wheel->markerRectForColor(bar);
    // The marker is in the wheel's own coordinates, while the mouse helpers need widget
    // coordinates, so both ends of the drag are converted.
    const QPointF from = wheel->widgetPointForPoint(platform::Point(dot.origin.x + dot.size.width / 2, dot.origin.y + dot.size.height / 2));
    const platform::Rect W = wheel->rectForColorWheel();
    const double greenHue = 1.0 / 3 * 2 * M_PI;
    // The angle stands for hue and the distance from the centre for saturation. With a third of a
    // turn, cos is -0.5 and sin about 0.87, so the target lies 0.4 of the half width left of the
    // centre and about 0.69 of the half height along y. That gives hue 1/3 and saturation 0.8; the
    // tolerance of 0.03 below covers rounding to whole pixels.
    const QPointF to = wheel->widgetPointForPoint(platform::Point(W.origin.x + W.size.width / 2 + 0.8 * W.size.width / 2 * std::cos(greenHue),
                                                                  W.origin.y + W.size.height / 2 + 0.8 * W.size.height / 2 * std::sin(greenHue)));
    QTest::mousePress(wheel, Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(wheel, to.toPoint());
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, to.toPoint());
    pump();
    const auto green = canvas(*document).objects()[4]->collectAllUsedColorHandles().front()->color();
    EXPECT_NEAR(green->h(), 1.0 / 3, 0.03) << "the bar is green now";
    EXPECT_NEAR(green->s(), 0.8, 0.03);

    // While the widget is open, Undo waits.
    EXPECT_EQ(validate(*document, "undo:"), std::optional<bool>(false));
    // Taken before the widget closes, so that the redo and the saved file can be compared with
    // what the person last saw.
    const auto adjusted = fillColorsOf(canvas(*document));
    widget->close();
    pump();
    EXPECT_EQ(validate(*document, "undo:"), std::optional<bool>(true));
    send(*document, "undo:");
    // The slider and the dot were separate gestures, yet one undo takes back both: the widget's
    // whole session is one step.
    EXPECT_EQ(fillColorsOf(canvas(*document)), before) << "every colour back at once";
    send(*document, "redo:");
    EXPECT_EQ(fillColorsOf(canvas(*document)), adjusted);

    auto bytes = MNDocument::archiveDocument(document->document());
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(fillColorsOf(*reopened->primaryObjectsContainer()), adjusted);
    // This document was read without a window or a controller behind it, so the test tears it down
    // itself.
    reopened->teardown();
}

TEST_F(ColorAdjustWindow, TheMenuItemOpensTheWidgetAtThePointer)
{
    auto document = logoDocument();
    MainWindow& window = *document->mainWindow();
    // One disc out of three, so the checks can tell an adjustment of the selection from one of
    // every use of that red.
    document->documentCanvasView()->setSelectedObjects({canvas(*document).objects()[1]});
    pump();
    QMenu* menu = ApplicationMenu::findMenu(*window.menuBar(), "Object");
    ASSERT_TRUE(menu);
    // The menu is not really popped up, so its opening and closing signals are sent by hand around
    // the trigger, in the order a person would cause them.
    emit menu->aboutToShow();
    QAction* item = ApplicationMenu::findItem(*window.menuBar(), "colorAdjust:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "Adjust Colors\u2026");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    emit menu->aboutToHide();
    pump();
    auto widget = openWidget();
    ASSERT_TRUE(widget && widget->isOpen()) << "Object > Adjust Colors… opens the widget";
    EXPECT_NE(widget->attachedToView(), toolbarButton(window, "ColorAdjust")) << "at the pointer, not at a button";
    ASSERT_EQ(widget->controller()->allCollectedColors().size(), 1u) << "the one red disc";
    // Zero takes the saturation away completely, which leaves red and green equal.
    widget->saturationSlider()->setValue(0);
    pump();
    const auto c = canvas(*document).objects()[1]->collectAllUsedColorHandles().front()->color();
    EXPECT_EQ(c->r(), c->g()) << "grey";
    EXPECT_EQ(fillColorsOf(canvas(*document))[2], "0.90;0.12;0.10;1.00") << "the other discs keep their red";
}

TEST_F(ColorAdjustWindow, OneSwatchOfTheInspectorsCanvasColoursRecoloursTheLogosRedEverywhere)
{
    auto document = logoDocument();
    // The canvas's colour list appears in the inspector when no object is selected.
    document->documentCanvasView()->setSelectedObjects({});
    pump(0.05);
    InspectorContentView* panel = inspectorPanel(*document->mainWindow());
    ASSERT_TRUE(panel);
    ObjectsContainerColorsAdjustView* list = panel->objectsContainerColorsAdjustView();
    ASSERT_TRUE(list);
    // Five objects but three distinct colours: grey once, red three times and blue once. Red
    // therefore comes first.
    ASSERT_EQ(list->shownColors().size(), 3u);
    auto* red = list->colorViews().front();
    ASSERT_EQ(red->color()->colorHash(), "0.90;0.12;0.10;1.00") << "the most used first";
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    pump();
    auto picker = red->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(20, 120, 40));
    picker->close();
    pump(0.05);
    const auto colours = fillColorsOf(canvas(*document));
    // The discs are compared with each other, and the swatch with the typed colour: green 120 of
    // 255 is about 0.47.
    EXPECT_EQ(colours[1], colours[2]);
    EXPECT_EQ(colours[2], colours[3]);
    EXPECT_NEAR(red->color()->g(), 120 / 255.0, 1e-3);
    // One step for all three discs, although each has its own fill.
    send(*document, "undo:");
    EXPECT_EQ(fillColorsOf(canvas(*document))[1], "0.90;0.12;0.10;1.00");
}

} // namespace
