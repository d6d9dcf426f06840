// The alternate palettes page of the picker with real clicks: its rows and cells laid out as the
// page says, a click marking the colour in every palette and handing it to the picker (through the
// handle in the fixed section, into the palette colour in the colours list), a double click
// making it the reference, the reference menu, the slide in and out, and the chooser's button,
// which only colours with palettes show.

#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ColorPickerAlternateColorSuggestionsResultView.h"
#include "app/color/ColorPickerAlternateColorSuggestionsView.h"
#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

using colortest::ColorWidgetTest;

namespace {

class AlternatePalettes : public ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        palette = MNColorsContainer::create();
        palette->setUndoManager(platform::UndoManager::create());
        handle = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(1, 0, 0, 1));
        other = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(1, 0, 0, 1));
        picker = std::make_unique<ColorPickerView>();
        picker->initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), handle, palette);
        picker->show();
        picker->start();
    }
    void TearDown() override
    {
        picker->stop();
        picker.reset();
        colortest::closePalette(palette);
        ColorWidgetTest::TearDown();
    }
    ColorPickerAlternateColorSuggestionsView* openPage(ColorPickerColorChooserView* chooser)
    {
        QToolButton* button = chooser->pickColorFromAlternateColorSuggestionsButton();
        EXPECT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        colortest::pump();
        return picker->currentAlternateColorSuggestionsView();
    }
    static ColorPickerAlternateColorSuggestionsResultView* row(ColorPickerAlternateColorSuggestionsView& page,
                                                              const std::string& identifier)
    {
        for (auto* view : page.resultViews())
            if (view->result()->identifier() == identifier)
                return view;
        return nullptr;
    }

    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<MNColorHandle> handle, other;
    std::unique_ptr<ColorPickerView> picker;
};

} // namespace

TEST_F(AlternatePalettes, RowsAndCellsAreLaidOutAsThePageSays)
{
    auto* page = openPage(picker->colorChooserView());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->geometry(), picker->rect()) << "over the whole picker";
    EXPECT_TRUE(picker->outerContainerView()->isHidden()) << "the picker's content slid away";
    ASSERT_EQ(page->resultViews().size(), 14u) << "pure red has every palette";
    int y = 8;
    for (auto* view : page->resultViews()) {
        EXPECT_EQ(view->y(), y) << view->result()->identifier();
        EXPECT_EQ(view->height(), view->nameTextField() ? 47 : 28);
        y += view->height() + 12;
    }
    EXPECT_EQ(page->scrollViewDocumentView()->height(), y - 6);
    auto* complementary = row(*page, "ComplementaryColor");
    ASSERT_TRUE(complementary && complementary->nameTextField());
    EXPECT_EQ(complementary->nameTextField()->text(), "Complementary");
    // Four colours in a row 200 points wide.
    complementary->resize(200, complementary->height());
    ASSERT_EQ(complementary->colorCells().size(), 4u);
    const int xs[] = {0, 51, 102, 153};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(complementary->colorCells()[std::size_t(i)]->geometry(), QRect(xs[i], 19, 46, 47 - 19)) << i;
    }
    // A palette whose name is gone: 28 points, the cells over the whole row.
    complementary->result()->setName("");
    complementary->update();
    EXPECT_FALSE(complementary->nameTextField());
    EXPECT_EQ(complementary->requiredHeightForWidth(200), 28);
}

TEST_F(AlternatePalettes, AClickMarksTheColourEverywhereAndGivesItToThePicker)
{
    auto* page = openPage(picker->colorChooserView());
    ASSERT_TRUE(page);
    const auto shared = handle->color();
    // The complementary palette's cyan at full value; the square palette holds an equal one.
    auto* complementary = row(*page, "ComplementaryColor");
    auto* cyan = complementary->colorCells()[3];
    ASSERT_NEAR(cyan->color()->g(), 1, 1e-6);
    QTest::mouseClick(cyan, Qt::LeftButton);
    colortest::pump();
    EXPECT_TRUE(cyan->selected());
    auto* square = row(*page, "SquareColor");
    int marked = 0;
    for (auto* cell : square->colorCells())
        marked += cell->selected();
    EXPECT_EQ(marked, 1) << "the square palette's equal cyan is marked too";
    EXPECT_NE(handle->color(), shared) << "through the handle: a colour of its own";
    EXPECT_TRUE(handle->color()->isEqual(*cyan->color()));
    EXPECT_EQ(other->color(), shared);
    EXPECT_NEAR(shared->r(), 1, 1e-9);

    // A double click makes it the reference: the palettes are now around cyan.
    const auto before = page->resultViews();
    const auto chosen = cyan->color();
    QTest::mouseDClick(cyan, Qt::LeftButton);
    colortest::pump();
    EXPECT_TRUE(page->color()->isEqual(*chosen));
    EXPECT_NEAR(row(*page, "ComplementaryColor")->colorCells()[0]->color()->g(), 1, 1e-6);
    EXPECT_NEAR(row(*page, "ComplementaryColor")->colorCells().back()->color()->r(), 1, 1e-6) << "red opposite";
    EXPECT_EQ(page->resultViews(), before) << "the same palettes, refilled";
}

TEST_F(AlternatePalettes, InTheColoursListTheChosenColourChangesThePaletteColour)
{
    QTest::mouseClick(picker->segmentButton(1), Qt::LeftButton);
    auto* page = openPage(picker->colorChooserViewInColorList());
    ASSERT_TRUE(page);
    const auto shared = handle->color();
    auto* cell = row(*page, "TriadicColor")->colorCells()[1];
    QTest::mouseClick(cell, Qt::LeftButton);
    colortest::pump();
    EXPECT_EQ(handle->color(), shared) << "the palette colour itself";
    EXPECT_EQ(other->color(), shared);
    EXPECT_TRUE(shared->isEqual(*cell->color()));
}

TEST_F(AlternatePalettes, TheMenuOffersTheCanvasColoursOnceAndClosingSlidesBack)
{
    auto blue = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(0, 0, 1, 1));
    colortest::pump();
    auto* page = openPage(picker->colorChooserView());
    ASSERT_TRUE(page);
    QComboBox* menu = page->colorsPopupButton();
    // The selected colour, a separator, the help line, then the canvas colours but the red.
    EXPECT_EQ(menu->itemText(0).toStdString(), "Selected Color");
    ASSERT_EQ(page->menuColors().size(), 1u) << "the red is the reference and not listed again";
    EXPECT_EQ(page->menuColors().front(), blue->color());
    EXPECT_EQ(menu->count(), 4);
    menu->setCurrentIndex(3);
    menu->activated(3);
    EXPECT_TRUE(page->color()->isEqual(*blue->color()));
    EXPECT_EQ(page->menuColors().size(), 1u);
    EXPECT_TRUE(page->menuColors().front()->isEqual(*handle->color())) << "now the red is offered";

    // A canvas with no colours: no separator, the selected colour alone.
    ColorPickerAlternateColorSuggestionsView lonely(nullptr, nullptr);
    auto free = MNColor::create(nullptr, true);
    free->setRAndGAndBAndA(0.2, 0.5, 0.9, 1);
    lonely.setColorAndColorsContainer(free, MNColorsContainer::create());
    EXPECT_EQ(lonely.colorsPopupButton()->count(), 1);

    // Closing slides the picker back (animated here) and the page goes.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->currentAlternateColorSuggestionsView());
    EXPECT_TRUE(picker->isSliding());
    EXPECT_LT(picker->outerContainerView()->x(), 0) << "coming in from the left";
    QPointer<ColorPickerAlternateColorSuggestionsView> going = page;
    colortest::pump(0.4);
    EXPECT_FALSE(picker->isSliding());
    EXPECT_EQ(picker->outerContainerView()->geometry(), picker->rect());
    EXPECT_TRUE(picker->outerContainerView()->isVisible());
    EXPECT_FALSE(going) << "the page is gone";
    blue->teardown();
}

TEST_F(AlternatePalettes, TheButtonShowsOnlyForColoursWithPalettes)
{
    auto* chooser = picker->colorChooserView();
    EXPECT_TRUE(chooser->pickColorFromAlternateColorSuggestionsButton()->isVisible());
    // Alpha down to nothing on the alpha slider: no palettes, no button.
    auto* alpha = chooser->alphaSlider();
    colortest::press(alpha, alpha->widgetPointForPoint(platform::Point(66, 8)));
    colortest::release(alpha, alpha->widgetPointForPoint(platform::Point(66, 8)));
    EXPECT_EQ(handle->color()->a(), 0);
    EXPECT_FALSE(chooser->pickColorFromAlternateColorSuggestionsButton()->isVisible());
}

// Names in documents never steer the picker: a palette colour named like an action of the page
// is a colour in the menu, chosen as a colour, and the page stays.
TEST_F(AlternatePalettes, AColourNamedLikeAnActionIsOnlyAColour)
{
    auto named = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(0.1, 0.7, 0.3, 1));
    named->color()->setUserColorDescription("close:");
    colortest::pump();
    auto* page = openPage(picker->colorChooserView());
    ASSERT_TRUE(page);
    QComboBox* menu = page->colorsPopupButton();
    int index = -1;
    for (int i = 0; i < menu->count(); ++i)
        if (menu->itemText(i).startsWith("close: ("))
            index = i;
    ASSERT_GE(index, 0) << "listed by its name and its use";
    menu->setCurrentIndex(index);
    menu->activated(index);
    colortest::pump();
    EXPECT_EQ(picker->currentAlternateColorSuggestionsView(), page) << "the page is still open";
    EXPECT_TRUE(page->color()->isEqual(*named->color()));
    named->teardown();
}
