// The colour chooser and its sliders under real presses, drags and typing: the layout for a
// width, what each slider does to the colour (the red slider through grey, the lightness slider
// down to black and back), the checkerboard of translucent tracks, where presses land on a
// slider and the number typed into its field, and the three actions the owner hears.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/PanelGeometry.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

using colortest::ColorWidgetTest;

namespace {

class Chooser : public ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        chooser = std::make_unique<ColorPickerColorChooserView>();
        chooser->resize(200, ColorPickerColorChooserView::bestFrameHeightForWidth(200));
        chooser->show();
        chooser->setWillBeginChangingAction([this](ColorPickerColorChooserView*) { ++began; });
        chooser->setAction([this](ColorPickerColorChooserView*) { ++changed; });
        chooser->setDidEndChangingAction([this](ColorPickerColorChooserView*) { ++ended; });
    }
    static QPointF at(ColorPickerColorChooserColorSliderView* slider, double x, double y)
    {
        return slider->widgetPointForPoint(platform::Point(x, y));
    }

    std::unique_ptr<ColorPickerColorChooserView> chooser;
    int began = 0, changed = 0, ended = 0;
};

} // namespace

TEST_F(Chooser, LaysOutItsWheelSlidersAndButtonsForItsSize)
{
    EXPECT_EQ(ColorPickerColorChooserView::bestFrameHeightForWidth(200), 250);
    EXPECT_EQ(ColorPickerColorChooserView::bestFrameHeightForWidth(301), 376);
    ASSERT_EQ(chooser->height(), 250);
    const auto yUp = [&](QWidget* view) { return unflipRect(view->geometry(), chooser->height()); };
    EXPECT_EQ(chooser->colorWheelView()->frame(), platform::Rect(4, 68, 168, 182));
    EXPECT_EQ(chooser->colorWheelView()->rectForColorWheel(), platform::Rect(0, 7, 168, 168)) << "168 across, centred";
    EXPECT_EQ(yUp(chooser->lightnessSlider()), platform::Rect(180, 68, 16, 182));
    EXPECT_EQ(yUp(chooser->redSlider()), platform::Rect(0, 48, 200, 16));
    EXPECT_EQ(yUp(chooser->alphaSlider()), platform::Rect(0, 0, 200, 16));
    EXPECT_EQ(yUp(chooser->pickColorFromScreenButton()), platform::Rect(12, 76, 24, 24));
    EXPECT_EQ(chooser->redSlider()->label(), "Red");
    EXPECT_EQ(chooser->alphaSlider()->label(), "Alpha");
    EXPECT_EQ(chooser->redSlider()->labelSpacing(), 60);
    // The alternate palettes' button shows only when the picker says the colour has some.
    chooser->show();
    EXPECT_TRUE(chooser->pickColorFromScreenButton()->isVisible());
    EXPECT_TRUE(chooser->pickColorFromApplePickerButton()->isVisible());
    EXPECT_FALSE(chooser->pickColorFromAlternateColorSuggestionsButton()->isVisible());
    chooser->setShouldDisplayAlternateColorSuggestionsButton(true);
    EXPECT_TRUE(chooser->pickColorFromAlternateColorSuggestionsButton()->isVisible());
    // The margins hold when the chooser grows.
    chooser->resize(300, 375);
    EXPECT_EQ(chooser->colorWheelView()->frame(), platform::Rect(4, 68, 268, 307));
    EXPECT_EQ(yUp(chooser->pickColorFromAlternateColorSuggestionsButton()), platform::Rect(244, 347, 24, 24));
}

TEST_F(Chooser, SlidersChangeTheColourAsTheirComponentSays)
{
    // A fresh chooser counts every first colour as a change, black included.
    EXPECT_EQ(chooser->h(), -1);
    EXPECT_EQ(chooser->a(), -1);

    // The red slider of pure grey to its end: h 0, s 0.5, v 1.
    chooser->setHAndSAndVAndA(0.4f, 0, 0.5f, 1);
    auto* red = chooser->redSlider();
    colortest::press(red, at(red, 66, 8));
    colortest::drag(red, at(red, 162, 8));
    colortest::release(red, at(red, 162, 8));
    EXPECT_NEAR(chooser->h(), 0, 1e-6);
    EXPECT_NEAR(chooser->s(), 0.5, 1e-6);
    EXPECT_NEAR(chooser->v(), 1, 1e-6);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(changed, 2);

    // Lightness down to black and back up keeps the hue and saturation.
    chooser->setHAndSAndVAndA(0.6f, 0.8f, 0.9f, 1);
    auto* lightness = chooser->lightnessSlider();
    const double top = lightness->height() - 6;
    colortest::press(lightness, at(lightness, 8, 6));
    EXPECT_EQ(chooser->v(), 0);
    colortest::drag(lightness, at(lightness, 8, top));
    colortest::release(lightness, at(lightness, 8, top));
    EXPECT_NEAR(chooser->v(), 1, 1e-6);
    EXPECT_FLOAT_EQ(chooser->h(), 0.6f);
    EXPECT_FLOAT_EQ(chooser->s(), 0.8f);

    // Alpha alone.
    auto* alpha = chooser->alphaSlider();
    colortest::click(alpha, at(alpha, 114, 8));
    EXPECT_NEAR(chooser->a(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(chooser->h(), 0.6f);

    for (auto* slider : {chooser->lightnessSlider(), chooser->redSlider(), chooser->greenSlider(), chooser->blueSlider()})
        EXPECT_FALSE(slider->drawsCheckerboard()) << slider->objectName().toStdString();
    EXPECT_TRUE(chooser->alphaSlider()->drawsCheckerboard()) << "only alpha has a translucent end";
}

TEST_F(Chooser, ASliderPressLandsOnItsTrackOrOpensItsNumberField)
{
    auto* green = chooser->greenSlider();
    ASSERT_EQ(green->width(), 200);
    chooser->show();
    chooser->setHAndSAndVAndA(0, 0, 0.5f, 1);
    colortest::click(green, at(green, 66, 8));
    EXPECT_EQ(green->value(), 0);
    colortest::click(green, at(green, 162, 8));
    EXPECT_EQ(green->value(), 1);
    // Between the track's end and the number: nothing.
    colortest::click(green, at(green, 170, 8));
    EXPECT_FALSE(green->numericValueTextField());
    EXPECT_EQ(green->value(), 1);

    // The number area opens a field with the value times 255.
    began = changed = ended = 0;
    colortest::click(green, at(green, 180, 8));
    QLineEdit* field = green->numericValueTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "255");
    EXPECT_EQ(unflipRect(field->geometry(), green->height()), platform::Rect(172, 0, 28, 16));

    struct Typed {
        const char* text;
        float value;
    };
    for (const Typed& typed : {Typed{"128", 128.0f / 255.0f}, Typed{"300", 1.0f}, Typed{"-5", 0.0f},
                               Typed{"abc", 0.0f}, Typed{"51xyz", 0.2f}}) {
        field->selectAll();
        QTest::keyClicks(field, typed.text);
        EXPECT_NEAR(green->value(), typed.value, 1e-5) << typed.text;
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(began, 0) << "typing changes the colour without the begin action";
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(chooser->s(), 0.6, 1e-5) << "(0.5, 0.2, 0.5): the colour followed the typed green";

    // A second press on the number while typing opens nothing new; Return ends the typing.
    colortest::click(green, at(green, 190, 8));
    EXPECT_EQ(green->numericValueTextField(), field);
    QTest::keyClick(field, Qt::Key_Return);
    colortest::pump();
    EXPECT_FALSE(green->numericValueTextField());
    EXPECT_EQ(ColorPickerColorChooserColorSliderView::integerValueOfText(" 42 "), 42);
    EXPECT_EQ(ColorPickerColorChooserColorSliderView::integerValueOfText("99999999999999999999"), std::numeric_limits<int>::max());
}

TEST_F(Chooser, ColoursFromOutsideAreLimitedBeforeTheSlidersSeeThem)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    chooser->setHAndSAndVAndA(nan, 4, nan, -3);
    EXPECT_EQ(chooser->h(), 0);
    EXPECT_EQ(chooser->s(), 1);
    EXPECT_EQ(chooser->v(), 0);
    EXPECT_EQ(chooser->a(), 0);
    for (auto* slider : {chooser->lightnessSlider(), chooser->redSlider(), chooser->greenSlider(), chooser->blueSlider(),
                         chooser->alphaSlider()})
        EXPECT_TRUE(slider->value() >= 0 && slider->value() <= 1);
    // A value below 0 keeps the hue and saturation.
    chooser->setHAndSAndVAndA(0.3f, 0.4f, 0.5f, 1);
    chooser->setHAndSAndVAndA(0.9f, 0.9f, -1, 1);
    EXPECT_FLOAT_EQ(chooser->h(), 0.3f);
    EXPECT_FLOAT_EQ(chooser->s(), 0.4f);
}
