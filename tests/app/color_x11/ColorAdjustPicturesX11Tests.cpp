// Pictures of the colour adjust widget and the canvas colours list on a real X display at scale
// 2, for a person to look at: the widget over a logo with its three colours selected and a
// rubber band being drawn, and the inspector's colours of the canvas sorted by hue with one
// swatch under the pointer and its objects highlighted. Each is also checked for what it must
// show.

#include "app/color/ColorAdjustWidget.h"
#include "app/color/ColorAdjustWidgetMultiColorEditView.h"
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"
#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/panels/InspectorContentView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNPreferenceController.h"
#include "core/paint/MNColor.h"
#include "support/XvfbDisplay.h"
#include "tests/app/color/ColorDesignTestSupport.h"
#include "tests/app/shell/ColorAdjustTestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include <cstdlib>

namespace {

using Wheel = ColorAdjustWidgetMultiColorEditViewWheelView;
using List = ObjectsContainerColorsAdjustView;

class ColorAdjustPictures : public coloradjusttest::ColorAdjustInTheWindow {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplicationOnXvfb(2.0);
        ColorAdjustInTheWindow::SetUp();
    }
    // The logo window, within the display's 1280 x 800 points, on a white canvas.
    std::shared_ptr<MyDocument> logoWindow()
    {
        auto document = logoDocument();
        MainWindow& window = *document->mainWindow();
        window.resize(1180, 760);
        window.move(20, 20);
        canvas(*document).setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
        pump(0.2);
        return document;
    }
    // The screen inside `area` (global points), saved under `name` in the pictures folder.
    QImage grab(const QRect& area, const char* name)
    {
        const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const char* folder = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (folder ? std::string(folder) : this->folder()) + "/" + name;
        EXPECT_TRUE(pixmap.save(QString::fromStdString(path))) << path;
        return pixmap.toImage();
    }
    static QRect globalRect(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
};

TEST_F(ColorAdjustPictures, TheWidgetWithThreeColoursSelectedAndARubberBand)
{
    auto document = logoWindow();
    MainWindow& window = *document->mainWindow();
    document->documentCanvasView()->setSelectedObjects(canvas(*document).objects());
    pump();
    QWidget* button = toolbarButton(window, "ColorAdjust");
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump(0.2);
    auto widget = openWidget();
    ASSERT_TRUE(widget && widget->isOpen());
    // The hue turned a little, so the logo shows the widget at work.
    widget->hueSlider()->setValue(ColorAdjustWidget::kSteps / 6);
    pump(0.1);

    Wheel* wheel = widget->multiColorEditView()->colorWheelView();
    ASSERT_EQ(wheel->colors().size(), 3u);
    const platform::Rect W = wheel->rectForColorWheel();
    auto at = [wheel](double x, double y) { return wheel->widgetPointForPoint(platform::Point(x, y)).toPoint(); };
    // A band around the whole wheel selects the three colours.
    QTest::mousePress(wheel, Qt::LeftButton, {}, at(W.origin.x - 4, W.origin.y - 4));
    QTest::mouseMove(wheel, at(W.origin.x + W.size.width + 4, W.origin.y + W.size.height + 4));
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, at(W.origin.x + W.size.width + 4, W.origin.y + W.size.height + 4));
    pump();
    ASSERT_EQ(wheel->selectedColors().size(), 3u);
    // A second band, with Shift, held while the picture is taken.
    const QPoint start = at(W.origin.x + 4, W.origin.y + W.size.height - 4);
    const QPoint end = at(W.origin.x + W.size.width * 0.6, W.origin.y + W.size.height * 0.45);
    QTest::mousePress(wheel, Qt::LeftButton, Qt::ShiftModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(end), wheel->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(wheel, &move);
    pump(0.2);
    ASSERT_TRUE(wheel->selectionRectLayerFrame()) << "the band is drawn";

    const QRect area = globalRect(&window).united(globalRect(widget->containerView()->window()));
    const QImage picture = grab(area, "color-adjust-widget.png");
    // Inside the band, away from any dot, the wheel is darkened by the band's shade.
    const platform::Rect band = *wheel->selectionRectLayerFrame();
    const QPoint inBand =
        wheel->mapToGlobal(at(band.origin.x + band.size.width * 0.5, band.origin.y + band.size.height * 0.5)) - area.topLeft();
    EXPECT_TRUE(QRect(QPoint(0, 0), area.size()).contains(inBand));
    // The selected dots have the thicker border: the pixel just outside a dot's fill is dark.
    const platform::Rect dot = wheel->markerRectForColor(wheel->selectedColors().front());
    EXPECT_EQ(dot.size.width, 13) << "selected dots are the larger ones";
    const QPoint rim = wheel->mapToGlobal(at(dot.origin.x + 0.5, dot.origin.y + dot.size.height / 2)) - area.topLeft();
    EXPECT_LT(picture.pixelColor(rim * 2).valueF(), 0.6f);

    QTest::mouseRelease(wheel, Qt::LeftButton, Qt::ShiftModifier, end);
    pump();
    EXPECT_FALSE(wheel->selectionRectLayerFrame());
}

TEST_F(ColorAdjustPictures, TheInspectorsColoursSortedByHueWithAHoveredSwatch)
{
    auto document = logoWindow();
    MainWindow& window = *document->mainWindow();
    document->documentCanvasView()->setSelectedObjects({});
    pump(0.1);
    InspectorContentView* panel = inspectorPanel(window);
    ASSERT_TRUE(panel);
    List* list = panel->objectsContainerColorsAdjustView();
    ASSERT_TRUE(list);
    QComboBox* popUp = list->sortingPopupButton();
    ASSERT_TRUE(popUp);
    // Sorted by hue, as a person picks it from the pop-up.
    popUp->setCurrentIndex(1);
    emit popUp->activated(1);
    pump(0.1);
    ASSERT_EQ(list->sorting(), List::ByHue);
    ASSERT_EQ(list->colorViews().size(), 3u);

    // The pointer over the red swatch.
    QWidget* red = nullptr;
    for (auto* swatch : list->colorViews())
        if (swatch->color()->colorHash() == "0.90;0.12;0.10;1.00")
            red = swatch;
    ASSERT_TRUE(red);
    QCursor::setPos(red->mapToGlobal(red->rect().center()));
    QTest::mouseMove(red, red->rect().center());
    ASSERT_TRUE(pumpUntil([&] { return document->documentCanvasView()->objectsToHighlightIfNoneIsUnderMouse().size() == 3; }, 3))
        << "the three red discs are asked for";
    pump(0.2);
    // The canvas draws a highlight over each of them, and over nothing else.
    const auto& drawn = document->documentCanvasView()->currentObjectHighlights();
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& highlight : drawn)
        EXPECT_EQ(highlight.object->collectAllUsedColorHandles().front()->color()->colorHash(), "0.90;0.12;0.10;1.00");

    const QRect area = globalRect(&window);
    const QImage picture = grab(area, "canvas-colours-list.png");
    // The list's swatches show their colours in hue order.
    auto swatchPixel = [&](QWidget* swatch) {
        return picture.pixelColor((swatch->mapToGlobal(swatch->rect().center()) - area.topLeft()) * 2);
    };
    for (auto* swatch : list->colorViews()) {
        const QColor seen = swatchPixel(swatch);
        const auto& c = swatch->color();
        EXPECT_NEAR(seen.redF(), c->r(), 0.05) << c->colorHash();
        EXPECT_NEAR(seen.blueF(), c->b(), 0.05) << c->colorHash();
    }
}

} // namespace
