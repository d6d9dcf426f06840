// The swatch strip and the Touch Bar colour strip: where swatches go for a width (as many as fit,
// at least one, empty ones after the colours), what a press on a swatch reports and what a
// swatch shows as its tooltip; the three bars' layout, what a drag along each does to the
// colour, and bars too narrow to have positions.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerColorCollectionView.h"
#include "app/color/ColorPickerViewTouchBarView.h"
#include "app/color/PanelGeometry.h"
#include "core/paint/MNColor.h"

#include <memory>
#include <vector>

using colortest::ColorWidgetTest;

namespace {

std::vector<double> swatchPlaces(const ColorPickerColorCollectionView& strip)
{
    std::vector<double> places;
    for (auto* cell : strip.colorCells())
        places.push_back(unflipRect(cell->geometry(), strip.height()).origin.x);
    return places;
}

using SwatchStrip = ColorWidgetTest;
using TouchBarStrip = ColorWidgetTest;

} // namespace

TEST_F(SwatchStrip, ShowsAsManySwatchesAsFitAndEmptyOnesAfterTheColours)
{
    const auto red = colortest::freeColor(1, 0, 0), blue = colortest::freeColor(0, 0, 1);
    ColorPickerColorCollectionView strip(nullptr, {red, blue}, "Colors from Canvas");
    strip.resize(200, 52);
    strip.show();
    EXPECT_EQ(swatchPlaces(strip), (std::vector<double>{0, 38, 76, 114, 152}));
    ASSERT_EQ(strip.colorCells().size(), 5u);
    EXPECT_TRUE(strip.colorCells()[0]->color()->isEqual(*red));
    EXPECT_NE(strip.colorCells()[0]->color(), red) << "a swatch keeps a copy";
    EXPECT_TRUE(strip.colorCells()[1]->color()->isEqual(*blue));
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(strip.colorCells()[std::size_t(i)]->color()) << "empty swatch " << i;
    EXPECT_EQ(unflipRect(strip.colorCells()[0]->geometry(), 52), platform::Rect(0, 0, 34, 36));

    // Many colours: five of them, the next would end at 224.
    std::vector<std::shared_ptr<MNColor>> many;
    for (int i = 0; i < 9; ++i)
        many.push_back(colortest::freeColor(i / 9.0, 0.5, 0.5));
    strip.setColors(many);
    EXPECT_EQ(swatchPlaces(strip), (std::vector<double>{0, 38, 76, 114, 152}));
    EXPECT_TRUE(strip.colorCells()[4]->color()->isEqual(*many[4]));
    // Narrower than one swatch: still one, with or without colours.
    strip.resize(20, 52);
    EXPECT_EQ(strip.colorCells().size(), 1u);
    strip.setColors({});
    EXPECT_EQ(strip.colorCells().size(), 1u);
    EXPECT_FALSE(strip.colorCells()[0]->color());
}

TEST_F(SwatchStrip, APressReportsTheSwatchColourAndEmptySwatchesIgnoreIt)
{
    const auto named = colortest::freeColor(0.2, 0.6, 0.4);
    named->setUserColorDescription("Leaf");
    ColorPickerColorCollectionView strip(nullptr, {named}, "User Colors");
    strip.resize(200, 52);
    strip.show();
    std::vector<std::shared_ptr<MNColor>> reported;
    strip.setAction([&](ColorPickerColorCollectionView* from, const std::shared_ptr<MNColor>& color) {
        EXPECT_EQ(from, &strip);
        reported.push_back(color);
    });
    colortest::click(strip.colorCells()[0], QPointF(10, 10));
    colortest::click(strip.colorCells()[1], QPointF(10, 10));
    ASSERT_EQ(reported.size(), 1u) << "the empty swatch reports nothing";
    EXPECT_EQ(reported[0], strip.colorCells()[0]->color());
    EXPECT_TRUE(reported[0]->isEqual(*named));

    // The tooltip is the swatch's own copy's description: the palette colour's later renaming
    // reaches it with the next colour list, a rename of the copy at once.
    auto* cell = strip.colorCells()[0];
    EXPECT_EQ(cell->toolTip(), "Leaf");
    named->setUserColorDescription("Moss");
    EXPECT_EQ(cell->toolTip(), "Leaf");
    cell->color()->setUserColorDescription("Fern");
    EXPECT_EQ(cell->toolTip(), "Fern");
}

TEST_F(TouchBarStrip, LaysOutThreeBarsAndDragsChangeTheColour)
{
    ColorPickerViewTouchBarView strip;
    strip.resize(500, 30);
    strip.show();
    const auto yUp = [&](QWidget* bar) { return unflipRect(bar->geometry(), strip.height()); };
    EXPECT_EQ(yUp(strip.hueSliderView()), platform::Rect(0, 0, 284, 30));
    EXPECT_EQ(yUp(strip.saturationSliderView()), platform::Rect(292, 0, 100, 30));
    EXPECT_EQ(yUp(strip.brightnessSliderView()), platform::Rect(400, 0, 100, 30));

    int actions = 0;
    strip.setAction([&](ColorPickerViewTouchBarView*) { ++actions; });
    strip.setColor(platform::Color::rgb(0.2, 0.8, 0.4, 0.5));
    // The brightness bar dragged to its left end: black; hue and saturation read back 0.
    auto* brightness = strip.brightnessSliderView();
    colortest::press(brightness, QPointF(50, 15));
    colortest::drag(brightness, QPointF(-40, 15));
    colortest::release(brightness, QPointF(-40, 15));
    EXPECT_EQ(strip.r(), 0);
    EXPECT_EQ(strip.g(), 0);
    EXPECT_EQ(strip.b(), 0);
    EXPECT_EQ(strip.a(), 0.5) << "alpha stays";
    EXPECT_EQ(strip.h(), 0);
    EXPECT_EQ(strip.s(), 0);
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(strip.hueSliderView()->currentPosition(), 0);

    // The hue bar's two ends are both red.
    strip.setColor(platform::Color::rgb(0, 0, 1, 1));
    auto* hue = strip.hueSliderView();
    colortest::click(hue, QPointF(8, 15));
    EXPECT_EQ(strip.color(), platform::Color::rgb(1, 0, 0, 1));
    strip.setColor(platform::Color::rgb(0, 0, 1, 1));
    colortest::click(hue, QPointF(276, 15));
    EXPECT_EQ(strip.color(), platform::Color::rgb(1, 0, 0, 1)) << "h 1 is red again";
    // The middle of the saturation bar.
    colortest::click(strip.saturationSliderView(), QPointF(50, 15));
    EXPECT_NEAR(strip.s(), 0.5, 1e-9);
}

TEST_F(TouchBarStrip, BarsNarrowerThanAPointIgnoreDragsAndDrawNothing)
{
    ColorPickerViewTouchBarView strip;
    strip.resize(30, 30); // T = 6: the bars are 2, 6 and 6 points wide, all of them under 16
    strip.show();
    int actions = 0;
    strip.setAction([&](ColorPickerViewTouchBarView*) { ++actions; });
    strip.setColor(platform::Color::rgb(0.3, 0.6, 0.9, 1));
    for (QWidget* bar : std::initializer_list<QWidget*>{strip.hueSliderView(), strip.saturationSliderView(),
                                                        strip.brightnessSliderView()}) {
        colortest::click(bar, QPointF(1, 15));
        QImage picture(bar->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        bar->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        bool painted = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted = painted || qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_FALSE(painted) << bar->metaObject()->className();
    }
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(strip.color(), platform::Color::rgb(0.3, 0.6, 0.9, 1));
}
