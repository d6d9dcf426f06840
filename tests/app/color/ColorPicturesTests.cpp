// Pictures of the colour widgets at scale 2 for a person to look at: the chooser with palette
// markers and its handle, the wheel alone at full and half value, a swatch strip and the Touch
// Bar strip. Each picture is also checked for what it must show, so a blank or misplaced drawing
// fails here rather than only in a person's eyes.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerColorCollectionView.h"
#include "app/color/ColorPickerViewTouchBarView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"

#include <algorithm>
#include <memory>
#include <vector>

using colortest::ColorWidgetTest;

namespace {

using ColorPictures = ColorWidgetTest;
using colortest::hsvColor;

} // namespace

TEST_F(ColorPictures, TheChooserWithMarkersAndItsHandle)
{
    ColorPickerColorChooserView chooser;
    chooser.resize(300, 375);
    chooser.show();
    chooser.setOtherColorsToDisplay({hsvColor(0.05, 0.9, 0.9), hsvColor(0.33, 0.6, 0.8), hsvColor(0.6, 0.7, 1),
                                     hsvColor(0.8, 0.3, 0.9), hsvColor(0.15, 1, 1)});
    chooser.setHAndSAndVAndA(0.58f, 0.65f, 0.95f, 0.8f);
    colortest::pump();
    const QImage picture = colortest::pictureOf(&chooser, 2);
    colortest::savePicture(picture, "colour-chooser.png");
    EXPECT_EQ(chooser.colorWheelView()->contentsScaleOfColorWheelImage(), 2.0f) << "the wheel drawn at the picture's scale";
    // The handle's black ring crosses the row through its centre.
    const auto* wheel = chooser.colorWheelView();
    const platform::Rect handle = wheel->colorHandleLayerFrame();
    float darkest = 1;
    for (double x = handle.origin.x; x <= handle.origin.x + 16; x += 0.5) {
        const QPointF inWheel = wheel->widgetPointForPoint(platform::Point(x, handle.origin.y + 8));
        const QPoint inPicture = (QPointF(wheel->mapTo(&chooser, QPoint(0, 0))) + inWheel).toPoint() * 2;
        darkest = std::min(darkest, picture.pixelColor(inPicture).valueF());
    }
    EXPECT_LT(darkest, 0.3f) << "the handle's black ring";
    // Deep inside the disc the wheel shows colour, not the background.
    const platform::Rect R = wheel->rectForColorWheel();
    const QPoint onDisc = wheel->mapTo(&chooser, wheel->widgetPointForPoint(platform::Point(R.origin.x + R.size.width * 0.85,
                                                                                              R.origin.y + R.size.height / 2)).toPoint());
    EXPECT_GT(picture.pixelColor(onDisc * 2).hsvSaturationF(), 0.5f);
}

TEST_F(ColorPictures, TheWheelAloneAtFullAndHalfValue)
{
    using Wheel = ColorPickerColorChooserColorWheelView;
    const platform::Image full = Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(200, 200), 1, 2);
    const platform::Image half = Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(200, 200), 0.5f, 2);
    QImage sheet(820, 400, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, QImage(full.data(), 400, 400, qsizetype(full.bytesPerRow()), QImage::Format_ARGB32_Premultiplied));
    painter.drawImage(420, 0, QImage(half.data(), 400, 400, qsizetype(half.bytesPerRow()), QImage::Format_ARGB32_Premultiplied));
    painter.end();
    colortest::savePicture(sheet, "colour-wheels-full-and-half-value.png");
    // 3 o'clock red, 12 o'clock yellow-green, 9 o'clock cyan at the rim; white in the middle.
    const int rimHue = sheet.pixelColor(390, 200).hue();
    EXPECT_LT(std::min(rimHue, 360 - rimHue), 5) << rimHue;
    EXPECT_NEAR(sheet.pixelColor(200, 10).hsvHueF(), 0.25, 0.02);
    EXPECT_NEAR(sheet.pixelColor(10, 200).hsvHueF(), 0.5, 0.02);
    EXPECT_GT(sheet.pixelColor(200, 200).valueF(), 0.99f);
    EXPECT_NEAR(sheet.pixelColor(620, 200).valueF(), 0.5, 0.01) << "the half-value wheel";
}

TEST_F(ColorPictures, ASwatchStripAndTheTouchBarStrip)
{
    auto named = hsvColor(0.55, 0.6, 0.8);
    named->setUserColorDescription("Sky");
    ColorPickerColorCollectionView strip(nullptr, {hsvColor(0.0, 0.8, 0.9), named, hsvColor(0.12, 1, 1, 0.5)},
                                         "Colors from Canvas");
    strip.resize(292, 52);
    strip.show();
    const QImage strips = colortest::pictureOf(&strip, 2);
    colortest::savePicture(strips, "colour-swatch-strip.png");
    EXPECT_GT(strips.pixelColor(2 * 17, 2 * 20).hsvSaturationF(), 0.6f) << "the first swatch is red";

    ColorPickerViewTouchBarView touchBar;
    touchBar.resize(500, 30);
    touchBar.show();
    touchBar.setColor(platform::Color::rgb(0.9, 0.45, 0.2, 1));
    const QImage bar = colortest::pictureOf(&touchBar, 2, QColor(30, 30, 30));
    colortest::savePicture(bar, "colour-touch-bar-strip.png");
    EXPECT_NEAR(bar.pixelColor(2 * 10, 2 * 15).hsvHueF(), 0.0, 0.02) << "the hue bar starts red";
    EXPECT_LT(bar.pixelColor(2 * 410, 2 * 15).valueF(), 0.2f) << "the brightness bar starts black";
}
