// The hue and saturation wheel under real presses and drags: where a press lands on the disc,
// the grey snap at the centre (off with Ctrl), snapping to the palette's markers, the handle's
// frame, markers following the "show other colours" setting at once, and the wheel image's
// pixels, built once for any number of drags and never for sizes that are no sizes.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"

#include <cmath>
#include <limits>
#include <memory>

using colortest::ColorWidgetTest;

namespace {

class Wheel : public ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        chooser = std::make_unique<ColorPickerColorChooserView>();
        chooser->resize(200, 200);
        chooser->show();
        chooser->setHAndSAndVAndA(0.1f, 0.3f, 0.8f, 1);
        wheel = chooser->colorWheelView();
        // The Part's wheel of 200 x 200 points at (0, 0).
        wheel->setFrame(platform::Rect(0, 0, 200, 200));
    }
    QPointF at(double x, double y) const { return wheel->widgetPointForPoint(platform::Point(x, y)); }
    void pressAt(double x, double y, Qt::KeyboardModifiers modifiers = {})
    {
        colortest::press(wheel, at(x, y), modifiers);
        colortest::release(wheel, at(x, y), modifiers);
    }

    std::unique_ptr<ColorPickerColorChooserView> chooser;
    ColorPickerColorChooserColorWheelView* wheel = nullptr;
};

} // namespace

TEST_F(Wheel, APressSetsHueAndSaturationFromItsPlaceOnTheDisc)
{
    struct Case {
        double x, y;
        Qt::KeyboardModifiers modifiers;
        double h, s;
    };
    const Case cases[] = {
        {150, 100, {}, 0.0, 0.5},
        {100, 150, {}, 0.25, 0.5},
        {50, 100, {}, 0.5, 0.5},
        {100, 50, {}, 0.75, 0.5},
        {102, 101, {}, -1, 0.0},                    // near the centre: grey
        {102, 101, Qt::ControlModifier, -1, 0.0224}, // Ctrl keeps the little saturation
        {100, 100, Qt::ControlModifier, 1.0, 0.0},   // the very centre
    };
    for (const Case& c : cases) {
        pressAt(c.x, c.y, c.modifiers);
        SCOPED_TRACE(testing::Message() << "press at (" << c.x << ", " << c.y << ")");
        if (c.h >= 0) {
            EXPECT_NEAR(chooser->h(), c.h, 1e-6);
        }
        EXPECT_NEAR(chooser->s(), c.s, 1e-3);
        EXPECT_FLOAT_EQ(chooser->v(), 0.8f) << "the wheel never changes the value";
    }
    // A drag beyond the disc takes the rim: h 0, s 1.
    colortest::press(wheel, at(150, 100));
    colortest::drag(wheel, at(300, 100));
    colortest::release(wheel, at(300, 100));
    EXPECT_NEAR(chooser->h(), 0.0, 1e-6);
    EXPECT_NEAR(chooser->s(), 1.0, 1e-6);
    // Presses in the margin the rim's handle is drawn in are not the wheel's.
    const float before = chooser->s();
    colortest::press(wheel, QPointF(2, 100));
    EXPECT_FALSE(wheel->mouseIsDown());
    EXPECT_EQ(chooser->s(), before);
}

TEST_F(Wheel, PressesNearAMarkerTakeThatPaletteColourUnlessCtrlOrTheSettingSaysNo)
{
    const auto marker = colortest::hsvColor(0.25, 0.5, 0.6); // its marker sits at (100, 150)
    chooser->setOtherColorsToDisplay({marker, colortest::hsvColor(0.6, 0.9, 1.0)});
    ASSERT_EQ(wheel->otherColorLayers().size(), 2u);
    EXPECT_EQ(wheel->markerRectForOtherColor(*marker), platform::Rect(96, 146, 8, 8));

    pressAt(103, 150);
    EXPECT_NEAR(chooser->h(), 0.25, 1e-6);
    EXPECT_NEAR(chooser->s(), 0.5, 1e-6);
    EXPECT_NEAR(chooser->v(), 0.6, 1e-6) << "snapping takes the marker's value too";

    chooser->setHAndSAndVAndA(0.1f, 0.3f, 0.8f, 1);
    pressAt(103, 150, Qt::ControlModifier);
    EXPECT_NEAR(chooser->v(), 0.8, 1e-6) << "Ctrl: the place, not the marker";
    EXPECT_LT(chooser->h(), 0.245);

    MNPreferenceController::userDefaults().setBoolForKey(false, MondrelPreference_SnapToOtherColorsOnColorWheel);
    pressAt(103, 150);
    EXPECT_NEAR(chooser->v(), 0.8, 1e-6) << "snapping off";

    // Farther than 5 points from every marker: no snap.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelPreference_SnapToOtherColorsOnColorWheel);
    pressAt(106, 150);
    EXPECT_NEAR(chooser->v(), 0.8, 1e-6);
}

TEST_F(Wheel, TheHandleAndTheMarkersFollowAtOnce)
{
    chooser->setHAndSAndVAndA(0.25f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(wheel->colorHandleLayerFrame(), platform::Rect(92, 192, 16, 16));
    chooser->setHAndSAndVAndA(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(wheel->colorHandleLayerFrame(), platform::Rect(92, 92, 16, 16));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto broken = MNColor::create(nullptr, true);
    broken->setR(nan);
    broken->setG(nan);
    broken->setB(7);
    chooser->setOtherColorsToDisplay({colortest::hsvColor(0.5, 1, 1), colortest::hsvColor(0, 1, 1), broken});
    ASSERT_EQ(wheel->otherColorLayers().size(), 3u);
    // Sorted by red, green, blue: the broken colour (0, 0, 1 once limited) comes first.
    EXPECT_EQ(wheel->otherColorLayers()[0].color->b(), 1);
    EXPECT_EQ(wheel->otherColorLayers()[0].color->r(), 0);
    EXPECT_EQ(wheel->otherColorLayers()[2].frame, platform::Rect(196, 96, 8, 8)) << "red at 3 o'clock";

    // The setting is observed: off removes every marker, on brings them back.
    auto& defaults = MNPreferenceController::userDefaults();
    defaults.setBoolForKey(false, MondrelPreference_ShowOtherColorsOnColorWheel);
    EXPECT_TRUE(wheel->otherColorLayers().empty());
    defaults.setBoolForKey(true, MondrelPreference_ShowOtherColorsOnColorWheel);
    EXPECT_EQ(wheel->otherColorLayers().size(), 3u);

    // A wheel wider than high: a square disc centred across.
    wheel->setFrame(platform::Rect(0, 0, 300, 200));
    EXPECT_EQ(wheel->rectForColorWheel(), platform::Rect(50, 0, 200, 200));
    EXPECT_EQ(wheel->otherColorLayers()[2].frame, platform::Rect(246, 96, 8, 8)) << "markers follow the frame";
}

TEST_F(Wheel, TheImageIsTheDiscAtTheValueBuiltOnceForAnyNumberOfDrags)
{
    const platform::Image image =
        ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(200, 200), 1, 2);
    ASSERT_EQ(image.width(), 400);
    ASSERT_EQ(image.height(), 400);
    const auto pixel = [&](int column, int row) {
        return image.data() + std::size_t(row) * image.bytesPerRow() + std::size_t(column) * 4;
    };
    const std::uint8_t* halfRed = pixel(300, 200);
    EXPECT_NEAR(halfRed[2], 255, 1) << "red";
    EXPECT_NEAR(halfRed[1], 127, 1) << "green";
    EXPECT_NEAR(halfRed[0], 127, 1) << "blue";
    EXPECT_EQ(halfRed[3], 255);
    EXPECT_EQ(pixel(397, 200)[3], 255) << "s just below 0.99";
    const std::uint8_t* fading = pixel(399, 200); // s = 0.995
    EXPECT_GT(fading[3], 100);
    EXPECT_LT(fading[3], 160);
    EXPECT_LE(fading[2], fading[3]) << "premultiplied";
    for (auto corner : {pixel(0, 0), pixel(399, 0), pixel(0, 399), pixel(399, 399)})
        EXPECT_EQ(corner[3], 0);
    // At half value the same place is half as bright.
    const platform::Image darker =
        ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(200, 200), 0.5f, 2);
    EXPECT_NEAR(darker.data()[200 * darker.bytesPerRow() + 300 * 4 + 2], 127, 1);

    // Sizes and scales that are none give no image; very large scales are limited.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Wheel = ColorPickerColorChooserColorWheelView;
    EXPECT_TRUE(Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(0, 0), 1, 2).isNull());
    EXPECT_TRUE(Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(-5, -5), 1, 2).isNull());
    EXPECT_TRUE(Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(nan, nan), 1, 2).isNull());
    EXPECT_TRUE(Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(10, 10), 1, 0).isNull());
    EXPECT_EQ(Wheel::colorWheelImageForSizeWithVAndContentsScaleFactor(platform::Size(10, 10), 1, 100).width(), 80);

    // A thousand drags move the handle only; the value and the size never changed.
    chooser->resize(200, 250);
    colortest::pump();
    wheel->grab();
    const int built = wheel->numberOfColorWheelImagesBuilt();
    EXPECT_GE(built, 1);
    colortest::press(wheel, wheel->widgetPointForPoint(platform::Point(84, 91)));
    for (int i = 0; i < 1000; ++i) {
        const double angle = i * 0.05;
        colortest::drag(wheel, wheel->widgetPointForPoint(platform::Point(84 + 60 * std::cos(angle), 91 + 60 * std::sin(angle))));
    }
    colortest::release(wheel, wheel->widgetPointForPoint(platform::Point(84, 91)));
    wheel->grab();
    EXPECT_EQ(wheel->numberOfColorWheelImagesBuilt(), built);
    // A new value does rebuild it.
    chooser->setHAndSAndVAndA(chooser->h(), chooser->s(), 0.3f, 1);
    EXPECT_EQ(wheel->numberOfColorWheelImagesBuilt(), built + 1);
}
