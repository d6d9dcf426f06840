// The palette row of the colour suggestions: where its tiles go (centred, or scrolling from 8
// points), what legacy scroll bars take, the most used colour first, and what clicks and right
// clicks do to a colour that was never randomised and to one the generator chose.

#include "tests/app/color_suggestions/ColorSuggestionsTestSupport.h"
#include "tests/app/color/ColorPickerTestSupport.h"

#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteViewAdjustableColorView.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using namespace suggestionstest;
using Palette = ColorSuggestionsSheetColorPaletteView;
using AdjustableColor = Generator::AdjustableColor;

// The three counters are kept apart so a test can demand changes and, separately, that begins and
// ends balance.
class CountingListener : public ColorSuggestionsSheetColorPaletteViewListener {
public:
    void paletteViewWillBeginChangingColor(Palette&) override { ++begins; }
    void paletteViewChangedColor(Palette&) override { ++changes; }
    void paletteViewDidEndChangingColor(Palette&) override { ++ends; }
    int begins = 0, changes = 0, ends = 0;
};

// The generator is a fixture member, so it outlives the palette and tiles that a test body holds
// as locals. Tests that build their own entries leave it null, which is why the teardown checks
// it.
class SuggestionsPalette : public colortest::ColorWidgetTest {
protected:
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        if (generator)
            generator->teardown();
        // Lets events queued by the closing widgets and the generator's teardown run before the
        // base fixture goes.
        colortest::pump();
        ColorWidgetTest::TearDown();
    }
    // Entries of free colours with the given usages.
    static Palette::AdjustableColorList entries(std::size_t count)
    {
        Palette::AdjustableColorList list;
        // Hues are spread evenly from 0 and stay below 1: three entries get 0, 1/3 and 2/3. With a
        // count of zero the loop body, and so the division, is never reached.
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(AdjustableColor::create(colortest::hsvColor(double(i) / double(count), 0.8, 0.9)));
        return list;
    }

    std::shared_ptr<Generator> generator;
};

TEST_F(SuggestionsPalette, TilesAreCentredWhenTheyFitAndScrollFromTheLeftWhenTheyDoNot)
{
    Palette palette;
    // Fixes the scroller style, because the 70-point tile height expected below holds only while
    // no bar takes room.
    palette.setUsesLegacyScrollersForTesting(false);
    palette.resize(600, 90);
    palette.show();
    palette.setAdjustableColors(entries(3));
    colortest::pump();
    // Three tiles of 100 points and two gaps of 10.
    EXPECT_EQ(palette.requiredWidthForAdjustableColorViews(), 320);
    EXPECT_EQ(palette.contentView()->width(), 600);
    ASSERT_EQ(palette.adjustableColorViews().size(), 3u);
    std::vector<int> xs;
    for (const auto* tile : palette.adjustableColorViews())
        xs.push_back(tile->x());
    // The spare width is halved: (600 - 320) / 2 = 140. Each further tile starts 110 points on,
    // its neighbour's width plus the gap.
    EXPECT_EQ(xs, (std::vector<int>{140, 250, 360}));
    EXPECT_EQ(palette.adjustableColorViews()[0]->geometry(), QRect(140, 10, 100, 70));

    palette.setAdjustableColors(entries(8));
    colortest::pump();
    // Eight tiles and seven gaps, 800 + 70, no longer fit in 600.
    EXPECT_EQ(palette.requiredWidthForAdjustableColorViews(), 870);
    // The content grows past the view to 870 plus a margin of 8 at both ends.
    EXPECT_EQ(palette.contentView()->width(), 886);
    EXPECT_EQ(palette.adjustableColorViews()[0]->x(), 8);
    // QRect::right() is left + width - 1, so 1 is added to get the true edge, 8 + 870.
    EXPECT_EQ(palette.adjustableColorViews()[7]->geometry().right() + 1, 878);

    // Legacy scroll bars take 14 points under the tiles.
    palette.setUsesLegacyScrollersForTesting(true);
    // 70 - 14. It is read without a pump, so the switch has to lay the tiles out again at once.
    EXPECT_EQ(palette.adjustableColorViews()[0]->height(), 56);
    palette.setAdjustableColors({});
    // The width is 110 per tile less one gap, so an empty list gives -10 and not zero. Code using
    // this width has to cope with a negative value.
    EXPECT_EQ(palette.requiredWidthForAdjustableColorViews(), -10);
}

TEST_F(SuggestionsPalette, TheMostUsedColourIsLeftmost)
{
    Design design;
    generator = Generator::create(design.document, design.canvas, nullptr);
    generator->start();
    Palette palette;
    palette.resize(600, 90);
    palette.show();
    // In reverse, as if the list came in another order.
    auto colours = generator->adjustableColors();
    // The list was copied by `auto`, so reversing it leaves the generator's own order alone.
    std::reverse(colours.begin(), colours.end());
    palette.setAdjustableColors(colours);
    ASSERT_EQ(palette.adjustableColorViews().size(), 3u);
    EXPECT_EQ(palette.adjustableColorViews()[0]->adjustableColor()->usageCount(), 3);
    EXPECT_EQ(palette.adjustableColorViews()[0]->adjustableColor()->originalColor()->colorHash(), "0.90;0.12;0.10;1.00");
}

TEST_F(SuggestionsPalette, AColourNeverRandomisedOpensThePickerAndARightClickPutsTheDesignsColourBack)
{
    Design design;
    auto own = AdjustableColor::create(design.canvas->colorsContainer()->colorsSortedByUsage().front());
    // Ties the entry to the canvas itself, without a generator, so that an edit of the entry
    // recolours the design directly.
    own->findAndSetAdjustedColorInObjectsContainer(design.canvas);
    Palette palette;
    CountingListener listener;
    palette.setColorSuggestionsSheet(&listener);
    palette.resize(600, 90);
    palette.show();
    palette.setAdjustableColors({own});
    colortest::pump();
    auto* tile = palette.adjustableColorViews()[0];
    // This is the state that decides the left click: with no randomised colour to return to, the
    // picker opens straight away, where the next test gets a menu.
    ASSERT_FALSE(own->originalRandomizedColor());

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    colortest::pump();
    auto picker = tile->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen()) << "the picker opens at once";
    EXPECT_FALSE(picker->colorsContainer()) << "on a free handle";
    EXPECT_FALSE(picker->colorHandle()->colorsContainer());
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0, 0, 102));
    colortest::pump();
    // 102 is 0x66, and the text is compared in this exact form.
    EXPECT_EQ(own->adjustedColor()->hexadecimalColorString(), "#000066");
    EXPECT_EQ(own->adjustedColor(), design.canvas->colorsContainer()->colorsSortedByUsage().front())
        << "the colour of the canvas changed";
    EXPECT_GT(listener.changes, 0) << "the picker's changes reach the sheet";
    // Each begin needs its end, however many pairs the typing causes.
    EXPECT_EQ(listener.begins, listener.ends);
    EXPECT_GT(tile->changeRedraws(), 0);
    picker->close();

    QTest::mouseClick(tile, Qt::RightButton, {}, tile->rect().center());
    colortest::pump();
    EXPECT_EQ(own->adjustedColor()->colorHash(), "0.90;0.12;0.10;1.00") << "back to the design's colour";
    // The right click restores the colour but must not switch randomising on, unlike for a colour
    // the generator chose.
    EXPECT_FALSE(own->shouldRandomizeAdjustedColor());
    // The listener is declared after the palette and so is destroyed first; the palette must let
    // go of it before that.
    palette.setColorSuggestionsSheet(nullptr);
}

TEST_F(SuggestionsPalette, ARandomisedColourOncePickedLosesItsMarkAndThenOffersTheMenu)
{
    Design design;
    generator = Generator::create(design.document, design.canvas, nullptr);
    generator->setSuggestionsCount(3);
    generator->start();
    Palette palette;
    palette.resize(600, 90);
    palette.show();
    palette.setAdjustableColors(generator->adjustableColors());
    colortest::pump();
    auto* tile = palette.adjustableColorViews()[0];
    const auto& red = tile->adjustableColor();
    ASSERT_TRUE(red->shouldRandomizeAdjustedColor());
    // Taken before the pick, to be compared with the tile's picture afterwards.
    const QImage marked = colortest::pictureOf(tile, 1);

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    colortest::pump();
    auto picker = tile->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0, 0, 102));
    colortest::pump();
    EXPECT_FALSE(red->shouldRandomizeAdjustedColor()) << "picked: fixed";
    // The loop includes the unrandomised original at index 0. Entries are matched by the original
    // colour's identifier, which stays usable after the adjusted colour has changed.
    for (const auto& suggestion : generator->suggestions())
        EXPECT_EQ(suggestion->adjustableColorForOriginalColorPermanentIdentifier(red->originalColor()->permanentIdentifier())
                      ->adjustedColor()
                      ->hexadecimalColorString(),
                  "#000066")
            << "every suggestion follows";
    picker->close();
    colortest::pump();
    // The right half shows the dark blue instead of the rainbow wand.
    const QImage fixed = colortest::pictureOf(tile, 1);
    const QPoint right(tile->width() * 3 / 4, tile->height() / 2);
    // The picked blue has a value of 102 / 255 = 0.4, just under the limit.
    EXPECT_LT(fixed.pixelColor(right).valueF(), 0.45f);
    EXPECT_FALSE(marked == fixed);

    // Now a click offers the menu; its first item randomises again.
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    colortest::pump();
    // The menu has to be shown without blocking: if the click ran the menu's own event loop, the
    // test would not get here while it is open.
    QMenu* menu = tile->contextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_FALSE(tile->colorPickerWidget() && tile->colorPickerWidget()->isOpen());
    ASSERT_EQ(menu->actions().size(), 3u);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    QAction* randomize = menu->actions()[0];
    EXPECT_EQ(randomize->text().toStdString(), "Randomize This Color");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(randomize).center());
    colortest::pump();
    EXPECT_TRUE(red->shouldRandomizeAdjustedColor());
    // Index 1 is the first randomised suggestion, so it shows whether the new random colour got
    // beyond the palette entry.
    EXPECT_NE(generator->suggestions()[1]->adjustableColors()[0]->adjustedColor()->hexadecimalColorString(), "#000066");

    // The menu's other item opens the picker.
    tile->adjustableColor()->setShouldRandomizeAdjustedColor(false);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    colortest::pump();
    // Asked for again, as the second click may have built a new menu.
    menu = tile->contextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    // Index 2, since the separator counts as an action.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[2]).center());
    colortest::pump();
    EXPECT_TRUE(tile->colorPickerWidget() && tile->colorPickerWidget()->isOpen());
    // A right click randomises at once.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    QTest::mouseClick(tile, Qt::RightButton, {}, tile->rect().center());
    // Checked without a pump: the flag has to change while the click itself is handled.
    EXPECT_TRUE(red->shouldRandomizeAdjustedColor());
}

} // namespace
